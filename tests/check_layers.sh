#!/usr/bin/env bash
# The layers point one way: platform <- document <- editing <- canvas <- palettes <- app. A file
# may include its own layer and the layers below it, never one above; the platform, document and
# editing layers see no Qt Widgets header (the platform's Dialogs, the seam for modal windows,
# aside). The palettes edit the map through the editor: they stand beside the canvas, not on it.
# The command line (cli), the exports run without a window, stands beside them on the platform
# and the document alone, sees no Qt Widgets header either, and only the program's main() uses it.
# Usage: check_layers.sh SOURCE_FOLDER
set -euo pipefail
src="$1"
layers=(platform document editing canvas palettes app)
status=0
for i in "${!layers[@]}"; do
    layer="${layers[$i]}"
    above=("${layers[@]:$((i + 1))}")
    [ "${#above[@]}" -gt 0 ] || continue
    pattern="#include \"($(IFS='|'; echo "${above[*]}"))/"
    if hits=$(grep -rnE "$pattern" "$src/$layer"); then
        echo "$layer reaches a layer above it:"
        echo "$hits"
        status=1
    fi
done
if hits=$(grep -rnE '#include "canvas/' "$src/palettes"); then
    echo "The palettes reach the canvas:"
    echo "$hits"
    status=1
fi
if hits=$(grep -rnE '#include "(canvas|palettes|app)/' "$src/cli"); then
    echo "cli reaches a layer of the window:"
    echo "$hits"
    status=1
fi
if hits=$(grep -rnE '#include "cli/' "$src" |
          grep -v -e "^$src/cli/" -e "^$src/app/main\.cpp:"); then
    echo "Only the program's main() may use the command line:"
    echo "$hits"
    status=1
fi
widgets='#include <(QtWidgets/)?(QWidget|QApplication|QMainWindow|QDialog|QMenu|QAction|QLabel|QSlider|QLineEdit|QMessageBox|QFileDialog|QCheckBox|QToolButton|QPushButton)>'
if hits=$(grep -rnE "$widgets" "$src/document" "$src/editing" "$src/platform" "$src/cli" |
          grep -v "/platform/Dialogs\."); then
    echo "The platform, document, editing and cli layers include Qt Widgets:"
    echo "$hits"
    status=1
fi
[ "$status" -eq 0 ] && echo "Every layer includes only itself and the layers below it."
exit "$status"
