// The scene's identity, tags and the user configuration's scene entries as
// scripts reach them through the global "scene".
#include <gtest/gtest.h>

#include <string>

#include "common/ScriptState.h"
#include "foundation/settings/UserConfig.h"
#include "game/SLVGame.h"
#include "world/scene/Scene.h"

namespace SLV {
namespace {

class LuaSceneIdentityTest : public ::testing::Test
{
protected:
    template <typename T>
    T Run(const char* script)
    {
        return mScript.Return<T>(script);
    }

    SLVGame mGame;
    UserConfig mConfig;
    test::ScriptState mScript;
};

TEST_F(LuaSceneIdentityTest, NameTextsAndTags)
{
    // The name loses its outer spaces, while the description below keeps them.
    EXPECT_EQ(Run<std::string>("scene:SetName('  Kelp Caves  ') return scene:GetName()"), "Kelp Caves");
    EXPECT_EQ(Run<std::string>("scene:SetDescriptionString(' deep ') scene:SetGoalString('out')\n"
                               "return scene:GetDescriptionString() .. '|' .. scene:GetGoalString()"),
              " deep |out");
    // The tag is stored trimmed, so adding 'Cave' next is a duplicate and returns false, as does
    // an empty tag.
    EXPECT_TRUE(Run<bool>("return scene:AddTag(' Cave ')"));
    EXPECT_FALSE(Run<bool>("return scene:AddTag('Cave')"));
    EXPECT_FALSE(Run<bool>("return scene:AddTag('')"));
    EXPECT_TRUE(Run<bool>("scene:AddTag('Water') scene:AddTag('Night') return scene:HasTags('Cave', 'Night')"));
    // The script state and scene live for the whole test, so each step builds on the tags left by
    // the one before, listed in the order they were added.
    EXPECT_EQ(Run<std::string>("return scene:GetTagsListArray()"), "['Cave','Water','Night']");
    // Removing the first of three while the third is selected moves the selection to the new last.
    EXPECT_EQ(Run<int>("scene:TagsSelect(2) scene:RemoveTag('Cave') return scene:TagsGetSelectedIndex()"), 1);
    // A negative index ends as -1 and not as the -5 passed in.
    EXPECT_EQ(Run<int>("scene:TagsSelect(-5) return scene:TagsGetSelectedIndex()"), -1);
    // Only Water and Night are left here, so index 1 deletes Night and the selection falls back to
    // 0, Water.
    EXPECT_EQ(Run<int>("scene:TagsSelect(1) scene:TagsDeleteSelected() return scene:TagsGetSelectedIndex()"), 0);
    EXPECT_FALSE(Run<bool>("return scene:HasTag('Night')"));
    EXPECT_EQ(Run<std::string>("scene:RemoveAllTags() return scene:GetTagsListArray()"), "[]");
}

TEST_F(LuaSceneIdentityTest, UserSceneEntries)
{
    // Name, tag keys, tag values and mappable flag are parallel lists: each gets one entry, so
    // index 0 describes Kelp in all of them.
    mConfig.mSceneNames.Add("Kelp");
    mConfig.mSceneTagKeys.AddNew();
    mConfig.mSceneTagValues.AddNew();
    mConfig.mSceneMappable.Add(1);
    mConfig.mNewMappableScenes.Add("Kelp");
    // Asking for the added scenes empties that list, so the second call returns none, though Kelp
    // stays among all user scenes.
    EXPECT_EQ(Run<int>("local t = scene:GetAddedUserScenes({}) return #t"), 1);
    EXPECT_EQ(Run<int>("local t = scene:GetAddedUserScenes({}) return #t"), 0);
    EXPECT_EQ(Run<std::string>("return scene:GetAllUserScenes({})[1]"), "Kelp");
    EXPECT_TRUE(Run<bool>("return scene:SetSceneUserTagValue('Kelp', 'Score', 0.5)"));
    // The number passed in reads back both as text and as a number; 0.5 is exact in binary, so
    // plain equality holds.
    EXPECT_EQ(Run<std::string>("return scene:GetSceneUserTagValue('Kelp', 'Score')"), "0.5");
    EXPECT_EQ(Run<double>("return scene:GetSceneUserTagValueNumber('Kelp', 'Score')"), 0.5);
    EXPECT_TRUE(Run<bool>("return scene:RemoveSceneUserTag('Kelp', 'Score')"));
    EXPECT_FALSE(Run<bool>("return scene:RemoveSceneUserTag('Kelp', 'Score')"));
}

}  // namespace
}  // namespace SLV
