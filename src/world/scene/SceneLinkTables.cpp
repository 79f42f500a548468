// The one place where a scene's hook tables are filled in and handed down.
#include "world/scene/SceneLinkTables.h"

#include "assembly/ActivityLinks.h"
#include "assembly/AssemblyPSLinks.h"
#include "assembly/AssemblyPhysicsLinks.h"
#include "gameplay/ControllerList.h"
#include "gameplay/ControllerPSLinks.h"
#include "gameplay/ControllerPhysicsLinks.h"
#include "gameplay/MaterialEffects.h"
#include "gameplay/SceneActivityAssemblies.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneContent.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneTools.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneFileIO.h"
#include "persistence/SceneUndo.h"
#include "physics/PSPhysicsLinks.h"
#include "physics/materials/MaterialLinks.h"
#include "world/BlueprintEditLists.h"
#include "world/LightPhysicsLinks.h"
#include "world/SceneCameras.h"
#include "world/SceneDayLight.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneStep.h"
#include "world/TerrainGridLinks.h"
#include "world/scene/Scene.h"
#include "world/scene/ScenePSLinks.h"
#include "world/scene/ScenePhysicsLinks.h"

namespace SLV {

namespace {

// What particles show where they hit, heat or etch comes from the scene's
// material effects.
void LinkEffectsToParticles(PSSceneLinks& ps)
{
    // None of these functions captures anything: the scene comes in as the first argument at each
    // call, and it must not be null.
    ps.dentTO = [](Scene* s, TO* to, const VectorF& point, const VectorF& velocity, const VectorF& normal)
    { s->MaterialEffects().DentTO(to, point, velocity, normal); };
    ps.dentMO = [](Scene* s, MO* mo, const VectorF& point, const VectorF& velocity, const VectorF& normal,
                   float decalSize, int32_t edge)
    { s->MaterialEffects().DentMO(mo, point, velocity, normal, decalSize, edge); };
    // Both wound calls take the velocity by non-const reference, unlike the dents, so the effect
    // can change the velocity the caller goes on with.
    ps.entryWoundMO = [](Scene* s, MO* mo, int32_t triangle, const VectorF& point, VectorF& velocity, float weight,
                         float decalSize, int32_t edge)
    { s->MaterialEffects().EntryWoundMO(mo, triangle, point, velocity, weight, decalSize, edge); };
    ps.exitWoundMO = [](Scene* s, MO* mo, int32_t triangle, const VectorF& point, VectorF& velocity, float decalSize,
                        int32_t edge) { s->MaterialEffects().ExitWoundMO(mo, triangle, point, velocity, decalSize, edge); };
    ps.heatMOByParticle = [](Scene* s, MO* mo, int32_t edge, float heat)
    { s->MaterialEffects().HeatMOByParticle(mo, edge, heat); };
    ps.etchMOByParticle = [](Scene* s, MO* mo, int32_t edge, float power, float meltSpeed)
    { s->MaterialEffects().EtchMOByParticle(mo, edge, power, meltSpeed); };
}

// What MOs show where they break or burn comes from the scene's material effects.
void LinkEffectsToPhysics(SceneLinks& physics)
{
    // The broken points are given as a first index and a count, and are passed on unchanged.
    physics.breakMOEffects = [](Scene* s, MO* mo, int32_t firstPoint, int32_t count, bool playSound)
    { s->MaterialEffects().BreakMOEffects(mo, firstPoint, count, playSound); };
    physics.emitAshAt = [](Scene* s, MO* mo, VectorF localPoint) { s->MaterialEffects().EmitAshAt(mo, localPoint); };
}

// A player's constructs, notes and tools are the scene's owners'.
void LinkScenesToPlayers(ControllerSceneLinks& links)
{
    // These return references to owners held by the scene, so they are good only as long as the
    // scene lives and need a scene that is not null.
    links.constructs = [](Scene* s) -> SceneConstructs& { return s->Constructs(); };
    links.players = [](Scene* s) -> ScenePlayers& { return s->Players(); };
    links.tools = [](Scene* s) -> SceneTools& { return s->Tools(); };
}

// The world's objects reach the scene's shared data and its edit ids.
void LinkScenesToWorld(SceneWorldLinks& links)
{
    // The conversion to the base needs the full definition of Scene, which this source includes,
    // so the objects using the table can do without it.
    links.core = [](Scene* s) -> SceneCore* { return s; };
    links.isEditIdUnique = [](const Scene* s, int32_t id, const void* object) {
        return s->Content().IsEditIdUnique(id, object);
    };
}

// A blueprint looked up by title searches the scene's own library only while
// the scene's files carry their blueprints.
void LinkScenesToLibraries(SceneLibraryLinks& links)
{
    // The path, kind and item are results written by the lookup. The scene's identity and file
    // owner are supplied here, so the caller needs only the scene and a name.
    links.findBlueprintTexture = [](const Scene& s, const std::string& name, std::u16string& path, int32_t& kind,
                                    LibraryItem** item) {
        return FindLibraryBlueprint(s.Identity(), s.FileIO(), name, path, kind, item);
    };
}

// Assemblies and the activity reach the scene's fields, cameras and splits.
void LinkScenesToAssemblies(AssemblySceneLinks& links)
{
    links.fields = [](Scene* s) -> SceneFields& { return s->Fields(); };
    links.cameras = [](Scene* s) -> SceneCameras& { return s->Cameras(); };
    links.drawing = [](Scene* s) -> SceneDrawing& { return s->Drawing(); };
    // Goes through the content owner, since a split changes which assemblies the scene has.
    links.splitDisconnectedAssembly = [](Scene* s, Assembly* assembly) {
        s->Content().SplitDisconnectedAssembly(assembly);
    };
}

// The reset's passes over the activity entries make their assemblies.
void LinkEntryPassesToScenes(SceneActivityLinks& links)
{
    // The pass number and the players-only choice are decided by the caller. This only carries
    // them to the owner that makes the assemblies.
    links.createEntryAssemblies = [](Scene& s, int32_t pass, bool playersOnly) {
        s.ActivityAssemblies().RunEntryPass(pass, playersOnly);
    };
}

}  // namespace

// Fills the tables by calling one linking function per part. No scene is needed yet, because the
// hooks receive theirs when they are called.
SceneLinkTables::SceneLinkTables()
{
    LinkMOsToParticles(particles.mo);
    LinkAssembliesToParticles(particles.assembly);
    LinkControllersToParticles(particles.controller);
    LinkScenesToParticles(particles.scene);
    // Fills further entries of the table the line above has begun. The two set different members,
    // so a new hook must be set in just one of them or the later call wins.
    LinkEffectsToParticles(particles.scene);
    LinkScenesToPhysics(physics.scene);
    LinkEffectsToPhysics(physics.scene);
    LinkLightsToPhysics(physics.light);
    LinkAssembliesToPhysics(physics.assembly);
    LinkControllersToPhysics(physics.controller);
    LinkTerrainToGrid(physics.terrain);
    LinkScenesToPlayers(players);
    LinkActivitiesToScenes(activity);
    // Adds the entry pass to the activity table, which is also filled by the line before.
    LinkEntryPassesToScenes(activity);
    LinkBlueprintLibraries(blueprints);
    LinkScenesToWorld(world);
    // The library table is a part of the world table and gets its entries from two places: this
    // call and the blueprint texture lookup below.
    LinkSceneLibraries(world.library);
    LinkScenesToLibraries(world.library);
    LinkScenesToAssemblies(assemblies);
}

// The files come from the library's own linking function, while loading, deleting, time step and
// gravity go to the scene passed in.
void LinkMaterialList(MaterialLinks& links)
{
    LinkMaterialPSLibrary(links);
    links.loadAssembly = [](Scene* s, const std::u16string& fileName) {
        return s->Content().LoadMaterialPSAssembly(fileName);
    };
    links.deleteAssembly = [](Scene* s, Assembly* assembly) { s->Content().DeleteAssembly(assembly); };
    // Reads the step length and the gravity at each call, so later changes to the scene are seen
    // without linking again.
    links.timeStep = [](Scene* s) { return s->mStep->mDt; };
    links.gravity = [](Scene* s) { return s->Fields().mGravity; };
}

// The core keeps a raw pointer together with the function that deletes it, so the delete is
// compiled here, where the type is complete. Call it once per core, as an earlier set would be
// overwritten without being deleted.
void HoldLinkTables(SceneCore& core)
{
    core.mLinkTables = new SceneLinkTables;
    core.mDropLinkTables = [](SceneLinkTables* tables) { delete tables; };
}

// Stores only the table's address, so the four owners share one table and see the same entries.
void HandDownGameLinks(Scene& scene, const SceneGameLinks& links)
{
    scene.SetUp().mGameLinks = &links;
    scene.FileIO().mGameLinks = &links;
    scene.Undo().mGameLinks = &links;
    scene.DayLight().mGameLinks = &links;
}

// Only addresses are stored, so the tables must outlive everything that takes them. The blueprint
// editor's lists get the same tables as the scene's own, so their objects reach the same owners.
void HandDownLinks(Scene& scene, const SceneLinkTables& tables)
{
    scene.mLists->mPSs.mLinks = &tables.particles;
    scene.mEditLists->mBlueprintEditPSs.mLinks = &tables.particles;
    scene.mLists->mMOs.mLinks = &tables.physics;
    scene.mEditLists->mBlueprintEditMOs.mLinks = &tables.physics;
    scene.mLists->mJoints.mLinks = &tables.physics;
    scene.mEditLists->mBlueprintEditJoints.mLinks = &tables.physics;
    scene.mLists->mAssemblies.mLinks = &tables.physics;
    scene.mEditLists->mBlueprintEditAssemblies.mLinks = &tables.physics;
    scene.mLists->mWorldGrid.mLinks = &tables.physics;
    // The controllers need four separate tables, as they deal with physics, players' owners,
    // blueprint files and the world.
    scene.mRuntime->mControllers->mLinks = &tables.physics;
    scene.mRuntime->mControllers->mSceneLinks = &tables.players;
    scene.mRuntime->mControllers->mLibraryLinks = &tables.blueprints;
    scene.mRuntime->mControllers->mWorldLinks = &tables.world;
    scene.Players().mLibraryLinks = &tables.blueprints;
    scene.SetUp().mActivityLinks = &tables.activity;
    scene.Fields().mActivityLinks = &tables.activity;
    scene.mNames->mWorldLinks = &tables.world;
    scene.mLists->mRadars.mWorldLinks = &tables.world;
    scene.mNames->mAssemblyLinks = &tables.assemblies;
    SceneCameras& cameras = scene.Cameras();
    // A camera takes just the scene part of the physics table, where the lists above take the
    // whole of it. A camera added to the scene must be added here too.
    for (Camera* camera : {&cameras.mCamera, &cameras.mEditCamera, &cameras.mGameCamera, &cameras.mTransitionCamera})
        camera->mSceneLinks = &tables.physics.scene;
}

}  // namespace SLV
