#!/usr/bin/env bash
# Whole-process Open + Export against Tiled's rasterizer (tmxrasterizer, Debian package tiled):
# the same site picture as a BMP image layer under 1000 tile objects, written as a JPEG at
# quality 75 (tmxrasterizer saves through QImage at Qt's default JPEG quality, 75).
#
#   bench/compare_tiled.sh [BUILD_DIR] [RUNS]
#
# For each site size it makes the map file with bench_mapfile --make-scene, builds the
# comparable Tiled map from it (site.bmp: the map file's own background bytes; cone.png: the
# cone picture as the one tile; one tile object per map object at the object's place and
# turn), then runs `marvane-map-tool --export-jpeg` and `tmxrasterizer` alternately RUNS times
# (default 7), each run a fresh process, and prints wall time and peak memory (medians, with
# the lowest and highest) and the ratio of the medians.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
runs="${2:-7}"
command -v tmxrasterizer >/dev/null || { echo "tmxrasterizer missing: apt-get install tiled"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

for size in 4000x3000 8000x6000; do
    w="${size%x*}"
    h="${size#*x}"
    dir="$work/$size"
    mkdir -p "$dir"
    "$build/bench/bench_mapfile" --make-scene "$dir/site.mv_map" "$w" "$h"
    cp "$root/resources/pictures/Cone_Top.png" "$dir/cone.png"
    python3 - "$dir" "$w" "$h" <<'PY'
import base64, json, struct, sys
folder, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(f"{folder}/site.mv_map", "rb") as f:
    doc = json.load(f)
with open(f"{folder}/site.bmp", "wb") as f:
    f.write(base64.b64decode(doc["background"].replace("\r\n", "")))
objects = json.loads(doc["objects"])
with open(f"{folder}/cone.png", "rb") as f:
    png = f.read()
tw, th = struct.unpack(">II", png[16:24])
tile = 40  # the cone's size; both sites are whole numbers of tiles
out = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    f'<map version="1.8" orientation="orthogonal" renderorder="right-down" width="{width // tile}" '
    f'height="{height // tile}" tilewidth="{tile}" tileheight="{tile}" infinite="0" '
    f'nextlayerid="3" nextobjectid="{len(objects) + 1}">',
    f' <tileset firstgid="1" name="cone" tilewidth="{tw}" tileheight="{th}" tilecount="1" columns="1">',
    f'  <image source="cone.png" width="{tw}" height="{th}"/>',
    ' </tileset>',
    ' <imagelayer id="1" name="site">',
    f'  <image source="site.bmp" width="{width}" height="{height}"/>',
    ' </imagelayer>',
    ' <objectgroup id="2" name="cones">',
]
for i, entry in enumerate(objects):
    # A tile object is placed by its bottom left corner and turned about it.
    degrees = entry["rotation"] * 180.0 / 3.141592653589793
    out.append(f'  <object id="{i + 1}" gid="1" x="{entry["left"]}" y="{entry["top"] + th}" '
               f'width="{tw}" height="{th}" rotation="{degrees:.3f}"/>')
out += [' </objectgroup>', '</map>', '']
with open(f"{folder}/site.tmx", "w") as f:
    f.write("\n".join(out))
PY
    ours=()
    theirs=()
    for i in $(seq "$runs"); do
        ours+=("$( { /usr/bin/time -f '%e %M' "$build/src/marvane-map-tool" --export-jpeg \
            "$dir/site.mv_map" "$dir/ours.jpg" >/dev/null; } 2>&1 | tail -1)")
        theirs+=("$( { /usr/bin/time -f '%e %M' tmxrasterizer "$dir/site.tmx" "$dir/tiled.jpg" \
            >/dev/null; } 2>&1 | tail -1)")
    done
    python3 - "$size" "${ours[*]}" "${theirs[*]}" <<'PY'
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
