#!/usr/bin/env bash
# Sets everything up, builds the program alone in Release (no tests or benchmarks) and starts
# Marvane Map Tool. Arguments go to the program (a map file to open, --help, ...).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/app" Release -DMV_TESTS=OFF -DMV_BENCHMARKS=OFF
app="$root/build/app/src/marvane-map-tool"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Marvane Map Tool is built at $app, but it needs a desktop display to show its window."
    echo "No display was found (DISPLAY and WAYLAND_DISPLAY are not set)."
    echo "To run it on a virtual display: xvfb-run -s '-screen 0 1280x800x24' $app"
    exit 1
fi
exec "$app" "$@"
