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

}  // namespace SLV
