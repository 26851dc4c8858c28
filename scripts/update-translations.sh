#!/usr/bin/env bash
# Brings the translations up to date with the texts of src/: lupdate adds each new text as an
# unfinished entry, for a translator to fill in, keeps the translation of every text the code
# still has and drops those of texts it no longer has. The files name no source lines, so that
# an edit elsewhere in a source file leaves them alone, and their contexts are sorted.
# Usage: update-translations.sh [FILE.ts...]   (without files: translations/*.ts)
# LUPDATE names the lupdate to run; else Qt 6's own, in /usr/lib/qt6/bin or on the PATH.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
lupdate="${LUPDATE:-}"
if [ -z "$lupdate" ]; then
    if [ -x /usr/lib/qt6/bin/lupdate ]; then
        lupdate=/usr/lib/qt6/bin/lupdate
    else
        lupdate="$(command -v lupdate)"
    fi
fi
files=()
for file in "$@"; do
    files+=("$(realpath "$file")")
done
cd "$root"
if [ "${#files[@]}" -eq 0 ]; then
    files=(translations/*.ts)
fi
"$lupdate" -locations none -no-obsolete src -ts "${files[@]}"
