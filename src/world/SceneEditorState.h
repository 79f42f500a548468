// What the editor keeps on a scene between frames: this frame's input, the
// selection summary (saved in part with the scene), the transform tool bar
// beside the selection, the cursor the edit mode asks for and the particle
// system being edited. The editor's classes above the scene read and write it.
#pragma once

#include <cstdint>

#include "world/EditInputState.h"
#include "world/ScreenButton.h"
#include "world/SelectionInfo.h"

namespace SLV {

class PS;

struct SceneEditorState
{
    EditInputState mEditInput;
    SelectionInfo mSelection;
    ScreenButtonList mToolBar;
    int32_t mEditCursorType = 0;  // 0..15
    // Particle-system editing: the child system of the edited system's tree
    // that is selected, and the edit view's refresh request.
    PS* mEditChildPS = nullptr;
    bool mPSEditViewRefresh = false;
    // The edited material effect slot (3 dent to 11 Aurium charge).
    int32_t mEditMaterialPSSlot = 0;
};

}  // namespace SLV
