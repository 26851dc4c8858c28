#!/usr/bin/env bash
# Makes the pictures of the help pages (help/mvmap/images/*.png) from the program itself: builds
# it when needed, draws a sample site picture, writes a sample map on it, runs the program in a
# virtual X server (Xvfb) with a throwaway configuration folder, and captures its windows.
#
# Usage: scripts/help-screenshots.sh [BUILD_DIR]   (default: build/release)
#
# Needs xvfb, xauth, xdotool, imagemagick and x11-utils (pngquant, when there, makes the
# pictures smaller). Rerun it after a change to what the windows show.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
images="$root/help/mvmap/images"

# ImageMagick's own convert (a stand-in of that name may come first on the PATH).
find_convert() {
    local candidate
    for candidate in convert-im6.q16 magick /usr/bin/convert convert; do
        if command -v "$candidate" >/dev/null &&
            "$candidate" -version 2>/dev/null | grep -q '^Version: ImageMagick'; then
            command -v "$candidate"
            return 0
        fi
    done
    return 1
}

# ---- Inside the virtual X server: start the program and capture its windows ----

# The first row, from the top of a window's picture, where the site's grass shows in a column:
# where the map canvas starts below the menu bar.
canvas_top() {
    local picture="$1" column="$2"
    "$CONVERT" "$picture" -crop "1x200+$column+0" +repage -depth 8 txt:- |
        awk -F'[(),: ]+' '!found && NR > 1 && $4 > $3 + 20 && $4 > $5 + 20 { print $2; found = 1 }'
}

# Clicks the object at a point of the screen, opens a palette with its shortcut and captures
# the palette: palette_of MAIN_WINDOW X Y KEYS TITLE PICTURE
palette_of() {
    xdotool windowfocus --sync "$1"
    xdotool mousemove "$2" "$3" click 1
    sleep 0.3
    xdotool key "$4"
    local palette
    palette=$(timeout 10 xdotool search --sync --limit 1 --name "^$5\$")
    sleep 1
    import -window "$palette" "$6"
}

capture() {
    local program="$1" work="$2"
    "$program" "$work/sample.mv_map" &
    local app=$!
    local main
    main=$(timeout 30 xdotool search --sync --limit 1 --name '^Marvane Map Tool$')
    # The palettes shown at start (the preferences say so) take a moment to appear.
    timeout 10 xdotool search --sync --name '^Grid$' >/dev/null
    sleep 2
    import -window "$main" "$work/main-window.png"
    import -window "$(xdotool search --limit 1 --name '^Grid$')" "$work/grid-palette.png"

    # Where the map's point (0, 0) is on the screen: the canvas is 113 pixels from the
    # window's left edge, below the menu bar; the sample site shows whole at 100 %.
    local top
    top=$(canvas_top "$work/main-window.png" 500)
    [ -n "$top" ] || { echo "the site picture was not found in the window" >&2; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$main")"
    local left=$((X + 113)) upper=$((Y + top))

    # A cone of the slalom pressed with Shift held: the gate and slalom circles around it.
    xdotool windowfocus --sync "$main"
    xdotool mousemove $((left + 360)) $((upper + 460))
    xdotool keydown shift
    sleep 0.3
    xdotool mousedown 1
    sleep 1
    import -window "$main" "$work/circles.png"
    xdotool mouseup 1
    xdotool keyup shift
    sleep 0.5

    # The Rotate palette for the arrow at the start, the Caption palette for the slalom's first
    # cone.
    palette_of "$main" $((left + 170)) $((upper + 460)) ctrl+shift+r Rotate "$work/rotate-palette.png"
    palette_of "$main" $((left + 240)) $((upper + 460)) ctrl+shift+c Caption \
        "$work/caption-palette.png"

    kill "$app"
    wait "$app" 2>/dev/null || true
}

if [ "${1:-}" = "--inside" ]; then
    CONVERT="$2"
    capture "$3" "$4"
    exit 0
fi

# ---- What the script needs ----

missing=()
for tool in xvfb-run:xvfb xauth:xauth xdotool:xdotool import:imagemagick xwininfo:x11-utils; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool##*:}")
done
CONVERT=$(find_convert) || missing+=(imagemagick)
if [ "${#missing[@]}" -gt 0 ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing them: $sudo apt-get install ${missing[*]}" >&2
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
    CONVERT=$(find_convert)
fi

# ---- The program ----

build="$(realpath -m "${1:-$root/build/release}")"
if [ -f "$build/build.ninja" ]; then
    cmake --build "$build" --parallel 2 --target marvane-map-tool
else
    "$root/scripts/build.sh" "$build" Release
fi
program="$build/src/marvane-map-tool"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$images"

# ---- The sample site: 840 x 560 pixels at 8 pixels a metre (105 m x 70 m) ----

# Grass around a car park of asphalt with its painted bays and a lamp post or two.
"$CONVERT" -seed 7 -size 840x560 xc:'#5f8a3c' \
    \( -size 840x560 plasma:'#6c9a45-#4f7a32' -blur 0x6 \) -compose blend -define compose:args=60 \
    -composite \
    -fill '#77777a' -draw 'roundrectangle 40,40 800,520 24,24' \
    -fill '#6d6d70' -draw 'rectangle 60,300 780,330' \
    -stroke '#e8e8e8' -strokewidth 2 \
    -draw 'line 80,60 80,100' -draw 'line 120,60 120,100' -draw 'line 160,60 160,100' \
    -draw 'line 200,60 200,100' -draw 'line 240,60 240,100' -draw 'line 280,60 280,100' \
    -draw 'line 80,500 80,540' -draw 'line 560,60 560,100' -draw 'line 600,60 600,100' \
    -stroke none -fill '#3f6a2a' -draw 'circle 820,20 832,20' -draw 'circle 20,540 34,540' \
    -quality 90 "$work/site.jpg"

# ---- The sample map: a sprint course drawn on the site ----

# One object entry of the map's list: kind, caption, middle x and y, rotation (radians).
objects=""
count=0
add() {
    local kind="$1" caption="$2" x="$3" y="$4" rotation="${5:-0}" w h
    case "$kind" in
        cone | marker) w=20 h=20 ;;
        pointer | marker_pointer) w=29 h=16 ;;
        *) w=24 h=29 ;;
    esac
    [ -z "$objects" ] || objects+=","
    objects+="{\\\"pylon$count\\\":$count,\\\"caption\\\":\\\"$caption\\\",\\\"diffAngle\\\":0,"
    objects+="\\\"left\\\":$((x - w / 2)),\\\"top\\\":$((y - h / 2)),\\\"type\\\":\\\"$kind\\\","
    objects+="\\\"rotation\\\":$rotation}"
    count=$((count + 1))
}
add marker "Start" 100 420
add marker "" 100 500
add directional "" 170 460 1.5
add cone "Slalom" 240 460
for x in 360 480 600 720; do add cone "" "$x" 460; done
# The turn: a ring of cones around (660, 220), seven metres across the middle.
for angle in 0 0.8 1.6 2.4 3.2 4.0 4.8 5.6; do
    read -r x y < <(awk -v a="$angle" 'BEGIN { printf "%d %d\n", 660 + 56 * cos(a), 220 + 56 * sin(a) }')
    add cone "" "$x" "$y"
done
add directional_left "Turn" 560 220
add pointer "" 400 160 3.1
add pointer "" 400 240 3.1
add marker_pointer "Finish" 160 130
add marker_pointer "" 160 210

{
    printf '{"objects":"[%s]","background":"' "$objects"
    base64 -w 0 "$work/site.jpg"
    printf '","slGridSize":40,"slGridHorzontal":1,"slGridHorzontalMax":40,"showGrid":true,'
    printf '"GateDivWidth":5,"GateWidth":6,"ConeSize":50,"DirectionalSize":60,"PointerSize":60,'
    printf '"SlalomWidth":15,"scale":{"pixelsPerMetre":8,"unit":"m"},'
    printf '"sheet":{"title":"Club sprint","subtitle":"Sample site","north":0,"page":"A4",'
    printf '"orientation":"auto","ratio":0}}\n'
} >"$work/sample.mv_map"

# ---- The program in a virtual X server ----

# The window beside its palettes, each where the preferences put it.
config="$work/config"
mkdir -p "$config/Brisvale Software/MV-Map-Tool"
cat >"$config/Brisvale Software/MV-Map-Tool/MV-Map.json" <<'EOF'
{"MainWidth":970,"MainHeight":640,"MainTop":0,"MainLeft":0,
"GridWidth":274,"GridHeight":292,"GridTop":0,"GridLeft":990,
"RotateWidth":274,"RotateHeight":72,"RotateTop":320,"RotateLeft":990,
"CaptionWidth":274,"CaptionHeight":64,"CaptionTop":420,"CaptionLeft":990,
"showGridOnOpen":true}
EOF

started=$SECONDS
XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x720x24" "$0" --inside "$CONVERT" "$program" "$work"

# The course sheet, as File > Export Sheet writes it, at a size for the page.
QT_QPA_PLATFORM=offscreen "$program" --export-png "$work/sample.mv_map" "$work/sheet-full.png"
"$CONVERT" "$work/sheet-full.png" -resize 560x "$work/course-sheet.png"

# ---- Smaller pictures for the pages ----

for name in main-window grid-palette circles rotate-palette caption-palette course-sheet; do
    if command -v pngquant >/dev/null; then
        pngquant --force --quality 60-90 --speed 1 --output "$images/$name.png" "$work/$name.png"
    else
        "$CONVERT" "$work/$name.png" -colors 256 "$images/$name.png"
    fi
done
echo "Wrote the pictures to $images in $((SECONDS - started)) s:"
ls -l "$images"
