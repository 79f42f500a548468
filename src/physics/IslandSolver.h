// The velocity solve of an island without joints, run on packed copies of
// its MOs and contacts: every iteration walks a few small arrays instead of
// MO records spread over the heap. Same responses in the same order as the
// per-MO solve, so the results are the same bit for bit.
#pragma once

#include <cstdint>
#include <limits>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class MO;
struct MOContact;
struct PenetrationRegion;

// An MO's velocities and the masses a response reads: the packed solve's
// bodies, read at random by the other side of every contact, so kept small.
struct SolverBody
{
    VectorF mV;
    float mW = 0.0f;
    VectorF mColImpulse;
    float mColW = 0.0f;
    float mInvMass = 0.0f;
    float mInvMomentOfInertia = 0.0f;
};

// What the iteration's own integration works on, read and written in every
// iteration.
struct SolverMotion
{
    // The accelerations times the iteration's length, the same every iteration.
    VectorF mAccelerationStep;
    float mAngularAccelerationStep = 0.0f;
    VectorF mNewPosition;
    float mNewOrientation = 0.0f;
    VectorF mNewPositionCarry;
    float mNewOrientationCarry = 0.0f;
};

// What only the last iteration's values are kept of: written once per step.
struct SolverMotionEnd
{
    VectorF mVelocity;
    float mAngularVelocity = 0.0f;
    VectorF mDisplacement;
    float mAngularDisplacement = 0.0f;
};

// Where an MO's contacts begin in the packed arrays; each kind ends where
// the next begins, the regions where the next MO's begin (an entry past the
// last MO closes them). An MO that solves nothing has none.
struct SolverRanges
{
    int32_t mLineBegin = 0;
    int32_t mPointBegin = 0;
    int32_t mRegionBegin = 0;
};

// A point or line contact: the fields a response reads, named as in
// MOContact, in the order the response reads them, and the other MO's slot
// (-1 for terrain). A line contact's edge, which only its side test reads,
// and the impulse the iterations add to lie in arrays of their own by the
// same index: each iteration streams these records through the cache, every
// byte left out is a byte less, and records only read are never written
// back.
// The slot is 16 bits wide (a larger island is solved unpacked).
struct SolverContact
{
    int16_t mOther = -1;
    bool mNoSlide = false;
    bool mHasCorrection = false;
    VectorF mArmPerp;
    VectorF mNormal;
    VectorF mOtherArmPerp;
    float mSlide = 0.0f;
    float mRestitutionTerm = 0.0f;
    float mInvMassSum = 0.0f;
};

constexpr int32_t MaxPackedIslandMOs = std::numeric_limits<int16_t>::max();

// A penetration region with what its two responses read worked out once per
// step: the arms of its entry and exit points from both MOs, and the pair's
// slide, restitution and mass terms.
struct SolverRegionEnd
{
    VectorF mArmPerp;
    VectorF mOtherArmPerp;
};

struct SolverRegion
{
    int32_t mOther = -1;
    VectorF mNormal;
    float mSlide = 0.0f;
    float mRestitutionTerm = 0.0f;
    float mInvMassSum = 0.0f;
    SolverRegionEnd mEntry;
    SolverRegionEnd mExit;
};

// Reused from step to step by one solving thread.
struct IslandScratch
{
    BasicArray<MO*> mMOs;
    BasicArray<SolverBody> mBodies;
    BasicArray<SolverMotion> mMotions;
    BasicArray<SolverMotionEnd> mMotionEnds;
    BasicArray<SolverRanges> mRanges;
    BasicArray<SolverContact> mContacts;
    BasicArray<SolverRegion> mRegions;
    // Beside each packed contact and region, by the same index: a line
    // contact's edge, the impulse it has given (the records themselves
    // are only read), the record it came from, a point contact's drift term;
    // a region's impulse of the last iteration and its record.
    BasicArray<VectorF> mLineEdges;
    BasicArray<VectorF> mContactImpulses;
    BasicArray<MOContact*> mContactSources;
    BasicArray<VectorF> mCorrections;
    BasicArray<VectorF> mRegionImpulses;
    BasicArray<PenetrationRegion*> mRegionSources;
    // The packed slot of each grid object, by the MO's grid index: a contact
    // finds its other MO's slot from its line's object without reading that
    // MO's record. Entries left from earlier islands are told apart by the
    // MO in the slot.
    BasicArray<int32_t> mSlotOfObject;
    // How many of the island's MOs solve their contacts.
    int32_t mSolvingMOs = 0;
};

// Makes room for an island of that many MOs, contacts and penetration regions.
bool ReserveIslandScratch(IslandScratch& scratch, int32_t mos, int32_t contacts, int32_t regions);

// Solves the island whose MOs the caller put in scratch.mMOs (in island
// order) for the given iterations of length h, when it can be packed: no MO
// has joints and every contact's other MO belongs to the island (stamp is the
// island build's). False, with nothing changed, when it cannot.
bool SolvePackedIsland(IslandScratch& scratch, int32_t stamp, int32_t iterations, float h);

}  // namespace SLV
