#include "geometry/PictureShape.h"

#include "geometry/Polygon.h"

namespace SLV {

PictureShape::~PictureShape()
{
    delete mPolygon;
}

}  // namespace SLV
