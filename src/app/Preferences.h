#pragma once

#include <QString>

// The preferences file: the windows' bounds and the palettes shown at start (WindowState.h),
// kept between runs in "MV-Map.json" in the user's configuration folder.
namespace Globals {
QString prefFolder();
QString prefFilePath();
// Makes the folders "Brisvale Software" and "MV-Map-Tool" in the configuration folder.
void ConfirmPrefFolder();
// Reads the file once at start; what reads is taken, the rest keeps its value.
void ReadPrefs();
// Writes the file once at the end, through a safe replace.
void SavePrefs();
}  // namespace Globals
