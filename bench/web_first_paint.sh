#!/usr/bin/env bash
# How soon headless Chromium first paints an exported web page: web_first_paint.sh PAGE.html [RUNS]
# A copy of the page gets a probe script at its end (and no policy, which would refuse the
# probe) that notes when the page was read, its picture's data taken in, laid out and fitted by
# its own script: the first paint follows with the next frame (headless Chromium records no
# paint timings of its own). --dump-dom prints it (ms from the start of navigation). Each run
# starts a fresh browser with a fresh profile. Then the paint itself, in wall time: how much
# longer a --screenshot of the page takes than one of an empty page.
set -euo pipefail
page="$(realpath "$1")"
runs="${2:-7}"
browser="$(command -v chromium || command -v chromium-browser)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
probe='<script>document.body.setAttribute("data-timing",performance.now().toFixed(1));</script>'
sed -e 's|<meta http-equiv="Content-Security-Policy"[^>]*>||' -e "s|</body>|$probe</body>|" \
    "$page" >"$work/probe.html"
paints=()
for ((i = 0; i < runs; ++i)); do
    timing="$("$browser" --headless --no-sandbox --disable-gpu --no-first-run \
        --user-data-dir="$work/profile-$i" --window-size=1280,800 --dump-dom \
        "file://$work/probe.html" 2>/dev/null | grep -o 'data-timing="[^"]*"' | cut -d'"' -f2 || true)"
    paint="$timing"
    echo "run $i: read, laid out and fitted by $paint ms"
    paints+=("$paint")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "median: read, laid out and fitted by $(median "${paints[@]}") ms"
printf '<!DOCTYPE html><title>empty</title>\n' >"$work/empty.html"
shot() {
    local start end
    start="$(date +%s%N)"
    "$browser" --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/p-$2" \
        --window-size=1280,800 --screenshot="$work/$2.png" "file://$1" >/dev/null 2>&1
    end="$(date +%s%N)"
    echo $(((end - start) / 1000000))
}
pages=()
empties=()
for ((i = 0; i < runs; ++i)); do
    pages+=("$(shot "$page" "page-$i")")
    empties+=("$(shot "$work/empty.html" "empty-$i")")
done
echo "screenshot in wall time: the page $(median "${pages[@]}") ms, an empty page $(median "${empties[@]}") ms"
