// The user configuration's scene entries as scripts reach them.
#include "world/SceneUserTags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/StringArray.h"
#include "foundation/settings/UserConfig.h"

namespace SLV {
namespace {

// Takes the first count strings, since count, not the container's size, says how many entries are
// in use.
std::vector<std::string> Names(const StringArray& list)
{
    return std::vector<std::string>(list.strings.begin(), list.strings.begin() + list.count);
}

// The functions under test are given no configuration, yet they see what is put into mConfig.
// Being a member, it is built anew for each test, so lists emptied by one test are full again in
// the next.
class SceneUserTagsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Names, keys and values are parallel lists, so they grow together: index 0 is "Roduriv",
        // 1 is "Menu" and 2 is "Kelp".
        for (const char* name : {"Roduriv", "Menu", "Kelp"})
        {
            mConfig.mSceneNames.Add(name);
            mConfig.mSceneTagKeys.AddNew();
            mConfig.mSceneTagValues.AddNew();
        }
        // One flag per name: "Menu" gets 0, which is why TakeAllUserScenes returns only the other
        // two.
        for (uint8_t flag : {1, 0, 1})
            mConfig.mSceneMappable.Add(flag);
        // A single record for three names, so "Kelp" at index 2 has no bounds.
        mConfig.mSceneBounds.Add(SceneBoundsRecord{1.0f, 2.0f, 3.0f, 4.0f});
        mConfig.mNewMappableScenes.Add("Kelp");
        mConfig.mRemovedMappableScenes.Add("Old");
        mConfig.mUpdatedMappableScenes.Add("Roduriv");
    }

    UserConfig mConfig;
};

TEST_F(SceneUserTagsTest, ListsAreHandedOutOnce)
{
    // Taking empties the configuration's list: the first call gets "Kelp", the second nothing.
    StringArray first, second;
    TakeAddedUserScenes(first);
    TakeAddedUserScenes(second);
    EXPECT_EQ(Names(first), std::vector<std::string>{"Kelp"});
    EXPECT_EQ(second.count, 0);

    // SetUp put "Old" and "Roduriv" into the removed and updated lists, but after the calls before
    // them these two takes find nothing.
    StringArray all, removed, updated;
    TakeAllUserScenes(all);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Roduriv", "Kelp"}));
    TakeRemovedUserScenes(removed);
    TakeUpdatedUserScenes(updated);
    EXPECT_EQ(removed.count, 0);
    EXPECT_EQ(updated.count, 0);
}

TEST_F(SceneUserTagsTest, TagValuesAsTextAndNumbers)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // These values are exact in binary, so the number read back from the text can be compared
    // without a tolerance.
    for (const Case c : {Case{0.5f, "0.5"}, Case{2.0f, "2"}, Case{-1.25f, "-1.25"}})
    {
        ASSERT_TRUE(SetSceneUserTagValue("Menu", "Score", c.value));
        EXPECT_EQ(GetSceneUserTagValue("Menu", "Score"), c.text);
        EXPECT_EQ(GetSceneUserTagValueNumber("Menu", "Score"), double(c.value));
    }
    mConfig.SetSceneTag(1, "Marker", "abc");
    mConfig.SetSceneTag(1, "Lead", "12 apples");
    // Text that does not start with a number reads as 0, as does an unknown scene; 0 therefore
    // does not prove that a tag exists.
    EXPECT_EQ(GetSceneUserTagValueNumber("Menu", "Marker"), 0.0);
    EXPECT_EQ(GetSceneUserTagValueNumber("Menu", "Lead"), 12.0);
    EXPECT_EQ(GetSceneUserTagValueNumber("Nowhere", "Lead"), 0.0);
    EXPECT_FALSE(SetSceneUserTagValue("Nowhere", "Score", 1.0f));
    EXPECT_FALSE(SetSceneUserTagValue("Menu", "", 1.0f));
}

TEST_F(SceneUserTagsTest, RemovingAMissingKeyChangesNothing)
{
    mConfig.SetSceneTag(0, "Keep", "1");
    // Cleared after the set-up call, so that a true value later can only come from a removal.
    mConfig.mChanged = false;
    EXPECT_FALSE(RemoveSceneUserTag("Roduriv", "Gone"));
    EXPECT_FALSE(RemoveSceneUserTag("Nowhere", "Keep"));
    EXPECT_FALSE(mConfig.mChanged);
    EXPECT_EQ(mConfig.mSceneTagKeys.data[0]->count, 1);
    EXPECT_TRUE(RemoveSceneUserTag("Roduriv", "Keep"));
    EXPECT_EQ(GetSceneUserTagValue("Roduriv", "Keep"), "");
    EXPECT_TRUE(mConfig.mChanged);
}

TEST_F(SceneUserTagsTest, RectanglesOfEntries)
{
    const RectF known = GetUserSceneRect("Roduriv");
    EXPECT_EQ(known.mP1.mX, 1.0f);
    EXPECT_EQ(known.mP2.mY, 4.0f);
    // "Kelp" is a known name without bounds, "Nowhere" no name at all; both give the zero
    // rectangle.
    for (const char* name : {"Kelp", "Nowhere"})
    {
        const RectF none = GetUserSceneRect(name);
        EXPECT_EQ(none.mP1.mX, 0.0f);
        EXPECT_EQ(none.mP2.mY, 0.0f);
    }
}

}  // namespace
}  // namespace SLV
