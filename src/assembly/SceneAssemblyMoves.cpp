// Moving whole assemblies: the scene's operations that reach into an
// assembly's MOs, kept beside the assemblies they move.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "assembly/Assembly.h"
#include "physics/MO.h"
#include "world/SceneFields.h"
#include "world/scene/Scene.h"

namespace SLV {

void Scene::MoveAssemblyToPosition(Assembly* assembly, const VectorF& target, bool turn)
{
    if (!assembly)
        return;
    const VectorF origin = assembly->GetApproxPos();
    float angle = 0.0f;
    if (turn)
    {
        const VectorF go = Fields().GetGravityAtPoint(origin), gp = Fields().GetGravityAtPoint(target);
        const float halfPi = std::numbers::pi_v<float> * 0.5f;
        angle = (std::atan2(gp.mY, gp.mX) + halfPi) - (std::atan2(go.mY, go.mX) + halfPi);
    }
    // Assemblies joined to this one move with it once assemblies keep their joined list.
    MoveAssemblyBy(assembly, angle, origin, target - origin, false);
}

void Scene::MoveAssemblyBy(Assembly* assembly, float angle, const VectorF& pivot, const VectorF& offset, bool)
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
            const VectorF d = mo->mPosition - pivot;
            position = pivot + VectorF(d.mX * c - d.mY * s, d.mX * s + d.mY * c) + offset;
        }
        mo->MoveTo(position, mo->mOrientation + angle);
    }
}

void Scene::SetAssemblyVelocity(Assembly* assembly, const VectorF& velocity)
{
    if (!assembly)
        return;
    for (int i = assembly->mMOs.count - 1; i >= 0; --i)
    {
        MO* mo = assembly->mMOs.data[i];
        if (!mo)
            continue;
        mo->mVelocity = mo->mPreviousVelocity = velocity;
        mo->mAngularVelocity = std::clamp(mo->mAngularVelocity, -50.0f, 50.0f);
    }
}

}  // namespace SLV
