/*
 * Scene loading runs here from start to finish, while saving and the save-as operations mostly
 * check a name and leave a request for the frame driver. A load goes through RequestLoad, then
 * PrepareSceneLoad on the main thread, then LoadSceneNow in the load task, which also brings the
 * user configuration and the libraries up to date. Saves work on the current scene, whereas loads
 * go into the game scene. The remaining methods serve the edit pages with library texts, switches
 * and scripts, or call Lua functions of a scene when it unloads, fades to the menu or quits.
 */
#include "game/GameSceneFiles.h"

#include "foundation/Drives.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/EngineFileWatchers.h"
#include "game/GameHooks.h"
#include "game/LibraryReloadScheduler.h"
#include "game/SLVGame.h"
#include "game/SceneSwitcher.h"
#include "game/StartupLoading.h"
#include "gameplay/SceneDrawLists.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneFileIO.h"
#include "render/TextureMan.h"
#include "script/LuaMan.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneIdentity.h"
#include "world/SceneNames.h"
#include "world/SceneRequests.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

constexpr float LoadedEditZoom = 5.0f;
// The longest wait for the folder watchers to report what the load itself changed.
constexpr int WatcherSettleLimitMs = 200;

// Without the editor nothing is spawned or copied.
SceneFragmentHooks NoFragments;

// The library item of a scene by its file title; null when none holds it.
LibraryItem* FindSceneItem(const std::string& name)
{
    // The lookup needs somewhere to put the path, but only the item is used here.
    std::u16string path;
    LibraryItem* item = nullptr;
    if (!FindSceneTexture(GetFileTitle(name), path, &item))
        return nullptr;
    return item;
}

void SaveConfig(SLVGame& game)
{
    if (gUserConfig)
        gUserConfig->Save(game.mMachineKey, true, true);
}

void SetStatusText(const std::string& text)
{
    if (gSLVOptions)
        gSLVOptions->mLastActionString = text;
}

}  // namespace

// The check comes before a name is stored or given to a scene, so a refused name changes nothing.
// The caller's description in what opens the error message.
bool AcceptPlainName(const std::string& name, const char* what)
{
    if (IsPlainFileName(StringToWString(name)))
        return true;
    std::string shown;
    // A NUL inside the name is written out as \0, so that the message shows it instead of being
    // cut short there.
    for (const char c : name)
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    SLVLogger::Error(std::string(what) + ": the name '" + shown +
                     "' cannot be a file name (it is empty, \".\", \"..\" or holds / \\ : or a NUL)");
    return false;
}

// Only a leading DATA: in capitals is removed, and only once; the rest is judged as a relative
// name. For example, DATA:..\x.png is checked as ..\x.png.
bool IsDataDriveName(const std::u16string& name)
{
    std::u16string relative = name;
    if (relative.compare(0, 5, u"DATA:") == 0)
        relative.erase(0, 5);
    return IsInsideRelativeName(relative);
}

// The result includes its quotes and can be put straight into a script: it's <b> becomes 'it\'s
// \x3Cb>'. Bytes of 0x80 and above pass through unchanged, apart from the two UTF-8 separators
// handled after the loop, whose three bytes are replaced by a six-character escape.
std::string JsStringLiteral(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
    {
        switch (c)
        {
        case '\'': out += "\\'"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        // A "</script>" in the text must not end a script block around it.
        case '<': out += "\\x3C"; break;
        default:
            // The cast matters where char is signed: UTF-8 bytes would be negative there and be
            // taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                out += "\\x" + HexString2(static_cast<unsigned char>(c));
            else
                out += c;
        }
    }
    // Line and paragraph separators end a line in older scripts.
    for (const char* separator : {"\xE2\x80\xA8", "\xE2\x80\xA9"})
        for (size_t at = out.find(separator); at != std::string::npos; at = out.find(separator, at))
            out.replace(at, 3, separator[2] == '\xA8' ? "\\u2028" : "\\u2029");
    return out + "'";
}

// Only records the request. Without a user configuration an empty name is passed on as it is.
void GameSceneFiles::RequestLoad(const std::string& name)
{
    // No name: the last scene of this user, so the load has a file to take.
    const std::string file = name.empty() && gUserConfig ? gUserConfig->mLastSceneFile : name;
    mGame.mSceneSwitcher->RequestSceneLoad({.mFile = StringToWString(file)});
    mGame.mGameScene.Identity().mLoadedFromMetaGame = false;
}

void GameSceneFiles::PrepareSceneLoad()
{
    SLVGame& game = mGame;
    game.mEditWindows.HideWindows();
    LeaveEditModeInGameScene();
}

// Both scenes may be in edit mode, so the current one leaves it before the switch and the game
// scene after it. When they are the same scene, one call is enough.
void GameSceneFiles::LeaveEditModeInGameScene()
{
    SLVGame& game = mGame;
    game.mCurrentScene->DrawLists().LeaveEditMode();
    if (game.mCurrentScene != &game.mGameScene)
    {
        game.SetCurrentScene(&game.mGameScene, false);
        game.mGameScene.DrawLists().LeaveEditMode();
    }
}

void GameSceneFiles::AimEditCameraAtTerrain(Scene& scene)
{
    Camera& edit = scene.Cameras().mEditCamera;
    edit.mPositionTarget = scene.Terrain().GetTerrainRect().GetCenter();
    edit.mZoomTarget = LoadedEditZoom;
}

// The order matters: the name is settled and checked before the game scene is touched, the file is
// loaded before the reset, and the camera is aimed only when the new terrain is there. The
// configuration is saved before the library work.
void GameSceneFiles::LoadSceneNow(const std::u16string& requested)
{
    SLVGame& game = mGame;
    // The main loop takes the request before it starts the load task; a
    // clear here would write what the main thread reads meanwhile.
    if (!game.mSceneSwitcher->PendingSceneLoad().Empty())
        game.mSceneSwitcher->TakeSceneLoad();
    std::u16string name = requested;
    if (name.empty() && gUserConfig)
        name = StringToWString(gUserConfig->mLastSceneFile);
    // Checked after the fallback, so a name from the configuration has to meet the same rule as a
    // requested one.
    if (!IsDataDriveName(name))
    {
        SLVLogger::Error("Scene '" + WStringToString(name) + "' is not a file of the data folder; it is not loaded");
        return;
    }

    // The main loop did this before it started the load task (PrepareSceneLoad).
    if (game.mCurrentScene != &game.mGameScene || game.mGameScene.mMode->mEditMode)
        LeaveEditModeInGameScene();

    // A missing file is reported by the loader; the scene is then reset with
    // what it holds.
    Scene& scene = game.mGameScene;
    scene.FileIO().LoadScene(name, {.mLookUp = true});
    game.mStartupLoading->SetStageText("Resetting Scene");
    game.DoSceneReset(false);

    AimEditCameraAtTerrain(scene);

    if (gUserConfig)
    {
        gUserConfig->mLastSceneFile = WStringToString(name);
        gUserConfig->mLastEditMode = scene.mMode->mEditWhat;
    }
    SaveConfig(game);

    // What the load extracted goes into the libraries.
    game.mReloadScheduler->ScheduleRescans();
    // The watchers get up to 200 ms to report the files the load wrote. Their changes are applied
    // before the reloads are processed, so that this pass already covers them.
    game.mFileWatchers->WaitUntilSettled(WatcherSettleLimitMs);
    game.mFileWatchers->ApplyChanges();
    game.mReloadScheduler->ProcessLibraryReloads(0.0f, true);
    SetStatusText("Scene loaded: " + (gUserConfig ? gUserConfig->mLastSceneFile : WStringToString(name)));

    // A restart ends in the menu instead of the loaded scene. The menu scene becomes current and
    // loses its save data before the second reset, and clearing the flag lets later loads stay in
    // the game scene.
    if (game.mRestarted)
    {
        game.SetCurrentScene(&game.mMenuScene, false);
        game.mSceneSwitcher->DeleteSceneSaveData(game.mMenuScene);
        if (gUserConfig)
            gUserConfig->Reset();
        game.DoSceneReset(false);
        game.mRestarted = false;
    }
}

GameSceneFiles::GameSceneFiles(SLVGame& game) : mGame(game), mFragments(&NoFragments) {}

// The pointer is never null, so Fragments can always dereference it. The hooks are not owned: the
// caller keeps them alive until others are set.
void GameSceneFiles::SetFragmentHooks(SceneFragmentHooks* hooks)
{
    mFragments = hooks ? hooks : &NoFragments;
}

bool GameSceneFiles::SaveScene(const std::string& name)
{
    Scene& scene = *mGame.mCurrentScene;
    if (!name.empty())
    {
        if (!AcceptPlainName(name, "Save scene"))
            return false;
        scene.Identity().SetName(name);
    }
    scene.Requests().mSaveRequested = true;
    if (gUserConfig)
    {
        // Read after the renaming, so that the configuration and the status text carry the new
        // name.
        gUserConfig->mLastSceneFile = scene.mNames->mName + ".png";
        gUserConfig->mLastEditMode = scene.mMode->mEditWhat;
    }
    SaveConfig(mGame);
    // Said at once; the frame driver writes the file at the next frame.
    SetStatusText("Scene saved: " + scene.mNames->mName + ".png");
    return true;
}

void GameSceneFiles::SaveSceneFromKeys()
{
    Scene& scene = *mGame.mCurrentScene;
    const SceneIdentity& identity = scene.Identity();
    // Saving in place only sets the request; the configuration and the status text stay as they
    // are.
    if (scene.mNames->mFileName.empty() || identity.mAuthor == identity.mAuthorId)
    {
        scene.Requests().mSaveRequested = true;
        return;
    }
    // The number is raised before the first test, so the other author's own file name is not a
    // candidate. The loop raises it further while a scene file of that name exists.
    std::string name = IncrementNameNumber(scene.mNames->mFileName);
    for (int32_t i = 0; i < 1000 && FileExists(u"DATA:Scenes\\" + StringToWString(name) + u".png"); ++i)
        name = IncrementNameNumber(name);
    // SaveScene renames the current scene to the copy's name and sets its own status text, which
    // is then replaced by the longer one.
    if (SaveScene(name))
        SetStatusText("Scene saved as a copy: " + scene.mNames->mName + ".png (" + identity.mAuthor +
                      "'s scene is saved over only by its name)");
}

std::string GameSceneFiles::GetSceneAuthor(const std::string& name) const
{
    LibraryItem* item = FindSceneItem(name);
    return item ? item->author : std::string();
}

std::string GameSceneFiles::GetSceneDescription(const std::string& name) const
{
    LibraryItem* item = FindSceneItem(name);
    return item ? item->description : std::string();
}

std::string GameSceneFiles::GetSceneGoal(const std::string& name) const
{
    LibraryItem* item = FindSceneItem(name);
    return item ? item->goal : std::string();
}

// False also when no library item is found, so the answer does not tell a missing scene from one
// without it.
bool GameSceneFiles::HasDefaultKelvan(const std::string& name) const
{
    LibraryItem* item = FindSceneItem(name);
    return item && item->hasDefaultKelvan;
}

bool GameSceneFiles::RequestSaveSceneFragment(const std::string& name)
{
    if (!AcceptPlainName(name, "Save scene fragment"))
        return false;
    // There is one slot, not a queue: a second request made before the first is taken replaces it.
    // The other save-as requests work the same way.
    mGame.mSaveSceneFragmentRequest = name;
    return true;
}

bool GameSceneFiles::RequestSaveLibrarySceneAs(const std::string& name)
{
    if (!AcceptPlainName(name, "Save library scene as"))
        return false;
    mGame.mSaveLibrarySceneAsRequest = name;
    return true;
}

bool GameSceneFiles::RequestSaveLibraryBlueprintAs(const std::string& name)
{
    if (!AcceptPlainName(name, "Save library blueprint as"))
        return false;
    mGame.mSaveLibraryBlueprintAsRequest = name;
    return true;
}

bool GameSceneFiles::RequestSaveSelectedPSAs(const std::string& name)
{
    if (!AcceptPlainName(name, "Save selected particle system as"))
        return false;
    // Unlike the other save names, this one is kept in this object and not in the game.
    mSaveSelectedPSAsRequest = name;
    return true;
}

void GameSceneFiles::RequestCreateTexture(const std::string& name, int32_t layer)
{
    mGame.mCreateTextureRequest = name;
    mGame.mCreateTextureLayer = layer;
}

bool GameSceneFiles::CanCreateTextureFromSelectedTOs() const
{
    const SelectionInfo& selection = mGame.mCurrentScene->EditorState().mSelection;
    // Equal first and last layers mean that the whole selection lies on one layer: 3 and 3 pass, 2
    // and 5 do not. The count is tested as well because an empty selection has no layer to offer.
    return selection.mTOCount > 0 && selection.mFirstLayer == selection.mLastLayer;
}

void GameSceneFiles::CreateTextureFromSelectedTOs()
{
    // The check repeats the condition a page can ask for, so a call with an unsuitable selection
    // does nothing. Either end of the layer range would do, since they are equal here.
    if (CanCreateTextureFromSelectedTOs())
        RequestCreateTexture("yap, create", mGame.mCurrentScene->EditorState().mSelection.mFirstLayer);
}

// Asking has a side effect: outside edit mode the switch is cleared for good, so it does not come
// back by itself when edit mode is entered again.
bool GameSceneFiles::GetActivityEditEnabled()
{
    if (!mGame.mCurrentScene->mMode->mEditMode)
        mActivityEditEnabled = false;
    return mActivityEditEnabled;
}

// Switching on also brings the editor to the activity page, in the scene's mode and in the windows
// alike. Switching off leaves the page where it is.
void GameSceneFiles::SetActivityEditEnabled(bool on)
{
    constexpr int32_t EditActivity = 8;
    if (on)
    {
        mGame.mCurrentScene->mMode->mEditWhat = EditActivity;
        mGame.mEditWindows.SelectEditPage(EditActivity);
    }
    mActivityEditEnabled = on;
}

void GameSceneFiles::UpdateBlockVisibility(const std::string& block, bool visible)
{
    EditWindow* window = mGame.mEditWindows.mCurrentWindow;
    if (!window)
        return;
    // The name is quoted as a literal so that a quote in it cannot end the string early. Hiding a
    // block named tools queues hide_block('tools');
    window->QueueScript(std::string(visible ? "unhide_block(" : "hide_block(") + JsStringLiteral(block) + ");");
}

bool GameSceneFiles::AutoShowTextureLib()
{
    EditWindowMan& windows = mGame.mEditWindows;
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
        if (windows.mWindows.data[i]->mKind == EditWindow::KindTextureLibrary && windows.mWindows.data[i]->mVisible)
            return false;
    // A toggle is right only because the loop found no visible window of this kind; with one shown
    // it would not serve to show it.
    windows.ToggleWindowsOfKind(EditWindow::KindTextureLibrary, true);
    return true;
}

void GameSceneFiles::CreateMultitextureNow()
{
    // Cleared first, so that without a texture manager the page reads an empty report and not the
    // previous one.
    mMultitextureInfo.clear();
    if (gTextureMan)
        gTextureMan->CreateMultiTexture(mMultitextureInfo);
}

// For on_game_quit the text run is: if slv_update and slv_update.on_game_quit then
// slv_update.on_game_quit() end. The test lets scripts leave out the table or the function without
// an error. The hook name goes into the text unquoted, so it must be a plain Lua name.
void GameSceneFiles::RunHook(Scene& scene, const char* hook)
{
    LuaMan& lua = *scene.mRuntime->mLuaMan;
    if (!lua.IsOpen())
        return;
    const std::string function = std::string("slv_update.") + hook;
    lua.RunString("if slv_update and " + function + " then " + function + "() end", false);
    // Errors are collected straight after the run, so that they are filed under this function and
    // the scene's current frame.
    lua.CollectErrors(function, scene.mStep->mFrame, false);
}

void GameSceneFiles::RunHookOnSceneUnload()
{
    // The game scene's hook, run with the game scene current.
    Scene* previous = mGame.mCurrentScene;
    // The pointer is set directly instead of through SetCurrentScene, as the change lasts only for
    // the call and is undone right after it.
    mGame.mCurrentScene = &mGame.mGameScene;
    RunHook(mGame.mGameScene, "on_scene_unload");
    mGame.mCurrentScene = previous;
}

// Runs in whichever scene is current, unlike the unload hook, which is tied to the game scene.
void GameSceneFiles::RunHookOnStartFadingToMenu()
{
    RunHook(*mGame.mCurrentScene, "on_start_fading_to_menu");
}

void GameSceneFiles::RunHookOnGameQuit()
{
    RunHook(*mGame.mCurrentScene, "on_game_quit");
}

}  // namespace SLV
