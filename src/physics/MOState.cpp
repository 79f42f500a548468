#include <cmath>

#include "foundation/SLVLogger.h"
#include "foundation/VectorStream.h"
#include "physics/MO.h"

namespace SLV {

namespace {

bool Bad(float x)
{
    return !std::isfinite(x);
}

void CheckVector(VectorF& v, const char* message)
{
    if (Bad(v.mX) || Bad(v.mY))
    {
        v = VectorF();
        SLVLogger::Warning(message);
    }
}

void CheckFloat(float& x, const char* message)
{
    if (Bad(x))
    {
        x = 0.0f;
        SLVLogger::Warning(message);
    }
}

}  // namespace

void MO::SetActive(bool active)
{
    if (!active && mActive)
    {
        mLineContacts.count = 0;
        mPointContacts.count = 0;
        mHitByMOs.count = 0;
        mPenetrationRegions.count = 0;
        mCollidedMOIDs.count = 0;
        mCollidedAssemblyIDs.count = 0;
        mCollidedPSIDs.count = 0;
        mCollidedWithMO = false;
        mCollidedWithTO = false;
        mHighlighted = false;
        mPSImpulse = VectorF();
        mPSAngularImpulse = 0.0f;
        mColImpulse = VectorF();
        mColAngularImpulse = 0.0f;
        mCollidedMOID = -1;
    }
    mActive = active;
}

float MO::GetMomentOfInertiaAbout(VectorF point)
{
    BasicArray<VectorF>& points = mShape.mPoints;
    if (points.count == 0)
        return 0.0f;
    const float inertia = mMomentOfInertia;
    const float inverse = mInvMomentOfInertia;
    ActiveVectorStream->SubVector(point, points.data, points.count);
    UpdateInertia();
    const float about = mMomentOfInertia;
    ActiveVectorStream->AddVector(point, points.data, points.count);
    mMomentOfInertia = inertia;
    mInvMomentOfInertia = inverse;
    return about;
}

void MO::ValidateNewVelocity()
{
    CheckVector(mNewVelocity, "MO New Velocity - invalid number!");
    CheckFloat(mNewAngularVelocity, "MO New Angular Velocity - invalid number!");
}

void MO::ValidateAcceleration()
{
    CheckVector(mAddedAcceleration, "MO Add Acceleration - invalid number!");
}

void MO::ValidateAngularAcceleration()
{
    CheckFloat(mAddedAngularAcceleration, "MO Add Angular Acceleration - invalid number!");
}

void MO::UpdateVelocityExtremes()
{
    const VectorF v = mVelocity;
    const float w = mAngularVelocity;
    const float sq = v.GetLengthSquared();
    if (sq > mMaxVelocityReachedSqr)
        mMaxVelocityReachedSqr = sq;
    if (v.mX > mMaxVelocityPlusXY.mX)
        mMaxVelocityPlusXY.mX = v.mX;
    if (v.mY > mMaxVelocityPlusXY.mY)
        mMaxVelocityPlusXY.mY = v.mY;
    if (v.mX < mMaxVelocityMinusXY.mX)
        mMaxVelocityMinusXY.mX = v.mX;
    if (v.mY < mMaxVelocityMinusXY.mY)
        mMaxVelocityMinusXY.mY = v.mY;
    if (w > mMaxAngularVelocityReachedPlus)
        mMaxAngularVelocityReachedPlus = w;
    if (w < mMaxAngularVelocityReachedMinus)
        mMaxAngularVelocityReachedMinus = w;
}

void MO::AddJoint(Joint* joint)
{
    mJoints.Add(joint);
}

void MO::RemoveJoint(Joint* joint)
{
    for (int i = 0; i < mJoints.count; ++i)
        if (mJoints.data[i] == joint)
        {
            for (int j = i; j + 1 < mJoints.count; ++j)
                mJoints.data[j] = mJoints.data[j + 1];
            --mJoints.count;
            return;
        }
}

}  // namespace SLV
