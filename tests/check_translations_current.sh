#!/usr/bin/env bash
# The translations hold every text of the code: lupdate over src/, run on copies of
# translations/*.ts, adds no entry that waits for a translation. A text put into tr() without
# its translations is listed, with what to do.
# Usage: check_translations_current.sh LUPDATE SOURCE_ROOT
set -euo pipefail
lupdate="$1"
root="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
copies=()
for ts in "$root"/translations/*.ts; do
    cp "$ts" "$work/"
    copies+=("$work/$(basename "$ts")")
done
if [ "${#copies[@]}" -eq 0 ]; then
    echo "No translations in $root/translations"
    exit 1
fi
LUPDATE="$lupdate" bash "$root/scripts/update-translations.sh" "${copies[@]}" >"$work/lupdate.log"
if ! bash "$root/scripts/unfinished-translations.sh" "${copies[@]}" >"$work/unfinished.log"; then
    sed "s|^$work/|translations/|" "$work/unfinished.log"
    echo "These texts of the code are not in the translations yet: bring them in with"
    echo "    cmake --build BUILD_FOLDER --target update-translations"
    echo "(or scripts/update-translations.sh) and translate them (docs/translations.md)."
    exit 1
fi
echo "The translations hold every text of the code (${copies[*]##*/})."
