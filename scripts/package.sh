#!/usr/bin/env bash
# Makes the Debian package of Marvane Map Tool, marvane-map-tool_<version>_amd64.deb (on amd64),
# with CPack from a Release build, and checks what it holds: the desktop entry
# (desktop-file-validate), the AppStream description (appstreamcli), the map file type
# (update-mime-database) and the package itself (lintian). Any error fails the run.
# docs/packaging.md tells more.
#
# Usage: scripts/package.sh [BUILD_DIR]   (default: build/release)
#
# A BUILD_DIR that holds a Release build is packaged as it is (ninja finds nothing to do right
# after scripts/test.sh's build; a source changed since is built first). A BUILD_DIR without a
# build is set up and built first, as scripts/test.sh builds it. The package is written to
# BUILD_DIR/package/, and its path is the last line printed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/release}")"
started=$SECONDS

# Seconds since the step before, for the summary.
step_start=$SECONDS
timings=()
timed() {
    timings+=("$1 $((SECONDS - step_start)) s")
    step_start=$SECONDS
}

"$root/scripts/setup.sh"

cache="$build/CMakeCache.txt"
if [ -f "$cache" ]; then
    type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$cache")
    if [ "$type" != "Release" ]; then
        echo "$build holds a build of type '${type}'; the package is made from a Release build." >&2
        echo "Name another folder: scripts/package.sh build/package" >&2
        exit 1
    fi
    cmake --build "$build" --parallel "$(nproc)"
else
    "$root/scripts/build.sh" "$build" Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
fi
timed "build"

# ---- The package ----

out="$build/package"
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || {
    cat "$out/cpack.log" >&2
    exit 1
}
debs=("$out"/marvane-map-tool_*_"$(dpkg --print-architecture)".deb)
deb="${debs[0]}"
[ -f "$deb" ] || { echo "CPack wrote no package into $out" >&2; exit 1; }
timed "cpack"

failed=()
# fail CHECK REASON: the check failed, for the reason given; the others still run.
fail() {
    echo "ERROR: $2" >&2
    failed+=("$1")
}

echo "== $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends Suggests

# The package's version is the program's, and the changelog's newest entry tells of it.
version=$(dpkg-deb --field "$deb" Version)
program_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$cache")
changelog_version=$(dpkg-parsechangelog -l "$root/resources/debian/changelog" -S Version)
[ "$version" = "$program_version" ] ||
    fail "version" "the package is $version, the program $program_version"
[ "$changelog_version" = "$version" ] ||
    fail "changelog" "resources/debian/changelog's newest entry is $changelog_version, not $version"

# ---- What it holds ----

contents="$(mktemp -d)"
trap 'rm -rf "$contents"' EXIT
dpkg-deb --extract "$deb" "$contents"
share="$contents/usr/share"

for path in usr/bin/marvane-map-tool usr/bin/marvane-map-tool-cli \
    usr/share/marvane-map-tool/help/mvmap/index.htm usr/share/doc/marvane-map-tool/copyright \
    usr/share/doc/marvane-map-tool/changelog.gz usr/share/mime/packages/marvane-map-tool-mime.xml; do
    [ -f "$contents/$path" ] || fail "contents" "the package has no /$path"
done
for size in 16 22 24 32 48 64 128 256; do
    icon="$share/icons/hicolor/${size}x${size}/apps/marvane-map-tool.png"
    file -b "$icon" 2>/dev/null | grep -q "^PNG image data, $size x $size," ||
        fail "icons" "no $size x $size PNG icon at ${icon#"$contents"}"
done
for program in marvane-map-tool marvane-map-tool-cli; do
    file -b "$contents/usr/bin/$program" | grep -q ", stripped" ||
        fail "strip" "/usr/bin/$program is not stripped"
done

echo "== desktop-file-validate"
desktops=("$share"/applications/*.desktop)
if [ "${#desktops[@]}" -ne 1 ] || [ ! -f "${desktops[0]}" ]; then
    fail "desktop" "the package should hold one desktop entry: ${desktops[*]}"
else
    desktop="${desktops[0]}"
    desktop-file-validate "$desktop" || fail "desktop" "desktop-file-validate found errors"
    echo "$(basename "$desktop"): valid"
fi

echo "== appstreamcli validate --no-net --pedantic"
metainfos=("$share"/metainfo/*.metainfo.xml)
metainfo="${metainfos[0]}"
if [ ! -f "$metainfo" ]; then
    fail "metainfo" "the package has no AppStream description in /usr/share/metainfo"
else
    appstreamcli validate --no-net --pedantic --explain "$metainfo" ||
        fail "metainfo" "appstreamcli found errors or warnings"
    id=$(basename "$metainfo" .metainfo.xml)
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" &&
        [ -f "$share/applications/$id.desktop" ] ||
        fail "metainfo" "the description's launchable is not the desktop entry $id.desktop"
    grep -q "<release version=\"$version\"" "$metainfo" ||
        fail "metainfo" "the description has no release $version"
fi

echo "== update-mime-database"
# The database is made from the package's type alone, in a folder of its own, where it
# prints nothing unless the type is wrong.
mime="$(mktemp -d)"
mkdir -p "$mime/mime"
cp -r "$share/mime/packages" "$mime/mime/"
if XDG_DATA_HOME="$mime" XDG_DATA_DIRS="$mime" update-mime-database "$mime/mime" >"$mime/log" 2>&1 &&
    ! grep -q . "$mime/log"; then
    if grep -q ':application/x-mv-map:\*\.mv_map$' "$mime/mime/globs2"; then
        echo "*.mv_map is application/x-mv-map"
    else
        fail "mime" "the MIME database does not name *.mv_map application/x-mv-map"
    fi
else
    cat "$mime/log"
    fail "mime" "update-mime-database did not take the map file type as it is"
fi
rm -rf "$mime"
timed "checks"

echo "== lintian"
# Every tag is shown, the information ones too; only an error fails the package.
lintian --display-info --pedantic --fail-on error "$deb" ||
    fail "lintian" "lintian found errors"
timed "lintian"

echo "== $(printf '%s, ' "${timings[@]}")total $((SECONDS - started)) s"
if [ "${#failed[@]}" -ne 0 ]; then
    echo "The package failed its checks: ${failed[*]}" >&2
    exit 1
fi
echo "$deb"
