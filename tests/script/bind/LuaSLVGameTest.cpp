
/*
 * Runs short Lua chunks against the global "game" and checks what they did on the C++ side. The
 * fixture registers its own SLVGame in a script state, a test hands a chunk to Run, and the check
 * then looks either at the value the chunk returned or at the fields of mGame and its parts. Many
 * script calls only leave a request or a stored value behind, so the tests read those fields
 * without running a game update. A chunk run just for its effect still ends in "return true",
 * because Run asks for a typed result. Tests that point a global at a local object set that global
 * again before they end.
 */
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/EditingSwitches.h"
#include "game/GameMusic.h"
#include "game/SLVGame.h"
#include "game/SceneSwitcher.h"
#include "game/WindowState.h"
#include "persistence/FileLibrary.h"
#include "script/LuaMan.h"
#include "ui/EditModePages.h"

#include "common/PackedFiles.h"
#include "common/ScratchFolder.h"
#include "common/ScriptState.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <vector>


namespace SLV {
namespace {

namespace fs = std::filesystem;

// gtest builds a new fixture for each test, so requests and switches left in mGame do not reach
// the next one. Globals such as gSceneBPLib and gUserConfig outlive the fixture and need their own
// clean-up.
class LuaSLVGameTest : public ::testing::Test
{
protected:
    // The script gets the address of mGame, so what a chunk changes through "game" can be read
    // from mGame afterwards.
    void SetUp() override { mScript.SetGlobal("game", &mGame); }

    // The value the script returns.
    template <typename T>
    T Run(const char* script)
    {
        return mScript.Return<T>(script);
    }

    // Declared before mScript and therefore destroyed after it: the Lua state that holds a pointer
    // to the game goes first.
    SLVGame mGame;
    test::ScriptState mScript;
    // Bound to a member of mScript, so it has to stay below it; members are initialised in the
    // order of their declaration.
    LuaMan& mLua = mScript.mLua;
};

TEST_F(LuaSLVGameTest, DateTimeAndSteamState)
{
    // The clock can move on between the script's call and the direct one, so only the lengths of
    // the two texts are compared.
    const std::string now = Run<std::string>("return game:GetDateTime()");
    EXPECT_EQ(now.size(), GetDateTimeString().size());
    EXPECT_FALSE(Run<bool>("return game:GetSteamIsRunning()"));
}

// Switches 1 to 12 exist; any other number changes none of them.
TEST_F(LuaSLVGameTest, MOSubPlaySwitchesOutsideOneToTwelveChangeNothing)
{
    SLVConfig config;
    for (int n = 1; n <= SLVConfig::MOSubPlayCount; ++n)
        config.SetMOSubPlayEnabled(n, true);
    // 0 and 13 lie just outside the two ends. All the switches were turned on first, so a write
    // that landed on a neighbour would show up as one that is off.
    Run<bool>("game:SetMOSubPlayEnabled(0, false) game:SetMOSubPlayEnabled(13, false) return true");
    for (int n = 1; n <= SLVConfig::MOSubPlayCount; ++n)
        EXPECT_TRUE(config.GetMOSubPlayEnabled(n)) << n;
    // 12 is the last number that exists. Switch 11 is read as well, which would catch numbers
    // shifted by one.
    Run<bool>("game:SetMOSubPlayEnabled(12, false) return true");
    EXPECT_FALSE(config.GetMOSubPlayEnabled(12));
    EXPECT_TRUE(config.GetMOSubPlayEnabled(11));
}

TEST_F(LuaSLVGameTest, DebuggerRequestsWaitForTheGameUpdate)
{
    // Both requests can stand at the same time: the second call does not take back the first, and
    // the interpreter's own mDebug stays untouched.
    Run<bool>("game:LuaDebugConnect() game:LuaDebugDisconnect() return true");
    EXPECT_TRUE(mGame.mLuaDebugRequests.mConnect);
    EXPECT_TRUE(mGame.mLuaDebugRequests.mDisconnect);
    EXPECT_FALSE(mLua.mDebug);
}

TEST_F(LuaSLVGameTest, DeletingSceneBlueprintFilesKeepsTheLibraryListing)
{
    const test::TempDataFolder folder;
    const std::string& native = folder.NativePath();
    // Packed files: the library lists no other ".png".
    for (const char* name : {"a", "b"})
        folder.WriteFile(std::string(name) + ".png", test::PackedBlueprintBytes(name));
    // This name does not match the library's "*.png", so the file is not listed and has to survive
    // the deletion.
    folder.WriteFile("keep.txt", "x");
    FileLibrary library;
    // The library takes the folder below the "DATA:" drive.
    library.Load(folder.DrivePath().substr(std::u16string(u"DATA:").size()), u"*.png");
    // The script call works on the library behind this global. As the library is a local, the
    // pointer is cleared right after the call.
    gSceneBPLib = &library;

    Run<bool>("game:DeleteAllSceneBlueprintFiles() return true");
    gSceneBPLib = nullptr;
    EXPECT_FALSE(fs::exists(native + "/a.png"));
    EXPECT_FALSE(fs::exists(native + "/b.png"));
    EXPECT_TRUE(fs::exists(native + "/keep.txt"));
    // The files are gone from the disk, but the listing is not refreshed by the call and still
    // counts both.
    EXPECT_EQ(library.mFiles.files.count, 2);
}

TEST_F(LuaSLVGameTest, TheNextStartsSceneIsReadWithoutBeingOverwritten)
{
    UserConfig config;
    UserConfig* previous = gUserConfig;
    gUserConfig = &config;
    Run<bool>("game:SetLoadSceneOnNextGameStart('Glebora Kelvans') return true");
    EXPECT_EQ(Run<std::string>("return game:GetLoadSceneOnNextGameStart()"), "Glebora Kelvans");
    // Compared after the getter has run, so a getter that emptied the field on reading would fail
    // here.
    EXPECT_EQ(config.mLoadSceneOnNextGameStart, "Glebora Kelvans");
    // The stored name ends in ".bp". One getter gives it without an extension, the other with
    // ".png" in its place.
    config.mStandardKelvanPicture = "Kelvan Crazy Bob.bp";
    EXPECT_EQ(Run<std::string>("return game:GetStandardKelvan()"), "Kelvan Crazy Bob");
    EXPECT_EQ(Run<std::string>("return game:GetStandardKelvanFN()"), "Kelvan Crazy Bob.png");
    gUserConfig = previous;
}

TEST_F(LuaSLVGameTest, TheGamesRandomNumbersKeepTheirRanges)
{
    // Drawn often enough that each end shows up.
    EXPECT_TRUE(Run<bool>("local three = false "
                          "for i = 1, 2000 do local n = game:GetNDRandomI(3) "
                          "  if n < 0 or n > 3 then return false end if n == 3 then three = true end end "
                          "return three"));
    // Zero is outside the range and one is inside it, so a script may divide by the result or take
    // its logarithm.
    EXPECT_TRUE(Run<bool>("for i = 1, 5000 do local x = game:GetNDRandom() "
                          "  if x <= 0 or x > 1 then return false end end return true"));
    EXPECT_TRUE(Run<bool>("local plus, minus = false, false "
                          "for i = 1, 2000 do local x = game:GetNDRandomFS(1, 2) "
                          "  if x >= 1 and x <= 2 then plus = true elseif x >= -2 and x <= -1 then minus = true "
                          "  else return false end end "
                          "return plus and minus"));
    // They come from the game's generator alone.
    const RandomPosition before = mGame.mRandom.GetPosition();
    // The results are dropped, as only the generator's state is looked at. The forms with one and
    // with two limits both run.
    Run<bool>("game:GetNDRandomBool() game:GetNDRandomF(2) game:GetNDRandomF(1, 2) game:GetNDRandomI(1, 9) "
              "game:GetNDRandomFS(3) return true");
    EXPECT_NE(mGame.mRandom.GetState(), before.mState);
}

TEST_F(LuaSLVGameTest, SongsAndVideosAreAskedForByName)
{
    EXPECT_TRUE(Run<bool>("local songs = game:GetAllSongs() "
                          "return #songs == 17 and songs[1] == '2 Alone.ogg' and songs[17] == '18 Stargazer.ogg'"));
    Run<bool>("game:PlaySong('4 Enter Glebora.ogg', 0) return true");
    // The request is an index from 0: '2 Alone.ogg' is entry 0, so '4 Enter Glebora.ogg' is entry
    // 2, although Lua's own table has it under key 3.
    EXPECT_EQ(mGame.mMusic->mRequestedSong, 2);
    // A fade of 0 is raised to the least one, 0.1.
    EXPECT_EQ(mGame.mMusic->mSongFadeDuration, 0.1f);
    // By its index in the list, the same song.
    mGame.mMusic->mRequestedSong = -1;
    // The field was set to -1 first because the call by name had already left a 2 there.
    Run<bool>("game:PlaySong(2, 0) return true");
    EXPECT_EQ(mGame.mMusic->mRequestedSong, 2);
    Run<bool>("game:PlaySong(5, 2) return true");
    EXPECT_EQ(mGame.mMusic->mRequestedSong, 5);
    EXPECT_EQ(mGame.mMusic->mSongFadeDuration, 2.0f);
    // A fade that is not a number counts as 0, so the least fade.
    Run<bool>("game:PlaySong(6, 0/0) return true");
    EXPECT_EQ(mGame.mMusic->mRequestedSong, 6);
    EXPECT_EQ(mGame.mMusic->mSongFadeDuration, 0.1f);
    // The calls above only stored a request; no song has started, so there is no name to give.
    EXPECT_EQ(Run<std::string>("return game:GetCurrentSongPlaying()"), "");

    // A name that leads out of its folder with "../" is refused and nothing is queued. The plain
    // name below is taken, and its skip time of -4 becomes 0.
    Run<bool>("game:PlayVideo('../Intro.avi', 1) return true");
    EXPECT_TRUE(mGame.mVideoToPlay.empty());
    Run<bool>("game:PlayVideo('Intro.avi', -4) return true");
    EXPECT_EQ(mGame.mVideoToPlay, u"Intro.avi");
    EXPECT_EQ(mGame.mVideoSkipTime, 0.0f);
}

// The names whose two forms, or two names, share one operation.
TEST_F(LuaSLVGameTest, SharedOperationsAndFixedAnswers)
{
    EXPECT_EQ(Run<std::string>("return tostring(game)"), "SLVGame");
    for (const char* reset : {"game:Reset()", "game:ResetScene()"})
    {
        SCOPED_TRACE(reset);
        // Cleared on each round, or the second form would pass on what the first one set.
        mGame.mResetRequested = false;
        Run<bool>((std::string(reset) + " return true").c_str());
        EXPECT_TRUE(mGame.mResetRequested);
        EXPECT_FALSE(mGame.mResetGameSceneRequested);
    }

    UserConfig config;
    config.mLastSceneFile = "Last Played.png";
    Run<bool>("game:LoadScene('') return true");
    // Copied before the pending load is taken, so that the form without an argument is then judged
    // on its own request.
    const std::u16string withEmptyText = mGame.mSceneSwitcher->PendingSceneLoad().mFile;
    mGame.mSceneSwitcher->TakeSceneLoad();
    Run<bool>("game:LoadScene() return true");
    EXPECT_EQ(mGame.mSceneSwitcher->PendingSceneLoad().mFile, withEmptyText);
    EXPECT_EQ(mGame.mSceneSwitcher->PendingSceneLoad().mFile, u"Last Played.png");

    EXPECT_FALSE(Run<bool>("return game:Is32bit()"));
    // Ids arrive as numbers: none of these fetches a thumbnail.
    EXPECT_FALSE(Run<bool>("for _, id in ipairs({12, 0, -1, 0.5, 2^53 + 2, 1/0}) do "
                           "  if game:DownloadWorkShopItemThumbnail(id) then return true end end return false"));
    Run<bool>("game:OnCompletedScenePart('part 1') return true");
}

// A name's forms are made in their order: the form without an argument
// before the one with, a name before an index, the four-channel colour
// before the three-channel one. The binding's error lists them newest first.
TEST_F(LuaSLVGameTest, OverloadsAreMadeInTheirOrder)
{
    struct Case
    {
        const char* call;
        std::vector<const char*> forms;  // a fragment of each form's signature, in the order made
    };
    // Fragments have to be distinct between the forms: "ColorRGB const" keeps its last word so
    // that it cannot be found inside "ColorRGBA const".
    const Case cases[] = {
        {"LoadScene", {"LoadScene(SLVGame&)", "LoadScene(SLVGame&,std::string"}},
        {"SaveScene", {"SaveScene(SLVGame&)", "SaveScene(SLVGame&,std::string"}},
        {"PlaySong", {"PlaySong(SLVGame&,std::string", "PlaySong(SLVGame&,int"}},
        {"EdyUpdateColor", {"ColorRGBA const", "ColorRGB const"}},
        {"ColorPickStart", {"ColorRGBA const", "ColorRGB const"}},
        {"EdyRefreshColorPickerColor", {"ColorRGBA const", "ColorRGB const"}},
        {"GetNDRandomI", {"GetNDRandomI(SLVGame&,int)", "GetNDRandomI(SLVGame&,int,int)"}},
        {"EdyUpdateLabel", {"&,bool)", "&,std::string const&)", "&,custom [float])", "VectorF", "VectorI",
                            "ColorRGB const", "ColorRGBA const", "ColorRGBAF", "IntervalI", "IntervalF", "RectI",
                            "RectF"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        // Seven empty tables fit none of the forms, so the call raises the error that lists the
        // candidates, and pcall hands its text back.
        const std::string text =
            Run<std::string>((std::string("local ok, e = pcall(function() game:") + c.call +
                              "({}, {}, {}, {}, {}, {}, {}) end) return tostring(e)")
                                 .c_str());
        size_t at = text.find("candidates:");
        ASSERT_NE(at, std::string::npos) << text;
        // Walked from the back, since the error names the newest form first.
        for (auto form = c.forms.rbegin(); form != c.forms.rend(); ++form)
        {
            const size_t next = text.find(*form, at);
            ASSERT_NE(next, std::string::npos) << *form << " in " << text;
            // The next search starts behind this find, so a fragment that stands earlier in the
            // text does not count and the order is really tested.
            at = next + 1;
        }
    }
}

TEST_F(LuaSLVGameTest, TheBuilderIsTheGamesOwn)
{
    EXPECT_TRUE(Run<bool>("local z = game:GetZurOzududa() return tostring(z) == 'ZurOzududa'"));
    // A value collected by Lua leaves the game's builder as it was.
    Run<bool>("local z = game:GetZurOzududa() z:SetMyFind('kept') z = nil collectgarbage() collectgarbage() "
              "return true");
    // Set through a value that Lua has since dropped. The text is still there because that value
    // only referred to the game's builder and did not own it.
    EXPECT_EQ(mGame.mEditModePages.mMyFind, "kept");
    EXPECT_EQ(Run<std::string>("return game:GetZurOzududa():GetMyFind()"), "kept");
    EXPECT_GT(mGame.mEditModePages.mPages.count, 0);
}

TEST_F(LuaSLVGameTest, StoredSwitchesReadBackAsCopies)
{
    Run<bool>("game:SetWannaResizeWindowSizeX(1600) game:SetWannaResizeWindowSizeY(900) "
              "game:SetListenToEditorCommands(true) return true");
    EXPECT_EQ(mGame.mWindow.mWannaResizeSize, VectorI(1600, 900));
    EXPECT_TRUE(mGame.mEditingSwitches->mListenToEditorCommands);
    // 1600 + 900 = 2500; one sum checks both getters.
    EXPECT_EQ(Run<int>("return game:GetWannaResizeWindowSizeX() + game:GetWannaResizeWindowSizeY()"), 2500);
    EXPECT_TRUE(Run<bool>("return game:GetListenToEditorCommands()"));

    // A getter of a stored text hands Lua a copy: changing it afterwards
    // does not reach a value Lua already holds.
    Run<bool>("game:SetSaveSceneAs('First') kept = game:GetSaveSceneAs() return true");
    // "kept" is a Lua global, so it lasts from the chunk before to the one after. It has to go on
    // saying 'First' once the game's text is 'Second'.
    Run<bool>("game:SetSaveSceneAs('Second') return true");
    EXPECT_EQ(Run<std::string>("return kept .. '/' .. game:GetSaveSceneAs()"), "First/Second");
}

}  // namespace
}  // namespace SLV
