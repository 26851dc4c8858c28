#!/usr/bin/env bash
# The built program in a real X server, killed as a crash or a power cut would end it: it opens
# a map given on the command line, the map is edited from the keyboard (Select All, Duplicate),
# and once the recovery interval has passed the program is killed with SIGKILL. Its recovery
# copy is then a map file holding the edit, beside a side file naming the map, and its lock
# names a program that no longer runs, so the next start may take it.
# The next start offers the copy back: Recover (the offer's default button, taken with Return)
# opens it under the map's own name, so File > Save (Ctrl+S) writes the edit into that map.
# Usage: recovery_kill_test.sh PROGRAM
set -euo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset QT_QPA_PLATFORM

# A map of one cone on an 8 x 8 site.
python3 - "$work/site.mv_map" <<'EOF'
import base64, json, struct, sys
width = height = 8
row = bytes([40, 160, 60]) * width + b"\0" * ((4 - width * 3 % 4) % 4)
pixels = row * height
bmp = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54) + struct.pack(
    "<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0) + pixels
cone = [{"pylon0": 0, "caption": "", "diffAngle": 0, "left": 2, "top": 2, "type": "cone",
         "rotation": 0}]
with open(sys.argv[1], "w") as f:
    json.dump({"objects": json.dumps(cone), "background": base64.b64encode(bmp).decode()}, f)
EOF

# Started, edited, and killed once a copy has had time to be written (30 s after the edit).
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    set -euo pipefail
    "$0" "$1" & app=$!
    wid=$(timeout 30 xdotool search --sync --name "^Marvane Map Tool$" | head -1)
    xdotool windowfocus --sync "$wid"
    sleep 1
    xdotool key ctrl+a ctrl+d
    sleep 34
    kill -KILL $app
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
assert len(objects) == 2, objects
assert [o["type"] for o in objects] == ["cone", "cone"], objects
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
import json, sys
with open(sys.argv[1]) as f:
    objects = json.loads(json.load(f)["objects"])
assert len(objects) == 2, f"the saved map holds {len(objects)} objects, not the recovered 2"
EOF
if find "$XDG_DATA_HOME" -path '*/recovery/*.mv_map' | grep -q .; then
    echo "the recovered copy was not removed once the map was recovered and saved"
    exit 1
fi
echo "The killed program left a recovery copy holding the edit; the next start recovered it"
echo "under the map's own name and Save wrote it there."
