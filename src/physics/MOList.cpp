#include "physics/MOList.h"

#include <cstring>

#include "physics/MO.h"

namespace SLV {

MOList::MOList()
{
    Init(DefaultMaxCount);
}

MOList::~MOList() = default;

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

void MOList::RenumberOrderKeys()
{
    for (int32_t i = 0; i < count; ++i)
        data[i]->mDrawOrderKey = i * 1024;
}

void MOList::UpdateOrderKey(int32_t index)
{
    if (index < 0 || index >= count)
        return;
    constexpr int64_t Limit = int64_t(1) << 30;
    if (index == 0)
    {
        if (count == 1)
        {
            data[0]->mDrawOrderKey = 0;
            return;
        }
        const int64_t key = int64_t(data[1]->mDrawOrderKey) - 1024;
        if (key < -Limit)
            RenumberOrderKeys();
        else
            data[0]->mDrawOrderKey = int32_t(key);
        return;
    }
    if (index == count - 1)
    {
        const int64_t key = int64_t(data[index - 1]->mDrawOrderKey) + 1024;
        if (key > Limit)
            RenumberOrderKeys();
        else
            data[index]->mDrawOrderKey = int32_t(key);
        return;
    }
    const int32_t before = data[index - 1]->mDrawOrderKey;
    const int32_t after = data[index + 1]->mDrawOrderKey;
    const int32_t middle = int32_t((int64_t(before) + int64_t(after)) / 2);
    if (middle == before || middle == after)
        RenumberOrderKeys();
    else
        data[index]->mDrawOrderKey = middle;
}

bool MOList::MoveItem(int32_t from, int32_t to)
{
    if (from < 0 || from >= count || to < 0 || to >= count)
        return false;
    if (from == to)
        return true;
    MO* moved = data[from];
    if (from < to)
        std::memmove(static_cast<void*>(data + from), data + from + 1, size_t(to - from) * sizeof(MO*));
    else
        std::memmove(static_cast<void*>(data + to + 1), data + to, size_t(from - to) * sizeof(MO*));
    data[to] = moved;
    if (selected == from)
        selected = to;
    else if (from < to && selected > from && selected <= to)
        --selected;
    else if (from > to && selected >= to && selected < from)
        ++selected;
    return true;
}

}  // namespace SLV
