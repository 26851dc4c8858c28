#!/usr/bin/env bash
# Makes the pictures of the help pages (help/mvmap/images/*.png) from the program itself: builds
# it when needed, draws a sample site picture, writes a sample map on it, runs the program in a
# virtual X server (Xvfb) with a throwaway configuration folder, and captures its windows. Then
# it follows the tutorial (help/mvmap/tutorial.htm) in the program step by step on the sample
# site that the build puts beside it, with the mouse and the keys as a user does, captures each
# step, and checks that the map it saved holds the sample course, kept small.
#
# With --lang de it follows the German tutorial (help/mvmap/de/tutorial.htm) in the program
# speaking German and writes its pictures to help/mvmap/de/images: the menus' access keys and
# the windows' titles it goes by are the German ones of translations/marvane-map-tool_de.ts.
#
# Usage: scripts/help-screenshots.sh [--lang LANGUAGE] [BUILD_DIR]   (default: en, build/release)
#
# Needs xvfb, xauth, xdotool, imagemagick and x11-utils (pngquant, when there, makes the
# pictures smaller). Rerun it after a change to what the windows show.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# ---- The program's texts in the language of the run ----

# The catalogue of the run's language; none for English, whose texts are the code's own.
catalogue=""

# The text the program shows for a text of its code, in the language of the run: say CONTEXT
# SOURCE ("MainMenuBar" "Set &Scale..."). An unfinished translation is shown as the English.
say() {
    if [ -z "$catalogue" ]; then
        printf '%s\n' "$2"
        return 0
    fi
    awk -v context="$1" -v source="$2" '
        function plain(text) {
            gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&apos;/, "\047", text)
            gsub(/&quot;/, "\"", text); gsub(/&amp;/, "\\&", text)
            return text
        }
        /<name>/ { name = $0; gsub(/.*<name>|<\/name>.*/, "", name) }
        /<source>/ {
            text = $0; gsub(/.*<source>|<\/source>.*/, "", text)
            here = name == context && plain(text) == source
        }
        here && /<translation/ {
            text = $0; gsub(/.*<translation[^>]*>|<\/translation>.*/, "", text)
            if ($0 ~ /type="(unfinished|vanished|obsolete)"|<translation[^>]*\/>/ || text == "")
                text = source
            print plain(text); found = 1; exit
        }
        END { if (!found) exit 1 }' "$catalogue" ||
        { echo "No text \"$2\" ($1) in $catalogue" >&2; return 1; }
}

# The run's language: its catalogue, the folder of its pictures, what the tutorial types into
# the Course Sheet dialog, and how far to the right (in map points) the picture of the scale
# line reaches, to hold the length beside it.
use_language() {
    lang="$1"
    sheet_title="Club sprint" sheet_subtitle="Sample site" scale_right=1480
    if [ "$lang" = en ]; then
        catalogue=""
        images="$root/help/mvmap/images"
        return 0
    fi
    catalogue="$root/translations/marvane-map-tool_$lang.ts"
    [ -f "$catalogue" ] || { echo "The program has no texts in \"$lang\"" >&2; exit 2; }
    images="$root/help/mvmap/$lang/images"
    case "$lang" in
        de) sheet_title="Clubsprint" sheet_subtitle="Beispielgelände" scale_right=1600 ;;
    esac
}

# The key that chooses a menu or a menu item: the letter after its text's "&", for xdotool.
access_key() {
    local text letter
    text=$(say "$1" "$2")
    letter=$(printf '%s' "$text" | sed -n 's/^[^&]*&\([A-Za-z0-9]\).*/\1/p' |
        tr '[:upper:]' '[:lower:]')
    [ -n "$letter" ] || { echo "\"$text\" has no access key of a plain letter" >&2; return 1; }
    printf '%s\n' "$letter"
}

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

# ---- The tutorial (help/mvmap/tutorial.htm), followed in the program step by step ----

# The last column of a row of a window's picture where the site's grass shows: the site's right
# edge on the screen.
site_right() {
    local picture="$1" row="$2"
    "$CONVERT" "$picture" -crop "2000x1+0+$row" +repage -depth 8 txt:- |
        awk -F'[(),: ]+' 'NR > 1 && $4 > $3 + 20 && $4 > $5 + 20 { last = $1 } END { print last }'
}

# Keys for the main window, which gets the keyboard back first (no window manager does it once
# a dialog has closed); a pause between keys lets a menu open.
keys() {
    xdotool windowfocus --sync "$main"
    xdotool key --delay 300 "$@"
    sleep 0.5
}

# Chooses a menu item with the keyboard, as the main window's menus say it in the run's
# language: the menu's access key with Alt, then the item's. choose MENU ITEM, both as the code
# says them ("&File" "Background &Image...").
choose() {
    local menu item
    menu=$(access_key MainMenuBar "$1")
    item=$(access_key MainMenuBar "$2")
    keys "alt+$menu" "$item"
}

# Where a point of the map is on the screen, at the zoom the site was fitted in.
at() {
    awk -v x="$1" -v y="$2" -v left="$left" -v upper="$upper" -v zoom="$zoom" \
        'BEGIN { printf "%d %d\n", left + x * zoom + 0.5, upper + y * zoom + 0.5 }'
}

# Drags with the left button from one map point to another in small steps: drag X1 Y1 X2 Y2
# [PICTURE], PICTURE taken before the button is let go.
drag() {
    xdotool mousemove $(at "$1" "$2") mousedown 1
    local step
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $(at "$(($1 + ($3 - $1) * step / 8))" "$(($2 + ($4 - $2) * step / 8))")
        sleep 0.05
    done
    sleep 0.4
    [ -z "${5:-}" ] || import -window root "$5"
    xdotool mouseup 1
    sleep 0.5
}

# Drags a tool button onto the map, where its object lands with its middle: drop BUTTON_X
# BUTTON_Y MAP_X MAP_Y (the button's place in the window).
drop() {
    xdotool mousemove $((wx + $1)) $((wy + $2)) mousedown 1
    sleep 0.1
    xdotool mousemove $((wx + $1 + 40)) $((wy + $2 + 40))
    sleep 0.1
    xdotool mousemove $(at "$3" "$4")
    sleep 0.2
    xdotool mouseup 1
    sleep 0.4
}

# Edit > Turn To... for the selected object: turn DEGREES
turn() {
    keys ctrl+t
    sleep 0.5
    xdotool key ctrl+a
    xdotool type "$1"
    xdotool key Return
    sleep 0.3
}

# Types a file's path into the file dialog that has just opened, and takes it.
choose_file() {
    sleep 1.2
    xdotool type --delay 5 "$1"
    xdotool key Return
    sleep 1.5
}

# A dialog shown now, by its title: capture_dialog TITLE PICTURE
capture_dialog() {
    local dialog
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --limit 1 --name "^$1\$")
    sleep 0.5
    import -window "$dialog" "$2"
}

# Types into a palette's field at a point of it: palette_field TITLE X Y TEXT
palette_field() {
    local palette
    palette=$(timeout 10 xdotool search --sync --onlyvisible --limit 1 --name "^$1\$")
    eval "$(xdotool getwindowgeometry --shell "$palette")"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
    xdotool key ctrl+a
    xdotool type "$4"
    sleep 0.3
}

# A part of a picture of the screen, given in map points (the site's pixels): crop_map PICTURE
# X1 Y1 X2 Y2 OUT
crop_map() {
    local p1 p2
    read -r -a p1 < <(at "$2" "$3")
    read -r -a p2 < <(at "$4" "$5")
    "$CONVERT" "$1" -crop "$((p2[0] - p1[0]))x$((p2[1] - p1[1]))+${p1[0]}+${p1[1]}" +repage "$6"
}

tutorial() {
    local program="$1" work="$2" sample="$3"
    "$program" &
    local app=$!
    main=$(timeout 30 xdotool search --sync --onlyvisible --limit 1 --name '^Marvane Map Tool$')
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$main")"
    wx=$X wy=$Y
    # The titles of the windows it goes by, in the run's language.
    local set_scale grid caption make_slalom course_sheet
    set_scale=$(say QtDialogs "Set Scale")
    grid=$(say wGrid Grid)
    caption=$(say CaptionEdit Caption)
    make_slalom=$(say QtDialogs "Make Slalom")
    course_sheet=$(say SheetDialog "Course Sheet")

    # 1. File > Background Image...: the site shows whole, fitted in the window.
    choose "&File" "Background &Image..."
    choose_file "$sample/sample-site.jpg"
    import -window "$main" "$work/tutorial-site.png"
    local top right
    top=$(canvas_top "$work/tutorial-site.png" 500)
    right=$(site_right "$work/tutorial-site.png" $((top + 250)))
    [ -n "$top" ] && [ -n "$right" ] || { echo "the site was not found in the window" >&2; exit 1; }
    left=$((wx + 113)) upper=$((wy + top))
    zoom=$(awk -v w="$((right + 1 - 113))" 'BEGIN { print w / 1600 }')
    echo "The site is fitted at a zoom of $zoom"

    # 2. Tools > Set Scale... along the row of 16 bays, 40 m.
    choose "&Tools" "Set &Scale..."
    drag 760 205 1160 205 "$work/tutorial-scale-line.png"
    capture_dialog "$set_scale" "$work/tutorial-scale-dialog.png"
    xdotool key ctrl+a
    xdotool type 40
    xdotool key Return
    sleep 0.3
    crop_map "$work/tutorial-scale-line.png" 700 160 "$scale_right" 270 "$work/tutorial-scale.png"

    # 3. Window > Grid: the division width is 5 m already; gates of 8 m, slaloms of 15 m.
    keys ctrl+shift+g
    palette_field "$grid" 170 227 8
    palette_field "$grid" 170 265 15
    import -window "$(xdotool search --onlyvisible --limit 1 --name "^$grid\$")" \
        "$work/tutorial-grid.png"

    # 4. The start: two green cones placed by clicks (Ctrl+click on the button, Esc ends), the
    # caption, and the straight arrow dragged in and turned to 90 degrees.
    xdotool mousemove $((wx + 79)) $((wy + 41)) keydown ctrl click 1 keyup ctrl
    sleep 0.3
    xdotool mousemove $(at 200 850) click 1
    sleep 0.2
    xdotool mousemove $(at 200 950) click 1
    sleep 0.2
    keys Escape ctrl+shift+c
    palette_field "$caption" 177 30 Start
    drop 31 135 290 900
    turn 90

    # 5. Arrange > Make Slalom...: five orange cones at the proposed spacing, dragged to the
    # right from the first cone's place.
    choose "&Arrange" "Make &Slalom..."
    capture_dialog "$make_slalom" "$work/tutorial-slalom-dialog.png"
    xdotool key Return
    sleep 0.3
    drag 400 900 1050 900 "$work/tutorial-slalom-line.png"
    crop_map "$work/tutorial-slalom-line.png" 140 780 1110 1010 "$work/tutorial-slalom.png"

    # 6. The gate: an orange cone dropped, its gate circle shown with Shift held, the second
    # cone dropped on the circle.
    drop 31 41 1150 860
    xdotool mousemove $(at 1150 860) keydown shift
    sleep 0.3
    xdotool mousedown 1
    sleep 0.8
    import -window root "$work/tutorial-gate-full.png"
    xdotool mouseup 1 keyup shift
    sleep 0.3
    drop 31 41 1150 940
    crop_map "$work/tutorial-gate-full.png" 940 680 1360 1060 "$work/tutorial-gate.png"

    # 7. The turn: the left arrow, and three orange pointers turned to point into it.
    drop 79 104 1240 965
    turn 90
    drop 31 72 1441 891
    turn 225
    drop 31 72 1520 700
    turn 180
    drop 31 72 1441 509
    turn 135

    # 8. The finish: two green cones and the caption.
    xdotool mousemove $((wx + 79)) $((wy + 41)) keydown ctrl click 1 keyup ctrl
    sleep 0.3
    xdotool mousemove $(at 300 450) click 1
    sleep 0.2
    xdotool mousemove $(at 300 550) click 1
    sleep 0.2
    keys Escape ctrl+shift+c
    palette_field "$caption" 177 30 Finish
    # A click on an empty spot clears the selection.
    xdotool mousemove $(at 800 300) click 1
    sleep 0.5
    import -window root "$work/tutorial-course-full.png"
    crop_map "$work/tutorial-course-full.png" 130 790 440 1000 "$work/tutorial-start.png"
    crop_map "$work/tutorial-course-full.png" 1180 380 1600 1060 "$work/tutorial-turn.png"

    # 9. Tools > Measure: from the start line to the first slalom cone.
    keys ctrl+m
    drag 200 900 400 900
    import -window root "$work/tutorial-measure-full.png"
    crop_map "$work/tutorial-measure-full.png" 140 780 760 1010 "$work/tutorial-measure.png"
    keys Escape

    # 10. File > Keep Site Picture Compressed, then File > Save...
    choose "&File" "Keep Site Picture &Compressed"
    keys ctrl+s
    choose_file "$work/my-course.mv_map"

    # 11. File > Export to JPG... and File > Export Sheet... (as a PNG picture).
    keys ctrl+e
    choose_file "$work/my-course.jpg"
    choose "&File" "Export S&heet..."
    sleep 1
    xdotool key ctrl+a
    xdotool type "$sheet_title"
    xdotool key Tab ctrl+a
    xdotool type "$sheet_subtitle"
    capture_dialog "$course_sheet" "$work/tutorial-sheet-dialog.png"
    xdotool key Return
    choose_file "$work/my-course.png"
    # The sheet's title is part of the map: saved again, to the same file.
    keys ctrl+s

    # Help > Open Sample Course: the finished course, to compare.
    choose "&Help" "Open &Sample Course"
    sleep 1.5
    import -window "$main" "$work/tutorial-finished.png"

    kill "$app"
    wait "$app" 2>/dev/null || true
    check_tutorial "$work" "$sample"
}

# The kinds and captions of a map file's objects, one a line, counted.
objects_of() {
    grep -o 'type\\":\\"[a-z_]*\|caption\\":\\"[A-Za-z]\+' "$1" | sed 's/\\"//g' | sort | uniq -c
}

# What the tutorial made is what it says: a map of a few hundred kilobytes (the site kept
# compressed) with the sample course's objects, its exported picture and its course sheet.
check_tutorial() {
    local work="$1" sample="$2" size
    size=$(stat -c %s "$work/my-course.mv_map")
    if [ "$size" -gt 1000000 ]; then
        echo "The tutorial's map is $size bytes: the site was not kept compressed" >&2
        exit 1
    fi
    if [ "$(objects_of "$work/my-course.mv_map")" != "$(objects_of "$sample/sample-course.mv_map")" ]; then
        echo "The tutorial's course differs from the sample course:" >&2
        diff <(objects_of "$work/my-course.mv_map") <(objects_of "$sample/sample-course.mv_map") >&2
        exit 1
    fi
    for file in my-course.jpg my-course.png; do
        [ -s "$work/$file" ] || { echo "The tutorial made no $file" >&2; exit 1; }
    done
    echo "Followed the tutorial: my-course.mv_map ($size bytes), my-course.jpg, my-course.png"
}

if [ "${1:-}" = "--inside" ]; then
    CONVERT="$2"
    capture "$3" "$4"
    exit 0
fi
if [ "${1:-}" = "--inside-tutorial" ]; then
    CONVERT="$2"
    use_language "$6"
    tutorial "$3" "$4" "$5"
    exit 0
fi

use_language en
if [ "${1:-}" = "--lang" ]; then
    use_language "${2:?--lang takes a language, such as de}"
    shift 2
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
started=$SECONDS

# ---- The pictures of the reference, which is in English only ----

if [ "$lang" = en ]; then
    # ---- The sample site: 840 x 560 pixels at 8 pixels a metre (105 m x 70 m) ----

    # Grass around a car park of asphalt with its painted bays and a lamp post or two.
    "$CONVERT" -seed 7 -size 840x560 xc:'#5f8a3c' \
        \( -size 840x560 plasma:'#6c9a45-#4f7a32' -blur 0x6 \) \
        -compose blend -define compose:args=60 -composite \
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
        objects+="\\\"left\\\":$((x - w / 2)),\\\"top\\\":$((y - h / 2)),"
        objects+="\\\"type\\\":\\\"$kind\\\",\\\"rotation\\\":$rotation}"
        count=$((count + 1))
    }
    add marker "Start" 100 420
    add marker "" 100 500
    add directional "" 170 460 1.5
    add cone "Slalom" 240 460
    for x in 360 480 600 720; do add cone "" "$x" 460; done
    # The turn: a ring of cones around (660, 220), seven metres across the middle.
    for angle in 0 0.8 1.6 2.4 3.2 4.0 4.8 5.6; do
        read -r x y < <(awk -v a="$angle" \
            'BEGIN { printf "%d %d\n", 660 + 56 * cos(a), 220 + 56 * sin(a) }')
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

    XDG_CONFIG_HOME="$config" LANGUAGE=en QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x720x24" "$0" --inside "$CONVERT" "$program" "$work"

    # The course sheet, as File > Export Sheet writes it, at a size for the page.
    LANGUAGE=en QT_QPA_PLATFORM=offscreen \
        "$program" --export-png "$work/sample.mv_map" "$work/sheet-full.png"
    "$CONVERT" "$work/sheet-full.png" -resize 560x "$work/course-sheet.png"
fi

# ---- The tutorial, in a window of its own size with the palettes beside it ----

# The sample site and course as the build put them beside the program.
sample="$build/src/sample"
tutorial_config="$work/tutorial-config"
mkdir -p "$tutorial_config/Brisvale Software/MV-Map-Tool"
cat >"$tutorial_config/Brisvale Software/MV-Map-Tool/MV-Map.json" <<'EOF'
{"MainWidth":942,"MainHeight":600,"MainTop":0,"MainLeft":0,
"GridWidth":274,"GridHeight":292,"GridTop":0,"GridLeft":960,
"RotateWidth":274,"RotateHeight":72,"RotateTop":330,"RotateLeft":960,
"CaptionWidth":274,"CaptionHeight":64,"CaptionTop":430,"CaptionLeft":960}
EOF
XDG_CONFIG_HOME="$tutorial_config" XDG_DATA_HOME="$work/tutorial-data" LANGUAGE="$lang" \
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$0" --inside-tutorial "$CONVERT" "$program" "$work" "$sample" "$lang"
# The sheet the tutorial exported, at a size for the page.
"$CONVERT" "$work/my-course.png" -resize 560x "$work/tutorial-sheet.png"

# ---- Smaller pictures for the pages ----

tutorial_pictures=(tutorial-finished tutorial-site tutorial-scale tutorial-scale-dialog
    tutorial-grid tutorial-start tutorial-slalom-dialog tutorial-slalom tutorial-gate
    tutorial-turn tutorial-measure tutorial-sheet-dialog tutorial-sheet)
# The tutorial's pictures show the sample site's grainy asphalt: without dithering they take
# half the room.
smaller() {
    if command -v pngquant >/dev/null; then
        pngquant --force "$@" --speed 1 --output "$images/$name.png" "$work/$name.png"
    else
        "$CONVERT" "$work/$name.png" -colors 256 "$images/$name.png"
    fi
}
if [ "$lang" = en ]; then
    for name in main-window grid-palette circles rotate-palette caption-palette course-sheet; do
        smaller --quality 60-90
    done
fi
for name in "${tutorial_pictures[@]}"; do
    smaller --quality 50-80 --nofs
done
echo "Wrote the pictures to $images in $((SECONDS - started)) s:"
ls -l "$images"
