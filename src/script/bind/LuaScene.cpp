#include "script/bind/LuaClasses.h"

#include "script/bind/CurrentScene.h"

#include <ostream>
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

std::ostream& operator<<(std::ostream& out, const SceneWrap&)
{
    if (const Scene* scene = SceneWrap::GetScene())
        out << "Scene, file name: " << scene->mName << "; current frame: " << scene->mFrame;
    return out;
}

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

void StopSoundLoop(const SceneWrap&, const SoundWrap& sound)
{
    if (gSoundMan)
        gSoundMan->StopSoundLoop(sound.Get(), true);
}
void StopSound(const SceneWrap&, const SoundWrap& sound)
{
    if (gSoundMan)
        gSoundMan->StopSound(sound.Get(), true);
}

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
        .def(tostring(const_self))
        .def(const_self == const_self)
        .def("type", &SceneType)
        .def("GetIncludeBlueprints", &IncludeBlueprints)
        .def("SetIncludeBlueprints", &SetIncludeBlueprints)
        .def("PlaySound", &PlayAmbience)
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
    RegisterSceneObjectQueries(scene);
    RegisterSceneLights(scene);
    RegisterSceneTimers(scene);
    RegisterSceneZOrder(scene);
    RegisterSceneRandom(scene);
    RegisterSceneRayCasts(scene);
    RegisterSceneRanges(scene);
    RegisterSceneDayLight(scene);
    RegisterSceneDiscovery(scene);
    RegisterSceneZones(scene);
    RegisterSceneZoomFade(scene);
    return scene;
}

}  // namespace SLV
