/*
 * Moves an assembly as one rigid body by giving each of its MOs a new position and orientation,
 * and sets one velocity on them all. A move to a target is reduced to a turn about the assembly's
 * approximate position plus an offset, which the general move then applies. Null assemblies and
 * null list entries are skipped.
 */
#include "assembly/SceneAssemblyMoves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assembly/Assembly.h"
#include "physics/MO.h"
#include "world/SceneFields.h"

namespace SLV {

void SceneAssemblyMoves::MoveAssemblyToPosition(Assembly* assembly, const VectorF& target, bool turn)
{
    if (!assembly)
        return;
    const VectorF origin = assembly->GetApproxPos();
    float angle = 0.0f;
    if (turn)
    {
        const VectorF go = mFields.GetGravityAtPoint(origin), gp = mFields.GetGravityAtPoint(target);
        const float halfPi = std::numbers::pi_v<float> * 0.5f;
        // The quarter turns cancel, leaving the difference of the two gravity directions: from (0,
        // 1) to (1, 0) gives -pi/2. The result is not wrapped to one turn.
        angle = (std::atan2(gp.mY, gp.mX) + halfPi) - (std::atan2(go.mY, go.mX) + halfPi);
    }
    // Assemblies joined to this one move with it once assemblies keep their joined list.
    MoveAssemblyBy(assembly, angle, origin, target - origin, false);
}

void SceneAssemblyMoves::MoveAssemblyBy(Assembly* assembly, float angle, const VectorF& pivot, const VectorF& offset, bool)
{
    if (!assembly)
        return;
    const float c = std::cos(angle), s = std::sin(angle);
    for (int i = assembly->mMOs.count - 1; i >= 0; --i)
    {
        MO* mo = assembly->mMOs.data[i];
        if (!mo)
            continue;
        VectorF position = mo->mPosition + offset;
        if (angle != 0.0f)
        {
            // With pivot (10, 0), offset (5, 0) and a quarter turn, an MO at (12, 0) has d = (2,
            // 0), turned to (0, 2), and lands at (15, 2).
            const VectorF d = mo->mPosition - pivot;
            position = pivot + VectorF(d.mX * c - d.mY * s, d.mX * s + d.mY * c) + offset;
        }
        mo->MoveTo(position, mo->mOrientation + angle);
    }
}

void SceneAssemblyMoves::SetAssemblyVelocity(Assembly* assembly, const VectorF& velocity)
{
    if (!assembly)
        return;
    for (int i = assembly->mMOs.count - 1; i >= 0; --i)
    {
        MO* mo = assembly->mMOs.data[i];
        if (!mo)
            continue;
        // Both velocities get the same value, so the change is not seen as an acceleration between
        // them.
        mo->mVelocity = mo->mPreviousVelocity = velocity;
        mo->mAngularVelocity = std::clamp(mo->mAngularVelocity, -50.0f, 50.0f);
    }
}

}  // namespace SLV
