// What the editor keeps on a scene between frames: this frame's input, the
// selection summary (saved in part with the scene), the transform tool bar
// beside the selection, the cursor the edit mode asks for and the particle
// system being edited. The editor's classes above the scene read and write it.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"
#include "world/EditInputState.h"
#include "world/ScreenButton.h"
#include "world/SelectionInfo.h"

namespace SLV {

class Assembly;
class PS;

struct SceneEditorState
{
    EditInputState mEditInput;
    SelectionInfo mSelection;
    ScreenButtonList mToolBar;
    int32_t mEditCursorType = 0;  // 0..15
    // The particle-system edit view's refresh request.
    bool mPSEditViewRefresh = false;
    // The mouse in the world, written by the game each frame.
    VectorF mMouseWorldPoint;
    // Particle-system editing: the child system of the edited system's tree
    // that is selected, and the material effect slot edited (0 none, 3 dent
    // to 11 Aurium charge).
    PS* mEditChildPS = nullptr;
    int32_t mEditMaterialPSSlot = 0;
    // The assembly of the pending particle-system save: kept out of the
    // step's clean-up and forgotten when it is deleted.
    Assembly* mSaveBPAssembly = nullptr;
};

}  // namespace SLV
