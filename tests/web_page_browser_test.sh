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

# The page's controls, driven by a probe in a copy of the page (without its policy, which would
# refuse the probe): the toggles hide their layers, the wheel zooms about the pointer, a drag
# pans, a pinch of two pointers zooms and Fit fits again. The probe writes what it saw into
# the DOM.
probe='<script>(function(){var d=document,v=d.getElementById("view"),s=d.getElementById("stage"),out=[];
function t(){var m=new DOMMatrix(getComputedStyle(s).transform);return [m.a,m.e,m.f];}
function shown(id){return getComputedStyle(d.getElementById(id)).display!=="none";}
["captions","line","numbers","features"].forEach(function(id){var c=d.getElementById("show-"+id);var before=shown(id);c.checked=!c.checked;out.push(id+":"+before+"-"+shown(id));});
var r=v.getBoundingClientRect(),a=t();
v.dispatchEvent(new WheelEvent("wheel",{deltaY:-300,clientX:r.left+100,clientY:r.top+100,bubbles:true,cancelable:true}));
var b=t();out.push("wheel:"+(b[0]/a[0]).toFixed(3)+":"+((100-b[1])/b[0]-(100-a[1])/a[0]).toFixed(3));
function p(type,id,x,y){v.dispatchEvent(new PointerEvent(type,{pointerId:id,clientX:r.left+x,clientY:r.top+y,bubbles:true}));}
p("pointerdown",1,200,200);p("pointermove",1,260,230);p("pointerup",1,260,230);
var c=t();out.push("drag:"+(c[1]-b[1]).toFixed(1)+","+(c[2]-b[2]).toFixed(1));
p("pointerdown",1,300,300);p("pointerdown",2,400,300);p("pointermove",2,500,300);p("pointerup",1,300,300);p("pointerup",2,500,300);
var e=t();out.push("pinch:"+(e[0]/c[0]).toFixed(3));
d.getElementById("fit").click();var f=t();out.push("fit:"+(f[0]===a[0]&&f[1]===a[1]&&f[2]===a[2]));
d.body.setAttribute("data-probe",out.join(" "));})();</script>'
sed -e 's|<meta http-equiv="Content-Security-Policy"[^>]*>||' "$work/course.html" |
    awk -v probe="$probe" '{ if ($0 == "</body>") print probe; print }' >"$work/probe.html"
chrome --dump-dom --window-size=1280,800 "file://$work/probe.html" >"$work/probe-dom.html" \
    2>"$work/probe.log" || fail "no DOM of the probed page"
seen="$(grep -o 'data-probe="[^"]*"' "$work/probe-dom.html" | cut -d'"' -f2 || true)"
echo "the page's controls: $seen"
expected="captions:true-false line:true-false numbers:false-true features:true-false"
[[ "$seen" == "$expected wheel:1.822:0.000 drag:60.0,30.0 pinch:2.000 fit:true" ]] ||
    fail "the page's controls do not do what they should: $seen"

# Where the site's view is: its left, top and width do not depend on the window's height.
view="$(grep -o 'data-view="[^"]*"' "$work/dom-1280.html" | head -1 | cut -d'"' -f2)"
[[ -n "$view" ]] || fail "the page says nothing of its view"
read -r left top width <<<"$view"
"$compare" compare "$work/course.jpg" "$work/shot-1280.png" "$work/course.mv_map" \
    "$left" "$top" "$width" || fail "the page at 1280 x 800 does not match the JPEG export"
echo "the page matches the JPEG export; its console is silent"
