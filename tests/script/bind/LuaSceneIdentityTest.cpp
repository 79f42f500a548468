// The scene's identity, tags and the user configuration's scene entries as
// scripts reach them through the global "scene".
#include <gtest/gtest.h>

#include <string>

#include "common/ScriptState.h"
#include "foundation/settings/UserConfig.h"
#include "game/SLVGame.h"

namespace SLV {
namespace {

// Each case gets its own game, configuration and script state. The cases fill mConfig in C++ and
// read it back through the Lua global "scene", or write through "scene" and check mConfig, so both
// sides must reach the same configuration object.
class LuaSceneIdentityTest : public ::testing::Test
{
protected:
    template <typename T>
    T Run(const char* script)
    {
        return mScript.Return<T>(script);
    }

    // Members are destroyed in reverse order, so the script state goes first, while the game and
    // configuration that its scripts reach still exist.
    SLVGame mGame;
    UserConfig mConfig;
    test::ScriptState mScript;
};

TEST_F(LuaSceneIdentityTest, NameTextsAndTags)
{
    // The name loses its outer spaces and keeps the inner one. The description in the next check
    // keeps its spaces as given.
    EXPECT_EQ(Run<std::string>("scene:SetName('  Kelp Caves  ') return scene:GetName()"), "Kelp Caves");
    EXPECT_EQ(Run<std::string>("scene:SetDescriptionString(' deep ') scene:SetGoalString('out')\n"
                               "return scene:GetDescriptionString() .. '|' .. scene:GetGoalString()"),
              " deep |out");
    // The tag is stored trimmed, which is why a plain 'Cave' is refused as a duplicate just after.
    EXPECT_TRUE(Run<bool>("return scene:AddTag(' Cave ')"));
    EXPECT_FALSE(Run<bool>("return scene:AddTag('Cave')"));
    EXPECT_FALSE(Run<bool>("return scene:AddTag('')"));
    EXPECT_TRUE(Run<bool>("scene:AddTag('Water') scene:AddTag('Night') return scene:HasTags('Cave', 'Night')"));
    EXPECT_EQ(Run<std::string>("return scene:GetTagsListArray()"), "['Cave','Water','Night']");
    // Lua arrays count from 1, so t[1] is the first tag added and t[3] the last; with the count in
    // front this gives "3CaveNight".
    EXPECT_EQ(Run<std::string>("local t = scene:GetTags() return #t .. t[1] .. t[3]"), "3CaveNight");
    // Removing the first of three while the third is selected moves the selection to the new last.
    EXPECT_EQ(Run<int>("scene:TagsSelect(2) scene:RemoveTag('Cave') return scene:TagsGetSelectedIndex()"), 1);
    EXPECT_EQ(Run<int>("scene:TagsSelect(-5) return scene:TagsGetSelectedIndex()"), -1);
    // Water and Night are left here. Deleting index 1 removes Night, and the selection falls back
    // to 0, which is Water.
    EXPECT_EQ(Run<int>("scene:TagsSelect(1) scene:TagsDeleteSelected() return scene:TagsGetSelectedIndex()"), 0);
    EXPECT_FALSE(Run<bool>("return scene:HasTag('Night')"));
    EXPECT_EQ(Run<std::string>("scene:RemoveAllTags() return scene:GetTagsListArray()"), "[]");
}

TEST_F(LuaSceneIdentityTest, UserSceneEntries)
{
    // The scene lists run in parallel: index 0 of the names, tag keys, tag values and mappable
    // flags describes the same scene. AddNew gives it an empty row of tags to fill.
    mConfig.mSceneNames.Add("Kelp");
    mConfig.mSceneTagKeys.AddNew();
    mConfig.mSceneTagValues.AddNew();
    mConfig.mSceneMappable.Add(1);
    mConfig.mNewMappableScenes.Add("Kelp");
    // Reading the added scenes also empties that list, so the same call finds nothing the second
    // time.
    EXPECT_EQ(Run<int>("local t = scene:GetAddedUserScenes() return #t"), 1);
    EXPECT_EQ(Run<int>("local t = scene:GetAddedUserScenes() return #t"), 0);
    EXPECT_EQ(Run<std::string>("return scene:GetAllUserScenes()[1]"), "Kelp");
    EXPECT_TRUE(Run<bool>("return scene:SetSceneUserTagValue('Kelp', 'Score', 0.5)"));
    // The number was stored as text; the next check turns that text back into a number.
    EXPECT_EQ(Run<std::string>("return scene:GetSceneUserTagValue('Kelp', 'Score')"), "0.5");
    EXPECT_EQ(Run<double>("return scene:GetSceneUserTagValueNumber('Kelp', 'Score')"), 0.5);
    EXPECT_TRUE(Run<bool>("return scene:RemoveSceneUserTag('Kelp', 'Score')"));
    EXPECT_FALSE(Run<bool>("return scene:RemoveSceneUserTag('Kelp', 'Score')"));
}

TEST_F(LuaSceneIdentityTest, UserSceneListsTagTextsAndRectangles)
{
    mConfig.mSceneNames.Add("Kelp");
    mConfig.mSceneTagKeys.AddNew();
    mConfig.mSceneTagValues.AddNew();
    mConfig.mSceneMappable.Add(1);
    mConfig.mSceneAvailable.Add(1);
    mConfig.mNewMappableScenes.Add("Kelp");
    mConfig.mRemovedMappableScenes.Add("Old");
    mConfig.mUpdatedMappableScenes.Add("Kelp");
    // Taking every scene empties the three change lists.
    EXPECT_EQ(Run<std::string>("return scene:GetAllUserScenes()[1]"), "Kelp");
    // Lengths cannot be negative, so a sum of 0 proves that each of the three lists is empty.
    EXPECT_EQ(Run<int>("return #scene:GetAddedUserScenes() + #scene:GetRemovedUserScenes() + "
                       "#scene:GetUpdatedUserScenes()"),
              0);
    EXPECT_TRUE(Run<bool>("return scene:GetSceneExists('Kelp') and not scene:GetSceneExists('none')"));
    // An unknown scene gives a rectangle of zeros, not nil, so a script can read its corners
    // without a check.
    EXPECT_TRUE(Run<bool>("local r = scene:GetSceneRect('none') return r.mP1.x == 0 and r.mP1.y == 0 and "
                          "r.mP2.x == 0 and r.mP2.y == 0"));

    EXPECT_TRUE(Run<bool>("return scene:SetSceneUserTagValue('Kelp', 't', 0.125)"));
    EXPECT_EQ(mConfig.GetSceneTag(0, "t"), "0.125");
    EXPECT_TRUE(Run<bool>("return scene:RemoveSceneUserTag('Kelp', 't')"));
    EXPECT_FALSE(Run<bool>("return scene:RemoveSceneUserTag('Kelp', 't')"));
    EXPECT_FALSE(Run<bool>("return scene:SetSceneUserTagValue('Kelp', '', 'x')")) << "an empty tag";
    EXPECT_FALSE(Run<bool>("return scene:SetSceneUserTagValue('none', 't', 'x')")) << "an unknown scene";
    // The parentheses cut pcall's results to the first, its status. A table as value raises an
    // error, unlike the empty tag and unknown scene above, which return false.
    EXPECT_FALSE(Run<bool>("return (pcall(function() scene:SetSceneUserTagValue('Kelp', 't', {}) end))"));

    // Values read as numbers: the longest decimal number they begin with.
    const std::pair<const char*, double> numbers[] = {
        {"12.5kg", 12.5}, {"-3", -3.0}, {"+.5", 0.5}, {"1e3", 1000.0}, {"2.", 2.0},  {"abc", 0.0},
        {" 7", 0.0},      {"0x10", 0.0}, {"inf", 0.0}, {"nan", 0.0},    {"-", 0.0},   {"", 0.0},
        {"1e999", 0.0},   {"5e", 5.0},
    };
    // Reading stops at the first character that no longer fits: "12.5kg" gives 12.5, "0x10" only
    // its leading 0, and "5e" gives 5 because no exponent digits follow. A leading space is not
    // skipped, and "1e999" gives 0, not infinity.
    for (const auto& [text, value] : numbers)
    {
        // The empty text takes two steps: a placeholder is written first so that the assertion
        // holds, then the empty text is passed.
        ASSERT_TRUE(mConfig.SetSceneTag(0, "n", text[0] ? text : "placeholder"));
        if (!text[0])
            mConfig.SetSceneTag(0, "n", "");
        EXPECT_EQ(Run<double>("return scene:GetSceneUserTagValueNumber('Kelp', 'n')"), value) << text;
    }
    // An unknown scene reads as 0, just like a text without a number, so the result alone cannot
    // tell them apart.
    EXPECT_EQ(Run<double>("return scene:GetSceneUserTagValueNumber('none', 'n')"), 0.0);
    EXPECT_TRUE(Run<bool>("return scene:SetSceneUserTagValue('Kelp', 'name', '../x')"));
    EXPECT_EQ(mConfig.GetSceneTag(0, "name"), "../x") << "a configuration text, never a path";
}

}  // namespace
}  // namespace SLV
