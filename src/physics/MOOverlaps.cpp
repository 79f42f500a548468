// The end of an overlap pair: two MOs that started inside each other ignore
// each other until they have separated.
#include "physics/MO.h"
#include "physics/PairFlags.h"
#include "physics/SceneLinks.h"

namespace SLV {

void MO::UpdateOverlapPairs()
{
    if (mSleeping || !mScene)
        return;
    for (int32_t i = mOverlapIDs.count - 1; i >= 0; --i)
    {
        // Walking down keeps the remaining indexes valid after a removal; the check covers a
        // removal that shortens the list by more than one.
        if (i >= mOverlapIDs.count)
            continue;
        const int32_t id = mOverlapIDs.data[i];
        MO* other = FindSceneMO(mScene, id);
        if (!other)
        {
            mOverlapIDs.MoveElement(i, mOverlapIDs.count - 1);
            mOverlapIDs.SetSize(mOverlapIDs.count - 1, mOverlapIDs.capacity);
            continue;
        }
        // A pair ends only when it went untouched, the other MO is awake and neither position lies
        // inside the other's outline.
        const bool touched = PairKnown(*other) && mPairs->Touched(mPairIndex, other->mPairIndex);
        if (touched || other->mSleeping)
            continue;
        if (other->IsPointInside(mPosition) || IsPointInside(other->mPosition))
            continue;
        RemoveOverlapID(id);
    }
}

// Must run after UpdateOverlapPairs has read the marks; cleared earlier, pairs still in contact
// would look separated. BouncesOffMO sets them again at the next contact query.
void MO::ClearOverlapTouched()
{
    if (!mScene)
        return;
    for (int32_t i = mOverlapIDs.count - 1; i >= 0; --i)
    {
        MO* other = FindSceneMO(mScene, mOverlapIDs.data[i]);
        if (!other)
        {
            mOverlapIDs.MoveElement(i, mOverlapIDs.count - 1);
            mOverlapIDs.SetSize(mOverlapIDs.count - 1, mOverlapIDs.capacity);
            continue;
        }
        if (PairKnown(*other))
            mPairs->SetTouched(mPairIndex, other->mPairIndex, false);
    }
}

}  // namespace SLV
