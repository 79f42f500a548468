/*
 * Runs short scripts against the global "game", which is bound to the fixture's own SLVGame, and
 * checks both what they return and what they change in C++. Debugger calls are expected only to
 * leave requests in the game object, and blueprint deletion works through the library that
 * gSceneBPLib points to.
 */
#include "script/bind/LuaSLVGame.h"

#include "foundation/Strings.h"
#include "game/SLVGame.h"
#include "persistence/FileLibrary.h"
#include "script/LuaMan.h"

#include "common/PackedFiles.h"
#include "common/ScratchFolder.h"
#include "common/ScriptState.h"

#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <filesystem>


namespace SLV {
namespace {

namespace fs = std::filesystem;

class LuaSLVGameTest : public ::testing::Test
{
protected:
    void SetUp() override { mScript.SetGlobal("game", &mGame); }

    // The value the script returns.
    template <typename T>
    T Run(const char* script)
    {
        return mScript.Return<T>(script);
    }

    // Declared before mScript, so it is destroyed after the script state whose global "game"
    // points to it.
    SLVGame mGame;
    test::ScriptState mScript;
    LuaMan& mLua = mScript.mLua;
};

TEST_F(LuaSLVGameTest, DateTimeAndSteamState)
{
    const std::string now = Run<std::string>("return game:GetDateTime()");
    // Only the lengths are compared, because the clock can move on between the two calls.
    EXPECT_EQ(now.size(), GetDateTimeString().size());
    EXPECT_FALSE(Run<bool>("return game:GetSteamIsRunning()"));
}

TEST_F(LuaSLVGameTest, DebuggerRequestsWaitForTheGameUpdate)
{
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
    folder.WriteFile("keep.txt", "x");
    FileLibrary library;
    // The library takes the folder below the "DATA:" drive.
    library.Load(folder.DrivePath().substr(std::u16string(u"DATA:").size()), u"*.png");
    gSceneBPLib = &library;

    Run<bool>("game:DeleteAllSceneBlueprintFiles() return true");
    // The global points to a local library, so it must be cleared before the test returns.
    gSceneBPLib = nullptr;
    EXPECT_FALSE(fs::exists(native + "/a.png"));
    EXPECT_FALSE(fs::exists(native + "/b.png"));
    EXPECT_TRUE(fs::exists(native + "/keep.txt"));
    // Both files are gone from disk, yet the listing still counts two entries.
    EXPECT_EQ(library.mFiles.files.count, 2);
}

}  // namespace
}  // namespace SLV
