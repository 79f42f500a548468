#include "script/bind/LuaClasses.h"

#include "script/bind/CurrentScene.h"

#include <string>

#include "assembly/Blueprint.h"
#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "game/SLVGame.h"
#include "gameplay/Controller.h"
#include "gameplay/SceneQueries.h"
#include "physics/AssemblyLinks.h"
#include "script/bind/LuaBlueprint.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/LightRef.h"
#include "script/bind/LuaSceneSelection.h"
#include "script/bind/LuaSceneTransforms.h"
#include "script/bind/LuaSceneUndo.h"
#include "script/bind/SceneWrap.h"
#include "script/bind/SoundWrap.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/Light.h"
#include "world/SceneSounds.h"
#include "world/scene/Scene.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

Scene* SceneWrap::GetScene() { return CurrentScene::Get(); }

namespace {

// The script's value of a Sound, or nil.
luabind::object Wrap(lua_State* state, Sound* sound)
{
    if (!sound)
        return luabind::object();
    return luabind::object(state, SoundWrap{sound->mSerial});
}

luabind::object PlayAmbience(const SceneWrap&, const std::string& name, lua_State* state)
{
    Scene* scene = SceneWrap::GetScene();
    return Wrap(state, scene ? scene->Sounds().PlayAmbientSound(name) : nullptr);
}
luabind::object PlaySoundAt(const SceneWrap&, const std::string& name, const VectorF& position, lua_State* state)
{
    Scene* scene = SceneWrap::GetScene();
    return Wrap(state, scene ? scene->Sounds().PlaySoundAt(name, position) : nullptr);
}
luabind::object PlaySoundPitched(const SceneWrap&, const std::string& name, const VectorF& position, float pitch,
                                 lua_State* state)
{
    Scene* scene = SceneWrap::GetScene();
    return Wrap(state, scene ? scene->Sounds().PlaySoundAt(name, position, pitch) : nullptr);
}
luabind::object PlaySoundLoop(const SceneWrap&, const std::string& name, const VectorF& position, lua_State* state)
{
    Scene* scene = SceneWrap::GetScene();
    return Wrap(state, scene ? scene->Sounds().PlaySoundLoopAt(name, position) : nullptr);
}
luabind::object PlayAmbientLoop(const SceneWrap&, const std::string& name, lua_State* state)
{
    Scene* scene = SceneWrap::GetScene();
    return Wrap(state, scene ? scene->Sounds().PlayAmbientSoundLoop(name, 2.0f, 2.0f) : nullptr);
}
luabind::object PlayAmbientLoopFaded(const SceneWrap&, const std::string& name, float fadeIn, float fadeOut,
                                     lua_State* state)
{
    Scene* scene = SceneWrap::GetScene();
    return Wrap(state, scene ? scene->Sounds().PlayAmbientSoundLoop(name, fadeIn, fadeOut) : nullptr);
}

// The calls that take only a name.
template <Sound* (SceneSounds::*Play)(const std::string&)>
luabind::object PlayNamed(const SceneWrap&, const std::string& name, lua_State* state)
{
    Scene* scene = SceneWrap::GetScene();
    return Wrap(state, scene ? (scene->Sounds().*Play)(name) : nullptr);
}

// True also for a sound that had already ended: it is not playing either way.
bool StopSoundLoop(const SceneWrap&, const SoundWrap& sound)
{
    if (!SceneWrap::GetScene())
        return false;
    if (gSoundMan)
        gSoundMan->StopSoundLoop(sound.Get(), true);
    return true;
}
bool StopSound(const SceneWrap&, const SoundWrap& sound)
{
    if (!SceneWrap::GetScene())
        return false;
    if (gSoundMan)
        gSoundMan->StopSound(sound.Get(), true);
    return true;
}

// Assemblies near a point, nearest first, as a table with keys 1..n.
luabind::object AssembliesInRangeByTag(const SceneWrap&, const VectorF& point, float range, const std::string& tag,
                                       lua_State* state)
{
    luabind::object table = luabind::newtable(state);
    Scene* scene = SceneWrap::GetScene();
    if (!scene)
        return table;
    BasicArray<Assembly*> found;
    scene->Queries().GetAssembliesInRange(point, range, tag, found);
    for (int32_t i = 0; i < found.count; ++i)
        table[i + 1] = HandleOfAssembly(found.data[i]);
    return table;
}
luabind::object AssembliesInRange(const SceneWrap& wrap, const VectorF& point, float range, lua_State* state)
{
    return AssembliesInRangeByTag(wrap, point, range, std::string(), state);
}

// Objects near a point, nearest first; an empty table without a scene.
template <void (SceneQueries::*Query)(const VectorF&, float, BasicArray<MO*>&)>
luabind::object MOsInRange(const SceneWrap&, const VectorF& point, float range, lua_State* state)
{
    BasicArray<MO*> found;
    if (Scene* scene = SceneWrap::GetScene())
        (scene->Queries().*Query)(point, range, found);
    PushMOTable(state, found);
    return TakeTable(state);
}
luabind::object JointsInRange(const SceneWrap&, const VectorF& point, float range, lua_State* state)
{
    BasicArray<Joint*> found;
    if (Scene* scene = SceneWrap::GetScene())
        scene->Queries().GetJointsInRange(point, range, found);
    PushJointTable(state, found);
    return TakeTable(state);
}

// Every world object of a kind, in list order, as script values; nil without a scene.
template <auto List, auto ValueOf>
luabind::object WholeList(const SceneWrap&, lua_State* state)
{
    Scene* scene = SceneWrap::GetScene();
    if (!scene)
        return luabind::object();
    luabind::object table = luabind::newtable(state);
    int32_t n = 0;
    for (auto* item : (scene->Queries().*List)())
        table[++n] = ValueOf(item, scene);
    return table;
}
AssemblyWrap AssemblyValue(const Assembly* assembly, Scene*) { return HandleOfAssembly(assembly); }
MOWrap MOValue(const MO* mo, Scene*) { return HandleOfMO(mo); }
PSWrap PSValue(const PS* ps, Scene*) { return HandleOfPS(ps); }
JointWrap JointValue(const Joint* joint, Scene*) { return HandleOfJoint(joint); }
CheckedRef<Light> LightValue(Light* light, Scene*) { return LightRef(light); }
ControllerWrap ControllerValue(const Controller* controller, Scene*) { return HandleOfController(controller); }

// The current scene's type and blueprint flag; neutral values without one.
std::string SceneType(const SceneWrap&) { return "Scene"; }
bool IncludeBlueprints(const SceneWrap&)
{
    Scene* scene = SceneWrap::GetScene();
    return scene && scene->mIncludeBlueprints;
}
void SetIncludeBlueprints(const SceneWrap&, bool on)
{
    if (Scene* scene = SceneWrap::GetScene())
        scene->mIncludeBlueprints = on;
}

}  // namespace

luabind::scope RegisterSceneClass()
{
    using namespace luabind;
    SceneClass scene("Scene");
    DefineSceneSelectionMethods(scene);
    DefineSceneTransformMethods(scene);
    DefineSceneUndoMethods(scene)
        .def(const_self == const_self)
        .def("type", &SceneType)
        .def("GetIncludeBlueprints", &IncludeBlueprints)
        .def("SetIncludeBlueprints", &SetIncludeBlueprints)
        .def("PlaySound", &PlayAmbience)
        .def("GetAssembliesInRange", &AssembliesInRange)
        .def("GetAssembliesInRangeByTag", &AssembliesInRangeByTag)
        .def("GetMOsInRange", &MOsInRange<&SceneQueries::GetMOsInRange>)
        .def("GetExplosiveMOsInRange", &MOsInRange<&SceneQueries::GetExplosiveMOsInRange>)
        .def("GetJointsInRange", &JointsInRange)
        .def("GetAssemblies", &WholeList<&SceneQueries::GetAssemblies, &AssemblyValue>)
        .def("GetMOs", &WholeList<&SceneQueries::GetMOs, &MOValue>)
        .def("GetPSs", &WholeList<&SceneQueries::GetPSs, &PSValue>)
        .def("GetJoints", &WholeList<&SceneQueries::GetJoints, &JointValue>)
        .def("GetLights", &WholeList<&SceneQueries::GetLights, &LightValue>)
        .def("GetControllers", &WholeList<&SceneQueries::GetControllers, &ControllerValue>)
        .def("PlaySound", &PlaySoundAt)
        .def("PlaySound", &PlaySoundPitched)
        .def("PlaySoundUI", &PlayNamed<&SceneSounds::PlaySoundUI>)
        .def("PlaySoundPreview", &PlayNamed<&SceneSounds::PlaySoundPreview>)
        .def("PlayAmbientSound", &PlayNamed<&SceneSounds::PlayAmbientSound>)
        .def("PlaySoundLoop", &PlaySoundLoop)
        .def("PlayAmbientSoundLoop", &PlayAmbientLoop)
        .def("PlayAmbientSoundLoop", &PlayAmbientLoopFaded)
        .def("PlayVoiceSound", &PlayNamed<&SceneSounds::PlayVoiceSound>)
        .def("PlayVoiceSoundBG", &PlayNamed<&SceneSounds::PlayVoiceSoundBG>)
        .def("StopSoundLoop", &StopSoundLoop)
        .def("StopSound", &StopSound)
        .def("GetEditBlueprint", &GetEditBlueprint);
    AddSceneIdentityMethods(scene);
    AddSceneHTMLMethods(scene);
    AddSceneLayersMethods(scene);
    AddSceneTerrainEditMethods(scene);
    AddSceneSelectedObjectMethods(scene);
    AddSceneStateMethods(scene);
    AddSceneObjectMethods(scene);
    AddScenePSEditMethods(scene);
    AddSceneSTOMethods(scene);
    AddSceneLayerPanelMethods(scene);
    AddSceneSpawningMethods(scene);
    RegisterScenePlayers(scene);
    RegisterSceneMixerAndFade(scene);
    RegisterSceneCameras(scene);
    RegisterSceneUserScenes(scene);
    return scene;
}

}  // namespace SLV
