#!/usr/bin/env bash
# The built program in a real X server, driven as a person would: it starts, shows its window,
# opens the Grid palette from its shortcut, ends through File > Exit, and the next run finds
# the palette in the preferences it wrote.
# Usage: real_window_test.sh PROGRAM
set -euo pipefail
program="$1"
config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config"
unset QT_QPA_PLATFORM

run() {
    xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
        set -euo pipefail
        "$0" & app=$!
        wid=$(timeout 30 xdotool search --sync --name "^Marvane Map Tool$" | head -1)
        xdotool windowfocus --sync "$wid"
        xdotool key ctrl+shift+g
        timeout 10 xdotool search --sync --name "^Grid$" >/dev/null
        # File > Exit from the keyboard. The palette took the focus, and the menu may take a
        # moment to appear: give the focus back and try again until the program has ended.
        for attempt in $(seq 1 15); do
            kill -0 $app 2>/dev/null || break
            xdotool windowfocus --sync "$wid" 2>/dev/null || true
            xdotool key Escape alt+f 2>/dev/null || true
            sleep 0.7
            xdotool key x 2>/dev/null || true
            sleep 0.7
        done
        if kill -0 $app 2>/dev/null; then
            echo "the program did not end through File > Exit"
            kill $app
            exit 1
        fi
        wait $app
    ' "$program"
}

run
prefs="$config/Brisvale Software/MV-Map-Tool/MV-Map.json"
test -f "$prefs" || { echo "no preferences written at $prefs"; exit 1; }
grep -q '"showGridOnOpen":true' "$prefs" || { echo "the Grid palette was not remembered: $(cat "$prefs")"; exit 1; }
echo "The program started, showed its palette, ended and remembered it."
