// What the scene's script methods ask of the scene editor, which lives above
// the scripts: the editor installs its own at start-up; until then (and in a
// program without an editor) the calls do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Vector.h"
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
    // The selection's transforms; each ends in the terrain-changed handling.
    virtual void MoveSelectedXY(Scene& /*scene*/, const VectorF& /*offset*/) {}
    virtual void ScaleSelected(Scene& /*scene*/, float /*percent*/, bool /*aboutCentroid*/) {}
    virtual void RotateSelected(Scene& /*scene*/, float /*degrees*/, bool /*aboutCentroid*/) {}
    virtual void FlipSelected(Scene& /*scene*/, bool /*vertical*/, bool /*aboutCentroid*/) {}
    virtual void CreateMetaMapTO(Scene& /*scene*/, const std::u16string& /*texture*/, const VectorF& /*point*/) {}
    virtual void DeleteMetaMapTO(Scene& /*scene*/, const std::u16string& /*texture*/) {}
    // The names of the scene's MOs (kind 0), joints (1) or PSs (2) as a
    // JavaScript array text.
    virtual std::string GetAllNamesInArray(Scene& /*scene*/, int32_t /*kind*/) { return "[]"; }
    // The layer, light and group work on the scene; null without an editor.
    virtual std::unique_ptr<SceneLayersEditing> LayersEditing(Scene& /*scene*/) { return nullptr; }
    // The work on the selection: clones, deletions, selections of terrain objects.
    virtual std::unique_ptr<SceneTOEditing> TOEditing(Scene& /*scene*/) { return nullptr; }
    // The work on the objects being edited: terrain objects, PS, material.
    virtual std::unique_ptr<SelectedObjectEditing> SelectedEditing(Scene& /*scene*/) { return nullptr; }
    // The particle system the editor has selected, as SelectedEditing's
    // GetSelectedPS, without making the editing object: the step and the
    // frame ask every time. Without an editor: fallback.
    virtual PS* SelectedPS(Scene& /*scene*/, PS* fallback) { return fallback; }
};

// The installed hooks, or the do-nothing ones; null installs those again.
SceneEditorHooks& GetSceneEditorHooks();
void SetSceneEditorHooks(SceneEditorHooks* hooks);

}  // namespace SLV
