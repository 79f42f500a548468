// Collision response: the impulses of one solver iteration from an MO's
// contact records, the older deferred-impulse functions kept behind their
// engine setting, and the impulse-style pushes of scripts, bullets, particles
// and joints.
#include <cmath>
#include <numbers>

#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/PhysicsStats.h"
#include "physics/grid/WorldGrid.h"

namespace SLV {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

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
[[gnu::always_inline]] inline VectorF ResponseDirection(VectorF v, VectorF n, float s, int noSlideStop, const ResponseSwitches& o)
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

VectorF ResponseDirection(VectorF v, VectorF n, float s, int noSlideStop)
{
    return ResponseDirection(v, n, s, noSlideStop, Options());
}

// The velocity of a world point carried by the MO's new motion.
[[gnu::always_inline]] inline VectorF NewPointVelocity(const MO& mo, VectorF p)
{
    const VectorF r = p - mo.mPosition;
    return mo.mNewVelocity + VectorF(-mo.mNewAngularVelocity * r.mY, mo.mNewAngularVelocity * r.mX);
}

[[gnu::noinline, gnu::cold]] void ResetBadNewVelocities(MO& mo)
{
    if (!IsFinite(mo.mNewVelocity.mX) || !IsFinite(mo.mNewVelocity.mY))
    {
        mo.mNewVelocity = VectorF();
        SLVLogger::Warning("MO New Velocity - invalid number!");
    }
    if (!IsFinite(mo.mNewAngularVelocity))
    {
        mo.mNewAngularVelocity = 0.0f;
        SLVLogger::Warning("MO New Angular Velocity - invalid number!");
    }
}

[[gnu::always_inline]] inline void CheckNewVelocities(MO& mo)
{
    if (!IsFinite(mo.mNewVelocity.mX) || !IsFinite(mo.mNewVelocity.mY) || !IsFinite(mo.mNewAngularVelocity))
        ResetBadNewVelocities(mo);
}

[[gnu::noinline, gnu::cold]] void WarnNaNImpulse()
{
    SLVLogger::Warning("CollisionResponseNew - impulse is NaN");
}

[[gnu::always_inline]] inline void ApplyImpulse(MO& mo, VectorF P, float angular)
{
    const VectorF dv = P * mo.mInvMass;
    mo.mNewVelocity += dv;
    mo.mColImpulse += dv;
    mo.mNewAngularVelocity += angular;
    mo.mColAngularImpulse += angular;
}

// The solver's responses, with the switches read once per MO and iteration.
[[gnu::always_inline]] inline bool RespondToTerrain(MO& a, MOContact& c, bool unpenetrate, float& maxSq, const ResponseSwitches& o)
{
    VectorF v = a.mNewVelocity + c.mArmPerp * a.mNewAngularVelocity;
    if (unpenetrate && c.mIndex >= 0 && c.mIndex < a.mPointCorrections.count)
        v += a.mPointCorrections.data[c.mIndex] * a.mElasticityFactor;
    c.mContactVelocity = v;
    if (Dot(v, c.mNormal) >= 0.0f)
        return false;
    const float vSq = Dot(v, v);
    if (vSq > maxSq)
        maxSq = vSq;
    const VectorF d = ResponseDirection(v, c.mNormal, c.mSlide, c.mNoSlide ? 1 : 0, o);
    const float arm = Dot(d, c.mArmPerp);
    const float j = Dot(d, v) * c.mRestitutionTerm / (Dot(d, d) * a.mInvMass + arm * arm * a.mInvMomentOfInertia);
    if (!IsFinite(j))
    {
        WarnNaNImpulse();
        return false;
    }
    const VectorF P = d * j;
    c.mAccumulatedImpulse += P;
    ApplyImpulse(a, P, j * arm * a.mInvMomentOfInertia);
    CheckNewVelocities(a);
    return true;
}

[[gnu::always_inline]] inline bool RespondToMO(MO& a, MOContact& c, bool unpenetrate, float& maxSq, const ResponseSwitches& o)
{
    if (!c.mMOLine || !c.mMOLine->mMO)
        return false;
    MO& b = *c.mMOLine->mMO;
    VectorF v = a.mNewVelocity + c.mArmPerp * a.mNewAngularVelocity;
    if (unpenetrate && c.mIndex >= 0 && c.mIndex < a.mPointCorrections.count)
        v += a.mPointCorrections.data[c.mIndex] * a.mElasticityFactor;
    c.mContactVelocity = v;
    const VectorF vB = b.mNewVelocity + c.mOtherArmPerp * b.mNewAngularVelocity;
    const VectorF u = v - vB;
    c.mRelativeVelocity = u;
    if (Dot(u, c.mNormal) >= 0.0f)
        return false;
    const float uSq = Dot(u, u);
    if (uSq > maxSq)
        maxSq = uSq;
    const VectorF d = ResponseDirection(v, c.mNormal, c.mSlide, c.mNoSlide ? 2 : 0, o);
    const float arm = Dot(d, c.mArmPerp);
    const float bArm = Dot(d, c.mOtherArmPerp);
    const float j = Dot(d, u) * c.mRestitutionTerm /
                    (Dot(d, d) * c.mInvMassSum + arm * arm * a.mInvMomentOfInertia +
                     bArm * bArm * b.mInvMomentOfInertia);
    if (!IsFinite(j))
    {
        WarnNaNImpulse();
        return false;
    }
    const VectorF P = d * j;
    c.mAccumulatedImpulse += P;
    ApplyImpulse(a, P, j * arm * a.mInvMomentOfInertia);
    ApplyImpulse(b, -P, -j * bArm * b.mInvMomentOfInertia);
    CheckNewVelocities(a);
    CheckNewVelocities(b);
    return true;
}

[[gnu::always_inline]] inline bool RespondToPenetration(MO& a, VectorF vA, VectorF p, VectorF n, MO* other, VectorF* accumulator,
                                 float& maxSq, const ResponseSwitches& o)
{
    if (!other)
        return false;
    MO& b = *other;
    const VectorF u = vA - NewPointVelocity(b, p);
    if (Dot(u, n) >= 0.0f)
        return false;
    const float uSq = Dot(u, u);
    if (uSq > maxSq)
        maxSq = uSq;
    const float s = b.mSlippery > a.mSlippery ? b.mSlippery : a.mSlippery;
    const VectorF d = ResponseDirection(vA, n, s, 0, o);
    const float arm = Cross(p - a.mPosition, d);
    const float bArm = Cross(p - b.mPosition, d);
    const float e = a.mRestitution < b.mRestitution ? a.mRestitution : b.mRestitution;
    const float j = Dot(d, u) * -(e + 1.0f) /
                    (Dot(d, d) * (a.mInvMass + b.mInvMass) + arm * arm * a.mInvMomentOfInertia +
                     bArm * bArm * b.mInvMomentOfInertia);
    if (!IsFinite(j))
    {
        WarnNaNImpulse();
        return false;
    }
    const VectorF P = d * j;
    if (accumulator)
        *accumulator += P;
    ApplyImpulse(a, P, j * arm * a.mInvMomentOfInertia);
    ApplyImpulse(b, -P, -j * bArm * b.mInvMomentOfInertia);
    CheckNewVelocities(a);
    CheckNewVelocities(b);
    return true;
}

bool SolveLineContactsWith(MO& a, float& maxSq, const ResponseSwitches& o)
{
    if (!o.mSolveLineColMOMO)
        return false;
    bool any = false;
    MOContact* const contacts = a.mLineContacts.data;
    const int count = a.mLineContacts.count;
    for (int i = 0; i < count; ++i)
    {
        MOContact& c = contacts[i];
        const VectorF w =
            o.mTestSwitch2 ? a.GetPredictedVelocityOfWorldPoint(c.mHitPoint) : NewPointVelocity(a, c.mHitPoint);
        if (!(Cross(c.mEdgeVector, w) < 0.0f))
            continue;
        if (c.mTerrainLine)
            any |= RespondToTerrain(a, c, false, maxSq, o);
        else if (c.mMOLine && Dot(w, c.mNormal) < 0.0f)
            any |= RespondToMO(a, c, false, maxSq, o);
    }
    return any;
}

bool SolvePenetrationRegionsWith(MO& a, float& maxSq, const ResponseSwitches& o)
{
    if (!o.mSolvePenContacts)
        return false;
    bool any = false;
    PenetrationRegion* const regions = a.mPenetrationRegions.data;
    const int count = a.mPenetrationRegions.count;
    for (int i = 0; i < count; ++i)
    {
        PenetrationRegion& r = regions[i];
        // The normal holds for all iterations of a step: made once per pair of points.
        if (!(r.mNormalEntry == r.mEntryPoint) || !(r.mNormalExit == r.mExitPoint) || !r.mNormalMade)
        {
            const VectorF dir = r.mExitPoint - r.mEntryPoint;
            const float l = std::sqrt(Dot(dir, dir));
            r.mNormal = l > 0.0f ? VectorF(-dir.mY / l, dir.mX / l) : VectorF(1.0f, 0.0f);
            r.mNormalEntry = r.mEntryPoint;
            r.mNormalExit = r.mExitPoint;
            r.mNormalMade = true;
        }
        const VectorF n = r.mNormal;
        r.mAccumulatedImpulse = VectorF();
        if (!r.mOtherMO)
            continue;
        const bool entry = RespondToPenetration(a, NewPointVelocity(a, r.mEntryPoint), r.mEntryPoint, n, r.mOtherMO,
                                                &r.mAccumulatedImpulse, maxSq, o);
        const bool exit = RespondToPenetration(a, NewPointVelocity(a, r.mExitPoint), r.mExitPoint, n, r.mOtherMO,
                                               &r.mAccumulatedImpulse, maxSq, o);
        any |= entry || exit;
    }
    return any;
}

}  // namespace

bool MO::CollisionResponseNew(MOContact& c, bool unpenetrate, float& maxSq)
{
    return RespondToTerrain(*this, c, unpenetrate, maxSq, Options());
}

bool MO::CollisionResponseNewMO(MOContact& c, bool unpenetrate, float& maxSq)
{
    return RespondToMO(*this, c, unpenetrate, maxSq, Options());
}

bool MO::SolveLineContacts(float& maxSq)
{
    return SolveLineContactsWith(*this, maxSq, Options());
}

bool MO::SolvePenetrationRegions(float& maxSq)
{
    return SolvePenetrationRegionsWith(*this, maxSq, Options());
}

bool MO::CollisionResponsePenetration(VectorF vA, VectorF p, VectorF n, MO* other, VectorF* accumulator,
                                      float& maxSq)
{
    return RespondToPenetration(*this, vA, p, n, other, accumulator, maxSq, Options());
}

bool MO::SolveContacts(bool unpenetrate, float& maxSq)
{
    if (!mActive || mHidden || mAllCollisionsOFF || mRemoved)
        return false;
    RaisePhysicsStat(StatSolverCalls);
    const ResponseSwitches o = Options();
    const bool u = o.mUnPenetrate && unpenetrate;
    bool r = false;
    if (o.mOldResponseFunctions)
    {
        r = SolveLineContactsOld(maxSq);
        r = SolvePointContactsOld(u, maxSq) || r;
        if (o.mSolveJoints)
        {
            for (int i = 0; i < mJoints.count; ++i)
                if (mJoints.data[i])
                    mJoints.data[i]->Solve();
            if (mJoints.count > 0)
                r = true;
        }
    }
    else
    {
        r = SolveLineContactsWith(*this, maxSq, o);
        if (o.mSolvePntColMOMO)
            for (int i = mPointContacts.count - 1; i >= 0; --i)
            {
                MOContact& c = mPointContacts.data[i];
                if (c.mTerrainLine)
                    r = RespondToTerrain(*this, c, u, maxSq, o) || r;
                else if (c.mMOLine)
                    r = RespondToMO(*this, c, u, maxSq, o) || r;
            }
        if (o.mSolveJoints)
            for (int i = 0; i < mJoints.count; ++i)
                if (mJoints.data[i] && mJoints.data[i]->Solve())
                    r = true;
    }
    if (SolvePenetrationRegionsWith(*this, maxSq, o))
        r = true;
    return r;
}

bool MO::CollisionResponseOld(VectorF v, VectorF p, VectorF n, VectorF& outP, float& outTorque,
                              VectorF* accumulator, float& maxSq)
{
    if (Dot(v, n) >= 0.0f)
        return false;
    const float vSq = Dot(v, v);
    if (vSq > maxSq)
        maxSq = vSq;
    const VectorF d = ResponseDirection(v, n, mSlippery, 0);
    const VectorF r = p - mPosition;
    const float a = Cross(r, d);
    const float j = -Dot(d, v) * (mRestitutionWithTerrain + 1.0f) / (Dot(d, d) * mInvMass + a * a * mInvMomentOfInertia);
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
    const float j = -(e + 1.0f) * Dot(d, u) /
                    (Dot(d, d) * (mInvMass + b.mInvMass) + a * a * mInvMomentOfInertia +
                     bArm * bArm * b.mInvMomentOfInertia);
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
            if (CollisionResponseOldMO(v, c.mHitPoint, VectorF(t.mY, -t.mX), b, PA, tA, PB, tB,
                                       &c.mAccumulatedImpulse, maxSq))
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
    if (m == 0.0f || (v.mX == 0.0f && v.mY == 0.0f))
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
