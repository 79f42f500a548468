#include "ProgramRun.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>

using namespace SLV::test;

namespace {

// True when the lines appear in this order (other lines may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& log, const std::vector<std::string>& wanted)
{
    auto at = log.begin();
    for (const std::string& line : wanted)
    {
        bool prefix = !line.empty() && line.back() == ' ';
        at = std::find_if(at, log.end(), [&](const std::string& l) { return prefix ? l.rfind(line, 0) == 0 : l == line; });
        if (at == log.end())
            return ::testing::AssertionFailure() << "missing or out of order: \"" << line << "\"";
        ++at;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Program, RunsAndEndsWhenItsWindowIsClosed)
{
    ProgramRun run;
    // Options come first; the boot file "Glebora Kelvans.slv" need not exist.
    ASSERT_TRUE(run.Start({"--luadebug", "-xyz", "--unknown", "Glebora Kelvans.slv", "--noaudio"}));
    ASSERT_TRUE(run.WaitForLogLine("...finished loading thread", 60)) << run.ErrorOutput();
    // A few seconds of game frames.
    sleep(3);

    std::string shot = ArtifactsFolder() + "/solvane-window.png";
    ASSERT_TRUE(run.Screenshot(shot));
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    // The first start opens full-screen on the only display; game frames clear to the scene colour.
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 800);
    const unsigned char* centre = pixels + (size_t(height / 2) * size_t(width) + size_t(width / 2)) * 3;
    EXPECT_EQ(int(centre[0]), 70);
    EXPECT_EQ(int(centre[1]), 110);
    EXPECT_EQ(int(centre[2]), 160);
    stbi_image_free(pixels);

    ASSERT_TRUE(run.CloseWindow("Glebora Kelvans Early Access"));
    EXPECT_EQ(run.Wait(30), 0) << run.ErrorOutput();
    EXPECT_NE(run.ErrorOutput().find("SLV INFO: SDL_WINDOWEVENT_CLOSE"), std::string::npos) << run.ErrorOutput();

    std::vector<std::string> log = run.LogLines();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "Solvane log file ");
    EXPECT_TRUE(InOrder(log, {"Starting application...", "App objects initialization...", "Creating SLVLogger",
                              "Creating SLVOptions", "Creating ThreadPool", "Creating InputMan", "Creating Renderer",
                              "Creating SLVGame", "Loading Settings", "...App objects initialized", "",
                              "Starting engine...", "Initializing SDL library", "Creating main window",
                              "Go FullHD fullscreen", "Loading mouse cursors", "...engine started",
                              "We compiled against SDL version ", "But we are linking against SDL version ",
                              "Entering main message loop", "", "Initializing SLV Renderer...",
                              "...SLV Renderer initialized", "", "Starting loading...",
                              "Starting loading, first render of loading.", "Creating load thread",
                              "...finished loading thread"}));
}
