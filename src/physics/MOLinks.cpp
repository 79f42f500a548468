#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"

namespace SLV {

namespace {

void Note(MO& self, MO* other)
{
    if (!other || other == &self)
        return;
    self.mCollidedMOIDs.AddUnique(other->mID);
    other->mCollidedMOIDs.AddUnique(self.mID);
}

}  // namespace

void MO::CollectCollidedMOs()
{
    mCollidedMOIDs.count = 0;
    if (!mActive || mHidden || mAllCollisionsOFF)
        return;
    for (int i = 0; i < mPointContacts.count; ++i)
        if (mPointContacts.data[i].mMOLine)
            Note(*this, mPointContacts.data[i].mMOLine->mMO);
    for (int i = 0; i < mLineContacts.count; ++i)
        if (mLineContacts.data[i].mMOLine)
            Note(*this, mLineContacts.data[i].mMOLine->mMO);
    for (int i = 0; i < mPenetrationRegions.count; ++i)
        Note(*this, mPenetrationRegions.data[i].mOtherMO);
}

}  // namespace SLV
