// The Lua class "Scene" is registered in parts, each beside what it binds.
// Only the script folder includes this header.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include "script/bind/SceneWrap.h"

namespace SLV {

class Scene;
class VectorF;

using SceneClass = luabind::class_<SceneWrap>;

// A scene method's handle only makes it a method: the call acts on the game's
// current scene, null without one.
using W = const SceneWrap&;
inline Scene* Current() { return SceneWrap::GetScene(); }

// A number from a script that is not finite is reported under the method's
// name and taken as 0.
float Finite(float value, const char* method);
VectorF Finite(const VectorF& v, const char* method);

// The families of the class's methods, in the order they are registered.
enum class SceneFamily
{
    Identity,
    SceneState,
    GravitySettings,
    Deleting,
    SelectedObjects,
    SelectedPS,
    SelectedTO,
    Materials,
    Layers,
    EditedBlueprint,
    AssembliesByName,
    ObjectQueries,
    Lights,
    Timers,
    ZOrder,
    Random,
    RayCasts,
    Ranges,
    Undo,
    DayLight,
    Discovery,
    Zones,
    ZoomFade,
    Controllers,
    Sounds,
    Fades,
    ScreenTexts,
    HTMLElements,
    Cameras,
    GravityAtPoints,
    Groups,
    UserScenes,
    BlueprintsWithTags,
};

// The files that hold methods of several families add those of one family
// per call, so each family registers as one run.
// Name, description, goal, tags; the user configuration's scene entries;
// the editor's light selection text and PS library save.
void AddSceneIdentityMethods(SceneClass& scene, SceneFamily family);
// Clean-up, play state, statistics, gravity and time of day.
void AddSceneStateMethods(SceneClass& scene, SceneFamily family);
// Deleting and adding objects and lights; the editor's selection of
// assemblies, objects and joints; the material history's state.
void AddSceneObjectMethods(SceneClass& scene, SceneFamily family);
// Selections made for the editor and the name lists of its pages.
void AddSceneSelectionMethods(SceneClass& scene, SceneFamily family);
// Selections of duplicates and by blur, and the objects being edited.
void AddSceneTerrainEditMethods(SceneClass& scene, SceneFamily family);
// The objects being edited: terrain objects, the PS, the material history,
// and the material effects triggered lately.
void AddSceneSelectedObjectMethods(SceneClass& scene, SceneFamily family);
// Moving, scaling, turning and mirroring the selection; the meta map's
// terrain objects.
void AddSceneTransformMethods(SceneClass& scene, SceneFamily family);
// The layer, light and group pages' work in the editor.
void AddSceneLayersMethods(SceneClass& scene, SceneFamily family);
// Spawning from the libraries, moving assemblies, the edited assembly.
void AddSceneSpawningMethods(SceneClass& scene, SceneFamily family);
// The scene's undo histories and the blueprint editor's versions and copies.
void AddSceneUndoMethods(SceneClass& scene, SceneFamily family);

// The files of one family each, or of neighbouring families in their order.
// Screen texts, HTML elements and their event handlers.
void AddSceneHTMLMethods(SceneClass& scene);
// The PS edit page: properties copied and pasted, child systems, layer,
// the scene PS list's selection.
void AddScenePSEditMethods(SceneClass& scene);
// The STO_ getters and the one-property setters.
void AddSceneSTOMethods(SceneClass& scene);
// The layer panel's settings, switches and moves; the camera's zoom.
void AddSceneLayerPanelMethods(SceneClass& scene);
// Controllers, the game controllers attached to them, blueprints given to them.
void RegisterScenePlayers(SceneClass& c);
// The mixer's reverb and filters, the full-screen fade, the menu scene.
void RegisterSceneMixerAndFade(SceneClass& c);
// Cameras, shards from an object, gravity at a point.
void RegisterSceneCameras(SceneClass& c);
// The user's scene entries, the meta game, blueprints carrying tags.
void RegisterSceneUserScenes(SceneClass& c);

// Objects by id and index, assemblies near and mounted on each other, waves.
void RegisterSceneObjectQueries(SceneClass& c);
// The light list, the ambient light and the SLI_ setters.
void RegisterSceneLights(SceneClass& c);
// Timers, sound sets and camera shaking.
void RegisterSceneTimers(SceneClass& c);
// The z-order names and moves, the top and bottom MO.
void RegisterSceneZOrder(SceneClass& c);
// The scene's random numbers.
void RegisterSceneRandom(SceneClass& c);
// Debug wire lines and ray casts.
void RegisterSceneRayCasts(SceneClass& c);
// Objects near a point, whole lists, constructs and fly-out links.
void RegisterSceneRanges(SceneClass& c);
// Day light, the surface ambient colours, temperature and heating.
void RegisterSceneDayLight(SceneClass& c);
void RegisterSceneDiscovery(SceneClass& c);
void RegisterSceneZones(SceneClass& c);
void RegisterSceneZoomFade(SceneClass& c);

}  // namespace SLV
