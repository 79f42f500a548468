#include <gtest/gtest.h>

#include <string>

#include "world/SceneStatusLine.h"

namespace SLV {
namespace {

// A shown text holds two seconds, a flashed one a frame; an empty text
// leaves what is shown and its timer alone.
TEST(SceneStatusLineTest, ShownAndFlashedTextsRunTheirOwnTime)
{
    SceneStatusLine line;
    const struct
    {
        bool flash;
        std::string text;
        std::string shown;
        float limit;
    } cases[] = {
        {false, "Saved", "Saved", 2.0f},
        {false, "", "Saved", 2.0f},
        {true, "Baking", "Baking", 0.01f},
        {true, "", "Baking", 0.01f},
        {false, "Done", "Done", 2.0f},
    };
    for (const auto& c : cases)
    {
        line.mStatusMessageTimer.Update(0.5f);
        const float before = line.mStatusMessageTimer.mTime;
        if (c.flash)
            line.FlashStatusMessage(c.text);
        else
            line.ShowStatusMessage(c.text);
        EXPECT_EQ(line.mStatusMessage, c.shown) << c.text;
        EXPECT_FLOAT_EQ(line.mStatusMessageTimer.mTimeLimit, c.limit) << c.text;
        EXPECT_FLOAT_EQ(line.mStatusMessageTimer.mTime, c.text.empty() ? before : 0.0f) << c.text;
    }
}

}  // namespace
}  // namespace SLV
