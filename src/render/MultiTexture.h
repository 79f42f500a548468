// Layout of a sheet that holds a numbered series of equal pictures.
#pragma once

#include "foundation/Vector.h"

namespace SLV {

// Columns and sheet size for frameCount frames of frameSize: the power-of-two
// area up to 2048 x 2048 that wastes the fewest cells and pixels, the
// squarest (then the wider) of equal ones, trimmed to the rows in use.
// False when the frames do not fit.
bool ComputeMultiTextureLayout(VectorI frameSize, int frameCount, VectorI& sheetSize, int& columns);

}  // namespace SLV
