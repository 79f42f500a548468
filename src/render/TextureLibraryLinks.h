// What a texture asks of the scene libraries, which live above render/:
// persistence/ fills the pointer when the libraries exist.
#pragma once

#include <string>

#include "foundation/Rect.h"

namespace SLV {

// The header bounds of a scene file (its file name) in the workshop or the
// main scene library; false when the library or the file is missing.
extern bool (*gFindSceneFileBounds)(bool workshop, const std::u16string& fileName, RectF& bounds);

}  // namespace SLV
