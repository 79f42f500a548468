/*
 * Moves a scene's discovery map between memory and an archive, as a byte of 1, two sides and the
 * coded texels. Writer and reader pass through the fields in the same order, so a change to one
 * needs its match in the other.
 */
#include "render/DiscoveryMapCoding.h"

#include "foundation/File.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"

namespace SLV {

std::u16string DiscoveryMapPath(const std::u16string& scenePngPath)
{
    return u"Discoveries\\" + SetExtensionW(scenePngPath, u"dm");
}

void WriteDiscoveryMap(File& file, const uint8_t* texels)
{
    file.SaveChar(1);
    file.SaveInt(DiscoveryMapSide);
    file.SaveInt(DiscoveryMapSide);
    file.SaveBytesRLE(texels, DiscoveryMapBytes);
}

bool ReadDiscoveryMap(File& file, std::vector<uint8_t>& texels)
{
    uint8_t version = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Any version is taken; the size is checked before anything is allocated.
    if (!file.LoadByte(version) || !file.LoadInt(width) || !file.LoadInt(height))
    {
        SLVLogger::Error("Discovery map: the file is too short");
        return false;
    }
    if (width != DiscoveryMapSide || height != DiscoveryMapSide)
    {
        SLVLogger::Error("Discovery map: the size " + std::to_string(width) + " x " + std::to_string(height) +
                         " is not 1024 x 1024");
        return false;
    }
    // Decoded apart, so that a refused file leaves the caller's map whole.
    std::vector<uint8_t> decoded(static_cast<size_t>(DiscoveryMapBytes));
    // The size checks above guarantee that the block stands for 1024 x 1024 = 1048576 texels,
    // exactly what decoded has room for.
    if (!file.LoadBytesRLE(decoded.data(), DiscoveryMapBytes))
    {
        SLVLogger::Error("Discovery map: the run-length block is damaged");
        return false;
    }
    // Swapping avoids a copy, and the caller's former texels are freed with decoded on return.
    texels.swap(decoded);
    return true;
}

}  // namespace SLV
