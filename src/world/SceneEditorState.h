// What the editor keeps on a scene between frames: this frame's input, the
// selection summary (saved in part with the scene), the transform tool bar
// beside the selection and the cursor the edit mode asks for. The editor's
// classes above the scene read and write it.
#pragma once

#include <cstdint>

#include "world/EditInputState.h"
#include "world/ScreenButton.h"
#include "world/SelectionInfo.h"

namespace SLV {

struct SceneEditorState
{
    EditInputState mEditInput;
    SelectionInfo mSelection;
    ScreenButtonList mToolBar;
    int32_t mEditCursorType = 0;  // 0..15
};

}  // namespace SLV
