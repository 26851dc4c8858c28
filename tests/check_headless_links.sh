#!/usr/bin/env bash
# The headless program runs where Qt Widgets is not installed: among the libraries it loads
# (ldd lists them with the ones they load in turn) is Qt Gui, for drawing, and no Qt Widgets.
# Usage: check_headless_links.sh PROGRAM
set -euo pipefail
program="$1"
libraries=$(ldd "$program")
if ! grep -q "libQt6Gui" <<<"$libraries"; then
    echo "$(basename "$program"): ldd lists no libQt6Gui, so its libraries were not read:"
    echo "$libraries"
    exit 2
fi
if grep "libQt6Widgets" <<<"$libraries"; then
    echo "$(basename "$program") links libQt6Widgets"
    exit 1
fi
echo "$(basename "$program") loads Qt Gui and no Qt Widgets."
