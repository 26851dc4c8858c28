#!/usr/bin/env bash
# Whole-process Open + Export against Tiled's rasterizer (tmxrasterizer, Debian package tiled):
# the same site picture as a BMP image layer under the same tile objects, written as a JPEG at
# quality 75 (tmxrasterizer saves through QImage at Qt's default JPEG quality, 75).
#
#   bench/compare_tiled.sh [BUILD_DIR] [RUNS] [SCENE...]
#
# A scene is WIDTHxHEIGHT or WIDTHxHEIGHT:OBJECTS (1000 objects unless told); by default
# 4000x3000 and 8000x6000. For each it makes the map file with bench_mapfile --make-scene,
# builds the comparable Tiled map from it with bench/tiled_map.py (site.bmp: the map file's
# own background bytes; cone.png: the cone picture as the one tile; one tile object per map
# object at the object's place and turn), then runs `marvane-map-tool --export-jpeg` and
# `tmxrasterizer` alternately RUNS times (default 7), each run a fresh process, and prints wall
# time and peak memory (medians, with the lowest and highest) and the ratio of the medians.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
runs="${2:-7}"
shift $(($# > 2 ? 2 : $#))
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=(4000x3000 8000x6000)
command -v tmxrasterizer >/dev/null || { echo "tmxrasterizer missing: apt-get install tiled"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

for scene in "${scenes[@]}"; do
    size="${scene%:*}"
    objects=1000
    [ "$scene" = "$size" ] || objects="${scene#*:}"
    w="${size%x*}"
    h="${size#*x}"
    dir="$work/$size-$objects"
    mkdir -p "$dir"
    "$build/bench/bench_mapfile" --make-scene "$dir/site.mv_map" "$w" "$h" "$objects"
    cp "$root/resources/pictures/Cone_Top.png" "$dir/cone.png"
    python3 "$root/bench/tiled_map.py" "$dir/site.mv_map" "$dir"
    ours=()
    theirs=()
    for i in $(seq "$runs"); do
        ours+=("$( { /usr/bin/time -f '%e %M' "$build/src/marvane-map-tool" --export-jpeg \
            "$dir/site.mv_map" "$dir/ours.jpg" >/dev/null; } 2>&1 | tail -1)")
        theirs+=("$( { /usr/bin/time -f '%e %M' tmxrasterizer "$dir/site.tmx" "$dir/tiled.jpg" \
            >/dev/null; } 2>&1 | tail -1)")
    done
    python3 - "$scene" "${ours[*]}" "${theirs[*]}" <<'PY'
import statistics, sys
size = sys.argv[1]
def runs(text):
    values = [float(v) for v in text.split()]
    return values[0::2], values[1::2]
ours_t, ours_m = runs(sys.argv[2])
tiled_t, tiled_m = runs(sys.argv[3])
def show(name, t, m):
    print(f"{size} {name:16s} {statistics.median(t):6.2f} s ({min(t):.2f} .. {max(t):.2f}), "
          f"peak {statistics.median(m) / 1024:7.1f} MiB")
show("marvane", ours_t, ours_m)
show("tmxrasterizer", tiled_t, tiled_m)
print(f"{size} ratio            {statistics.median(ours_t) / statistics.median(tiled_t):.2f}x time, "
      f"{statistics.median(ours_m) / statistics.median(tiled_m):.2f}x peak memory")
PY
    ls -l "$dir/ours.jpg" "$dir/tiled.jpg" | awk '{print "    " $5 " bytes " $9}'
done
