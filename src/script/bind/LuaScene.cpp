/*
 * Builds the Lua class for the scene and binds the scene's type, blueprint flag, sounds and edited
 * blueprint. The registration walks through the method families in a set order, and for each one
 * calls a list of adders, which add the methods they hold for that family and pass over the rest.
 * Between families it calls registration functions that add a whole group at once. The bound
 * functions ignore the SceneWrap they receive and look up the current scene's parts at each call,
 * giving nil, false or no effect when there are none.
 */
#include "script/bind/LuaClasses.h"

#include "persistence/SceneFileIO.h"
#include "script/bind/CurrentScene.h"

#include <cmath>
#include <ostream>
#include <string>

#include "assembly/Blueprint.h"
#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "foundation/SLVLogger.h"
#include "game/SLVGame.h"
#include "gameplay/Controller.h"
#include "gameplay/SceneQueries.h"
#include "physics/AssemblyLinks.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/LightRef.h"
#include "script/bind/LuaBlueprint.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/SceneWrap.h"
#include "script/bind/SoundWrap.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/Light.h"
#include "world/SceneNames.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

// The scene is looked up at each call and not stored, so a value that a script keeps follows the
// change from one scene to the next.
Scene* SceneWrap::GetScene() { return CurrentScene::Get(); }

float Finite(float value, const char* method)
{
    if (std::isfinite(value))
        return value;
    // The first piece is made a std::string because + does not join two plain character pointers.
    LogLuaLine(std::string("scene:") + method + ": a number that is not finite was taken as 0");
    return 0.0f;
}

// Each component is checked by itself: (NaN, 3) becomes (0, 3) with one log line, and a vector
// with two bad components logs two.
VectorF Finite(const VectorF& v, const char* method) { return VectorF(Finite(v.mX, method), Finite(v.mY, method)); }

// This is the text of tostring(scene) in scripts, through the tostring binding in
// RegisterSceneClass. A scene named "test" at frame 120 gives "Scene, file name: test; current
// frame: 120". Without a current core nothing is written, so the text is empty.
std::ostream& operator<<(std::ostream& out, const SceneWrap&)
{
    if (const SceneCore* core = CurrentCore())
        out << "Scene, file name: " << NamesOf(core)->mName << "; current frame: " << StepOf(core)->mFrame;
    return out;
}

namespace {

// The script's value of a Sound, or nil.
luabind::object PlaySoundAt(const SceneWrap&, const std::string& name, const VectorF& position, lua_State* state)
{
    // The lookup gives null when there is no current scene, so the result is tested before use;
    // the other sound calls follow the same pattern.
    SceneSounds* sounds = CurrentOwner<SceneSounds>();
    return SoundObject(state, sounds ? sounds->PlaySoundAt(name, position) : nullptr);
}
// Has its own C++ name although scripts call it PlaySound too, so its address can be taken without
// a cast to choose the overload.
luabind::object PlaySceneSoundPitched(const SceneWrap&, const std::string& name, const VectorF& position, float pitch,
                                 lua_State* state)
{
    SceneSounds* sounds = CurrentOwner<SceneSounds>();
    return SoundObject(state, sounds ? sounds->PlaySoundAt(name, position, pitch) : nullptr);
}
luabind::object PlaySceneSoundLoop(const SceneWrap&, const std::string& name, const VectorF& position, lua_State* state)
{
    SceneSounds* sounds = CurrentOwner<SceneSounds>();
    return SoundObject(state, sounds ? sounds->PlaySoundLoopAt(name, position) : nullptr);
}
// The form without fades uses 2.0 for both, so PlayAmbientSoundLoop("wind") equals
// PlayAmbientSoundLoop("wind", 2, 2).
luabind::object PlayAmbientLoop(const SceneWrap&, const std::string& name, lua_State* state)
{
    SceneSounds* sounds = CurrentOwner<SceneSounds>();
    return SoundObject(state, sounds ? sounds->PlayAmbientSoundLoop(name, 2.0f, 2.0f) : nullptr);
}
luabind::object PlayAmbientLoopFaded(const SceneWrap&, const std::string& name, float fadeIn, float fadeOut,
                                     lua_State* state)
{
    SceneSounds* sounds = CurrentOwner<SceneSounds>();
    return SoundObject(state, sounds ? sounds->PlayAmbientSoundLoop(name, fadeIn, fadeOut) : nullptr);
}

// The calls that take only a name.
template <Sound* (SceneSounds::*Play)(const std::string&)>
luabind::object PlaySceneSoundNamed(const SceneWrap&, const std::string& name, lua_State* state)
{
    // Play is fixed at compile time, so each SceneSounds method named in the bindings gets a
    // function of its own with the signature luabind needs. The brackets around sounds->*Play are
    // required, since a call binds tighter than ->*.
    SceneSounds* sounds = CurrentOwner<SceneSounds>();
    return SoundObject(state, sounds ? (sounds->*Play)(name) : nullptr);
}

// True also for a sound that had already ended: it is not playing either way.
bool StopSceneSoundLoop(const SceneWrap&, const SoundWrap& sound)
{
    // False means only that there is no current scene. With a scene but no sound manager the
    // answer is still true, as nothing can be playing.
    if (!SceneWrap::GetScene())
        return false;
    if (gSoundMan)
        gSoundMan->StopSoundLoop(sound.Get(), true);
    return true;
}
// Follows the same rules for its result as StopSceneSoundLoop, but ends the sound through
// StopSound.
bool StopSound(const SceneWrap&, const SoundWrap& sound)
{
    if (!SceneWrap::GetScene())
        return false;
    if (gSoundMan)
        gSoundMan->StopSound(sound.Get(), true);
    return true;
}

// The current scene's type and blueprint flag; neutral values without one.
std::string SceneType(const SceneWrap&) { return "Scene"; }
bool IncludeBlueprints(const SceneWrap&)
{
    // The null test comes first, so without a scene the flag is never read and the answer is
    // false.
    SceneFileIO* files = CurrentOwner<SceneFileIO>();
    return files && files->mIncludeBlueprints;
}
void SetIncludeBlueprints(const SceneWrap&, bool on)
{
    if (SceneFileIO* files = CurrentOwner<SceneFileIO>())
        files->mIncludeBlueprints = on;
}

// This file's own families: the scene's type and blueprint flag, the sounds,
// the edited blueprint.
void AddSceneOwnMethods(SceneClass& scene, SceneFamily family)
{
    // AddFamily offers every family to this function, so one that belongs to another file must
    // fall through to default without effect.
    switch (family)
    {
    case SceneFamily::Identity:
        scene.def("type", &SceneType)
            .def("GetIncludeBlueprints", &IncludeBlueprints)
            .def("SetIncludeBlueprints", &SetIncludeBlueprints);
        break;
    case SceneFamily::EditedBlueprint:
        scene.def("GetEditBlueprint", &GetEditBlueprint);
        break;
    case SceneFamily::Sounds:
        // The three PlaySound overloads are told apart by their arguments: a name, a name and
        // position, or a name, position and pitch. With only a name there is no place to play at,
        // so that form is the same function as PlayAmbientSound.
        scene.def("PlaySound", &PlaySceneSoundNamed<&SceneSounds::PlayAmbientSound>)
            .def("PlaySound", &PlaySoundAt)
            .def("PlaySound", &PlaySceneSoundPitched)
            .def("PlaySoundLoop", &PlaySceneSoundLoop)
            .def("PlaySoundUI", &PlaySceneSoundNamed<&SceneSounds::PlaySoundUI>)
            .def("PlayAmbientSound", &PlaySceneSoundNamed<&SceneSounds::PlayAmbientSound>)
            .def("PlayAmbientSoundLoop", &PlayAmbientLoop)
            .def("PlayAmbientSoundLoop", &PlayAmbientLoopFaded)
            .def("PlayVoiceSound", &PlaySceneSoundNamed<&SceneSounds::PlayVoiceSound>)
            .def("PlayVoiceSoundBG", &PlaySceneSoundNamed<&SceneSounds::PlayVoiceSoundBG>)
            .def("StopSoundLoop", &StopSceneSoundLoop)
            .def("StopSound", &StopSound)
            .def("PlaySoundPreview", &PlaySceneSoundNamed<&SceneSounds::PlaySoundPreview>);
        break;
    default:
        break;
    }
}

// Each family's methods from every file that holds some of them.
void AddFamily(SceneClass& scene, SceneFamily family)
{
    // Each adder sees each family and picks out its own, so one family can be spread over several
    // files. A new file with such an adder must be listed here, or its methods won't exist in Lua.
    for (void (*add)(SceneClass&, SceneFamily) :
         {&AddSceneOwnMethods, &AddSceneIdentityMethods, &AddSceneStateMethods, &AddSceneObjectMethods,
          &AddSceneSelectionMethods, &AddSceneTerrainEditMethods, &AddSceneSelectedObjectMethods,
          &AddSceneTransformMethods, &AddSceneLayersMethods, &AddSceneSpawningMethods, &AddSceneUndoMethods})
        add(scene, family);
}

}  // namespace

// The families in the order the scripting documentation lists them.
luabind::scope RegisterSceneClass()
{
    using namespace luabind;
    using F = SceneFamily;
    // AddSceneRawMethods later finds the class by this same name among the Lua globals, so the two
    // strings must agree.
    SceneClass scene("Scene");
    scene.def(tostring(const_self)).def(const_self == const_self);
    // The families are registered in several stretches because whole-group functions have to come
    // between them to keep the documented order. A family left out of this function is offered to
    // no adder, even if a file holds methods for it.
    for (F family : {F::Identity, F::SceneState, F::GravitySettings, F::Deleting, F::SelectedObjects, F::SelectedPS})
        AddFamily(scene, family);
    AddScenePSEditMethods(scene);
    AddFamily(scene, F::SelectedTO);
    AddSceneSTOMethods(scene);
    AddFamily(scene, F::Materials);
    AddFamily(scene, F::Layers);
    AddSceneLayerPanelMethods(scene);
    AddFamily(scene, F::EditedBlueprint);
    AddFamily(scene, F::AssembliesByName);
    RegisterSceneObjectQueries(scene);
    AddFamily(scene, F::ObjectQueries);
    RegisterSceneLights(scene);
    AddFamily(scene, F::Lights);
    RegisterSceneTimers(scene);
    RegisterSceneZOrder(scene);
    RegisterSceneRandom(scene);
    RegisterSceneRayCasts(scene);
    RegisterSceneRanges(scene);
    AddFamily(scene, F::Undo);
    RegisterSceneDayLight(scene);
    RegisterSceneDiscovery(scene);
    RegisterSceneZones(scene);
    RegisterSceneZoomFade(scene);
    RegisterScenePlayers(scene);
    AddFamily(scene, F::Sounds);
    // Its mixer calls end the sounds family; its fades follow.
    RegisterSceneMixerAndFade(scene);
    AddSceneHTMLMethods(scene);
    RegisterSceneCameras(scene);
    AddFamily(scene, F::Groups);
    AddFamily(scene, F::UserScenes);
    // Its user-scene calls end that family; its blueprints with tags follow.
    RegisterSceneUserScenes(scene);
    AddFamily(scene, F::BlueprintsWithTags);
    // The class is handed back as a scope. Nothing exists in a Lua state until the caller
    // registers that scope in a luabind module.
    return scene;
}

}  // namespace SLV
