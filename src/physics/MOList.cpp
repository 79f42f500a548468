#include "physics/MOList.h"

#include <cstring>

namespace SLV {

MOList::MOList()
{
    Init(DefaultMaxCount);
}

void MOList::Init(int32_t maxCount)
{
    mMaxCount = maxCount > 0 ? maxCount : 0;
    mIdPool.Reset(mMaxCount);
    mMOsByID.SetSize(mMaxCount, mMaxCount);
    if (mMaxCount > 0)
        std::memset(static_cast<void*>(mMOsByID.data), 0, size_t(mMaxCount) * sizeof(MO*));
}

MO* MOList::GetMOByID(int32_t id) const
{
    return mMOsByID.IsValidIndex(id) ? mMOsByID.data[id] : nullptr;
}

bool MOList::SetMOByID(int32_t id, MO* mo)
{
    if (!mMOsByID.IsValidIndex(id))
        return false;
    mMOsByID.data[id] = mo;
    return true;
}

}  // namespace SLV
