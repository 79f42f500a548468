// The game's scene loads and saves, the save-as names and the requests, as
// the edit pages reach them through slv in real Lua on the shared game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/PackedFile.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/GameSceneFiles.h"
#include "game/SceneSwitcher.h"
#include "persistence/SceneFileIO.h"
#include "platform/win/WinApi.h"
#include "render/TextureMan.h"
#include "script/LuaMan.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneIdentity.h"
#include "world/SceneNames.h"
#include "world/SceneRequests.h"
#include "world/SceneRuntime.h"

namespace SLV {
namespace {

// Runs its scripts in the game scene's Lua state whichever scene is current. The game is shared
// between tests, so SetUp clears requests left over and TearDown makes the game scene current
// again.
class GameSceneFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = &test::SharedGame();
        // Taking the pending load drops one that an earlier test may have queued.
        mGame->mSceneSwitcher->TakeSceneLoad();
        // A config is made only when there is none, so one that is already in place is used as it
        // is.
        if (!gUserConfig)
        {
            mConfig = std::make_unique<UserConfig>();
            gUserConfig = mConfig.get();
        }
        mGame->mSaveSceneFragmentRequest.clear();
        mGame->mSaveLibrarySceneAsRequest.clear();
        mGame->mSaveLibraryBlueprintAsRequest.clear();
        test::OwnerOf<SceneRequests>(mGame->mGameScene).mSaveRequested = false;
    }
    void TearDown() override
    {
        mGame->mCurrentScene = &mGame->mGameScene;
        test::OwnerOf<SceneRequests>(mGame->mGameScene).mSaveRequested = false;
        // The pointer is cleared only if it is the one lent in SetUp. It has to happen here,
        // before mConfig is destroyed with the fixture.
        if (gUserConfig == mConfig.get())
            gUserConfig = nullptr;
    }
    void Run(const std::string& script)
    {
        ASSERT_TRUE(RuntimeOf(test::CoreOf(mGame->mGameScene)).mLuaMan->RunString(script, true)) << script;
    }
    // Gives the value of a Lua expression as text. It is stored in the global "answer" first and
    // then returned through tostring, so a boolean reads as "true" or "false". GetError is used to
    // fetch the string the chunk left behind, not to report a failure.
    std::string Answer(const std::string& expression)
    {
        LuaMan& lua = *RuntimeOf(test::CoreOf(mGame->mGameScene)).mLuaMan;
        lua.RunString("answer = " + expression, true);
        lua.RunString("return tostring(answer)", true);
        std::string text;
        lua.GetError(text);
        return text;
    }

    SLVGame* mGame = nullptr;
    std::unique_ptr<UserConfig> mConfig;
};

// The save key keeps a designer's own files and never writes over another
// author's scene (a shipped one) unless saved by that name.
TEST_F(GameSceneFilesTest, TheSaveKeySavesAnotherAuthorsSceneAsACopy)
{
    Scene& holder = mGame->mGameScene;
    SceneCore& scene = test::CoreOf(holder);
    SceneIdentity& identity = test::OwnerOf<SceneIdentity>(holder);
    SceneRequests& requests = test::OwnerOf<SceneRequests>(holder);
    // The process id keeps test runs going on at the same time from using each other's files.
    const std::string shipped = "Shipped " + std::to_string(getpid()) + " Scene";
    // The first copy's name is taken already: the next free one is used.
    const std::string taken = win::NativePath(ResolvePath(StringToWString("DATA:Scenes\\" + shipped + "1.png")));
    // Opening a file for writing does not create its folder, so the folder comes first.
    std::filesystem::create_directories(std::filesystem::path(taken).parent_path());
    { std::ofstream(taken) << "taken"; }
    struct Case
    {
        const char* what;
        std::string author;
        std::string fileName;
        std::string savedName;
    };
    // The designer's own file keeps its name. A scene without a file takes the scene's name, even
    // under another author. For another author's file a number is added: 1 is taken by the file
    // made above, so the copy gets 2.
    const Case cases[] = {
        {"the designer's own file", identity.mAuthorId, "Mine", "Mine"},
        {"no file yet", "solvane-demo", "", "New Place"},
        {"another author's file", "solvane-demo", shipped, shipped + "2"},
    };
    for (const Case& c : cases)
    {
        // The flag is reset for each case, so a true value comes from this save and not from the
        // one before.
        requests.mSaveRequested = false;
        identity.SetName(c.fileName.empty() ? "New Place" : c.fileName);
        NamesOf(scene).mFileName = c.fileName;
        identity.mAuthor = c.author;
        mGame->mSceneFiles->SaveSceneFromKeys();
        EXPECT_TRUE(requests.mSaveRequested) << c.what;
        EXPECT_EQ(identity.GetSceneFileName(), c.savedName) << c.what;
    }
    // The copy is the last case, so its message is the one still standing.
    EXPECT_NE(gSLVOptions->mLastActionString.find("Scene saved as a copy: " + shipped + "2.png"), std::string::npos)
        << gSLVOptions->mLastActionString;
    std::filesystem::remove(taken);
}

TEST_F(GameSceneFilesTest, ASavedSceneLoadsBackByTheLastSceneOfTheUser)
{
    SLVGame& game = *mGame;
    Scene& holder = game.mGameScene;
    SceneCore& scene = test::CoreOf(holder);
    SceneFileIO& fileIO = test::OwnerOf<SceneFileIO>(holder);
    SceneIdentity& identity = test::OwnerOf<SceneIdentity>(holder);
    SceneRequests& requests = test::OwnerOf<SceneRequests>(holder);
    const std::string name = "Round Trip " + std::to_string(getpid());
    // This text is the mark looked for after the load.
    identity.SetDescription("kept across the save");
    // The script call sets the name, the request, the message and the user's last scene file at
    // once; the file itself is written further down.
    Run("slv:SaveScene('" + name + "')");
    EXPECT_EQ(NamesOf(scene).mName, name);
    EXPECT_TRUE(requests.mSaveRequested);
    EXPECT_EQ(gSLVOptions->mLastActionString, "Scene saved: " + name + ".png");
    EXPECT_EQ(gUserConfig->mLastSceneFile, name + ".png");

    // The frame's save action writes what the request asks for.
    requests.mSaveRequested = false;
    // The test plays the part of the frame here and hands SaveScene a preview. A few bytes are
    // enough, and the length leaves out the zero that ends the literal.
    File preview;
    const char png[] = "\x89PNG fake preview";
    preview.SaveBytes(png, int(sizeof(png) - 1));
    ASSERT_TRUE(fileIO.SaveScene(preview, false, FileTypeScene));
    const std::string file = win::NativePath(ResolvePath(StringToWString("DATA:Scenes\\" + name + ".png")));
    ASSERT_TRUE(std::filesystem::exists(file));

    // Both values are changed in memory, so finding the old ones after the load proves that they
    // came from the file.
    identity.SetDescription("changed after the save");
    identity.SetName("Something Else");
    // Without a name the call takes the user's last scene file, and it only queues the load; the
    // scene is still unchanged at this point.
    Run("slv:LoadScene()");
    ASSERT_EQ(game.mSceneSwitcher->PendingSceneLoad().mFile, StringToWString(name + ".png"));
    // Does the queued load directly instead of waiting for a frame, and empties the queue as well,
    // so the same scene is not loaded a second time.
    game.mSceneFiles->LoadSceneNow(game.mSceneSwitcher->PendingSceneLoad().mFile);
    EXPECT_TRUE(game.mSceneSwitcher->PendingSceneLoad().mFile.empty());
    EXPECT_EQ(NamesOf(scene).mName, name);
    EXPECT_EQ(identity.mDescription, "kept across the save");
    EXPECT_EQ(gSLVOptions->mLastActionString, "Scene loaded: " + name + ".png");
    EXPECT_EQ(game.mCurrentScene, &holder);

    // The scene's file, its backups and the folders saved with it.
    const std::string data = win::NativePath(ResolvePath(u"DATA:"));
    // With an error code the filesystem calls do not throw, so a backup or folder that was never
    // made does not fail the test.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    // The backups are found by the start of their file name, which is this run's scene name.
    for (const auto& entry : std::filesystem::directory_iterator(data + "/Scenes/backups", ec))
        if (entry.path().filename().string().rfind(name, 0) == 0)
            std::filesystem::remove(entry.path(), ec);
    // The name must not be empty here, or remove_all would take the whole Scenes folder with
    // everything in it.
    for (const char* folder : {"Textures/Scenes/", "Audio/Scenes/", "Blueprints/Scenes/"})
        std::filesystem::remove_all(data + "/" + folder + name, ec);
}

TEST_F(GameSceneFilesTest, ALoadOutsideTheDataFolderIsRefusedAndTheSceneKept)
{
    SLVGame& game = *mGame;
    test::OwnerOf<SceneIdentity>(game.mGameScene).SetName("Stays");
    // A refused load must not become the user's last scene either, or the next load without a name
    // would ask for it again.
    gUserConfig->mLastSceneFile = "Before.png";
    // The four names climb out with "..", start at the root, use another drive, and climb out
    // behind the right drive name.
    for (const char16_t* name : {u"..\\..\\etc\\passwd.png", u"/etc/passwd.png", u"SYSTEM:x.png", u"DATA:..\\x.png"})
    {
        game.mSceneFiles->LoadSceneNow(name);
        EXPECT_EQ(NamesOf(test::CoreOf(game.mGameScene)).mName, "Stays");
        EXPECT_EQ(gUserConfig->mLastSceneFile, "Before.png");
    }
    // A DATA: path and a bare file name both count as inside the data folder, so the check does
    // not refuse ordinary names.
    EXPECT_TRUE(IsDataDriveName(u"DATA:Scenes\\A.png"));
    EXPECT_TRUE(IsDataDriveName(u"A.png"));
}

// Names that become file names are refused unless plain; the request keeps
// what was there before.
TEST_F(GameSceneFilesTest, RequestsTakePlainNamesUnchangedAndRefuseOthers)
{
    SLVGame& game = *mGame;
    struct Case
    {
        const char* call;
        std::string* request;
    };
    // The last two calls write to one and the same request, so the later of them wins.
    const Case cases[] = {
        {"SaveSceneFragment", &game.mSaveSceneFragmentRequest},
        {"SaveSelSceneAs", &game.mSaveLibrarySceneAsRequest},
        {"SaveSelBPAs", &game.mSaveLibraryBlueprintAsRequest},
        {"SaveSelPSAs", &game.mSceneFiles->mSaveSelectedPSAsRequest},
        {"SaveSelMatPSAs", &game.mSceneFiles->mSaveSelectedPSAsRequest},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        // Spaces at the ends and doubled spaces inside are kept, so the request holds the name
        // exactly as the page sent it.
        Run(std::string("slv:") + c.call + "('  Spaced  Name  ')");
        EXPECT_EQ(*c.request, "  Spaced  Name  ");
        // The texts pass through C++ and then Lua: "a\\\\b" reaches the game as a, one backslash
        // and b, and "a\\0b" as a name with a zero byte inside. The other names hold a slash or a
        // colon, are one or two dots, or are empty.
        for (const char* bad : {"a/b", "a\\\\b", "C:x", "..", ".", "", "a\\0b"})
        {
            Run(std::string("slv:") + c.call + "('" + bad + "')");
            EXPECT_EQ(*c.request, "  Spaced  Name  ") << bad;
        }
    }
    const std::string before = NamesOf(test::CoreOf(game.mGameScene)).mName;
    // Saving under a refused name changes neither the scene's name nor the save request, which
    // SetUp left false.
    Run("slv:SaveScene('..')");
    EXPECT_EQ(NamesOf(test::CoreOf(game.mGameScene)).mName, before);
    EXPECT_FALSE(test::OwnerOf<SceneRequests>(game.mGameScene).mSaveRequested);
}

TEST_F(GameSceneFilesTest, SaveAsNamesAreCleanedOrKeptAsTyped)
{
    SLVGame& game = *mGame;
    // Two spaces, 40 letters and two spaces. The scene name is trimmed and then cut to 32 letters,
    // while the name in the PS field comes back with all 44 characters.
    const std::string spaced = "  " + std::string(40, 'n') + "  ";
    Run("slv:SetSaveSceneAs('" + spaced + "')");
    EXPECT_EQ(Answer("slv:GetSaveSceneAs()"), std::string(32, 'n'));
    Run("slv:SetSaveSelPSAs('" + spaced + "')");
    EXPECT_EQ(Answer("slv:GetSaveSelPSAs()"), spaced);
    // A slash is accepted while a name is being typed; such a name is refused when it is sent as a
    // save request.
    Run("slv:SetSaveSelMatPSAs(' Mat/PS ')");
    EXPECT_EQ(game.mMaterialPSSaveAsName, " Mat/PS ");

    // The save requests leave the typed names as they are.
    const std::string ps = game.mPSSaveAsName;
    const std::string fragment = game.mSaveSceneFragmentRequest;
    // Both calls write to their own request, so the typed name, the fragment request and the
    // texture request must stay as they were.
    Run("slv:SaveSelPSAs('Other') slv:SaveSelMatPSAs('Other')");
    EXPECT_EQ(game.mPSSaveAsName, ps);
    EXPECT_EQ(game.mSaveSceneFragmentRequest, fragment);
    EXPECT_EQ(game.mCreateTextureRequest, "");
    EXPECT_EQ(game.mSceneFiles->mSaveSelectedPSAsRequest, "Other");
    // SetUp does not clear this request, so the test does it.
    game.mSceneFiles->mSaveSelectedPSAsRequest.clear();
}

TEST_F(GameSceneFilesTest, ActivityEditIsOffOutsideEditMode)
{
    SLVGame& game = *mGame;
    Scene& holder = game.mGameScene;
    SceneCore& scene = test::CoreOf(holder);
    EditModeOf(scene).mEditMode = true;
    Run("slv:SetActivityEditEnabled(true)");
    EXPECT_EQ(Answer("slv:GetActivityEditEnabled()"), "true");
    Run("slv:SetActivityEditEnabled(false)");
    EXPECT_EQ(Answer("slv:GetActivityEditEnabled()"), "false");
    // Switched on again, so that leaving edit mode has something to switch off.
    Run("slv:SetActivityEditEnabled(true)");
    EditModeOf(scene).mEditMode = false;
    // Edit mode is changed here by writing the field, so it is this question, asked outside edit
    // mode, that switches activity editing off. Back in edit mode it is therefore still off and
    // has to be enabled again.
    EXPECT_EQ(Answer("slv:GetActivityEditEnabled()"), "false");
    EditModeOf(scene).mEditMode = true;
    EXPECT_EQ(Answer("slv:GetActivityEditEnabled()"), "false") << "switched off, not only answered off";
    EditModeOf(scene).mEditMode = false;
    EditModeOf(scene).mEditWhat = 1;
}

// The unload hook runs in the game scene even while the menu is current; the
// quit hook in the current scene; a closed state runs nothing.
TEST_F(GameSceneFilesTest, SceneHooksRunTheirLuaFunctions)
{
    SLVGame& game = *mGame;
    // The three hooks add to one string, which shows both which of them ran and in what order.
    Run("calls = '' slv_update = { on_scene_unload = function() calls = calls .. 'unload ' end, "
        "on_game_quit = function() calls = calls .. 'quit ' end, "
        "on_start_fading_to_menu = function() calls = calls .. 'fade ' end }");
    game.mCurrentScene = &game.mMenuScene;
    // Answer reads the string from the game scene's Lua state, so finding "unload" there later
    // proves the hook ran in that scene. The menu must still be current afterwards.
    game.mSceneFiles->RunHookOnSceneUnload();
    EXPECT_EQ(game.mCurrentScene, &game.mMenuScene);
    game.mCurrentScene = &game.mGameScene;
    game.mSceneFiles->RunHookOnGameQuit();
    game.mSceneFiles->RunHookOnStartFadingToMenu();
    EXPECT_EQ(Answer("calls"), "unload quit fade ");
    game.mCurrentScene = &game.mMenuScene;
    game.mSceneFiles->RunHookOnGameQuit();   // the menu scene's state is not open
    // The string has not grown, so the hook did not fall back to the game scene either.
    EXPECT_EQ(Answer("calls"), "unload quit fade ");
}

// The block name reaches the page as one string literal, whatever it holds.
TEST(BlockVisibilityTest, TheBlockNameIsOneJavaScriptStringLiteral)
{
    struct Case
    {
        std::string name;
        std::string literal;
    };
    // An unescaped quote would end the literal and let the rest of the name run as code. A raw
    // line break is not allowed inside it, "</script>" could close a script element around it, and
    // the bytes E2 80 A8 are U+2028, which older JavaScript treats as a line end.
    const Case cases[] = {
        {"Layers", "'Layers'"},
        {"it's", "'it\\'s'"},
        {"x');alert(1);//", "'x\\');alert(1);//'"},
        {"back\\slash", "'back\\\\slash'"},
        {"two\nlines\r", "'two\\nlines\\r'"},
        {"</script>", "'\\x3C/script>'"},
        {"sep\xE2\x80\xA8", "'sep\\u2028'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsStringLiteral(c.name), c.literal) << c.name;
}

TEST_F(GameSceneFilesTest, BlockVisibilityGoesToThePageThatAsked)
{
    SLVGame& game = *mGame;
    EditWindowMan& windows = game.mEditWindows;
    EditWindow* saved = windows.mCurrentWindow;
    // With no current window there is no page to answer, and the script call must still succeed.
    windows.mCurrentWindow = nullptr;
    Run("slv:EdyUpdateBlockVisibility('Layers', true)");   // no page asked: nothing
    EditWindow window;
    // The current window stands for the page that asked. It points to a local here, so the saved
    // pointer has to be put back before the test ends.
    windows.mCurrentWindow = &window;
    Run("slv:EdyUpdateBlockVisibility(\"it's\", false)");
    Run("slv:EdyUpdateBlockVisibility('Layers', true)");
    // Both scripts wait in the window's queue in the order of the calls and come out joined. False
    // gives hide_block and true gives unhide_block, with the quote in the name escaped.
    EXPECT_EQ(window.TakeQueuedScript(), "hide_block('it\\'s');unhide_block('Layers');");
    windows.mCurrentWindow = saved;
}

// The multitexture tool's report stays for the page to read; a second run
// says its own outcome, not the first one's.
TEST_F(GameSceneFilesTest, MultitextureReportReachesThePage)
{
    {
        // The tool finds the texture manager without being given it, so the manager has to live
        // through the first run and be gone before the second.
        TextureMan textures;
        Run("slv:MTToolCreateMultitextureNow()");
        EXPECT_EQ(Answer("slv:MTToolGetInfo()"), "No texture selected!");
    }
    Run("slv:MTToolCreateMultitextureNow()");  // no texture manager: no report
    // An empty answer shows that the second run cleared the first report even though it had none
    // of its own to give.
    EXPECT_EQ(Answer("slv:MTToolGetInfo()"), "");
}

}  // namespace
}  // namespace SLV
