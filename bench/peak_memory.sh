#!/usr/bin/env bash
# Peak memory of the real programs on the benchmark sites, each run a fresh process under
# /usr/bin/time (its maximum resident set size), medians of RUNS runs (default 3) taken in turns:
#
#   bench/peak_memory.sh [BUILD_DIR] [RUNS] [SCENE...]
#
# The programs measured are BUILD_DIR's; the benchmark programs that make the maps and the
# floor come from MV_BENCH_BUILD when set (to measure a build without benchmarks).
#
# A scene is WIDTHxHEIGHT:OBJECTS; by default 8000x6000:1000, 4000x3000:50000 and
# 12000x9000:20000. For each, bench_mapfile --make-scene makes the map file with the program's
# own code, and these run on it:
#
#   jpeg, jpeg-editor  marvane-map-tool-cli / marvane-map-tool --export-jpeg MAP OUT.jpg
#   pdf, png           marvane-map-tool-cli --export-pdf / --export-png
#   floor              bench_export --memory-floor: the same JPEG file (compared byte for byte)
#                      from a process that holds the decoded picture, one band and the objects,
#                      made in memory with nothing read
#   base               marvane-map-tool-cli --export-jpeg of the same objects on a 64 x 48 site:
#                      the process, its libraries, fonts and the objects without the picture;
#                      base + the picture (4 bytes a pixel) + one band (64 rows) is the
#                      reference worked out rather than measured
#   tmxrasterizer      Tiled's rasterizer on the same site and objects (bench/tiled_map.py), the
#                      JPEG at its default quality
#   window-open        marvane-map-tool MAP under Xvfb: the window opens the map, then File >
#                      Exit (needs xvfb-run and xdotool)
#   window-save        the same with File > Save (Ctrl+S) in between; the saved file is
#                      compared with the one opened (the same bytes: the map did not change)
#   window-open-jpeg   window-open of the same map with its site kept as a JPEG file: it opens
#                      from a reduced picture while the whole one is decoded
#
# The window's runs wait for the program to be idle (no CPU time for a second) before each key.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
runs="${2:-3}"
shift $(($# > 2 ? 2 : $#))
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=(8000x6000:1000 4000x3000:50000 12000x9000:20000)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
benches="${MV_BENCH_BUILD:-$build}/bench"
cli="$build/src/marvane-map-tool-cli"
editor="$build/src/marvane-map-tool"
window=0
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && window=1
tiled=0
command -v tmxrasterizer >/dev/null && tiled=1

# Runs a command and appends "NAME KIB" to the figures, the peak in KiB.
peak() {
    local name="$1"
    shift
    /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
        echo "$name failed: $(cat "$work/err")" >&2
        exit 1
    }
    echo "$name $(tail -1 "$work/time")" >>"$figures"
}

# The window: opens the map, saves it when asked, ends through File > Exit; appends its peak.
windowRun() {
    local name="$1" map="$2" save="$3"
    unset QT_QPA_PLATFORM
    xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
        set -euo pipefail
        editor="$1" map="$2" save="$3" out="$4"
        /usr/bin/time -f "%M" -o "$out" "$editor" "$map" >/dev/null 2>&1 & timer=$!
        idle() {  # until the program used no CPU time for a second
            local last=-1 now
            while kill -0 "$app" 2>/dev/null; do
                now=$(awk "{print \$14 + \$15}" "/proc/$app/stat")
                [ "$now" = "$last" ] && return 0
                last=$now
                sleep 1
            done
        }
        wid=$(timeout 120 xdotool search --sync --name "^Marvane Map Tool$" | head -1)
        app=$(pgrep -P "$timer")
        idle
        if [ "$save" = 1 ]; then
            before=$(stat -c %i "$map")
            xdotool windowfocus --sync "$wid"
            xdotool key ctrl+s
            for i in $(seq 600); do
                [ "$(stat -c %i "$map")" != "$before" ] && break
                sleep 0.2
            done
            idle
            [ "$(stat -c %i "$map")" != "$before" ] || { echo "the map was not saved" >&2; exit 1; }
        fi
        for attempt in $(seq 1 20); do
            kill -0 "$app" 2>/dev/null || break
            xdotool windowfocus --sync "$wid" 2>/dev/null || true
            xdotool key Escape alt+f 2>/dev/null || true
            sleep 0.7
            xdotool key x 2>/dev/null || true
            sleep 0.7
        done
        if kill -0 "$app" 2>/dev/null; then
            echo "the program did not end through File > Exit" >&2
            kill "$app"
            exit 1
        fi
        wait "$timer"
    ' bash "$editor" "$map" "$save" "$work/time"
    export QT_QPA_PLATFORM=offscreen
    echo "$name $(tail -1 "$work/time")" >>"$figures"
}

for scene in "${scenes[@]}"; do
    size="${scene%:*}"
    objects="${scene#*:}"
    w="${size%x*}"
    h="${size#*x}"
    dir="$work/$size-$objects"
    mkdir -p "$dir/tiled"
    figures="$dir/figures"
    : >"$figures"
    "$benches/bench_mapfile" --make-scene "$dir/site.mv_map" "$w" "$h" "$objects" 2>/dev/null
    "$benches/bench_mapfile" --make-scene "$dir/small.mv_map" 64 48 "$objects" 2>/dev/null
    [ $window = 1 ] &&
        "$benches/bench_mapfile" --make-scene "$dir/jpeg.mv_map" "$w" "$h" "$objects" jpeg 2>/dev/null
    if [ $tiled = 1 ]; then
        cp "$root/resources/pictures/Cone_Top.png" "$dir/tiled/cone.png"
        python3 "$root/bench/tiled_map.py" "$dir/site.mv_map" "$dir/tiled"
    fi
    for i in $(seq "$runs"); do
        peak jpeg "$cli" --export-jpeg "$dir/site.mv_map" "$dir/ours.jpg"
        peak floor "$benches/bench_export" --memory-floor "$w" "$h" "$objects" "$dir/floor.jpg"
        peak jpeg-editor "$editor" --export-jpeg "$dir/site.mv_map" "$dir/editor.jpg"
        [ $tiled = 1 ] && peak tmxrasterizer tmxrasterizer "$dir/tiled/site.tmx" "$dir/tiled.jpg"
        peak pdf "$cli" --export-pdf "$dir/site.mv_map" "$dir/ours.pdf"
        peak png "$cli" --export-png "$dir/site.mv_map" "$dir/ours.png"
        peak base "$cli" --export-jpeg "$dir/small.mv_map" "$dir/small.jpg"
        if [ $window = 1 ]; then
            cp "$dir/site.mv_map" "$dir/opened.mv_map"
            windowRun window-open "$dir/opened.mv_map" 0
            windowRun window-save "$dir/opened.mv_map" 1
            cmp -s "$dir/opened.mv_map" "$dir/site.mv_map" ||
                { echo "the saved map differs from the one opened" >&2; exit 1; }
            windowRun window-open-jpeg "$dir/jpeg.mv_map" 0
        fi
    done
    cmp "$dir/ours.jpg" "$dir/floor.jpg"
    cmp "$dir/ours.jpg" "$dir/editor.jpg"
    python3 - "$scene" "$figures" "$w" "$h" <<'PY'
import collections, statistics, sys
scene, path, w, h = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
peaks = collections.defaultdict(list)
for line in open(path):
    name, kib = line.split()
    peaks[name].append(int(kib) / 1024.0)
mib = {name: statistics.median(values) for name, values in peaks.items()}
picture = w * h * 4 / 2**20
band = w * 64 * 4 / 2**20
worked = mib["base"] + picture + band
print(f"{scene}: picture {picture:.1f} MiB, band {band:.2f} MiB, "
      f"base + picture + band {worked:.1f} MiB")
for name, values in peaks.items():
    extra = ""
    if name in ("jpeg", "jpeg-editor"):
        extra = f"  {mib[name] / mib['floor']:.2f}x floor, {mib[name] / worked:.2f}x base+picture+band"
        if "tmxrasterizer" in mib:
            extra += f", {mib[name] / mib['tmxrasterizer']:.2f}x tmxrasterizer"
    print(f"  {name:14s} {mib[name]:8.1f} MiB ({min(values):.1f} .. {max(values):.1f}){extra}")
PY
done
