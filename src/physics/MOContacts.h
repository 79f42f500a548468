// The per-step records an MO keeps about its contacts: point and line
// contacts, penetration regions and what each outline point lies inside.
// The MO owns the arrays; the contact stages and the world grid fill them.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class MO;
class TO;
struct TerrainLine;
struct MOLineRef;

struct MOContact
{
    TerrainLine* mTerrainLine = nullptr;
    MOLineRef* mMOLine = nullptr;
    int32_t mIndex = 0;
    float mSweepT = 0.0f;
    VectorF mHitPoint;
    VectorF mTarget;
    VectorF mAccumulatedImpulse;
    VectorF mArmPerp;
    VectorF mOtherArmPerp;
    VectorF mNormal;
    float mRestitutionTerm = 0.0f;
    float mSlide = 0.0f;
    float mInvMassSum = 0.0f;
    float mEdgeT = 0.0f;
    // The two flags side by side: 104 bytes a record instead of 112.
    bool mNoSlide = false;
    bool mEntering = false;
    int32_t mPairedContact = -1;
    VectorF mEdgeVector;
};

// An MO's line contacts: filled in place edge by edge, sorted along each edge.
class LineContactList : public BasicArray<MOContact>
{
public:
    using BasicArray<MOContact>::BasicArray;
    void Swap(int32_t i, int32_t j)
    {
        MOContact t = data[i];
        data[i] = data[j];
        data[j] = t;
    }
};

struct PenetrationRegion
{
    MO* mOtherMO = nullptr;
    TerrainLine* mEntryLine = nullptr;
    TerrainLine* mExitLine = nullptr;
    VectorF mEntryPoint;
    VectorF mExitPoint;
    int32_t mEntryEdge = 0;
    int32_t mExitEdge = 0;
    int32_t mOtherExitEdge = -1;
    int32_t mOtherEntryEdge = -1;
    int32_t mReserved = -1;
    float mDepth = 0.0f;
    float mDepthSum = 0.0f;
    VectorF mAccumulatedImpulse;
    // The response normal and the points it was made from.
    VectorF mNormal;
    VectorF mNormalEntry;
    VectorF mNormalExit;
    bool mNormalMade = false;
};

struct PointGridRecord
{
    TO* mInsideTO = nullptr;
    MO* mInsideMO = nullptr;
    bool mEdgeInside = false;
};

struct BlastHit
{
    int32_t mPoint = 0;
    VectorF mImpulse;
};

}  // namespace SLV
