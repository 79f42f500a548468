// MO state kept consistent after its settings change: the material pointer
// and the grid registration. (Least form; the MO setters complete this file.)
#include "physics/MO.h"

#include "foundation/SLVLogger.h"
#include "physics/grid/WorldGrid.h"
#include "physics/materials/MaterialMan.h"

namespace SLV {

void MO::RefreshMaterialPointer()
{
    if (!mUsePhysicsMaterial)
    {
        mPhysicsMaterial = nullptr;
        return;
    }
    delete mPrivateMaterial;
    mPrivateMaterial = nullptr;
    mPhysicsMaterial = nullptr;
    if (gMaterialMan)
    {
        mPhysicsMaterial = gMaterialMan->GetByName(mPhysicsMaterialName);
        if (!mPhysicsMaterial && gMaterialMan->count > 0)
            mPhysicsMaterial = gMaterialMan->data[0];
    }
    if (!mPhysicsMaterial)
        SLVLogger::Error("MO::RefreshMaterialPointer() - null material!");
}

void MO::UpdateGridRegistration()
{
    if (mGrid)
    {
        if (mAllCollisionsOFF || mHidden)
        {
            if (mGridIndex >= 0)
                mGrid->DelMOObject(mGridIndex);
        }
        else if (mGridIndex < 0)
            mGrid->AddMOObject(this);
    }
    mPointContacts.SetSize(0, mPointContacts.capacity);
    mLineContacts.SetSize(0, mLineContacts.capacity);
    mPenetrationRegions.SetSize(0, mPenetrationRegions.capacity);
    mBlastHits.SetSize(0, mBlastHits.capacity);
}

}  // namespace SLV
