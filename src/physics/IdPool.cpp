#include "physics/IdPool.h"

namespace SLV {

void IdPool::Reset(int32_t count)
{
    if (count < 0)
        count = 0;
    mNext.SetSize(count, count);
    mPrevious.SetSize(count, count);
    for (int32_t i = 0; i < count; ++i)
    {
        mNext.data[i] = i + 1 < count ? i + 1 : -1;
        mPrevious.data[i] = i - 1;
    }
    mCount = count;
    mFirstFree = count > 0 ? 0 : -1;
}

}  // namespace SLV
