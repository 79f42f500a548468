/*
 * Both methods restart the timer from zero with the new text, so a later message replaces one that
 * is still showing.
 */
#include "world/SceneStatusLine.h"

namespace SLV {

void SceneStatusLine::ShowStatusMessage(const std::string& text)
{
    if (text.empty())
        return;
    mStatusMessage = text;
    mStatusMessageTimer.SetTimer(0.0f, 2.0f);
}

void SceneStatusLine::FlashStatusMessage(const std::string& text)
{
    if (text.empty())
        return;
    mStatusMessage = text;
    mStatusMessageTimer.SetTimer(0.0f, 0.01f);
}

}  // namespace SLV
