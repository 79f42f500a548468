// The framed editor window, as far as the renderer reads it.
#pragma once

namespace SLV {

class UIView;

class EditWindow
{
public:
    UIView* mView = nullptr;   // null while the window has no live view
};

}  // namespace SLV
