#!/usr/bin/env bash
# The Debian package installed into this machine as a club volunteer installs it, with apt-get,
# and tried from the installed paths: both programs' versions, a JPEG export decoded and looked
# at, the sample course, German from the installed catalogue, F1 in a real window opening the installed help page, the desktop entry, the description
# for software centres, the map file type and the icons where the desktop finds them. Then the
# package is removed again, also when a check fails, with whatever the install brought in
# besides, so that the machine is left as it was found.
#
# Usage: tests/package_install_test.sh DEB   (as root, or with sudo)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
deb="$(realpath "$1")"
started=$SECONDS
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() {
    echo "ok: $*"
}

installed() {
    dpkg-query -W -f='${Status}' marvane-map-tool 2>/dev/null | grep -q "ok installed"
}
if installed || [ -e /usr/bin/marvane-map-tool ]; then
    echo "Marvane Map Tool is installed on this machine already. This test installs the package" >&2
    echo "and removes it again: remove it first (apt-get remove marvane-map-tool)." >&2
    exit 1
fi

version=$(dpkg-deb --field "$deb" Version)
id=""
work="$(mktemp -d)"

# What the install brings in besides the package, as apt plans it: removed again at the end.
# Recommends are left out, so that the test adds nothing the package can do without.
mapfile -t brought < <(apt-get install -s -y --no-install-recommends "$deb" 2>/dev/null |
    awk '$1 == "Inst" && $2 != "marvane-map-tool" { print $2 }')

remove() {
    $sudo apt-get remove -y -q marvane-map-tool >"$work/remove.log" 2>&1 || cat "$work/remove.log"
    # Without configuration files the package leaves nothing; purge in case it ever has some.
    if dpkg-query -W -f='${Status}' marvane-map-tool 2>/dev/null | grep -q "config-files"; then
        $sudo apt-get purge -y -q marvane-map-tool >>"$work/remove.log" 2>&1
    fi
    if [ "${#brought[@]}" -gt 0 ]; then
        echo "Removing what the install brought in: ${brought[*]}"
        $sudo apt-get purge -y -q "${brought[@]}" >>"$work/remove.log" 2>&1 || cat "$work/remove.log"
    fi
}

cleanup() {
    local status=$?
    trap - EXIT
    set +e
    if installed; then
        echo "Removing the package after a failure"
        remove
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# ---- Install ----

echo "Installing $(basename "$deb")${brought[*]:+ with ${brought[*]}}"
if ! $sudo apt-get install -y -q --no-install-recommends "$deb" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "apt-get could not install the package" >&2
    exit 1
fi
installed || { echo "dpkg does not list marvane-map-tool as installed" >&2; exit 1; }
installed_at=$SECONDS

# ---- The programs ----

for program in marvane-map-tool marvane-map-tool-cli; do
    [ "$(command -v "$program")" = "/usr/bin/$program" ] ||
        fail "$program is not /usr/bin/$program on the PATH: $(command -v "$program")"
    said=$(env -u DISPLAY -u WAYLAND_DISPLAY "/usr/bin/$program" --version 2>&1) || true
    if [ "$said" = "Marvane Map Tool $version" ]; then
        pass "$program --version: $said"
    else
        fail "$program --version said '$said', not 'Marvane Map Tool $version'"
    fi
done
for program in marvane-map-tool marvane-map-tool-cli; do
    page="/usr/share/man/man1/$program.1.gz"
    gzip -cd "$page" 2>/dev/null | grep -q "^\.TH ${program^^} 1 " ||
        fail "no manual page for $program at $page"
done

# ---- A JPEG export: a grey site 64 x 48 pixels with a cone on it ----

{
    printf 'P6\n64 48\n255\n'
    head -c $((64 * 48 * 3)) /dev/zero | tr '\0' '\200'
} >"$work/site.ppm"
cjpeg -quality 95 "$work/site.ppm" >"$work/site.jpg"
{
    printf '{"objects":"[{\\"pylon0\\":0,\\"caption\\":\\"\\",\\"diffAngle\\":0,\\"left\\":22,'
    printf '\\"top\\":14,\\"type\\":\\"cone\\",\\"rotation\\":0}]","background":"'
    base64 -w 0 "$work/site.jpg"
    printf '","slGridSize":50,"slGridHorzontal":0,"slGridHorzontalMax":0,"showGrid":false,'
    printf '"GateDivWidth":0,"GateWidth":15,"ConeSize":50,"DirectionalSize":100,'
    printf '"PointerSize":100,"SlalomWidth":25}\n'
} >"$work/cone.mv_map"

if ! env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/marvane-map-tool \
    --export-jpeg "$work/cone.mv_map" "$work/cone.jpg"; then
    fail "marvane-map-tool --export-jpeg failed"
elif ! djpeg -pnm "$work/cone.jpg" >"$work/cone.ppm" 2>"$work/djpeg.log"; then
    fail "the exported JPEG does not decode: $(cat "$work/djpeg.log")"
elif [ "$(head -c 13 "$work/cone.ppm" | tr '\n' ' ')" != "P6 64 48 255 " ]; then
    fail "the exported JPEG is not 64 x 48 pixels: $(file -b "$work/cone.jpg")"
else
    # The site's grey in the corner, the cone's orange and a few hundred pixels of it.
    read -r corner orange < <(tail -c $((64 * 48 * 3)) "$work/cone.ppm" | od -An -v -tu1 |
        awk '{ for (i = 1; i <= NF; i++) v[n++] = $i }
             END {
                 corner = (v[0] > 115 && v[0] < 141 && v[1] > 115 && v[1] < 141) ? "grey" : "other"
                 for (p = 0; p < n; p += 3) if (v[p] > 150 && v[p + 1] < 170 && v[p + 2] < 90) o++
                 print corner, o + 0
             }')
    if [ "$corner" = "grey" ] && [ "$orange" -ge 60 ]; then
        pass "--export-jpeg wrote a 64 x 48 JPEG of the site with its cone ($orange orange pixels)"
    else
        fail "the exported JPEG shows corner: $corner, $orange orange pixels (a cone has over 60)"
    fi
fi
# The command-line program writes the very same picture.
if env -u DISPLAY /usr/bin/marvane-map-tool-cli --export-jpeg "$work/cone.mv_map" \
    "$work/cone-cli.jpg" && cmp -s "$work/cone.jpg" "$work/cone-cli.jpg"; then
    pass "marvane-map-tool-cli --export-jpeg wrote the same JPEG"
else
    fail "marvane-map-tool-cli --export-jpeg did not write the same JPEG"
fi

# The sample course of the tutorial is installed and exports; the installed programs speak
# German when asked to, from the installed catalogue.
sample=/usr/share/marvane-map-tool/sample
if [ -f "$sample/sample-site.jpg" ] &&
    env -u DISPLAY /usr/bin/marvane-map-tool-cli --export-jpeg "$sample/sample-course.mv_map" \
        "$work/sample.jpg" && [ "$(head -c 3 "$work/sample.jpg" | od -An -tx1 | tr -d ' ')" = "ffd8ff" ]; then
    pass "the sample site and course are installed, and the course exports"
else
    fail "the sample course is not installed in $sample or does not export"
fi
if env -u DISPLAY LANG=C LANGUAGE=de /usr/bin/marvane-map-tool-cli --help | grep -q "^Aufruf: " &&
    env -u DISPLAY LANG=C LANGUAGE=de /usr/bin/marvane-map-tool --help | grep -q "^Aufruf: " &&
    env -u DISPLAY LANG=C /usr/bin/marvane-map-tool-cli --help | grep -q "^Usage: "; then
    pass "both programs speak German with LANGUAGE=de, English at the C locale"
else
    fail "the installed programs do not speak German with LANGUAGE=de"
fi

# ---- F1 in a real window opens the installed help page ----

# A stand-in for the web browser, first on the PATH, writes down the address it is given. The
# program runs with a home and folders of its own, so that nothing of the user's is touched.
mkdir -p "$work/bin" "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened"
EOF
chmod +x "$work/bin/xdg-open"
page=/usr/share/marvane-map-tool/help/mvmap/index.htm

env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u WAYLAND_DISPLAY \
    HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
    PATH="$work/bin:$PATH" BROWSER="$work/bin/xdg-open" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
        set -uo pipefail
        opened="$1"
        /usr/bin/marvane-map-tool & app=$!
        wid=$(timeout 30 xdotool search --sync --name "^Marvane Map Tool$" | head -1)
        if [ -z "$wid" ]; then
            echo "the installed program showed no window"
            kill $app
            exit 1
        fi
        xdotool windowfocus --sync "$wid"
        xdotool key F1
        for attempt in $(seq 1 50); do
            [ -s "$opened" ] && break
            sleep 0.2
        done
        # File > Exit from the keyboard, again until the program has ended.
        for attempt in $(seq 1 15); do
            kill -0 $app 2>/dev/null || break
            xdotool windowfocus --sync "$wid" 2>/dev/null || true
            xdotool key Escape alt+f 2>/dev/null || true
            sleep 0.7
            xdotool key x 2>/dev/null || true
            sleep 0.7
        done
        if kill -0 $app 2>/dev/null; then
            echo "the installed program did not end through File > Exit"
            kill $app
            exit 1
        fi
        wait $app
    ' bash "$work/opened" || fail "the installed program in a real window: see above"
if [ "$(cat "$work/opened" 2>/dev/null)" = "file://$page" ]; then
    pass "F1 opened file://$page in the web browser"
else
    fail "F1 opened '$(cat "$work/opened" 2>/dev/null)', not file://$page"
fi
[ "$(dpkg-query -S "$page" 2>/dev/null)" = "marvane-map-tool: $page" ] &&
    pass "the help page is the package's" || fail "the package does not hold $page"
[ -z "$(ls -A "$work/home")" ] && pass "the home folder was left alone" ||
    fail "the program wrote into HOME although XDG_CONFIG_HOME was set: $(ls -A "$work/home")"

# ---- Where the desktop finds the program ----

desktops=()
while IFS= read -r path; do
    case "$path" in /usr/share/applications/*.desktop) desktops+=("$path") ;; esac
done < <(dpkg-query -L marvane-map-tool)
if [ "${#desktops[@]}" -ne 1 ]; then
    fail "the package should install one desktop entry: ${desktops[*]}"
else
    desktop="${desktops[0]}"
    id=$(basename "$desktop" .desktop)
    desktop-file-validate "$desktop" && pass "desktop entry $desktop" ||
        fail "$desktop is not valid"
    grep -qx 'Exec=marvane-map-tool %f' "$desktop" && grep -qx 'Icon=marvane-map-tool' "$desktop" ||
        fail "$desktop does not start marvane-map-tool with its icon"
    grep -q "^application/x-mv-map=.*$id.desktop;" /usr/share/applications/mimeinfo.cache &&
        pass "the desktop's database opens map files with $id.desktop" ||
        fail "the desktop's database does not open application/x-mv-map with $id.desktop"
    metainfo="/usr/share/metainfo/$id.metainfo.xml"
    appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 &&
        grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" &&
        pass "AppStream description $metainfo" ||
        fail "$metainfo is missing, not valid or not for $id.desktop: $(cat "$work/appstream.log")"
fi
grep -q ':application/x-mv-map:\*\.mv_map$' /usr/share/mime/globs2 &&
    [ -f /usr/share/mime/packages/marvane-map-tool-mime.xml ] &&
    pass "the MIME database knows *.mv_map as application/x-mv-map" ||
    fail "the MIME database does not know *.mv_map"
for size in 16 22 24 32 48 64 128 256; do
    icon="/usr/share/icons/hicolor/${size}x${size}/apps/marvane-map-tool.png"
    file -b "$icon" 2>/dev/null | grep -q "^PNG image data, $size x $size," ||
        fail "no $size x $size icon at $icon"
done
pass "the icon in the hicolor theme at 16 to 256 pixels"
for doc in copyright changelog.gz; do
    [ -f "/usr/share/doc/marvane-map-tool/$doc" ] || fail "no /usr/share/doc/marvane-map-tool/$doc"
done
tried_at=$SECONDS

# ---- Removed again ----

remove
if installed || [ -e /usr/bin/marvane-map-tool ] || [ -e /usr/bin/marvane-map-tool-cli ] ||
    [ -e /usr/share/marvane-map-tool ]; then
    fail "the package's files are still there after apt-get remove"
else
    pass "apt-get remove took the package away"
fi
if grep -q 'application/x-mv-map' /usr/share/mime/globs2 ||
    { [ -n "$id" ] && grep -q "$id.desktop" /usr/share/applications/mimeinfo.cache; }; then
    fail "the MIME and desktop databases still name the map file type"
fi

echo "Install $((installed_at - started)) s, tries $((tried_at - installed_at)) s," \
    "removal $((SECONDS - tried_at)) s"
if [ "$failures" -ne 0 ]; then
    echo "$failures failed, installed package of $version" >&2
    exit 1
fi
echo "The installed package works and was removed again."
