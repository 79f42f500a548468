// The blueprint editor: the edited assembly kept up to date with its
// blueprint, the editor window's buttons and save question, and the mouse
// and keys that edit the blueprint's objects, joints, poses, particle
// systems and lights. Its state is the scene's (the blueprint undo owner's
// mBlueprintEdit and the edited assembly), so it is made on the spot for the
// scene of the call.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"
#include "game/EditedScene.h"

namespace SLV {

class Assembly;
class EditWindow;
class PlayerInput;
struct BlueprintEditState;

class BlueprintEditor
{
public:
    explicit BlueprintEditor(const EditedScene& scene);

    // Advances the pose preview by ms, builds the assembly again when asked
    // and refreshes its editor meshes; the window's zoom sizes the joints.
    void RefreshEditedAssembly(int32_t ms, EditWindow* window);
    // The pointer is in game-window pixels, y up.
    void UpdateButtons(EditWindow& window, const VectorI& pointer, float seconds);
    // "save", "dont save", or empty (cancel clears the question).
    std::string UpdateSaveDialog(EditWindow& window, const VectorI& pointer, float seconds, const PlayerInput& input);
    void UpdateMouse(EditWindow& window, const VectorI& pointer);
    void Update(EditWindow* window, const PlayerInput& input);

    // The pose under a window pixel x of the pose timeline of a window that
    // wide, or -1 when x lies outside it or there are no poses.
    static int32_t GetTimelinePose(float x, float width, int32_t poseCount);

private:
    struct Keys;
    void ChooseSubMode(int32_t mode);
    void UpdateJoints(EditWindow& window, Assembly& assembly, const Keys& keys);
    void UpdateObjects(Assembly& assembly, const Keys& keys);
    void UpdatePoses(EditWindow& window, Assembly& assembly, const Keys& keys);
    void UpdateEntrySelection(Assembly& assembly, const Keys& keys);
    // Moves the selected object entry, or the joint anchors on it when a
    // joint holds it and it is not the master.
    void MoveSelectedMO(Assembly& assembly, const VectorF& offset, bool oneStep);
    void Save(Assembly& assembly);

    EditedScene mScene;
    BlueprintEditState& mState;
};

}  // namespace SLV
