// The scene's status line: a text shown for a while at the foot of the view.
// Its text and timer are the core's (the drawing reads them); this owner
// sets them.
#pragma once

#include <string>

namespace SLV {

struct SceneCore;

class SceneStatusLine
{
public:
    explicit SceneStatusLine(SceneCore& core) : mCore(core) {}
    SceneStatusLine(const SceneStatusLine&) = delete;
    SceneStatusLine& operator=(const SceneStatusLine&) = delete;

    // Shows the text for two seconds; an empty text changes nothing.
    void ShowStatusMessage(const std::string& text);
    // The same for one frame: the renderer's frame shows it again while it holds.
    void FlashStatusMessage(const std::string& text);

private:
    SceneCore& mCore;
};

}  // namespace SLV
