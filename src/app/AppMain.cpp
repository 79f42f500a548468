#include "app/AppMain.h"

#include "app/AppObjects.h"
#include "app/CommandLine.h"
#include "app/GameShell.h"
#include "app/LoadTasks.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/BlueprintScriptEditing.h"
#include "game/SLVGame.h"
#include "game/FrameDrawing.h"
#include "game/FrameClock.h"
#include "game/GameSceneFiles.h"
#include "game/WindowState.h"
#include "render/Renderer.h"
#include "ui/CoherentUI.h"
#include "world/SceneRequests.h"
#include "world/scene/Scene.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace SLV {

namespace {

std::string VersionText(const SDL_version& v)
{
    return IntToString(v.major) + "." + IntToString(v.minor) + "." + IntToString(v.patch);
}

}  // namespace

int RunExitPath(LoadState& load, bool saveFirst)
{
    SLVGame& game = *gSLVGame;
    // A loading task still works on the game and its scenes: nothing is saved
    // or destroyed under it.
    if (load.TaskRunning())
        LogLine("Waiting for the loading task to end");
    load.WaitForTasks();
    if (saveFirst)
        game.SaveUserConfig(true);

    game.mSceneFiles->RunHookOnGameQuit();
    game.SaveUserConfig(true);
    for (Scene* scene : {&game.mGameScene, &game.mMenuScene})
        if (scene->Requests().TakeSaveDiscoveryMapRequest())
        {
            const FrameScene frame = MakeFrameScene(*scene);
            gRenderer->Draw().SaveDiscoveryMap(&frame);
        }
    gSLVOptions->SaveSettingsFile();
    if (gRenderer->Context().mCreatedOk)
        DrawGameFrame(game, &game.mGameScene, true, false, std::string());
    gRenderer->Frames().SetInstantMode(true);
    game.mScriptEditing->TerminateExternalEditors();
    // With no task left running every object can go, and with them the pools'
    // threads, whether or not the start-up loading came to its end.
    DestroyAppObjects();
    return 0;
}

int AppMain(int argc, const char* const* argv)
{
    WriteLogHeader();
    WriteLuaLogHeader();
    LogLine("Starting application...");
    ParsedCommandLine commandLine;
    if (!ParseCommandLine(argc, argv, commandLine))
        return 1;

    LogLine("App objects initialization...");
    CreateAppObjects();
    // The browser takes about as long to start as the window and the renderer:
    // both start together, and the UI's start waits only for what is left.
    if (gCoherentUI)
        LaunchCoherentUI(*gCoherentUI);
    LogLine("Loading Settings");
    gSLVOptions->LoadSettingsFile();
    LogLine("...App objects initialized\n");

    std::u16string bootFile;
    std::string bootText = ReadBootText(commandLine.nonOptions, &bootFile);
    LogLine("Starting engine...");
    gGameShell->mStart.StartEngine(std::move(bootText), bootFile);
    LogLine("...engine started");

    SDL_version compiled;
    SDL_VERSION(&compiled);
    SDL_version linked;
    SDL_GetVersion(&linked);
    LogLine("We compiled against SDL version " + VersionText(compiled));
    LogLine("But we are linking against SDL version " + VersionText(linked));

    LogLine("Entering main message loop");
    MainLoop loop;
    MainLoop::PassResult result = MainLoop::PassResult::Exit;
    // Without a window nothing could ever close the program: leave at once,
    // and say so, so that a launcher can tell this from a normal quit.
    const bool noWindow = !gSLVGame->mWindow.mWindow;
    std::string noWindowReason;
    if (noWindow)
    {
        LogLine("No main window, leaving the main loop");
        noWindowReason = gSLVGame->mWindow.mOpenError;
    }
    else
        do
            result = loop.RunPass();
        while (result == MainLoop::PassResult::Continue);
    const int status = RunExitPath(loop.mLoad, result == MainLoop::PassResult::ExitWithSave);
    if (!noWindow)
        return status;
    for (char& c : noWindowReason)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::fprintf(stderr, "Solvane: the main window could not be opened: %s\n",
                 noWindowReason.empty() ? "no reason given" : noWindowReason.c_str());
    return 1;
}

}  // namespace SLV
