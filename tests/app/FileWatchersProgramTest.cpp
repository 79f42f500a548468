// The running program picks up files changed in its data folder: a picture
// of the user interface is reloaded with its new content, and changed sounds
// and scripts reach their libraries.
#include "ProgramRun.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace SLV::test;

namespace {

namespace fs = std::filesystem;

void WritePng(const std::string& path, int width, int height)
{
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4, 200);
    ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4), 0);
}

}  // namespace

TEST(ProgramFileWatchers, ChangedTexturesSoundsAndScriptsAreTakenInWhileRunning)
{
    ProgramRun run;
    const std::string data = run.Folder();
    // The user interface's pictures are loaded by the first scene reset.
    fs::create_directories(data + "/Textures/UI");
    WritePng(data + "/Textures/UI/Probe.png", 16, 16);

    ASSERT_TRUE(run.Start({"--noaudio"}));
    ASSERT_TRUE(run.WaitForLogLine("Starting engine files watchers", 60)) << run.ErrorOutput();
    ASSERT_TRUE(run.WaitForLogLine("...finished loading thread", 60)) << run.ErrorOutput();
    // The first game frame resets the menu scene.
    ASSERT_TRUE(run.WaitForLogLine("Initializing Drag and Drop", 60)) << run.ErrorOutput();
    sleep(1);

    WritePng(data + "/Textures/UI/Probe.png", 64, 32);
    EXPECT_TRUE(run.WaitForLogLine("Reloading texture UI\\Probe.png", 20));
    EXPECT_TRUE(run.WaitForLogLine("Texture reloaded: UI\\Probe.png (64 x 32)", 20));

    std::ofstream(data + "/Audio/Boom.wav", std::ios::binary) << "RIFF";
    std::ofstream(data + "/Audio/notes.txt") << "not a sound";
    EXPECT_TRUE(run.WaitForLogLine("Reloading sound Boom.wav", 20));

    std::ofstream(data + "/Scripts/Probe.lua") << "return 1\n";
    EXPECT_TRUE(run.WaitForLogLine("Script file changed: Probe.lua", 20));

    ASSERT_TRUE(run.CloseWindow("Solvane"));
    EXPECT_EQ(run.Wait(30), 0) << run.ErrorOutput();
    for (const std::string& line : run.LogLines())
        EXPECT_EQ(line.find("notes.txt"), std::string::npos) << line;
}
