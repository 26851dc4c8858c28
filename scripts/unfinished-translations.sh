#!/usr/bin/env bash
# Lists the entries of .ts files that wait for a translation (type="unfinished"), each as its
# context and English text, and fails naming each file that has any and how many.
# Usage: unfinished-translations.sh FILE.ts...
set -euo pipefail
status=0
for ts in "$@"; do
    entries="$(awk '
        function unescape(text) {
            gsub(/&lt;/, "<", text)
            gsub(/&gt;/, ">", text)
            gsub(/&quot;/, "\"", text)
            gsub(/&apos;/, "'\''", text)
            gsub(/&amp;/, "\\&", text)
            return text
        }
        {
            line = $0
            if (!inSource && line ~ /<source>/) {
                inSource = 1
                first = 1
                source = ""
                sub(/.*<source>/, "", line)
            }
            if (inSource) {
                ends = line ~ /<\/source>/
                if (ends) {
                    sub(/<\/source>.*/, "", line)
                }
                # A text of several lines is shown on one, its line breaks as \n.
                source = source (first ? "" : "\\n") line
                first = 0
                inSource = !ends
                next
            }
            if (line ~ /<name>/) {
                sub(/.*<name>/, "", line)
                sub(/<\/name>.*/, "", line)
                context = unescape(line)
            } else if (line ~ /<translation[^>]*type="unfinished"/) {
                print "    " context ": \"" unescape(source) "\""
            }
        }' "$ts")"
    if [ -n "$entries" ]; then
        count="$(printf '%s\n' "$entries" | wc -l)"
        echo "$ts: $count text(s) without a translation (type=\"unfinished\"):"
        printf '%s\n' "$entries"
        status=1
    fi
done
exit "$status"
