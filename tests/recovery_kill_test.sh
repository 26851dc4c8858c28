#!/usr/bin/env bash
# The built program in a real X server, killed as a crash or a power cut would end it: it opens
# a map given on the command line, the map is edited from the keyboard (Select All, Duplicate),
# and once the recovery copy of that edit is written, the map is edited again (Duplicate) and
# the program is killed with SIGKILL while it writes the copy of the second edit. Its recovery
# copy is then the whole map file of the first edit, beside a side file naming the map, and its
# lock names a program that no longer runs, so the next start may take it.
# The next start offers the copy back: Recover (the offer's default button, taken with Return)
# opens it under the map's own name, so File > Save (Ctrl+S) writes the edit into that map.
# Usage: recovery_kill_test.sh PROGRAM
set -euo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset QT_QPA_PLATFORM

# A map of 20 000 cones on an 8 x 8 site: each copy of it takes a while to write.
python3 - "$work/site.mv_map" <<'EOF'
import base64, json, struct, sys
width = height = 8
row = bytes([40, 160, 60]) * width + b"\0" * ((4 - width * 3 % 4) % 4)
pixels = row * height
bmp = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54) + struct.pack(
    "<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0) + pixels
cone = [{f"pylon{i}": i, "caption": "", "diffAngle": 0, "left": 2, "top": 2, "type": "cone",
         "rotation": 0} for i in range(20000)]
with open(sys.argv[1], "w") as f:
    json.dump({"objects": json.dumps(cone), "background": base64.b64encode(bmp).decode()}, f)
EOF

# Started and edited; once the copy is written (30 s after the edit), edited again and killed
# while the copy of the second edit is being written.
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    set -euo pipefail
    "$0" "$1" & app=$!
    recovery="$XDG_DATA_HOME/Brisvale Software/Marvane Map Tool/recovery"
    wid=$(timeout 60 xdotool search --sync --name "^Marvane Map Tool$" | head -1)
    xdotool windowfocus --sync "$wid"
    sleep 1
    xdotool key ctrl+a ctrl+d
    # The side file is written once the copy is whole.
    for _ in $(seq 600); do
        ls "$recovery"/*.json >/dev/null 2>&1 && break
        sleep 0.1
    done
    ls "$recovery"/*.json >/dev/null || { echo "no copy of the first edit"; exit 1; }
    xdotool key ctrl+d
    # A copy is being written while the program holds a file open in the folder besides its
    # lock (the new copy, which has no name there until it is whole): killed at that moment.
    python3 - "$app" "$recovery" <<"EOF"
import os, signal, sys, time
pid, recovery = sys.argv[1], sys.argv[2] + "/"
end = time.monotonic() + 60
while time.monotonic() < end:
    try:
        names = os.listdir(f"/proc/{pid}/fd")
    except FileNotFoundError:
        break
    for name in names:
        try:
            target = os.readlink(f"/proc/{pid}/fd/{name}")
        except OSError:
            continue
        if target.startswith(recovery) and not target.endswith(".lock"):
            os.kill(int(pid), signal.SIGKILL)
            sys.exit(0)
    time.sleep(0.0005)
sys.exit("the copy of the second edit was never written")
EOF
    kill -KILL $app 2>/dev/null || true
    wait $app || true
    echo $app > "$2/pid"
' "$program" "$work/site.mv_map" "$work"

copy=$(find "$XDG_DATA_HOME" -path '*/recovery/*.mv_map' | head -1)
test -n "$copy" || { echo "no recovery copy was left behind"; find "$work"; exit 1; }
side="${copy%.mv_map}.json"
lock="${copy%.mv_map}.lock"
python3 - "$copy" "$side" "$work/site.mv_map" "$(cat "$work/pid")" <<'EOF'
import json, sys
copy, side, original, pid = sys.argv[1:5]
with open(copy) as f:
    document = json.load(f)
objects = json.loads(document["objects"])
# The first edit's copy, whole: the kill during the next copy left it as it was.
assert len(objects) == 40000, len(objects)
assert all(o["type"] == "cone" for o in objects), objects
assert document["background"], "the copy has no site picture"
with open(side) as f:
    info = json.load(f)
assert info["mapFile"] == original, info
assert info["pid"] == int(pid), (info, pid)
assert info["time"], info
EOF
# The lock is the killed program's: a lock whose program has ended is free to take.
test -f "$lock" || { echo "no lock file beside the copy"; exit 1; }
holder=$(head -1 "$lock")
test "$holder" = "$(cat "$work/pid")" || { echo "the lock names $holder"; exit 1; }
if kill -0 "$holder" 2>/dev/null; then
    echo "the program holding the lock still runs"
    exit 1
fi

# Started again: the offer comes first; Recover, then Save.
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    set -euo pipefail
    "$0" & app=$!
    # A shown window of that name: the offer (a small box over the window) or the window.
    shown() {
        for _ in $(seq 60); do
            # (A message box is found by its class, not its name.)
            for wid in $(xdotool search --onlyvisible --classname . 2>/dev/null); do
                height=$(xdotool getwindowgeometry --shell "$wid" | sed -n "s/^HEIGHT=//p")
                kind=window
                [ "$height" -lt 300 ] && kind=offer
                if [ "$(xdotool getwindowname "$wid")" = "Marvane Map Tool" ] &&
                   [ "$kind" = "$1" ]; then
                    echo "$wid"
                    return
                fi
            done
            sleep 0.5
        done
        return 1
    }
    offer=$(shown offer)
    sleep 1
    xdotool windowfocus --sync "$offer" key Return
    sleep 2
    xdotool windowfocus --sync "$(shown window)" key ctrl+s
    sleep 3
    kill -KILL $app
    wait $app || true
' "$program"
python3 - "$work/site.mv_map" <<'EOF'
import base64, json, struct, sys
with open(sys.argv[1]) as f:
    saved = json.load(f)
objects = json.loads(saved["objects"])
assert len(objects) == 40000, f"the saved map holds {len(objects)} objects, not the recovered 40000"
site = base64.b64decode(saved["background"])
assert struct.unpack("<ii", site[18:26]) == (8, 8), "the saved map lost its site picture"
EOF
if find "$XDG_DATA_HOME" -path '*/recovery/*.mv_map' | grep -q .; then
    echo "the recovered copy was not removed once the map was recovered and saved"
    exit 1
fi
echo "The program killed while writing a copy left the previous copy whole; the next start"
echo "recovered it under the map's own name and Save wrote it there."
