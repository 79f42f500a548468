#include "physics/MOList.h"

namespace SLV {

MOList::MOList()
{
    Init(DefaultMaxCount);
}

void MOList::Init(int32_t maxCount)
{
    mMaxCount = maxCount > 0 ? maxCount : 0;
    mIdPool.Reset(mMaxCount);
}

}  // namespace SLV
