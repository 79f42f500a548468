// Collision response: the impulses of one solver iteration from an MO's
// contact records, the older deferred-impulse functions kept behind their
// engine setting, and the impulse-style pushes of scripts, bullets, particles
// and joints.
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "foundation/Pi.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/IslandSolver.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/PhysicsStats.h"
#include "physics/PoseCarry.h"
#include "physics/grid/WorldGrid.h"

// Scalar code: the straight-line vectoriser packs pairs of floats into one
// register and unpacks them again around every dot product of a response,
// and each response waits on the one before it through the body's velocity:
// the moves lengthen that wait more than the packed arithmetic saves.
#pragma GCC push_options
#pragma GCC optimize("no-tree-slp-vectorize")

namespace SLV {

namespace {

float Dot(VectorF a, VectorF b)
{
    return a.mX * b.mX + a.mY * b.mY;
}

float Cross(VectorF a, VectorF b)
{
    return a.mX * b.mY - a.mY * b.mX;
}

VectorF UnitOr10(VectorF v)
{
    const float l = std::sqrt(Dot(v, v));
    return l > 0.0f ? v * (1.0f / l) : VectorF(1.0f, 0.0f);
}

bool IsFinite(float x)
{
    return std::isfinite(x);
}

// Angle of v in [0, 2 pi).
float Angle0To2Pi(VectorF v)
{
    float a = std::atan2(v.mY, v.mX);
    if (a < 0.0f)
        a += 2.0f * Pi;
    return a;
}

VectorF RotatedBy(VectorF v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.mX - s * v.mY, s * v.mX + c * v.mY};
}

// The response switches of the engine settings; their shipped defaults
// without settings (tools).
struct ResponseSwitches
{
    bool mSolvePntColMOMO = true;
    bool mSolveLineColMOMO = true;
    bool mSolvePenContacts = true;
    bool mSolveJoints = true;
    bool mUnPenetrate = true;
    bool mImmediateImpulses = true;
    bool mVectorAngleMorph = false;
    bool mNormalizeResponseNormals1 = true;
    bool mNormalizeResponseNormals2 = false;
    bool mColNormal2Negate = false;
    bool mOldResponseFunctions = false;
    bool mTestSwitch2 = false;
};

// The response direction with the shipped switches, known when compiling:
// the packed solve takes it whenever the settings agree, and its responses
// carry no branches on switches.
constexpr ResponseSwitches ShippedSwitches{};

bool DirectionIsShipped(const ResponseSwitches& o)
{
    return o.mVectorAngleMorph == ShippedSwitches.mVectorAngleMorph &&
           o.mNormalizeResponseNormals1 == ShippedSwitches.mNormalizeResponseNormals1 &&
           o.mNormalizeResponseNormals2 == ShippedSwitches.mNormalizeResponseNormals2 &&
           o.mColNormal2Negate == ShippedSwitches.mColNormal2Negate;
}

ResponseSwitches Options()
{
    ResponseSwitches s;
    if (const SLVConfig* o = gSLVOptions)
    {
        s.mSolvePntColMOMO = o->mSolvePntColMOMO;
        s.mSolveLineColMOMO = o->mSolveLineColMOMO;
        s.mSolvePenContacts = o->mSolvePenContacts;
        s.mSolveJoints = o->mSolveJoints;
        s.mUnPenetrate = o->mUnPenetrate;
        s.mImmediateImpulses = o->mImmediateImpulses;
        s.mVectorAngleMorph = o->mVectorAngleMorph;
        s.mNormalizeResponseNormals1 = o->mNormalizeResponseNormals1;
        s.mNormalizeResponseNormals2 = o->mNormalizeResponseNormals2;
        s.mColNormal2Negate = o->mColNormal2Negate;
        s.mOldResponseFunctions = o->mOldResponseFunctions;
        s.mTestSwitch2 = o->mTestSwitch2;
    }
    return s;
}

// The response direction from the contact velocity v, the normal n and the
// slide factor s. noSlideStop: 0 for none, 1 or 2 for the step after which
// a no-slide contact stops (normalised).
[[gnu::always_inline]] inline VectorF ResponseDirection(VectorF v, VectorF n, float s, int noSlideStop,
                                                        const ResponseSwitches& o)
{
    VectorF d = -v;
    if (noSlideStop == 1)
        return UnitOr10(d);
    if (o.mColNormal2Negate)
        d = -d;
    if (noSlideStop == 2)
        return UnitOr10(d);
    if (o.mNormalizeResponseNormals1)
        d = UnitOr10(d);
    if (o.mVectorAngleMorph)
    {
        const float length = std::sqrt(Dot(d, d));
        float delta = Angle0To2Pi(n) - Angle0To2Pi(d);
        if (delta > Pi)
            delta -= 2.0f * Pi;
        else if (delta < -Pi)
            delta += 2.0f * Pi;
        if (s == 1.0f)
            d = n;
        else if (s != 0.0f)
        {
            const float angle = Angle0To2Pi(d) + delta * s;
            d = VectorF(std::cos(angle), std::sin(angle)) * length;
        }
    }
    else
        d = d + (n - d) * s;
    if (o.mNormalizeResponseNormals2)
        d = UnitOr10(d);
    return d;
}

// The direction up to a positive factor, for the pair and terrain responses:
// their impulse P = d (d·u) e / (|d|² m + (d·a)² I + ...) and its turn are the
// same for any length of d, so where the rule normalises -v the division by
// |v| is left out: -v itself when the whole velocity is opposed (no square
// root either), else |v| times the blend. Speeds too small or too large for
// the squares to stay normal floats take the rule as it stands.
[[gnu::always_inline]] inline VectorF ScaledResponseDirection(VectorF v, VectorF n, float s, int noSlideStop,
                                                              const ResponseSwitches& o)
{
    const VectorF d = noSlideStop != 1 && o.mColNormal2Negate ? v : -v;
    const float dd = Dot(d, d);
    if (!(dd > 1e-30f && dd < 1e20f)) [[unlikely]]
        return ResponseDirection(v, n, s, noSlideStop, o);
    if (noSlideStop != 0)
        return d;
    if (!o.mNormalizeResponseNormals1 || o.mNormalizeResponseNormals2)
        return ResponseDirection(v, n, s, noSlideStop, o);
    if (s == 0.0f)
        return d;
    if (o.mVectorAngleMorph)
        return ResponseDirection(v, n, s, noSlideStop, o);
    const float l = std::sqrt(dd);
    return d + (n * l - d) * s;
}

VectorF ResponseDirection(VectorF v, VectorF n, float s, int noSlideStop)
{
    return ResponseDirection(v, n, s, noSlideStop, Options());
}

// The MO-record forms' body: the velocities and masses, and what a
// penetration response reads of the MO itself.
struct RecordBody : SolverBody
{
    VectorF mPosition;
    float mSlippery = 0.0f;
    float mRestitution = 0.0f;
};

[[gnu::always_inline]] inline RecordBody LoadBody(const MO& mo)
{
    RecordBody s;
    s.mV = mo.mNewVelocity;
    s.mW = mo.mNewAngularVelocity;
    s.mColImpulse = mo.mColImpulse;
    s.mColW = mo.mColAngularImpulse;
    s.mInvMass = mo.mInvMass;
    s.mInvMomentOfInertia = mo.mInvMomentOfInertia;
    s.mPosition = mo.mPosition;
    s.mSlippery = mo.mSlippery;
    s.mRestitution = mo.mRestitution;
    return s;
}

[[gnu::always_inline]] inline void StoreBody(MO& mo, const SolverBody& s)
{
    mo.mNewVelocity = s.mV;
    mo.mNewAngularVelocity = s.mW;
    mo.mColImpulse = s.mColImpulse;
    mo.mColAngularImpulse = s.mColW;
}

// The velocity of a world point carried by the body's new motion.
[[gnu::always_inline]] inline VectorF NewPointVelocity(const RecordBody& s, VectorF p)
{
    const VectorF r = p - s.mPosition;
    return s.mV + VectorF(-s.mW * r.mY, s.mW * r.mX);
}

// The same from the point's arm, the perpendicular of p - position: the same
// products, so the same bits.
template <class Body>
[[gnu::always_inline]] inline VectorF ArmVelocity(const Body& s, VectorF armPerp)
{
    return s.mV + armPerp * s.mW;
}

// NaN or infinite: all exponent bits set.
// The caps are seldom reached: tested here, inline, with the same sums as
// ClampNewVelocity, which caps and counts when one is.
[[gnu::always_inline]] inline void ClampNewVelocityIfOver(VectorF& v, float& w)
{
    if (v.mX * v.mX + v.mY * v.mY > 15625.0f || w < -50.0f || w > 50.0f) [[unlikely]]
        ClampNewVelocity(v, w);
}

[[gnu::always_inline]] inline bool IsBad(float x)
{
    return (std::bit_cast<uint32_t>(x) & 0x7f800000u) == 0x7f800000u;
}

// A body's new velocities, handed to the cold reset by value: a reference
// would take the address of the running body, and a body whose address is
// taken lives on the stack for the whole run, its velocity chain going
// through memory at every response.
struct NewVelocities
{
    VectorF mV;
    float mW;
};

[[gnu::noinline, gnu::cold]] NewVelocities ResetBadNewVelocities(NewVelocities s)
{
    if (IsBad(s.mV.mX) || IsBad(s.mV.mY))
    {
        s.mV = VectorF();
        SLVLogger::Warning("MO New Velocity - invalid number!");
    }
    if (IsBad(s.mW))
    {
        s.mW = 0.0f;
        SLVLogger::Warning("MO New Angular Velocity - invalid number!");
    }
    return s;
}

// Zero when the body's new velocities are all finite, not a number when one
// is not: x - x is 0 for any finite x and NaN for an infinite or NaN one, so
// one sum and one compare stand for the three tests of the exponent bits.
template <class Body>
[[gnu::always_inline]] inline float BadSum(const Body& s)
{
    return (s.mV.mX - s.mV.mX) + (s.mV.mY - s.mV.mY) + (s.mW - s.mW);
}

template <class Body>
[[gnu::always_inline]] inline void ResetBadNewVelocitiesOf(Body& s)
{
    if (IsBad(s.mV.mX) || IsBad(s.mV.mY) || IsBad(s.mW))
    {
        const NewVelocities reset = ResetBadNewVelocities({s.mV, s.mW});
        s.mV = reset.mV;
        s.mW = reset.mW;
    }
}

template <class Body>
[[gnu::always_inline]] inline void CheckNewVelocities(Body& s)
{
    if (!(BadSum(s) == 0.0f)) [[unlikely]]
        ResetBadNewVelocitiesOf(s);
}

// Both bodies of a pair with one compare; a bad one is reset a first, then b.
template <class A, class B>
[[gnu::always_inline]] inline void CheckNewVelocities(A& a, B& b)
{
    if (!(BadSum(a) + BadSum(b) == 0.0f)) [[unlikely]]
    {
        ResetBadNewVelocitiesOf(a);
        ResetBadNewVelocitiesOf(b);
    }
}

// The MO-record forms keep a test of the exponent bits each: their bodies
// live on the stack, and the sums there cost more than they save.
[[gnu::always_inline]] inline void CheckNewVelocities(RecordBody& s)
{
    ResetBadNewVelocitiesOf(s);
}

[[gnu::always_inline]] inline void CheckNewVelocities(RecordBody& a, RecordBody& b)
{
    ResetBadNewVelocitiesOf(a);
    ResetBadNewVelocitiesOf(b);
}

[[gnu::noinline, gnu::cold]] void WarnNaNImpulse()
{
    SLVLogger::Warning("CollisionResponseNew - impulse is NaN");
}

[[gnu::always_inline]] inline void ApplyImpulse(SolverBody& s, VectorF P, float angular)
{
    const VectorF dv = P * s.mInvMass;
    s.mV += dv;
    s.mColImpulse += dv;
    s.mW += angular;
    s.mColW += angular;
}

// A packed body through a run of responses: what the responses' chain of
// velocities reads stays in registers, its collision sums, which nothing in
// the run reads, are added to in its record. Kept whole, the body would not
// fit the registers, and the velocities would go through the stack.
struct RunningBody
{
    VectorF mV;
    float mW = 0.0f;
    float mInvMass = 0.0f;
    float mInvMomentOfInertia = 0.0f;
    SolverBody* mRecord = nullptr;

    [[gnu::always_inline]] static RunningBody Load(SolverBody& record)
    {
        return {record.mV, record.mW, record.mInvMass, record.mInvMomentOfInertia, &record};
    }
    [[gnu::always_inline]] void Store() const
    {
        mRecord->mV = mV;
        mRecord->mW = mW;
    }
};

[[gnu::always_inline]] inline void ApplyImpulse(RunningBody& s, VectorF P, float angular)
{
    const VectorF dv = P * s.mInvMass;
    s.mV += dv;
    s.mRecord->mColImpulse += dv;
    s.mW += angular;
    s.mRecord->mColW += angular;
}

// The impulse of a pair along d on both bodies (b may be a itself), from the
// relative velocity u, the arms of d on each side and the pair's constants;
// false, with a warning, when it is not a number.
template <class A, class B>
[[gnu::always_inline]] inline bool ApplyPairImpulse(A& a, B& b, VectorF d, VectorF u, float arm, float bArm,
                                                    float restitutionTerm, float invMassSum, VectorF* accumulator)
{
    const float j = Dot(d, u) * restitutionTerm /
                    (Dot(d, d) * invMassSum + arm * arm * a.mInvMomentOfInertia + bArm * bArm * b.mInvMomentOfInertia);
    if (!IsFinite(j)) [[unlikely]]
    {
        WarnNaNImpulse();
        return false;
    }
    const VectorF P = d * j;
    if (accumulator)
        *accumulator += P;
    ApplyImpulse(a, P, j * arm * a.mInvMomentOfInertia);
    ApplyImpulse(b, -P, -j * bArm * b.mInvMomentOfInertia);
    CheckNewVelocities(a, b);
    return true;
}

// The responses, on a body's velocities and constants (SolverBody,
// RunningBody or RecordBody) and a contact (MOContact or its packed copy,
// with the same field names).
// impulse: the sum of the contact's impulses; correction: the point's drift
// as a velocity, or null.
template <class Body, class Contact>
[[gnu::always_inline]] inline bool RespondToTerrain(Body& a, Contact& c, VectorF& impulse, const VectorF* correction,
                                                    float& maxSq, const ResponseSwitches& o)
{
    VectorF v = a.mV + c.mArmPerp * a.mW;
    if (correction)
        v += *correction;
    if (Dot(v, c.mNormal) >= 0.0f)
        return false;
    const float vSq = Dot(v, v);
    if (vSq > maxSq)
        maxSq = vSq;
    const VectorF d = ScaledResponseDirection(v, c.mNormal, c.mSlide, c.mNoSlide ? 1 : 0, o);
    const float arm = Dot(d, c.mArmPerp);
    const float j = Dot(d, v) * c.mRestitutionTerm / (Dot(d, d) * a.mInvMass + arm * arm * a.mInvMomentOfInertia);
    if (!IsFinite(j)) [[unlikely]]
    {
        WarnNaNImpulse();
        return false;
    }
    const VectorF P = d * j;
    impulse += P;
    ApplyImpulse(a, P, j * arm * a.mInvMomentOfInertia);
    CheckNewVelocities(a);
    return true;
}

// b may be a itself when the contact is with the MO's own outline.
template <class A, class B, class Contact>
[[gnu::always_inline]] inline bool RespondToMOPair(A& a, B& b, Contact& c, VectorF& impulse, const VectorF* correction,
                                                   float& maxSq, const ResponseSwitches& o)
{
    VectorF v = a.mV + c.mArmPerp * a.mW;
    if (correction)
        v += *correction;
    const VectorF vB = b.mV + c.mOtherArmPerp * b.mW;
    const VectorF u = v - vB;
    if (Dot(u, c.mNormal) >= 0.0f)
        return false;
    const float uSq = Dot(u, u);
    if (uSq > maxSq)
        maxSq = uSq;
    const VectorF d = ScaledResponseDirection(v, c.mNormal, c.mSlide, c.mNoSlide ? 2 : 0, o);
    return ApplyPairImpulse(a, b, d, u, Dot(d, c.mArmPerp), Dot(d, c.mOtherArmPerp), c.mRestitutionTerm, c.mInvMassSum,
                            &impulse);
}

// b may be a itself.
[[gnu::always_inline]] inline bool RespondToPenetrationPair(RecordBody& a, VectorF vA, VectorF p, VectorF n,
                                                            RecordBody& b, VectorF* accumulator, float& maxSq,
                                                            const ResponseSwitches& o)
{
    const VectorF u = vA - NewPointVelocity(b, p);
    if (Dot(u, n) >= 0.0f)
        return false;
    const float uSq = Dot(u, u);
    if (uSq > maxSq)
        maxSq = uSq;
    const float s = b.mSlippery > a.mSlippery ? b.mSlippery : a.mSlippery;
    const VectorF d = ScaledResponseDirection(vA, n, s, 0, o);
    const float e = a.mRestitution < b.mRestitution ? a.mRestitution : b.mRestitution;
    return ApplyPairImpulse(a, b, d, u, Cross(p - a.mPosition, d), Cross(p - b.mPosition, d), -(e + 1.0f),
                            a.mInvMass + b.mInvMass, accumulator);
}

// The same on a packed region's end, with the sums that hold through the
// step made once: Dot(d, arm) is Cross(p - position, d) in the same bits.
template <class A, class B>
[[gnu::always_inline]] inline bool RespondToRegionEnd(A& a, const SolverRegion& r, const SolverRegionEnd& end, B& b,
                                                      VectorF* accumulator, float& maxSq, const ResponseSwitches& o)
{
    const VectorF vA = ArmVelocity(a, end.mArmPerp);
    const VectorF u = vA - ArmVelocity(b, end.mOtherArmPerp);
    if (Dot(u, r.mNormal) >= 0.0f)
        return false;
    const float uSq = Dot(u, u);
    if (uSq > maxSq)
        maxSq = uSq;
    const VectorF d = ScaledResponseDirection(vA, r.mNormal, r.mSlide, 0, o);
    return ApplyPairImpulse(a, b, d, u, Dot(d, end.mArmPerp), Dot(d, end.mOtherArmPerp), r.mRestitutionTerm,
                            r.mInvMassSum, accumulator);
}

// The drift term of a point contact when un-penetrating, else null.
[[gnu::always_inline]] inline const VectorF* PointCorrection(const MO& a, const MOContact& c, bool unpenetrate,
                                                             VectorF& slot)
{
    if (!unpenetrate || c.mIndex < 0 || c.mIndex >= a.mPointCorrections.count)
        return nullptr;
    slot = a.mPointCorrections.data[c.mIndex] * a.mElasticityFactor;
    return &slot;
}

// The MO-record forms: sa holds a's velocities through a run of responses.
[[gnu::always_inline]] inline bool RespondToMO(MO& a, RecordBody& sa, MOContact& c, bool unpenetrate, float& maxSq,
                                               const ResponseSwitches& o)
{
    if (!c.mMOLine || !c.mMOLine->mMO)
        return false;
    MO& b = *c.mMOLine->mMO;
    VectorF slot;
    const VectorF* correction = PointCorrection(a, c, unpenetrate, slot);
    if (&b == &a)
        return RespondToMOPair(sa, sa, c, c.mAccumulatedImpulse, correction, maxSq, o);
    RecordBody sb = LoadBody(b);
    if (!RespondToMOPair(sa, sb, c, c.mAccumulatedImpulse, correction, maxSq, o))
        return false;
    StoreBody(b, sb);
    return true;
}

[[gnu::always_inline]] inline bool RespondToPenetration(MO& a, RecordBody& sa, VectorF vA, VectorF p, VectorF n,
                                                        MO* other, VectorF* accumulator, float& maxSq,
                                                        const ResponseSwitches& o)
{
    if (!other)
        return false;
    if (other == &a)
        return RespondToPenetrationPair(sa, vA, p, n, sa, accumulator, maxSq, o);
    RecordBody sb = LoadBody(*other);
    if (!RespondToPenetrationPair(sa, vA, p, n, sb, accumulator, maxSq, o))
        return false;
    StoreBody(*other, sb);
    return true;
}

bool SolveLineContactsWith(MO& a, RecordBody& sa, float& maxSq, const ResponseSwitches& o)
{
    if (!o.mSolveLineColMOMO)
        return false;
    bool any = false;
    MOContact* const contacts = a.mLineContacts.data;
    const int count = a.mLineContacts.count;
    for (int i = 0; i < count; ++i)
    {
        MOContact& c = contacts[i];
        VectorF w;
        if (o.mTestSwitch2)
        {
            StoreBody(a, sa);
            w = a.GetPredictedVelocityOfWorldPoint(c.mHitPoint);
        }
        else
            w = NewPointVelocity(sa, c.mHitPoint);
        if (!(Cross(c.mEdgeVector, w) < 0.0f))
            continue;
        if (c.mTerrainLine)
            any |= RespondToTerrain(sa, c, c.mAccumulatedImpulse, nullptr, maxSq, o);
        else if (c.mMOLine && Dot(w, c.mNormal) < 0.0f)
            any |= RespondToMO(a, sa, c, false, maxSq, o);
    }
    return any;
}

// The normal holds for all iterations of a step: made once per pair of points.
[[gnu::always_inline]] inline void MakeRegionNormal(PenetrationRegion& r)
{
    if (r.mNormalEntry == r.mEntryPoint && r.mNormalExit == r.mExitPoint && r.mNormalMade)
        return;
    const VectorF dir = r.mExitPoint - r.mEntryPoint;
    const float l = std::sqrt(Dot(dir, dir));
    r.mNormal = l > 0.0f ? VectorF(-dir.mY / l, dir.mX / l) : VectorF(1.0f, 0.0f);
    r.mNormalEntry = r.mEntryPoint;
    r.mNormalExit = r.mExitPoint;
    r.mNormalMade = true;
}

bool SolvePenetrationRegionsWith(MO& a, RecordBody& sa, float& maxSq, const ResponseSwitches& o)
{
    if (!o.mSolvePenContacts)
        return false;
    bool any = false;
    PenetrationRegion* const regions = a.mPenetrationRegions.data;
    const int count = a.mPenetrationRegions.count;
    for (int i = 0; i < count; ++i)
    {
        PenetrationRegion& r = regions[i];
        MakeRegionNormal(r);
        const VectorF n = r.mNormal;
        r.mAccumulatedImpulse = VectorF();
        if (!r.mOtherMO)
            continue;
        const bool entry = RespondToPenetration(a, sa, NewPointVelocity(sa, r.mEntryPoint), r.mEntryPoint, n,
                                                r.mOtherMO, &r.mAccumulatedImpulse, maxSq, o);
        const bool exit = RespondToPenetration(a, sa, NewPointVelocity(sa, r.mExitPoint), r.mExitPoint, n, r.mOtherMO,
                                               &r.mAccumulatedImpulse, maxSq, o);
        any |= entry || exit;
    }
    return any;
}

template <class T>
bool Reserve(BasicArray<T>& array, int32_t n)
{
    if (array.capacity >= n)
        return true;
    // Room to spare: a pile that jitters does not grow the arrays step by step.
    return array.SetSize(0, n + n / 2 + 64);
}

// The slot of other in the packed island, -1 when it is not there.
int32_t PackedSlot(const IslandScratch& k, const MO* other, int32_t stamp)
{
    if (!other || other->mIslandStamp != stamp)
        return -1;
    const int32_t slot = other->mSolverIndex;
    return slot >= 0 && slot < k.mMOs.count && k.mMOs.data[slot] == other ? slot : -1;
}

// The same for a contact's MO line, from the line's grid object; the record
// of the other MO is read only when the table cannot tell.
int32_t LineSlot(const IslandScratch& k, const MOLineRef& line, int32_t stamp)
{
    const int32_t object = line.mObject;
    if (object >= 0 && object < k.mSlotOfObject.count)
    {
        const int32_t slot = k.mSlotOfObject.data[object];
        if (slot >= 0 && slot < k.mMOs.count && k.mMOs.data[slot] == line.mMO)
            return slot;
    }
    return PackedSlot(k, line.mMO, stamp);
}

// Enters the island's MOs in the slot table, grown to the largest grid index.
bool FillSlotTable(IslandScratch& k)
{
    int32_t largest = -1;
    for (int32_t i = 0; i < k.mMOs.count; ++i)
        largest = k.mMOs.data[i]->mGridIndex > largest ? k.mMOs.data[i]->mGridIndex : largest;
    BasicArray<int32_t>& table = k.mSlotOfObject;
    if (largest >= table.count)
    {
        if (largest >= table.capacity && !table.SetSize(table.count, largest + largest / 2 + 64))
            return false;
        for (int32_t o = table.count; o <= largest; ++o)
            table.data[o] = -1;
        table.count = largest + 1;
    }
    for (int32_t i = 0; i < k.mMOs.count; ++i)
        if (k.mMOs.data[i]->mGridIndex >= 0)
            table.data[k.mMOs.data[i]->mGridIndex] = i;
    return true;
}

VectorF PointArmPerp(VectorF p, VectorF position)
{
    const VectorF r = p - position;
    return {-r.mY, r.mX};
}

SolverContact PackContact(MOContact& c, int32_t other)
{
    SolverContact p;
    p.mOther = int16_t(other);
    p.mNoSlide = c.mNoSlide;
    p.mNormal = c.mNormal;
    p.mArmPerp = c.mArmPerp;
    p.mOtherArmPerp = c.mOtherArmPerp;
    p.mRestitutionTerm = c.mRestitutionTerm;
    p.mSlide = c.mSlide;
    p.mInvMassSum = c.mInvMassSum;
    return p;
}

bool Solves(const MO& mo)
{
    return mo.mActive && !mo.mHidden && !mo.mAllCollisionsOFF && !mo.mRemoved;
}

// Copies the island into the packed arrays; false when it cannot be packed.
bool PackIsland(IslandScratch& k, int32_t stamp, float h, const ResponseSwitches& o)
{
    const int32_t n = k.mMOs.count;
    if (n > MaxPackedIslandMOs)
        return false;
    MO* const* mos = k.mMOs.data;
    int32_t contacts = 0, regions = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        MO& mo = *mos[i];
        if (mo.mJoints.count > 0)
            return false;
        mo.mSolverIndex = i;
        if (Solves(mo))
        {
            contacts += mo.mLineContacts.count + mo.mPointContacts.count;
            regions += mo.mPenetrationRegions.count;
        }
    }
    if (!ReserveIslandScratch(k, n, contacts, regions) || !FillSlotTable(k))
        return false;
    k.mContacts.count = 0;
    k.mRegions.count = 0;
    k.mSolvingMOs = 0;
    // Each MO's body, motion and contacts in one pass, while its record is in the cache.
    for (int32_t i = 0; i < n; ++i)
    {
        MO& mo = *mos[i];
        k.mBodies.data[i] = LoadBody(mo);
        // The motion's end is written by the last iteration (there is at least one).
        SolverMotion& m = k.mMotions.data[i];
        m.mAccelerationStep = mo.mAcceleration * h;
        m.mAngularAccelerationStep = mo.mAngularAcceleration * h;
        m.mNewPosition = mo.mNewPosition;
        m.mNewOrientation = mo.mNewOrientation;
        m.mNewPositionCarry = mo.mNewPositionCarry;
        m.mNewOrientationCarry = mo.mNewOrientationCarry;
        SolverRanges& ranges = k.mRanges.data[i];
        ranges.mLineBegin = ranges.mPointBegin = k.mContacts.count;
        ranges.mRegionBegin = k.mRegions.count;
        if (!Solves(mo))
            continue;
        ++k.mSolvingMOs;
        // Contacts that can give no impulse (an MO line without its MO) are left out.
        if (o.mSolveLineColMOMO)
            for (int c = 0; c < mo.mLineContacts.count; ++c)
            {
                MOContact& contact = mo.mLineContacts.data[c];
                int32_t other = -1;
                if (!contact.mTerrainLine)
                {
                    if (!contact.mMOLine || !contact.mMOLine->mMO)
                        continue;
                    other = LineSlot(k, *contact.mMOLine, stamp);
                    if (other < 0)
                        return false;
                }
                // The side test takes the hit point's velocity from the
                // response's own arm, so that the response's sum is the
                // same one, made once: the two arms are one while the MO has
                // not moved since its contacts were found.
                const VectorF arm = PointArmPerp(contact.mHitPoint, mo.mPosition);
                if (std::bit_cast<uint64_t>(arm) != std::bit_cast<uint64_t>(contact.mArmPerp))
                    return false;
                const int32_t index = k.mContacts.count++;
                k.mContactSources.data[index] = &contact;
                k.mContacts.data[index] = PackContact(contact, other);
                k.mContactImpulses.data[index] = contact.mAccumulatedImpulse;
                k.mLineEdges.data[index] = contact.mEdgeVector;
            }
        ranges.mPointBegin = k.mContacts.count;
        // Point contacts are answered from the last to the first.
        if (o.mSolvePntColMOMO)
            for (int c = mo.mPointContacts.count - 1; c >= 0; --c)
            {
                MOContact& contact = mo.mPointContacts.data[c];
                int32_t other = -1;
                if (!contact.mTerrainLine)
                {
                    if (!contact.mMOLine || !contact.mMOLine->mMO)
                        continue;
                    other = LineSlot(k, *contact.mMOLine, stamp);
                    if (other < 0)
                        return false;
                }
                const int32_t index = k.mContacts.count++;
                SolverContact& packed = k.mContacts.data[index];
                packed = PackContact(contact, other);
                k.mContactImpulses.data[index] = contact.mAccumulatedImpulse;
                k.mContactSources.data[index] = &contact;
                VectorF slot;
                if (const VectorF* correction = PointCorrection(mo, contact, true, slot))
                {
                    packed.mHasCorrection = true;
                    k.mCorrections.data[index] = *correction;
                }
            }
        if (o.mSolvePenContacts)
            for (int r = 0; r < mo.mPenetrationRegions.count; ++r)
            {
                PenetrationRegion& region = mo.mPenetrationRegions.data[r];
                int32_t other = -1;
                if (region.mOtherMO)
                {
                    other = PackedSlot(k, region.mOtherMO, stamp);
                    if (other < 0)
                        return false;
                }
                MakeRegionNormal(region);
                k.mRegionSources.data[k.mRegions.count] = &region;
                SolverRegion& packed = k.mRegions.data[k.mRegions.count++];
                packed = SolverRegion();
                packed.mOther = other;
                packed.mNormal = region.mNormal;
                k.mRegionImpulses.data[k.mRegions.count - 1] = region.mAccumulatedImpulse;
                if (region.mOtherMO)
                {
                    const MO& b = *region.mOtherMO;
                    packed.mSlide = b.mSlippery > mo.mSlippery ? b.mSlippery : mo.mSlippery;
                    const float e = mo.mRestitution < b.mRestitution ? mo.mRestitution : b.mRestitution;
                    packed.mRestitutionTerm = -(e + 1.0f);
                    packed.mInvMassSum = mo.mInvMass + b.mInvMass;
                    packed.mEntry = {PointArmPerp(region.mEntryPoint, mo.mPosition),
                                     PointArmPerp(region.mEntryPoint, b.mPosition)};
                    packed.mExit = {PointArmPerp(region.mExitPoint, mo.mPosition),
                                    PointArmPerp(region.mExitPoint, b.mPosition)};
                }
            }
    }
    k.mRanges.data[n].mLineBegin = k.mRanges.data[n].mPointBegin = k.mContacts.count;
    k.mRanges.data[n].mRegionBegin = k.mRegions.count;
    k.mBodies.count = k.mMotions.count = k.mMotionEnds.count = n;
    k.mRanges.count = n + 1;
    return true;
}

void UnpackIsland(IslandScratch& k)
{
    for (int32_t i = 0; i < k.mMOs.count; ++i)
    {
        MO& mo = *k.mMOs.data[i];
        StoreBody(mo, k.mBodies.data[i]);
        const SolverMotion& m = k.mMotions.data[i];
        const SolverMotionEnd& e = k.mMotionEnds.data[i];
        mo.mVelocity = e.mVelocity;
        mo.mAngularVelocity = e.mAngularVelocity;
        mo.mNewPosition = m.mNewPosition;
        mo.mNewOrientation = m.mNewOrientation;
        mo.mNewPositionCarry = m.mNewPositionCarry;
        mo.mNewOrientationCarry = m.mNewOrientationCarry;
        mo.mDisplacement = e.mDisplacement;
        mo.mAngularDisplacement = e.mAngularDisplacement;
    }
    for (int32_t i = 0; i < k.mContacts.count; ++i)
        k.mContactSources.data[i]->mAccumulatedImpulse = k.mContactImpulses.data[i];
    for (int32_t i = 0; i < k.mRegions.count; ++i)
        k.mRegionSources.data[i]->mAccumulatedImpulse = k.mRegionImpulses.data[i];
}

// A contact of an MO with its own outline: the one response where both
// sides are the same body, kept out of line so that the body of the run
// below never leaves its registers.
[[gnu::noinline, gnu::cold]] void RespondToOwnOutline(SolverBody& a, SolverContact& c, VectorF& impulse,
                                                      const VectorF* correction, const ResponseSwitches& o)
{
    float maxSq = 0.0f;
    RespondToMOPair(a, a, c, impulse, correction, maxSq, o);
}

// The region's impulse comes back by value: by reference the running sum of
// every region would live on the stack.
[[gnu::noinline, gnu::cold]] VectorF RespondToOwnRegion(SolverBody& a, SolverRegion& region, const ResponseSwitches& o)
{
    float maxSq = 0.0f;
    VectorF impulse;
    RespondToRegionEnd(a, region, region.mEntry, a, &impulse, maxSq, o);
    RespondToRegionEnd(a, region, region.mExit, a, &impulse, maxSq, o);
    return impulse;
}

// One iteration's responses over a packed island. Each MO's body is a local
// for the run of its responses: the chain through its velocity stays in
// registers, and only the other bodies go through memory. Shipped: the
// settings' direction switches are the shipped ones, and the tests on them
// fold away. Last: the iteration whose region impulses are kept; the earlier
// ones leave out what the next one overwrites unread.
template <bool Shipped, bool Last>
void SolvePackedResponses(IslandScratch& k, bool unpenetrate, const ResponseSwitches& settings)
{
    const ResponseSwitches& o = Shipped ? ShippedSwitches : settings;
    const int32_t n = k.mBodies.count;
    SolverBody* const bodies = k.mBodies.data;
    const SolverRanges* const ranges = k.mRanges.data;
    SolverContact* const contacts = k.mContacts.data;
    const VectorF* const lineEdges = k.mLineEdges.data;
    VectorF* const impulses = k.mContactImpulses.data;
    SolverRegion* const regions = k.mRegions.data;
    VectorF* const regionImpulses = k.mRegionImpulses.data;
    const VectorF* const corrections = k.mCorrections.data;
    // The largest speed is never read here: its sums fold away.
    float maxSq = 0.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        const SolverRanges& range = ranges[i];
        const SolverRanges& next = ranges[i + 1];
        RunningBody a = RunningBody::Load(bodies[i]);
        for (int32_t c = range.mLineBegin; c < range.mPointBegin; ++c)
        {
            SolverContact& contact = contacts[c];
            const VectorF w = ArmVelocity(a, contact.mArmPerp);
            if (!(Cross(lineEdges[c], w) < 0.0f))
                continue;
            if (contact.mOther < 0)
                RespondToTerrain(a, contact, impulses[c], nullptr, maxSq, o);
            else if (Dot(w, contact.mNormal) < 0.0f)
            {
                if (contact.mOther != i) [[likely]]
                    RespondToMOPair(a, bodies[contact.mOther], contact, impulses[c], nullptr, maxSq, o);
                else
                {
                    a.Store();
                    RespondToOwnOutline(bodies[i], contact, impulses[c], nullptr, o);
                    a = RunningBody::Load(bodies[i]);
                }
            }
        }
        for (int32_t c = range.mPointBegin; c < next.mLineBegin; ++c)
        {
            SolverContact& contact = contacts[c];
            const VectorF* correction = unpenetrate && contact.mHasCorrection ? &corrections[c] : nullptr;
            if (contact.mOther < 0)
                RespondToTerrain(a, contact, impulses[c], correction, maxSq, o);
            else if (contact.mOther != i) [[likely]]
                RespondToMOPair(a, bodies[contact.mOther], contact, impulses[c], correction, maxSq, o);
            else
            {
                a.Store();
                RespondToOwnOutline(bodies[i], contact, impulses[c], correction, o);
                a = RunningBody::Load(bodies[i]);
            }
        }
        for (int32_t r = range.mRegionBegin; r < next.mRegionBegin; ++r)
        {
            SolverRegion& region = regions[r];
            // Restarted every iteration: only the last one's sum is kept.
            VectorF impulse;
            if (region.mOther == i) [[unlikely]]
            {
                a.Store();
                impulse = RespondToOwnRegion(bodies[i], region, o);
                a = RunningBody::Load(bodies[i]);
            }
            else if (region.mOther >= 0)
            {
                // The other body stays in its record: held in registers over
                // both ends it pushed this MO's velocity out to the stack,
                // and that chain runs through every response of the run.
                SolverBody& b = bodies[region.mOther];
                VectorF* const sum = Last ? &impulse : nullptr;
                RespondToRegionEnd(a, region, region.mEntry, b, sum, maxSq, o);
                RespondToRegionEnd(a, region, region.mExit, b, sum, maxSq, o);
            }
            if (Last)
                regionImpulses[r] = impulse;
        }
        a.Store();
    }
}

// The iterations of a packed island; the number of MO solves made.
template <bool Shipped>
int32_t SolvePackedIterations(IslandScratch& k, int32_t iterations, float h, bool unpenetrateFirst,
                              const ResponseSwitches& settings)
{
    const int32_t n = k.mBodies.count;
    SolverBody* const bodies = k.mBodies.data;
    SolverMotion* const motions = k.mMotions.data;
    SolverMotionEnd* const ends = k.mMotionEnds.data;
    // An iteration starts with the accelerations and ends with the move; one
    // iteration's end and the next one's start touch each body alone, so they
    // run in one pass. Of the velocity at the start and the move only the
    // last iteration's are kept.
    const auto start = [](SolverBody& a, const SolverMotion& m, SolverMotionEnd* end) {
        if (end)
        {
            end->mVelocity = a.mV;
            end->mAngularVelocity = a.mW;
        }
        a.mColImpulse += m.mAccelerationStep;
        a.mColW += m.mAngularAccelerationStep;
        a.mV += m.mAccelerationStep;
        a.mW += m.mAngularAccelerationStep;
        CheckNewVelocities(a);
        ClampNewVelocityIfOver(a.mV, a.mW);
    };
    for (int32_t i = 0; i < n; ++i)
        start(bodies[i], motions[i], iterations == 1 ? &ends[i] : nullptr);
    for (int32_t it = 0; it < iterations; ++it)
    {
        const bool unpenetrate = unpenetrateFirst && it == 0;
        const bool next = it + 1 < iterations;
        const bool lastStart = it + 2 == iterations;
        if (next)
            SolvePackedResponses<Shipped, false>(k, unpenetrate, settings);
        else
            SolvePackedResponses<Shipped, true>(k, unpenetrate, settings);
        for (int32_t i = 0; i < n; ++i)
        {
            SolverBody& a = bodies[i];
            SolverMotion& m = motions[i];
            const VectorF displacement = a.mV * h;
            const float turn = a.mW * h;
            AddCompensated(m.mNewPosition, m.mNewPositionCarry, displacement);
            AddCompensated(m.mNewOrientation, m.mNewOrientationCarry, turn);
            if (next)
                start(a, m, lastStart ? &ends[i] : nullptr);
            else
            {
                ends[i].mDisplacement = displacement;
                ends[i].mAngularDisplacement = turn;
            }
        }
    }
    return k.mSolvingMOs * iterations;
}

}  // namespace

bool ReserveIslandScratch(IslandScratch& k, int32_t mos, int32_t contacts, int32_t regions)
{
    return Reserve(k.mMOs, mos) && Reserve(k.mBodies, mos) && Reserve(k.mMotions, mos) &&
           Reserve(k.mMotionEnds, mos) && Reserve(k.mRanges, mos + 1) &&
           Reserve(k.mContacts, contacts) && Reserve(k.mLineEdges, contacts) && Reserve(k.mContactImpulses, contacts) &&
           Reserve(k.mRegions, regions) && Reserve(k.mRegionImpulses, regions) &&
           Reserve(k.mContactSources, contacts) && Reserve(k.mCorrections, contacts) &&
           Reserve(k.mRegionSources, regions);
}

bool SolvePackedIsland(IslandScratch& k, int32_t stamp, int32_t iterations, float h)
{
    const ResponseSwitches o = Options();
    if (o.mOldResponseFunctions || o.mTestSwitch2 || iterations <= 0)
        return false;
    if (!PackIsland(k, stamp, h, o))
        return false;
    const int32_t calls = DirectionIsShipped(o) ? SolvePackedIterations<true>(k, iterations, h, o.mUnPenetrate, o)
                                                : SolvePackedIterations<false>(k, iterations, h, o.mUnPenetrate, o);
    UnpackIsland(k);
    RaisePhysicsStat(StatSolverCalls, calls);
    return true;
}

namespace {

bool SolveContactsWith(MO& a, bool unpenetrate, float& maxSq, const ResponseSwitches& o)
{
    RecordBody s = LoadBody(a);
    bool r = SolveLineContactsWith(a, s, maxSq, o);
    if (o.mSolvePntColMOMO)
        for (int i = a.mPointContacts.count - 1; i >= 0; --i)
        {
            MOContact& c = a.mPointContacts.data[i];
            if (c.mTerrainLine)
            {
                VectorF slot;
                r = RespondToTerrain(s, c, c.mAccumulatedImpulse, PointCorrection(a, c, unpenetrate, slot), maxSq, o) ||
                    r;
            }
            else if (c.mMOLine)
                r = RespondToMO(a, s, c, unpenetrate, maxSq, o) || r;
        }
    if (o.mSolveJoints && a.mJoints.count > 0)
    {
        // Joints read and write the MO itself.
        StoreBody(a, s);
        for (int i = 0; i < a.mJoints.count; ++i)
            if (a.mJoints.data[i] && a.mJoints.data[i]->Solve())
                r = true;
        s = LoadBody(a);
    }
    if (SolvePenetrationRegionsWith(a, s, maxSq, o))
        r = true;
    StoreBody(a, s);
    return r;
}

}  // namespace

bool MO::CollisionResponseNew(MOContact& c, bool unpenetrate, float& maxSq)
{
    RecordBody s = LoadBody(*this);
    VectorF slot;
    const bool r =
        RespondToTerrain(s, c, c.mAccumulatedImpulse, PointCorrection(*this, c, unpenetrate, slot), maxSq, Options());
    StoreBody(*this, s);
    return r;
}

bool MO::CollisionResponseNewMO(MOContact& c, bool unpenetrate, float& maxSq)
{
    RecordBody s = LoadBody(*this);
    const bool r = RespondToMO(*this, s, c, unpenetrate, maxSq, Options());
    StoreBody(*this, s);
    return r;
}

bool MO::SolveLineContacts(float& maxSq)
{
    RecordBody s = LoadBody(*this);
    const bool r = SolveLineContactsWith(*this, s, maxSq, Options());
    StoreBody(*this, s);
    return r;
}

bool MO::SolvePenetrationRegions(float& maxSq)
{
    RecordBody s = LoadBody(*this);
    const bool r = SolvePenetrationRegionsWith(*this, s, maxSq, Options());
    StoreBody(*this, s);
    return r;
}

bool MO::CollisionResponsePenetration(VectorF vA, VectorF p, VectorF n, MO* other, VectorF* accumulator, float& maxSq)
{
    RecordBody s = LoadBody(*this);
    const bool r = RespondToPenetration(*this, s, vA, p, n, other, accumulator, maxSq, Options());
    StoreBody(*this, s);
    return r;
}

bool MO::SolveContacts(bool unpenetrate, float& maxSq, int32_t& calls)
{
    if (!mActive || mHidden || mAllCollisionsOFF || mRemoved)
        return false;
    ++calls;
    const ResponseSwitches o = Options();
    const bool u = o.mUnPenetrate && unpenetrate;
    if (!o.mOldResponseFunctions)
        return SolveContactsWith(*this, u, maxSq, o);
    bool r = SolveLineContactsOld(maxSq);
    r = SolvePointContactsOld(u, maxSq) || r;
    if (o.mSolveJoints)
    {
        for (int i = 0; i < mJoints.count; ++i)
            if (mJoints.data[i])
                mJoints.data[i]->Solve();
        if (mJoints.count > 0)
            r = true;
    }
    return SolvePenetrationRegions(maxSq) || r;
}

bool MO::CollisionResponseOld(VectorF v, VectorF p, VectorF n, VectorF& outP, float& outTorque, VectorF* accumulator,
                              float& maxSq)
{
    if (Dot(v, n) >= 0.0f)
        return false;
    const float vSq = Dot(v, v);
    if (vSq > maxSq)
        maxSq = vSq;
    const VectorF d = ResponseDirection(v, n, mSlippery, 0);
    const VectorF r = p - mPosition;
    const float a = Cross(r, d);
    const float j =
        -Dot(d, v) * (mRestitutionWithTerrain + 1.0f) / (Dot(d, d) * mInvMass + a * a * mInvMomentOfInertia);
    const VectorF P = d * j;
    if (accumulator)
        *accumulator += P;
    outP = P;
    outTorque = -Cross(r, P);
    return true;
}

bool MO::CollisionResponseOldMO(VectorF vA, VectorF p, VectorF n, MO* other, VectorF& outPA, float& outTorqueA,
                                VectorF& outPB, float& outTorqueB, VectorF* accumulator, float& maxSq)
{
    if (!other)
        return false;
    MO& b = *other;
    const VectorF u = vA - b.GetVelocityOfWorldPoint(p);
    if (Dot(u, n) >= 0.0f)
        return false;
    const float uSq = Dot(u, u);
    if (uSq > maxSq)
        maxSq = uSq;
    const float s = b.mSlippery > mSlippery ? b.mSlippery : mSlippery;
    const VectorF d = ResponseDirection(vA, n, s, 0);
    const float a = Cross(p - mPosition, d);
    const float bArm = Cross(p - b.mPosition, d);
    const float e = mRestitution < b.mRestitution ? mRestitution : b.mRestitution;
    const float j =
        -(e + 1.0f) * Dot(d, u) /
        (Dot(d, d) * (mInvMass + b.mInvMass) + a * a * mInvMomentOfInertia + bArm * bArm * b.mInvMomentOfInertia);
    const VectorF P = d * j;
    if (accumulator)
        *accumulator += P;
    outPA = P;
    outTorqueA = -Cross(p - mPosition, P);
    outPB = -P;
    outTorqueB = Cross(p - b.mPosition, P);
    return true;
}

void MO::ApplyDeferredImpulses()
{
    mNewVelocity.mX += (mDeferredImpulses[0] + mDeferredImpulses[1]) * mInvMass;
    mNewVelocity.mY += (mDeferredImpulses[2] + mDeferredImpulses[3]) * mInvMass;
    mNewAngularVelocity -= (mDeferredImpulses[4] + mDeferredImpulses[5]) * mInvMomentOfInertia;
    ValidateNewVelocity();
    for (float& value : mDeferredImpulses)
        value = 0.0f;
    ClampNewVelocity(mNewVelocity, mNewAngularVelocity);
}

bool MO::SolvePointContactsOld(bool unpenetrate, float& maxSq)
{
    const ResponseSwitches o = Options();
    bool any = false;
    for (int i = 0; i < mPointContacts.count; ++i)
    {
        MOContact& c = mPointContacts.data[i];
        VectorF v = GetVelocityOfOutlinePoint(c.mIndex);
        if (unpenetrate && c.mIndex >= 0 && c.mIndex < mPointCorrections.count)
            v += mPointCorrections.data[c.mIndex] * mElasticityFactor;
        if (c.mTerrainLine)
        {
            VectorF P;
            float torque = 0.0f;
            if (!CollisionResponseOld(v, c.mHitPoint, c.mTerrainLine->mNormal, P, torque, &c.mAccumulatedImpulse,
                                      maxSq))
                continue;
            RecordDeferredImpulse(P, torque);
            if (o.mImmediateImpulses)
                ApplyDeferredImpulses();
            any = true;
        }
        else if (c.mMOLine && c.mMOLine->mMO && o.mSolvePntColMOMO)
        {
            MO* b = c.mMOLine->mMO;
            VectorF PA, PB;
            float tA = 0.0f, tB = 0.0f;
            if (!CollisionResponseOldMO(v, c.mHitPoint, c.mNormal, b, PA, tA, PB, tB, &c.mAccumulatedImpulse, maxSq))
                continue;
            RecordDeferredImpulse(PA, tA);
            b->RecordDeferredImpulse(PB, tB);
            if (o.mImmediateImpulses)
            {
                ApplyDeferredImpulses();
                b->ApplyDeferredImpulses();
            }
            any = true;
        }
    }
    return any;
}

bool MO::SolveLineContactsOld(float& maxSq)
{
    const ResponseSwitches o = Options();
    if (!o.mSolveLineColMOMO)
        return false;
    bool any = false;
    const int n = mOutline.count;
    for (int i = 0; i < mLineContacts.count; ++i)
    {
        MOContact& c = mLineContacts.data[i];
        if (c.mIndex < 0 || c.mIndex >= n)
            continue;
        const VectorF e = mOutline.data[c.mIndex + 1] - mOutline.data[c.mIndex];
        const VectorF v = GetVelocityOfWorldPoint(c.mHitPoint);
        if (Cross(e, v) >= 0.0f)
            continue;
        if (c.mTerrainLine)
        {
            const VectorF unit = UnitOr10(e);
            const VectorF normal{-unit.mY, unit.mX};
            const float l = std::sqrt(Dot(e, e));
            VectorF P;
            float torque = 0.0f;
            if (CollisionResponseOld(v, c.mHitPoint, l > 0.0f ? normal : VectorF(1.0f, 0.0f), P, torque,
                                     &c.mAccumulatedImpulse, maxSq))
            {
                RecordDeferredImpulse(P, torque);
                if (o.mImmediateImpulses)
                    ApplyDeferredImpulses();
                any = true;
            }
            else
                c.mAccumulatedImpulse = VectorF();
        }
        else if (c.mMOLine && c.mMOLine->mMO)
        {
            c.mAccumulatedImpulse = VectorF();
            MO* b = c.mMOLine->mMO;
            const int m = b->mOutline.count;
            const int j = c.mMOLine->mEdge;
            if (m <= 0 || j < 0 || j >= m)
                continue;
            const VectorF t = UnitOr10(b->mOutline.data[j + 1 < m ? j + 1 : 0] - b->mOutline.data[j]);
            if (!(Cross(t, v) > 0.0f))
                continue;
            VectorF PA, PB;
            float tA = 0.0f, tB = 0.0f;
            if (CollisionResponseOldMO(v, c.mHitPoint, VectorF(t.mY, -t.mX), b, PA, tA, PB, tB, &c.mAccumulatedImpulse,
                                       maxSq))
            {
                RecordDeferredImpulse(PA, tA);
                b->RecordDeferredImpulse(PB, tB);
                if (o.mImmediateImpulses)
                {
                    ApplyDeferredImpulses();
                    b->ApplyDeferredImpulses();
                }
                any = true;
            }
            else
                c.mAccumulatedImpulse = VectorF();
        }
    }
    return any;
}

bool MO::PushAtWorldPoint(VectorF p, VectorF v, float m)
{
    // A component that is 0 or not a number pushes nothing.
    const bool noX = !(v.mX < 0.0f || v.mX > 0.0f);
    const bool noY = !(v.mY < 0.0f || v.mY > 0.0f);
    if (!(m < 0.0f || m > 0.0f) || (noX && noY))
        return false;
    const VectorF r = p - mPosition;
    const VectorF n = v * (1.0f / std::sqrt(Dot(v, v)));
    const float k = 1.0f / m + mInvMass;
    const float rn = Cross(r, n);
    const float j = Dot(n, v * -2.0f) / (Dot(n, n) * k + rn * rn * mInvMomentOfInertia);
    mNewVelocity -= n * (j * mInvMass);
    mNewAngularVelocity -= Cross(r, n * j) * mInvMomentOfInertia;
    ValidateNewVelocity();
    mSleeping = false;
    mSleepCounter = 0;
    return true;
}

void MO::ForceAtWorldPoint(VectorF p, VectorF v)
{
    if (v.mX == 0.0f && v.mY == 0.0f)
        return;
    const VectorF r = p - mPosition;
    const VectorF n = v * (1.0f / std::sqrt(Dot(v, v)));
    const float k = 1.0f + mInvMass;
    const float rn = Cross(r, n);
    const float j = Dot(n, v * -2.0f) / (Dot(n, n) * k + rn * rn * mInvMomentOfInertia);
    mAddedAcceleration -= n * (j * mInvMass * mInvDeltaTime);
    mAddedAngularAcceleration -= Cross(r, n * j) * mInvMomentOfInertia * mInvDeltaTime;
    mSleeping = false;
    mSleepCounter = 0;
    ValidateAcceleration();
    ValidateAngularAcceleration();
}

void MO::AddAccelerationRotatedByGravity(VectorF a)
{
    mAddedAcceleration += RotateVectorForGravity(a);
    mSleeping = false;
    mSleepCounter = 0;
    ValidateAcceleration();
}

bool MO::ApplyParticleImpact(VectorF& particleVelocity, float particleMass, float restitution, float angleChange,
                             float bounceOrSlide, int32_t edge)
{
    const int n = mOutline.count;
    if (edge < 0 || edge >= n)
        return false;
    const VectorF vP = particleVelocity;
    const VectorF arm = mOutline.data[edge] - mPosition;
    const VectorF w = GetVelocityOfOutlinePoint(edge);
    const VectorF u = vP - w;
    const VectorF e = mOutline.data[edge + 1] - mOutline.data[edge];
    const VectorF nE{e.mY, -e.mX};
    const float c = bounceOrSlide;
    VectorF d;
    if (c == 1.0f)
        d = nE;
    else if (c > 0.0f)
    {
        const float delta = std::atan2(-vP.mY, -vP.mX) - std::atan2(nE.mY, nE.mX);
        float turned = 0.0f;
        if (c < 1.0f)
            turned = c * delta;
        else
        {
            const float l = (c - 1.0f) * 0.5f;
            turned = delta > 0.0f ? delta + (Pi / 2.0f - delta) * l : delta - (delta + Pi / 2.0f) * l;
        }
        d = RotatedBy(-vP, -turned);
    }
    else
        d = -vP;
    d = UnitOr10(d);
    if (Dot(u, d) >= 0.0f)
        return false;
    const float q = -(restitution + 1.0f) * Dot(u, d);
    const float A = Dot(d, VectorF(-arm.mY, arm.mX));
    float t = 0.0f;
    if (particleMass > 0.0f)
    {
        const float j = q / (Dot(d, d) * (mInvMass + 1.0f / particleMass) + A * A * mInvMomentOfInertia);
        const VectorF dv = d * (j * mInvMass);
        const float dw = Cross(arm, d * j) * mInvMomentOfInertia;
        mPSImpulse -= dv;
        mPSAngularImpulse -= dw;
        mNewVelocity -= dv;
        mNewAngularVelocity -= dw;
        ValidateNewVelocity();
        UpdateSleep();
        t = j / particleMass;
    }
    else
        t = 100000.0f * q / (Dot(d, d) * (mInvMass + 100000.0f) + A * A * mInvMomentOfInertia);
    VectorF out = vP + d * t;
    if (angleChange != 0.0f)
        out = RotatedBy(out, angleChange);
    particleVelocity = out * restitution;
    return true;
}

}  // namespace SLV

#pragma GCC pop_options
