#include "foundation/BasicArray.h"

#include "foundation/File.h"
#include "foundation/SLVLogger.h"

namespace SLV::detail {

bool ArrayLoad4(File& file, void*& data, int32_t& count, int32_t& capacity, bool aligned)
{
    int32_t stored = 0;
    if (!file.LoadInt(stored))
        return false;
    // Checked before sizing the array: a damaged count must not allocate. The
    // XML form keeps only the count, so only an empty array reads from it.
    int64_t left = int64_t(file.GetSize()) - file.GetPosition();
    bool fits = stored == 0 || (stored > 0 && !file.IsXmlMode() && int64_t(stored) * 4 <= left);
    if (!fits)
    {
        SLVLogger::Error("File - load buffer");
        return false;
    }
    if (!ArraySetSize(data, count, capacity, stored, stored, 4, aligned))
        return false;
    return stored == 0 || file.LoadBytes(data, stored * 4);
}

}  // namespace SLV::detail
