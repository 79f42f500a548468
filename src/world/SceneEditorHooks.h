// What the scene's script methods ask of the scene editor, which lives above
// the scripts: the editor installs its own at start-up; until then (and in a
// program without an editor) the calls do nothing.
#pragma once

#include <memory>
#include <string>

#include "world/SceneLayersEditing.h"
#include "world/SceneTOEditing.h"
#include "world/SelectedObjectEditing.h"

namespace SLV {

class Scene;

class SceneEditorHooks
{
public:
    virtual ~SceneEditorHooks() = default;
    virtual void SelectTOsByTexture(Scene& /*scene*/, const std::u16string& /*path*/) {}
    virtual void SelectTOsByDroppedTexture(Scene& /*scene*/) {}
    virtual void SelectTOsByPPM(Scene& /*scene*/, float /*lower*/, float /*upper*/) {}
    // The layer, light and group work on the scene; null without an editor.
    virtual std::unique_ptr<SceneLayersEditing> LayersEditing(Scene& /*scene*/) { return nullptr; }
    // The work on the selection: clones, deletions, selections of terrain objects.
    virtual std::unique_ptr<SceneTOEditing> TOEditing(Scene& /*scene*/) { return nullptr; }
    // The work on the objects being edited: terrain objects, PS, material.
    virtual std::unique_ptr<SelectedObjectEditing> SelectedEditing(Scene& /*scene*/) { return nullptr; }
};

// The installed hooks, or the do-nothing ones; null installs those again.
SceneEditorHooks& GetSceneEditorHooks();
void SetSceneEditorHooks(SceneEditorHooks* hooks);

}  // namespace SLV
