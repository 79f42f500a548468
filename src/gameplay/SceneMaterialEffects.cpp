// The material effects of MOs. Until the effect systems, decals and sounds of
// the materials exist these show nothing; an explosion still marks its MO so
// that it never explodes twice.
#include "physics/MO.h"
#include "world/Scene.h"

namespace SLV {

void Scene::TriggerMaterialEffects(MO*)
{
}

void Scene::UpdateMOThermalEffects(MO* mo)
{
    if (!mo)
        return;
    mo->UpdateBurnAndMelt();
    // The effect systems come later; the material's heat settings apply once.
    if (!mo->mHeatSettingsApplied)
    {
        mo->ApplyMaterialHeatSettings(mo->GetMaterial(), mo->mMassPerElement);
        mo->mHeatSettingsApplied = true;
    }
}

void Scene::UpdateMOAuriumCharge(MO*)
{
}

void Scene::BreakMOEffects(MO*, int32_t, int32_t, bool)
{
}

void Scene::EmitAshAt(MO*, VectorF)
{
}

void Scene::ExplodeMO(MO* mo)
{
    if (mo)
        mo->mExploded = true;
}

}  // namespace SLV
