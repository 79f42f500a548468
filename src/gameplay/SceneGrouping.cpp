#include "assembly/Assembly.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/Scene.h"

namespace SLV {

// The open joints of a placed assembly that hold to the world are fixed
// where their anchor lies: world joints always, terrain mounts only inside
// settled terrain.
void Scene::ConnectAssemblyJoints(Assembly* assembly)
{
    if (!assembly)
        return;
    for (int32_t i = assembly->mJoints.count - 1; i >= 0; --i)
    {
        Joint* j = assembly->mJoints.data[i];
        if (!j || !j->mMOA || j->mMOB || !(j->mWorldJoint || j->mAutoMountToTerrain))
            continue;
        const VectorF p = j->mMOA->GetWorldPointFromLocalPoint(j->mPointA);
        const bool terrainSettled = !mTerrainRebuildPending && !mTerrainChangedWhilePaused;
        if (!j->mWorldJoint && !(terrainSettled && mWorldGrid.IsPointInsideTerrain(p)))
            continue;
        j->mWorldJoint = true;
        j->mWorldPoint = p;
        j->UpdateEffectiveMass();
        j->mAngularSpringAngle = j->mMOA->mOrientation;
    }
}

}  // namespace SLV
