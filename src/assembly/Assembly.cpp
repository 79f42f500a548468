#include "assembly/Assembly.h"

#include "audio/Sound.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "world/Scene.h"

namespace SLV {

Assembly::~Assembly()
{
    ReleaseOwnerSounds(mAttachedSounds, true);
}

VectorF Assembly::GetApproxPos() const
{
    VectorF sum;
    int live = 0;
    for (int i = 0; i < mMOs.count; ++i)
        if (mMOs.data[i])
        {
            sum += mMOs.data[i]->mPosition;
            ++live;
        }
    return live > 0 ? sum * (1.0f / float(live)) : VectorF();
}

float Assembly::GetMass() const
{
    float mass = 0.0f;
    for (int i = 0; i < mMOs.count; ++i)
        if (mMOs.data[i])
            mass += mMOs.data[i]->mMass;
    return mass;
}

bool Assembly::IsUnoccupied() const
{
    // The mount pile comes with mounting; until then the assembly stands alone.
    if (mDead)
        return true;
    if (HasTag("Robot") || HasTag("Animal"))
        return false;
    return !(HasTag("Kelvan") && mController);
}

const AssemblyRayHit* Assembly::RayCast(Assembly* assembly, VectorF from, VectorF to, bool hitMOs, bool hitTerrain,
                                        Assembly* ignore)
{
    if (!assembly || !assembly->mScene || (!hitMOs && !hitTerrain))
        return nullptr;
    Scene* scene = assembly->mScene;
    VectorF hit;
    float t = 0.0f;
    TerrainLine* terrainLine = nullptr;
    MOLineRef* moLine = nullptr;
    if (!scene->mWorldGrid.RayCast(from, to, &hit, &t, &terrainLine, &moLine, nullptr, ignore, false))
        return nullptr;
    if ((moLine && !hitMOs) || (terrainLine && !moLine && !hitTerrain))
        return nullptr;
    AssemblyRayHit& record = assembly->mRayHit;
    record.mScene = scene;
    record.mMOID = moLine && moLine->mMO ? moLine->mMO->mID : -1;
    record.mPoint = hit;
    return &record;
}

void Assembly::AddReport(const std::string& text)
{
    mReport += text;
    mReport += '\n';
}

}  // namespace SLV
