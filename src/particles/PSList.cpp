#include "particles/PSList.h"

#include "particles/PS.h"

namespace SLV {

PSList::PSList()
{
    mTable.SetSize(0, ReservedCount);
    mActive.SetSize(0, ReservedCount);
}

PSList::~PSList()
{
    mActive.Free();
    mTable.Free();
    mSystems.DeleteAll();
}

PS* PSList::AddPS()
{
    if (mSystems.count > 32767)
        return nullptr;
    PS* ps = mSystems.AddNew();
    if (!ps)
        return nullptr;
    ps->mPSList = this;
    ps->mID = mTable.count;
    mTable.Add(ps);
    mActive.Add(ps);
    return ps;
}

void PSList::DeleteAll()
{
    while (mSystems.count > 0)
        mSystems.Delete(mSystems.count - 1);
    mSystems.selected = -1;
    mActive.SetSize(0, mActive.capacity);
    mTable.SetSize(0, mTable.capacity);
}

}  // namespace SLV
