#!/usr/bin/env bash
# The program's repaints on a real X server: starts Xvfb and the program (xcb platform) on a map
# of 20 000 objects on an 8000 x 6000 JPEG site, fitted in a 1600 x 1000 window, and runs
# xdamage_latency, which sends presses, releases and drags with XTest and times each one's
# repaint with XDamage, at the fitted zoom and at 100 %.
# Usage: bench/xdamage_latency.sh BUILD_DIR [ROUNDS]   (MV_PROGRAM: another build of the program;
# XDAMAGE_SITE=12000x9000: another site size, for both programs)
set -euo pipefail
build="$(cd "$1" && pwd)"
rounds="${2:-20}"
work="$(mktemp -d)"
trap 'kill $app $server 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
app=""
server=""
QT_QPA_PLATFORM=offscreen "$build/bench/xdamage_map" "$work/site.mv_map"

display=":$((RANDOM % 400 + 300))"
Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
export DISPLAY="$display" QT_QPA_PLATFORM=xcb LANGUAGE=en XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset QT_SCALE_FACTOR
"${MV_PROGRAM:-$build/src/marvane-map-tool}" "$work/site.mv_map" >"$work/app.log" 2>&1 &
app=$!
wid=$(timeout 60 xdotool search --sync --name "Marvane Map Tool" | head -1)
# No window manager: the window is put at the top left and made larger, then the site fitted.
xdotool windowmove "$wid" 0 0 windowsize --sync "$wid" 1600 1000
sleep 1
xdotool windowfocus --sync "$wid"
xdotool key --window "$wid" ctrl+9
sleep 1
"$build/bench/xdamage_latency" "$rounds"
# The program's peak after the drags: its whole run, open included.
grep VmHWM "/proc/$app/status" | sed 's/^VmHWM:/program peak (VmHWM):/'
