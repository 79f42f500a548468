// The scene's status line: a text shown for a while at the foot of the view.
// The edit HUD draws it while its timer runs; the game's frame runs the timer.
#pragma once

#include <string>

#include "foundation/Timer.h"

namespace SLV {

class SceneStatusLine
{
public:
    SceneStatusLine() = default;
    SceneStatusLine(const SceneStatusLine&) = delete;
    SceneStatusLine& operator=(const SceneStatusLine&) = delete;

    // Shows the text for two seconds; an empty text changes nothing.
    void ShowStatusMessage(const std::string& text);
    // The same for one frame: the renderer's frame shows it again while it holds.
    void FlashStatusMessage(const std::string& text);

    // The text and how long it has shown.
    std::string mStatusMessage;
    Timer mStatusMessageTimer{.mTime = 3.0f, .mTimeLimit = 3.0f};
};

}  // namespace SLV
