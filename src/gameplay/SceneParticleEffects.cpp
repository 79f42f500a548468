// The particle effects on terrain and bodies. Stand-ins: each records its
// call; denting, wounds, heat and etching come with the gameplay effects.
#include "world/Scene.h"
#include "world/SceneStandInCalls.h"

namespace SLV {

void Scene::DentTO(TO*, VectorF, VectorF, VectorF)
{
    ++GetSceneStandInCalls().mDentTO;
}

void Scene::DentMO(MO*, VectorF, VectorF, VectorF, float, int32_t)
{
    ++GetSceneStandInCalls().mDentMO;
}

void Scene::EntryWoundMO(MO*, int32_t&, VectorF&, VectorF, float, float)
{
    ++GetSceneStandInCalls().mEntryWounds;
}

void Scene::ExitWoundMO(MO*, int32_t&, VectorF&, VectorF, float, float)
{
    ++GetSceneStandInCalls().mExitWounds;
}

void Scene::HeatMOByParticle(MO*, VectorF, float)
{
    ++GetSceneStandInCalls().mHeats;
}

void Scene::EtchMOByParticle(MO*, VectorF, float, float)
{
    ++GetSceneStandInCalls().mEtches;
}

}  // namespace SLV
