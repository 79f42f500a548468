// Set-up shared by the journeys that play in the game scene: until the map
// offers a way in of its own, the private copy's start-up script takes the
// game from the map into the game scene a moment after the map shows (as a
// designer's menu script would), and prints the player it finds and its
// Right action whenever that changes.
#pragma once

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "Journey.h"
#include "foundation/File.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "platform/win/WinApi.h"

#include <filesystem>

namespace SLV::journey {

inline bool AddWayIntoTheGame(Journey& journey)
{
    std::ofstream script(journey.Path("Lua/slv.lua"), std::ios::app);
    script << "\n-- The way from the map into the game for a journey.\n"
              "journey_frames = 0\n"
              "journey_right = false\n"
              "local journey_update = slv_update.update\n"
              "function slv_update.update(part)\n"
              "  journey_update(part)\n"
              "  if part ~= -1 then return end\n"
              "  if scene:GetName() == slv:GetMenuSceneName() then\n"
              "    journey_frames = journey_frames + 1\n"
              "    if journey_frames == 20 then\n"
              "      journey_frames = 0\n"
              "      print('journey: into the game')\n"
              "      slv:SwitchToGameScene()\n"
              "    end\n"
              "    return\n"
              "  end\n"
              "  local player = scene:GetHumanControllerOnThisComputer()\n"
              "  if not journey_player then\n"
              "    journey_player = true\n"
              "    print('journey: player ' .. tostring(player))\n"
              "  end\n"
              "  if player then\n"
              "    local right = player:Btn_Right()\n"
              "    if right ~= journey_right then\n"
              "      journey_right = right\n"
              "      print('journey: Right ' .. tostring(right))\n"
              "    end\n"
              "  end\n"
              "end\n";
    return bool(script);
}

// What the program printed so far (the start-up script's lines among it).
inline std::string PrintedText(const Journey& journey)
{
    std::ifstream in(journey.Path("stdout.txt"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits until the program printed the text, within the bound; false at once
// when it ended.
inline bool WaitForPrinted(Journey& journey, const std::string& text, double seconds)
{
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds)
    {
        if (PrintedText(journey).find(text) != std::string::npos)
            return true;
        if (!journey.Running())
            return false;
        Pause(50);
    }
    return false;
}

// A returning player's progress as Roduriv's script keeps it in the user
// settings: each resource at the amount, and what he built ("Plank,x,y;...").
inline bool SeedProgress(Journey& journey, float amount, const std::string& built)
{
    namespace fs = std::filesystem;
    const std::string path =
        journey.Folder() + "/" + win::NativePath(UserConfig::GetConfigPath(GetUserComputerName()).substr(5));
    UserConfig config;
    {
        File archive;
        if (fs::exists(path) && archive.LoadFullPath(win::EnginePath(path)))
            config.Deserialize(archive);
    }
    for (const char* name : {"Metals", "Carbon", "Water", "Silicon", "Aurium"})
        config.SetFloat(std::string("Roduriv ") + name, amount);
    config.SetString("Roduriv Built", built);
    File archive;
    config.Serialize(archive);
    fs::create_directories(fs::path(path).parent_path());
    return archive.SaveFullPath(win::EnginePath(path));
}

// The menu scene's lit planet fills the middle.
inline bool PlanetShown(const Picture& p)
{
    return p.Count({XServer::Width / 2 - 150, XServer::Height / 2 - 150, 300, 300}, [](Rgb c) { return c.Sum() > 150; }) >
           20000;
}

// The demo world's planet: its green rim and brown ground fill much of the
// middle of the picture at the play zoom.
inline int PlanetPixels(const Picture& p)
{
    return p.Count({XServer::Width / 4, XServer::Height / 2, XServer::Width / 2, XServer::Height / 2},
                   [](Rgb c) { return (c.g > 140 && c.r < 150 && c.b < 130) || (c.r > 120 && c.g > 80 && c.b > 60 && c.r > c.b + 25); });
}

// In edit mode the view opens on the whole planet with the objects on its
// top: a right drag brings the top to the middle and Z the view near, Z
// pressed again while the view has not come near (a busy machine may take
// the key before the drag's end).
inline bool BringThePlanetsTopNear(Journey& journey, const std::function<bool(const Picture&)>& near)
{
    journey.X().Drag(XServer::Width / 2, 237, XServer::Width / 2, XServer::Height / 2, 3);
    for (int press = 0; press < 3; ++press)
    {
        journey.X().Tap("z", 100);
        if (journey.WaitForScreen(near, 20, "near"))
            return true;
    }
    return false;
}

}  // namespace SLV::journey
