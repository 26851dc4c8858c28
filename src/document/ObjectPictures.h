#pragma once

#include <QImage>

// The ten pictures shipped with the program. Each is loaded from the program's resources on
// its first call and kept for the whole run; every later call returns the same picture. The
// pictures are shared by the tool buttons, new objects and resizing, and never drawn into.
namespace ObjectPictures {
const QImage& Cone_Top();
const QImage& Cone_Top_Green();
const QImage& Cone_Pointer_Orange();
const QImage& Cone_Pointer_Green();
const QImage& direction_arrow();
const QImage& direction_left_arrow();
const QImage& direction_right_arrow();
const QImage& direction_icon();
const QImage& direction_left_icon();
const QImage& direction_right_icon();

// How many times a picture file has been read so far (each file is read once).
int loadCount();
}  // namespace ObjectPictures
