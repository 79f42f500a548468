// The shapes traced from one picture frame, one per set of tracing parameters.
#pragma once

#include "foundation/DefaultMan.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "geometry/PictureShape.h"

namespace SLV {

class Picture;

class PictureShapeList : public DefaultMan<PictureShape>
{
public:
    // Appends a shape traced from the picture over rect (or the anchor's
    // region) with the template's alpha threshold, scaled, made an even
    // circle polygon when the template asks, and optionally centred.
    // On success outShape receives it; on failure nothing stays appended.
    bool AddFromTemplate(const ShapeParams* params, Picture* picture, RectI rect, VectorI anchor,
                         PictureShape** outShape);
};

}  // namespace SLV
