// The one place where a scene's hook tables are filled in and handed down.
#include "world/scene/SceneLinkTables.h"

#include "assembly/AssemblyPSLinks.h"
#include "gameplay/ControllerPSLinks.h"
#include "gameplay/MaterialEffects.h"
#include "physics/PSPhysicsLinks.h"
#include "world/scene/Scene.h"
#include "world/scene/ScenePSLinks.h"

namespace SLV {

namespace {

// What particles show where they hit, heat or etch comes from the scene's
// material effects.
void LinkEffectsToParticles(PSSceneLinks& ps)
{
    ps.dentTO = [](Scene* s, TO* to, const VectorF& point, const VectorF& velocity, const VectorF& normal)
    { s->Effects().DentTO(to, point, velocity, normal); };
    ps.dentMO = [](Scene* s, MO* mo, const VectorF& point, const VectorF& velocity, const VectorF& normal,
                   float decalSize, int32_t edge)
    { s->Effects().DentMO(mo, point, velocity, normal, decalSize, edge); };
    ps.entryWoundMO = [](Scene* s, MO* mo, int32_t triangle, const VectorF& point, VectorF& velocity, float weight,
                         float decalSize, int32_t edge)
    { s->Effects().EntryWoundMO(mo, triangle, point, velocity, weight, decalSize, edge); };
    ps.exitWoundMO = [](Scene* s, MO* mo, int32_t triangle, const VectorF& point, VectorF& velocity, float decalSize,
                        int32_t edge) { s->Effects().ExitWoundMO(mo, triangle, point, velocity, decalSize, edge); };
    ps.heatMOByParticle = [](Scene* s, MO* mo, int32_t edge, float heat)
    { s->Effects().HeatMOByParticle(mo, edge, heat); };
    ps.etchMOByParticle = [](Scene* s, MO* mo, int32_t edge, float power, float meltSpeed)
    { s->Effects().EtchMOByParticle(mo, edge, power, meltSpeed); };
}

}  // namespace

SceneLinkTables::SceneLinkTables()
{
    LinkMOsToParticles(particles.mo);
    LinkAssembliesToParticles(particles.assembly);
    LinkControllersToParticles(particles.controller);
    LinkScenesToParticles(particles.scene);
    LinkEffectsToParticles(particles.scene);
}

void HandDownLinks(SceneCore& core, const SceneLinkTables& tables)
{
    core.mPSs.mLinks = &tables.particles;
    core.mBlueprintEditPSs.mLinks = &tables.particles;
}

}  // namespace SLV
