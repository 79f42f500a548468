// Where the PS emits and the state each new particle starts with.
#include <cmath>

#include "script/handles/PSCalls.h"

namespace SLV::pscall {

// Setters for where a PS emits and what a new particle starts with: position, line, direction,
// speed and life time. They resolve the handle first and leave everything alone when it gives no
// PS. Coordinates go straight into the fields, while speed multipliers and life times pass through
// the PS's setters. ReapplySpeedMul hands the stored range back to its setter.
void ReapplySpeedMul(PS& ps) { ps.SetStartSpeedMul(ps.mStartSpeedMulMin, ps.mStartSpeedMulMax); }

void SetPositionX(const PSWrap& h, float x)
{
    if (PS* ps = Get(h))
        ps->mPosition.mX = x;
}

void SetPositionY(const PSWrap& h, float y)
{
    if (PS* ps = Get(h))
        ps->mPosition.mY = y;
}

void SetPositionAndAlsoToAllChildPSs(const PSWrap& h, const VectorF& point)
{
    if (PS* ps = Get(h))
        ps->SetPositionTree(point);
}

void SetLineX(const PSWrap& h, float x)
{
    if (PS* ps = Get(h))
        ps->mLine.mX = x;
}

void SetLineY(const PSWrap& h, float y)
{
    if (PS* ps = Get(h))
        ps->mLine.mY = y;
}

void SetStartDirection(const PSWrap& h, float direction)
{
    if (PS* ps = Get(h))
        ps->SetStartDirection(direction);
}

void SetStartSpeed(const PSWrap& h, float speed)
{
    if (PS* ps = Get(h))
        ps->SetStartSpeed(speed);
}

void SetStartMoveVector(const PSWrap& h, const VectorF& v)
{
    PS* ps = Get(h);
    if (!ps)
        return;
    // The vector is split into an angle in radians and a length: (3, 4) gives about 0.927 and 5,
    // and (0, 0) gives 0 and 0.
    ps->mStartDirection = std::atan2(v.mY, v.mX);
    ps->mStartSpeed = std::sqrt(v.mX * v.mX + v.mY * v.mY);
    // The vector itself is kept beside the angle and length, and the flag marks it as usable.
    // Copying the parent's start speed or direction clears that flag again.
    ps->mStartMoveVector = v;
    ps->mStartMoveVectorValid = true;
}

void SetStartSpeedMul(const PSWrap& h, const IntervalF& mul)
{
    if (PS* ps = Get(h))
        ps->SetStartSpeedMul(mul.mMinValue, mul.mMaxValue);
}

void SetScatteringNeck(const PSWrap& h, float neck)
{
    // Not-a-number fails the test too and stores 0.
    if (PS* ps = Get(h))
        ps->mScatteringNeck = neck > 0.0f ? neck : 0.0f;
}

void SetDoLifeTime(const PSWrap& h, bool on)
{
    PS* ps = Get(h);
    if (!ps || ps->mDoLifeTime == on)
        return;
    // Off passes 0 to 0. On reuses the stored range, or 1 to 1 when both ends are 0; a stored 0 to
    // 2 is kept, since just one end is 0.
    if (!on)
        ps->SetLifeTime(0.0f, 0.0f);
    else if (ps->mLifeTimeMin == 0.0f && ps->mLifeTimeMax == 0.0f)
        ps->SetLifeTime(1.0f, 1.0f);
    else
        ps->SetLifeTime(ps->mLifeTimeMin, ps->mLifeTimeMax);
}

void SetLifeTime(const PSWrap& h, const IntervalF& life)
{
    if (PS* ps = Get(h))
        ps->SetLifeTime(life.mMinValue, life.mMaxValue);
}

}  // namespace SLV::pscall
