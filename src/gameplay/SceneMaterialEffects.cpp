// The scene's names of the material effects; gameplay/MaterialEffects does the work.
#include "gameplay/MaterialEffects.h"
#include "world/scene/Scene.h"

namespace SLV {

// Like the forwarders below, this uses mEffects without a check, so the effects object must exist
// before anything in the scene calls them.
void Scene::DentTO(TO* to, VectorF point, VectorF velocity, VectorF normal)
{
    mEffects->DentTO(to, point, velocity, normal);
}
// The vectors are taken by value, so nothing done to them further down reaches the caller's
// variables.
void Scene::DentMO(MO* mo, VectorF point, VectorF velocity, VectorF normal, float decalSize, int32_t pointIndex)
{
    mEffects->DentMO(mo, point, velocity, normal, decalSize, pointIndex);
}
// Here velocity is a reference that isn't const, unlike in DentMO, and it is passed on as one. A
// change made to it by the effects object therefore shows in the caller's own variable. Taking it
// by value here would still compile but lose that change.
void Scene::EntryWoundMO(MO* mo, int32_t triangle, VectorF point, VectorF& velocity, float weight, float decalSize,
                         int32_t pointIndex)
{
    mEffects->EntryWoundMO(mo, triangle, point, velocity, weight, decalSize, pointIndex);
}
// The same holds for this velocity: it has to stay a reference through both calls.
void Scene::ExitWoundMO(MO* mo, int32_t triangle, VectorF point, VectorF& velocity, float decalSize,
                        int32_t pointIndex)
{
    mEffects->ExitWoundMO(mo, triangle, point, velocity, decalSize, pointIndex);
}
void Scene::HeatMOByParticle(MO* mo, int32_t pointIndex, float heat) { mEffects->HeatMOByParticle(mo, pointIndex, heat); }
void Scene::EtchMOByParticle(MO* mo, int32_t pointIndex, float power, float meltSpeed)
{
    mEffects->EtchMOByParticle(mo, pointIndex, power, meltSpeed);
}
void Scene::BreakMOEffects(MO* mo, int32_t firstPoint, int32_t count, bool playSound)
{
    mEffects->BreakMOEffects(mo, firstPoint, count, playSound);
}
// The decal pointer, the point range and the spacing go on unchecked, so any limits on them have
// to be met by the caller or handled by the effects object.
void Scene::PaintDecalsAlongOutline(DecalSettings* decal, MO* mo, int32_t firstPoint, int32_t count,
                                    const IntervalF& spacing, uint8_t kind)
{
    mEffects->PaintDecalsAlongOutline(decal, mo, firstPoint, count, spacing, kind);
}
void Scene::TriggerMaterialEffects(MO* mo) { mEffects->TriggerMaterialEffects(mo); }
void Scene::TriggerGrindEffects(const MOContact& contact, MO* mo) { mEffects->TriggerGrindEffects(contact, mo); }
void Scene::TriggerHitEffects(const MOContact& contact, MO* mo) { mEffects->TriggerHitEffects(contact, mo); }
void Scene::GrindMO(MO* mo, Material* material, VectorF point, VectorF direction, VectorF normal, float impulse,
                    int32_t pointIndex)
{
    mEffects->GrindMO(mo, material, point, direction, normal, impulse, pointIndex);
}
// The parameters have the same types in the same order as those of GrindMO, so the compiler won't
// notice if one call is written in place of the other.
void Scene::HitMO(MO* mo, Material* material, VectorF point, VectorF direction, VectorF normal, float impulse,
                  int32_t pointIndex)
{
    mEffects->HitMO(mo, material, point, direction, normal, impulse, pointIndex);
}
void Scene::PlayGrindSound(MO* mo, Material* material, float impulse) { mEffects->PlayGrindSound(mo, material, impulse); }
void Scene::PlayHitSound(MO* mo, Material* material, float impulse) { mEffects->PlayHitSound(mo, material, impulse); }
void Scene::PlayFootstepSound(MO* mo, Material* material, float impulse)
{
    mEffects->PlayFootstepSound(mo, material, impulse);
}
void Scene::ExplodeMO(MO* mo) { mEffects->ExplodeMO(mo); }
void Scene::SpawnBurnPSs(MO* mo) { mEffects->SpawnBurnPSs(mo); }
void Scene::SpawnAshPSs(MO* mo) { mEffects->SpawnAshPSs(mo); }
void Scene::SpawnMeltPSs(MO* mo) { mEffects->SpawnMeltPSs(mo); }
void Scene::SpawnAuriumChargePSs(MO* mo) { mEffects->SpawnAuriumChargePSs(mo); }
void Scene::UpdateMOThermalEffects(MO* mo) { mEffects->UpdateMOThermalEffects(mo); }
void Scene::UpdateMOAuriumCharge(MO* mo) { mEffects->UpdateMOAuriumCharge(mo); }
// The point is passed on in local form; no conversion to world space happens on this level.
void Scene::EmitAshAt(MO* mo, VectorF localPoint) { mEffects->EmitAshAt(mo, localPoint); }
void Scene::ApplyMaterialSettingsToAllMOs() { mEffects->ApplyMaterialSettingsToAllMOs(); }
void Scene::AddEffTriggeredInfo(const std::string& text) { mEffects->AddEffTriggeredInfo(text); }
// The text is returned by value, so the caller's string stays as it is when more is added later.
std::string Scene::GetEffTriggeredInfo() const { return mEffects->GetEffTriggeredInfo(); }
std::string Scene::GetEffTriggeredInfoColors() const { return mEffects->GetEffTriggeredInfoColors(); }
void Scene::EmitShards(ColorRGBA color, VectorF point, VectorF velocity, int32_t count)
{
    mEffects->EmitShards(color, point, velocity, count);
}
// The count comes before the two speeds. Numbers convert silently between int and float, so a call
// with these in the wrong order may still compile.
void Scene::EmitMOShards(MO* mo, int32_t count, float minSpeed, float maxSpeed)
{
    mEffects->EmitMOShards(mo, count, minSpeed, maxSpeed);
}

}  // namespace SLV
