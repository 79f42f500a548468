// Records a texture derives from its picture's pixels for a requested size
// (masks and the like). Emptied when the texture's file is reloaded.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"

namespace SLV {

struct TexturePixelRecord
{
    VectorI mSize;
    uint8_t mKind = 0;
    BasicArray<uint8_t> mBytes;
    BasicArray<int> mInts;
};

class TexturePixelCache : public DefaultMan<TexturePixelRecord>
{
public:
    // Bytes held: per record its arrays' capacities and the record itself.
    int GetMemorySize() const;
};

}  // namespace SLV
