#!/usr/bin/env bash
# The exported web page in headless Chromium: web_page_browser_test.sh CLI WEB_COMPARE
# Exports a test map as a page and as a JPEG, takes screenshots of the page at 1280 x 800 and
# 360 x 740, compares the first with the JPEG (web_compare), and reads the page's DOM after its
# script ran: the script-like caption is text, the legend folds away on the phone, and the
# console says nothing. Exit 77 (skipped) when Chromium is not installed.
set -euo pipefail
cli="$1"
compare="$2"
browser="$(command -v chromium || command -v chromium-browser || true)"
if [[ -z "$browser" ]]; then
    echo "chromium is not installed: skipped"
    exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Each run gets a profile of its own, so runs at the same time do not meet.
chrome() {
    local profile
    profile="$(mktemp -d "$work/profile.XXXX")"
    timeout 60 "$browser" --headless --no-sandbox --disable-gpu --no-first-run \
        --user-data-dir="$profile" --hide-scrollbars --enable-logging=stderr --v=0 "$@"
}

"$compare" make "$work/course.mv_map"
"$cli" --export-html "$work/course.mv_map" "$work/course.html"
"$cli" --export-jpeg "$work/course.mv_map" "$work/course.jpg" --with-line
page="file://$work/course.html"

# The check of the console sees what a page says there: a page with a script error.
printf '<!DOCTYPE html><html><body><script>no_such_function();</script></body></html>\n' \
    >"$work/broken.html"
chrome --dump-dom "file://$work/broken.html" >/dev/null 2>"$work/broken.log" || true
grep -q "CONSOLE" "$work/broken.log" || fail "the console of a broken page shows nothing"

for size in 1280,800 360,740; do
    width="${size%,*}"
    chrome --screenshot="$work/shot-$width.png" --window-size="$size" "$page" \
        >/dev/null 2>"$work/shot-$width.log" || fail "no screenshot at $size"
    chrome --dump-dom --window-size="$size" "$page" >"$work/dom-$width.html" \
        2>"$work/dom-$width.log" || fail "no DOM at $size"
    if grep -h "CONSOLE" "$work/shot-$width.log" "$work/dom-$width.log"; then
        fail "the page's console is not empty at $size"
    fi
    grep -q '<html lang="en" class="js">' "$work/dom-$width.html" ||
        fail "the page's script did not run at $size"
    grep -q '&lt;script&gt;alert(1)&lt;/script&gt;</text>' "$work/dom-$width.html" ||
        fail "the script caption is not text at $size"
    [[ "$(grep -o '<script' "$work/dom-$width.html" | wc -l)" == 1 ]] ||
        fail "the page has a script besides its own at $size"
done
grep -q '<details id="legend" open="">' "$work/dom-1280.html" || fail "no open legend at 1280"
grep -q '<details id="legend">' "$work/dom-360.html" || fail "the legend is not folded at 360"

# Without its script (as a browser with scripts off shows it) the page is a still picture with
# the legend open below it.
sed -e ':a;N;$!ba' -e 's|<script>.*</script>||' "$work/course.html" >"$work/still.html"
! grep -q '<script' "$work/still.html" || fail "the page's script was not taken out"
chrome --dump-dom --window-size=360,740 "file://$work/still.html" >"$work/still-dom.html" \
    2>"$work/still.log" || fail "no DOM of the page without its script"
! grep -h "CONSOLE" "$work/still.log" || fail "the console is not empty without the script"
grep -q '<html lang="en">' "$work/still-dom.html" || fail "the page without its script is not still"
grep -q '<details id="legend" open="">' "$work/still-dom.html" ||
    fail "no open legend without the script"

# Where the site's view is: its left, top and width do not depend on the window's height.
view="$(grep -o 'data-view="[^"]*"' "$work/dom-1280.html" | head -1 | cut -d'"' -f2)"
[[ -n "$view" ]] || fail "the page says nothing of its view"
read -r left top width <<<"$view"
"$compare" compare "$work/course.jpg" "$work/shot-1280.png" "$work/course.mv_map" \
    "$left" "$top" "$width" || fail "the page at 1280 x 800 does not match the JPEG export"
echo "the page matches the JPEG export; its console is silent"
