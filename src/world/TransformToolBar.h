// The transform tool bar of the SCENE editor: the sixteen buttons beside the
// selection, placed relative to the bar's anchor. The scene builds it once
// at set-up; the editor anchors it and reads which button the pointer is on.
#pragma once

namespace SLV {

class ScreenButtonList;

// Adds the buttons to an empty bar; a bar that has buttons is left alone.
void CreateTransformToolBar(ScreenButtonList& bar);

}  // namespace SLV
