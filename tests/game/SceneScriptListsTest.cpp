// The current scene's whole-list and range queries as scripts see them:
// tables in the scene's Lua state with keys 1..n and no gaps.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "game/SLVGame.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneContent.h"
#include "gameplay/ScenePlayers.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/LuaMan.h"
#include "world/Light.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"

namespace SLV {
namespace {

// The text the chunk returns; "(error) ..." when it raised one.
std::string RunText(SceneCore& scene, const std::string& chunk)
{
    // The chunk runs in the scene's own Lua state, which other tests share, so nothing may be left
    // on its stack afterwards.
    LuaMan& lua = *RuntimeOf(scene).mLuaMan;
    std::string text = "(failed)";
    // On success the top of the stack holds the chunk's value. luaL_tolstring also turns booleans
    // and numbers into text, and nil is spelled out apart from it. On failure the top holds the
    // error message.
    if (lua.RunString(chunk, true))
        text = lua_isnil(lua.mLuaState, -1) ? "nil" : luaL_tolstring(lua.mLuaState, -1, nullptr);
    else if (lua_isstring(lua.mLuaState, -1))
        text = std::string("(error) ") + lua_tostring(lua.mLuaState, -1);
    // The stack may be cleared here because text already holds its own copy. Pointers handed out
    // by Lua need not outlive the value on the stack.
    lua.ClearStack();
    return text;
}

// Keys counted apart from the length, so that a gap or a stray key shows.
constexpr const char* TableShape = "local function shape(t)\n"
                                   "  local n = 0 for k in pairs(t) do n = n + 1 end\n"
                                   "  return #t .. '/' .. n\n"
                                   "end\n";

// Compares what scripts receive with the C++ lists read directly, so the test works with whatever
// objects the shared scene already holds.
TEST(SceneScriptLists, WholeListsHoldEveryObjectInListOrder)
{
    SLVGame& game = test::SharedGame();
    Scene& holder = game.mGameScene;
    SceneCore& scene = test::CoreOf(holder);
    SceneContent& content = test::OwnerOf<SceneContent>(holder);
    ScenePlayers& players = test::OwnerOf<ScenePlayers>(holder);
    std::vector<MO*> added;
    // Three objects, so that the middle one can be deleted later with a neighbour left on either
    // side.
    for (int i = 0; i < 3; ++i)
        added.push_back(content.AddMO(false));
    ASSERT_TRUE(added[0] && added[1] && added[2]);
    Joint* joint = ListsOf(scene).mJoints.Add();
    Light* light = content.AddLight(VectorF(10.0f, 10.0f), 2.0f);
    Controller* player = players.AddController(nullptr, false, false);
    PS* sparks = content.AddBlueprintPS("Sparks", nullptr, "", 0, false);
    ASSERT_TRUE(joint && light && player && sparks);

    // Builds the expected text in list order. Objects with IDs 4, 7 and 9 would give "4,7,9,", the
    // same form the script builds with ipairs.
    std::string ids;
    for (int32_t i = 0; i < ListsOf(scene).mMOs.count; ++i)
        ids += std::to_string(ListsOf(scene).mMOs.data[i]->mID) + ",";
    EXPECT_EQ(RunText(scene, "local s = '' for i, mo in ipairs(scene:GetMOs()) do s = s .. mo:GetID() .. ',' end "
                         "return s"),
              ids);

    struct Case
    {
        const char* method;
        int32_t count;
    };
    // The counts are read after the additions above, so the lists that received an object are
    // compared with at least one entry in them.
    const Case cases[] = {
        {"GetAssemblies", ListsOf(scene).mAssemblies.count},
        {"GetMOs", ListsOf(scene).mMOs.count},
        {"GetPSs", ListsOf(scene).mPSs.mPSs.count},
        {"GetJoints", ListsOf(scene).mJoints.count},
        {"GetLights", ListsOf(scene).mLights.GetCount()},
        {"GetControllers", RuntimeOf(scene).mControllers->mControllers.count},
    };
    for (const Case& c : cases)
    {
        // With three objects both halves must be 3, giving "3/3". A stray key would raise the
        // second number above the first.
        const std::string n = std::to_string(c.count);
        EXPECT_EQ(RunText(scene, std::string(TableShape) + "return shape(scene:" + c.method + "())"), n + "/" + n)
            << c.method;
    }
    // The object added last must be the last table entry, which ties the end of the table to a
    // known object as well as to a count.
    EXPECT_EQ(RunText(scene, "local t = scene:GetJoints() return tostring(t[#t]:GetID())"), std::to_string(joint->mID));
    EXPECT_EQ(RunText(scene, "local t = scene:GetControllers() return tostring(t[#t]:GetID())"),
              std::to_string(player->mID));
    EXPECT_EQ(RunText(scene, "local t = scene:GetPSs() return t[#t]:GetName() .. ' ' .. t[#t]:type()"), "Sparks PS");

    // A deleted object leaves no gap.
    const int32_t before = ListsOf(scene).mMOs.count;
    // Removes the middle one of the three added objects, so the entries after it have to move down
    // for the keys to stay 1..n.
    content.DeleteMO(added[1]);
    EXPECT_EQ(RunText(scene, std::string(TableShape) + "return shape(scene:GetMOs())"),
              std::to_string(before - 1) + "/" + std::to_string(before - 1));

    // The game is shared between tests, so each object still alive is taken out again. added[1] is
    // already gone and must not be deleted twice.
    players.DeleteController(player);
    content.DeletePS(sparks);
    content.DeleteLight(light);
    content.DeleteJoint(joint);
    content.DeleteMO(added[0]);
    content.DeleteMO(added[2]);
}

TEST(SceneScriptLists, RangeTablesComeNearestFirstWithoutGaps)
{
    SLVGame& game = test::SharedGame();
    Scene& holder = game.mGameScene;
    SceneCore& scene = test::CoreOf(holder);
    SceneContent& content = test::OwnerOf<SceneContent>(holder);
    // Both coordinates, and the sums with the offsets 1, 2 and 3, are exact in binary floating
    // point, so the script prints whole distances.
    const VectorF centre(123.5f, 871.25f);
    // Distances 3, 1, 2 and 2: two at the same distance, and one just out of range.
    const float offsets[] = {3.0f, 1.0f, 2.0f, -2.0f, 5.01f};
    std::vector<MO*> added;
    for (float dx : offsets)
    {
        MO* mo = content.AddMO(false);
        ASSERT_NE(mo, nullptr);
        mo->mPosition = centre + VectorF(dx, 0.0f);
        // Both flags are set by hand, so that the five objects differ in their distance and not in
        // their state.
        mo->mActive = true;
        mo->mHidden = false;
        added.push_back(mo);
    }
    // math.abs drops the sign, so the objects at +2 and -2 both print 2 and the test does not
    // depend on which of the two comes first.
    const std::string chunk = std::string(TableShape) +
                              "local t = scene:GetMOsInRange(VectorF(123.5, 871.25), 5)\n"
                              "local s = shape(t)\n"
                              "for i, mo in ipairs(t) do s = s .. ' ' .. math.abs(mo:GetPosition().mX - 123.5) end\n"
                              "return s";
    // Four of the five lie within the range of 5. They were added at distances 3, 1, 2 and 2 and
    // must come back sorted as 1 2 2 3.
    EXPECT_EQ(RunText(scene, chunk), "4/4 1 2 2 3");
    // Nothing lies near this point. The answer must still be a table, since shape() would raise an
    // error on nil.
    EXPECT_EQ(RunText(scene, std::string(TableShape) + "return shape(scene:GetJointsInRange(VectorF(-9e9, 0), 1))"),
              "0/0");
    for (MO* mo : added)
        content.DeleteMO(mo);
}

TEST(SceneScriptLists, ScriptsNameAndTagTheCurrentScene)
{
    SLVGame& game = test::SharedGame();
    Scene& holder = game.mGameScene;
    SceneCore& scene = test::CoreOf(holder);
    SceneIdentity& identity = test::OwnerOf<SceneIdentity>(holder);
    // The name and the number of tags are kept for the restore at the end, because this scene is
    // shared with other tests.
    const std::string name = NamesOf(scene).mName;
    const int32_t tags = identity.mTags.count;
    // The spaces around the name are trimmed, while the type stays "Scene".
    EXPECT_EQ(RunText(scene, "scene:SetName('  Duna  ') return scene:GetName() .. '|' .. scene:type()"), "Duna|Scene");
    // The second AddTag fails because ' Moon ' trimmed equals the tag just added. HasTags finds
    // both tags, and 'Rock' was not added.
    EXPECT_EQ(RunText(scene, "return tostring(scene:AddTag('Moon')) .. ' ' .. tostring(scene:AddTag(' Moon ')) .. ' ' .. "
                         "tostring(scene:AddTag('Dust')) .. ' ' .. tostring(scene:HasTags('Dust', 'Moon')) .. ' ' .. "
                         "tostring(scene:HasTag('Rock'))"),
              "true false true true false");
    EXPECT_EQ(RunText(scene, "scene:SetGoalString('Reach the pole') return scene:GetGoalString()"), "Reach the pole");
    NamesOf(scene).mName = name;
    // Cutting the list back to its old length drops the two new tags, which relies on new tags
    // going to the end.
    identity.mTags.SetCount(tags);
    identity.mGoal.clear();
}

}  // namespace
}  // namespace SLV
