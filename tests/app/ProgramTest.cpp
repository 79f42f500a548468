#include "Fixtures.h"
#include "ProgramRun.h"

#include "foundation/File.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include "common/PackedFiles.h"
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace SLV;
using namespace SLV::test;

namespace {

namespace fs = std::filesystem;

// True when the lines appear in this order (other lines may come between).
// A wanted line ending in a blank matches every line starting with it.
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

bool Contains(const std::vector<std::string>& log, const std::string& line)
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The creation lines come as one block, and a clean quit ends the log with
// the shut-down lines and nothing else (no leaked script handle).
void ExpectCreationAndShutDown(const std::vector<std::string>& log)
{
    auto creation = std::find(log.begin(), log.end(), "App objects initialization...");
    ASSERT_NE(creation, log.end());
    auto settings = std::find(creation, log.end(), "Loading Settings");
    EXPECT_EQ(std::vector<std::string>(creation + 1, settings), CreationLines());
    auto shutDown = std::find(log.begin(), log.end(), ShutDownLines().front());
    ASSERT_NE(shutDown, log.end());
    EXPECT_EQ(std::vector<std::string>(shutDown, log.end()), ShutDownLines());
}

// Pixels of a screenshot region (top-down rows) whose colour passes the test.
template <typename Test>
int CountPixels(const unsigned char* pixels, int width, int x0, int y0, int x1, int y1, Test test)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const unsigned char* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 3;
            count += test(p[0], p[1], p[2]) ? 1 : 0;
        }
    return count;
}

}  // namespace

TEST(Program, RunsAndEndsWhenItsWindowIsClosed)
{
    ProgramRun run;
    // Options come first; the boot file is the shipped one, which names the map.
    ASSERT_TRUE(run.Start({"--luadebug", "-xyz", "--unknown", "Glebora Kelvans.slv", "--noaudio"}));
    ASSERT_TRUE(run.WaitForLogLine("...finished loading thread", 60)) << run.ErrorOutput();

    // The first frame shows the boot file's map: its planet, lit, in the
    // middle of the window, and the dark sky in the corners. The textures
    // are preloaded and the loading screen fades first, so the shot is
    // taken again until the world shows.
    std::string shot = ArtifactsFolder() + "/solvane-window.png";
    int width = 0, height = 0, planet = 0, corner = 0;
    for (int attempt = 0; attempt < 30 && planet <= 20000; ++attempt)
    {
        sleep(1);
        ASSERT_TRUE(run.Screenshot(shot));
        int channels = 0;
        unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
        ASSERT_NE(pixels, nullptr);
        planet = CountPixels(pixels, width, width / 2 - 150, height / 2 - 150, width / 2 + 150, height / 2 + 150,
                             [](int r, int g, int b) { return r + g + b > 150; });
        corner = CountPixels(pixels, width, 0, 0, 100, 100, [](int r, int g, int b) { return r + g + b > 30; });
        stbi_image_free(pixels);
    }
    // The first start opens full-screen on the only display.
    EXPECT_EQ(width, ProgramRun::ScreenWidth);
    EXPECT_EQ(height, ProgramRun::ScreenHeight);
    EXPECT_GT(planet, 20000) << "lit pixels of the 300 x 300 middle";
    EXPECT_EQ(corner, 0) << "lit pixels of the top left corner";

    ASSERT_TRUE(run.CloseWindow("Solvane"));
    EXPECT_EQ(run.Wait(30), 0) << run.ErrorOutput();
    EXPECT_NE(run.ErrorOutput().find("SLV INFO: SDL_WINDOWEVENT_CLOSE"), std::string::npos) << run.ErrorOutput();

    std::vector<std::string> log = run.LogLines();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "Solvane log file ");
    ExpectCreationAndShutDown(log);
    EXPECT_TRUE(InOrder(
        log, {"Starting application...", "App objects initialization...", "Loading Settings",
              "...App objects initialized", "", "Starting engine...", "Mobdebug disabled",
              "Initializing Image Loading/Writing library", "Initializing SDL library", "Initializing main window",
              "Creating main window", "Go FullHD fullscreen", "Loading mouse cursors", "Initializing TextureMan",
              "Initializing SoundLib", "Initializing Audio library", "Initializing InputMan", "Initializing Steam",
              "Steam not running.", "Loading config file", "Initializing Scenes", "...engine started",
              "We compiled against SDL version ", "But we are linking against SDL version ",
              "Entering main message loop", "", "Initializing SLV Renderer...", "...SLV Renderer initialized", "",
              "Starting loading...", "Starting loading, first render of loading.", "Initializing Coherent UI",
              "Creating load thread", "Initializing SoundMan", "Initializing PSLib", "Initializing MaterialPSLib",
              "Initializing BlueprintLib", "Initializing WorkshopBPLib", "Initializing DownloadedBPLib",
              "Initializing SceneLib", "Initializing Workshop Scene Lib", "Initializing DownloadedSceneLib",
              "Initializing SceneFragmentLib", "Loading Materials", "Initializing Workshop", "Reloading BP libs",
              "Reloading Scene libs", "Starting engine files watchers", "Loading Solvane Editor",
              "Initializing SLV Editor", "Refreshing SLV Editor", "Initializing Menu Scene",
              "Initializing Game Scene", "Read/Write Controller Binding", "...finished loading thread",
              "Initializing Drag and Drop", "Stopping engine files watchers"}));
}

TEST(Program, AWindowThatCannotOpenEndsTheRunWithAFailureAndAReason)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start({"--noaudio"}, {"SDL_VIDEODRIVER=bogus"}));
    EXPECT_EQ(run.Wait(60), 1) << run.ErrorOutput();
    const std::string errors = run.ErrorOutput();
    const size_t line = errors.rfind("Solvane: the main window could not be opened: ");
    ASSERT_NE(line, std::string::npos) << errors;
    // One line, naming SDL's reason.
    EXPECT_EQ(errors.find('\n', line), errors.size() - 1) << errors;
    EXPECT_NE(errors.find("bogus", line), std::string::npos) << errors;
}

// The first start on the shipped data shows the loading texts before the
// first frame, extracts the data once, resets a configuration whose reset is
// due and keeps the workshop items while Steam is away; a start with Steam
// empties the workshop folders, whose items Steam brings back.
TEST(Program, FirstAndSecondStartOnTheShippedData)
{
    ProgramRun run;
    const std::string folder = run.Folder();
    // Steam's stand-in keeps its cloud below the user's data folder.
    setenv("XDG_DATA_HOME", (folder + "/xdg").c_str(), 1);
    for (const char* marker : {"/Editor/FirstRun.txt", "/Editor/ConfigReset.txt"})
        fs::remove(folder + marker);
    WriteText(folder + "/Editor/ConfigReset.txt", "0");
    const std::string workshopItem = folder + "/Blueprints/Workshop/Kept Item.png";
    WriteText(workshopItem, test::PackedBlueprintBytes("Kept Item"));

    // A configuration that the due reset must throw away.
    const std::string configName = GetUserComputerName();
    const std::string configPath = folder + "/" + win::NativePath(UserConfig::GetConfigPath(configName).substr(5));
    {
        UserConfig config;
        config.mFXVolume = 0.5f;
        File archive;
        config.Serialize(archive);
        fs::create_directories(fs::path(configPath).parent_path());
        ASSERT_TRUE(archive.SaveFullPath(win::EnginePath(configPath)));
    }

    unsetenv("SLV_STEAM_RUNNING");
    ASSERT_TRUE(run.Start({}));
    // Caught during loading: a 200 ms wait for file changes follows this line.
    ASSERT_TRUE(run.WaitForLogLine("Initializing Game Scene", 60)) << run.ErrorOutput();
    ASSERT_TRUE(run.Pause());
    const bool loadingWasOver = Contains(run.LogLines(), "...finished loading thread");
    const std::string shot = ArtifactsFolder() + "/solvane-loading.png";
    const bool shotTaken = run.Screenshot(shot);
    ASSERT_TRUE(run.Resume());
    EXPECT_FALSE(loadingWasOver);
    ASSERT_TRUE(shotTaken);
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(width, ProgramRun::ScreenWidth);
    ASSERT_EQ(height, ProgramRun::ScreenHeight);
    // "LOADING" in white 60 pixels below the middle; the build label in
    // orange 100 pixels further down.
    EXPECT_GT(CountPixels(pixels, width, width / 2 - 60, height / 2 + 50, width / 2 + 60, height / 2 + 64,
                          [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; }),
              20);
    EXPECT_GT(CountPixels(pixels, width, width / 2 - 80, height / 2 + 150, width / 2 + 80, height / 2 + 164,
                          [](int r, int g, int b) { return r > 200 && g > 120 && g < 220 && b < 80; }),
              20);
    stbi_image_free(pixels);

    ASSERT_TRUE(run.WaitForLogLine("...finished loading thread", 60)) << run.ErrorOutput();
    ASSERT_TRUE(run.CloseWindow("Solvane"));
    EXPECT_EQ(run.Wait(30), 0) << run.ErrorOutput();

    std::vector<std::string> log = run.LogLines();
    ExpectCreationAndShutDown(log);
    EXPECT_TRUE(Contains(log, "Extracting all blueprints and PSs"));
    EXPECT_EQ(ReadText(folder + "/Editor/FirstRun.txt"), "1");
    EXPECT_EQ(ReadText(folder + "/Editor/ConfigReset.txt"), "1");
    EXPECT_TRUE(fs::exists(workshopItem));
    {
        UserConfig config;
        File archive;
        ASSERT_TRUE(archive.LoadFullPath(win::EnginePath(configPath)));
        ASSERT_TRUE(config.Deserialize(archive));
        EXPECT_EQ(config.mFXVolume, 1.0f);
    }

    // The second start, with Steam: nothing is extracted, and the workshop
    // folders are emptied for Steam to fill.
    setenv("SLV_STEAM_RUNNING", "1", 1);
    ASSERT_TRUE(run.Start({}));
    unsetenv("SLV_STEAM_RUNNING");
    ASSERT_TRUE(run.WaitForLogLine("...finished loading thread", 60)) << run.ErrorOutput();
    ASSERT_TRUE(run.CloseWindow("Solvane"));
    EXPECT_EQ(run.Wait(30), 0) << run.ErrorOutput();
    log = run.LogLines();
    ExpectCreationAndShutDown(log);
    EXPECT_FALSE(Contains(log, "Extracting all blueprints and PSs"));
    EXPECT_FALSE(Contains(log, "Steam not running."));
    EXPECT_FALSE(fs::exists(workshopItem));
    unsetenv("XDG_DATA_HOME");
}

// A scene whose per-step hook quits after a few steps ends the real program
// after that frame, with the status of a normal end and a clean shut-down.
TEST(Program, APerStepHookThatQuitsEndsTheRun)
{
    ProgramRun run;
    const std::string script = run.Folder() + "/Lua/slv.lua";
    WriteText(script, ReadText(script) +
                          "\nlocal steps = 0\n"
                          "function slv_update.update(part)\n"
                          "  steps = steps + 1\n"
                          "  if steps == 5 then slv:QuitGameNow() end\n"
                          "end\n");
    ASSERT_TRUE(run.Start({"--noaudio"}));
    EXPECT_EQ(run.Wait(120), 0) << run.ErrorOutput();
    const std::vector<std::string> log = run.LogLines();
    EXPECT_TRUE(Contains(log, "...finished loading thread"));
    ExpectCreationAndShutDown(log);
}

// The shipped menu and game scenes, each loaded, run 600 steps with their
// scripts (start-up script, activity, blueprint scripts, the per-step hook),
// reset and run 600 steps again; no script error reaches the Lua log. The
// hook keeps its progress in the user configuration, which outlives the
// scenes' Lua states.
TEST(Program, TheShippedScenesRunTheirScriptsWithoutAnError)
{
    ProgramRun run;
    const std::string script = run.Folder() + "/Lua/slv.lua";
    WriteText(script, ReadText(script) + R"(
local steps = 0
local key = "shipped scenes check"
function slv_update.update(part)
  if part > 0 then return end
  steps = steps + 1
  if steps < 600 then return end
  steps = -100000
  local phase = cfg:GetString(key)
  local menu = scene:GetName() == "Zeredodu Dudu Z79E"
  if menu and phase == "" then
    cfg:SetString(key, "menu reset") slv:ResetScene()
  elseif menu and phase == "menu reset" then
    cfg:SetString(key, "game") slv:LoadGameScene("Roduriv", false, false) slv:SwitchToGameScene()
  elseif not menu and scene:GetName() == "Roduriv" and phase == "game" then
    cfg:SetString(key, "game reset") slv:ResetScene()
  elseif not menu and scene:GetName() == "Roduriv" and phase == "game reset" then
    slv:QuitGameNow()
  end
end
)");
    fs::remove(run.Folder() + "/Solvane Lua." + GetUserComputerName() + ".log");
    ASSERT_TRUE(run.Start({"--noaudio"}));
    EXPECT_EQ(run.Wait(400), 0) << run.ErrorOutput();
    const std::vector<std::string> log = run.LogLines();
    EXPECT_TRUE(Contains(log, "...finished loading thread"));
    ExpectCreationAndShutDown(log);
    // The Lua log holds its header (title, user, date, a blank line) and nothing else.
    std::istringstream luaLog(ReadText(run.Folder() + "/Solvane Lua." + GetUserComputerName() + ".log"));
    std::vector<std::string> entries;
    for (std::string line; std::getline(luaLog, line);)
        if (!line.empty() && line != "\r")
            entries.push_back(line);
    EXPECT_LE(entries.size(), 3u);
    for (size_t i = 3; i < entries.size(); ++i)
        ADD_FAILURE() << entries[i];
}

// A per-step hook that never returns: each call is stopped, the game goes on
// drawing, says so, and still ends promptly on SIGTERM.
TEST(Program, AnEndlessScriptIsStoppedAndTheGameStillQuits)
{
    ProgramRun run;
    const std::string script = run.Folder() + "/Lua/slv.lua";
    WriteText(script, ReadText(script) +
                          "\nfunction slv_update.update(part)\n"
                          "  while true do end\n"
                          "end\n");
    ASSERT_TRUE(run.Start({"--noaudio"}));
    ASSERT_TRUE(run.WaitForLogLine("...finished loading thread", 120)) << run.ErrorOutput();
    auto stopped = [&] {
        for (const std::string& line : run.LogLines())
            if (line.rfind("Script stopped: ", 0) == 0 && line.find("script ran too long") != std::string::npos)
                return true;
        return false;
    };
    for (int i = 0; i < 600 && !stopped(); ++i)
        usleep(100000);
    ASSERT_TRUE(stopped());
    // Frames go on: the window answers a screenshot and the program stays up.
    sleep(2);
    ASSERT_TRUE(run.Screenshot(ArtifactsFolder() + "/solvane-endless-script.png"));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(run.Terminate());
    EXPECT_EQ(run.Wait(30), 0) << run.ErrorOutput();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Within a second of the signal the loop has seen it; shutting down takes its own time.
    EXPECT_LT(seconds, 15.0);
    const std::vector<std::string> log = run.LogLines();
    ExpectCreationAndShutDown(log);
    std::string luaLog;
    for (const auto& entry : fs::directory_iterator(run.Folder()))
        if (entry.path().filename().string().rfind("Solvane Lua.", 0) == 0)
            luaLog += ReadText(entry.path().string());
    EXPECT_NE(luaLog.find("script ran too long (if slv_update"), std::string::npos);
}
