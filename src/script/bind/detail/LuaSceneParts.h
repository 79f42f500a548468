// The Lua class "Scene" is registered in parts, each beside what it binds.
// Only the script folder includes this header.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include "script/bind/SceneWrap.h"

namespace SLV {

using SceneClass = luabind::class_<SceneWrap>;

// Name, description, goal, tags, authors; the user configuration's scene
// entries; the editor's light selection text and PS library save.
void AddSceneIdentityMethods(SceneClass& scene);
// Screen texts, HTML elements and their event handlers.
void AddSceneHTMLMethods(SceneClass& scene);
// The layer, light and group pages' work in the editor.
void AddSceneLayersMethods(SceneClass& scene);
// Selections of duplicates and by blur, and the objects being edited.
void AddSceneTerrainEditMethods(SceneClass& scene);
// The objects being edited: terrain objects, the PS, the material history,
// and the material effects triggered lately.
void AddSceneSelectedObjectMethods(SceneClass& scene);
// Clean-up, play state, statistics, gravity and time of day.
void AddSceneStateMethods(SceneClass& scene);
// Deleting and adding objects and lights; the editor's selection of
// assemblies, objects and joints; the material history's state.
void AddSceneObjectMethods(SceneClass& scene);
// The PS edit page: properties copied and pasted, child systems, layer,
// the scene PS list's selection.
void AddScenePSEditMethods(SceneClass& scene);
// The STO_ getters and the one-property setters.
void AddSceneSTOMethods(SceneClass& scene);
// The layer panel's settings, switches and moves; the camera's zoom.
void AddSceneLayerPanelMethods(SceneClass& scene);
// Spawning from the libraries, moving assemblies, the edited assembly.
void AddSceneSpawningMethods(SceneClass& scene);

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
