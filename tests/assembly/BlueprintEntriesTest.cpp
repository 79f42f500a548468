/*
 * Loads joint and MO entries stored in older versions and checks what the current fields make of
 * them, then covers pose lists, copies and unknown versions. OldJoint and OldMO describe the
 * stored form, the fixture functions write it to a file, and the file must be rewound before Load
 * reads it. Pose lists matter to joints because loading a joint also sees to its first pose.
 */
#include <gtest/gtest.h>

#include <memory>

#include "assembly/BlueprintEntries.h"
#include "assembly/BlueprintFixtures.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"

namespace SLV {
namespace {

using test::OldJoint;
using test::OldMO;

std::unique_ptr<BlueprintJoint> LoadJoint(const OldJoint& old)
{
    File file;
    test::WriteJoint(file, old);
    file.Seek(0);
    auto joint = std::make_unique<BlueprintJoint>();
    EXPECT_TRUE(joint->Load(file)) << old.version;
    return joint;
}

TEST(BlueprintJointEntryTest, MountFlagsOfOldVersions)
{
    // A stored flag can load differently by version: the world flag of version 6 comes out as
    // terrain, that of version 7 as world. In version 5 the object flag turns on terrain too, and
    // version 4 ends without any of the four.
    struct Case
    {
        OldJoint stored;
        bool mount, objects, terrain, world;
    } cases[] = {
        {{.version = 6, .autoWorld = true}, false, false, true, false},
        {{.version = 7, .autoWorld = true}, false, false, false, true},
        {{.version = 5, .mount = true, .autoObjects = true}, true, true, true, false},
        {{.version = 4, .mount = true, .autoObjects = true, .autoTerrain = true, .gearPins = true}, false, false,
         false, false},
    };
    for (const Case& c : cases)
    {
        const auto loaded = LoadJoint(c.stored);
        const BlueprintJoint& joint = *loaded;
        EXPECT_EQ(joint.mMountJoint, c.mount) << c.stored.version;
        EXPECT_EQ(joint.mAutoMountToObjects, c.objects) << c.stored.version;
        EXPECT_EQ(joint.mAutoMountToTerrain, c.terrain) << c.stored.version;
        EXPECT_EQ(joint.mAutoMountToWorld, c.world) << c.stored.version;
    }
    // The gear pin flag is taken from version 4 but not from version 3.
    EXPECT_TRUE(LoadJoint({.version = 4, .gearPins = true})->mGearPinObjects);
    EXPECT_FALSE(LoadJoint({.version = 3, .gearPins = true})->mGearPinObjects);
}

// Pose 0 carries the joint's own angle. If the stored list starts with another pose, Idle 1 is put
// before it; if Idle 1 is there already, its stored 0.1 gives way to 1.25. Walk 1 keeps its 0.7,
// and version 1 loads without poses.
TEST(BlueprintJointEntryTest, TheFirstPoseIsIdleOneWithTheJointsAngle)
{
    struct Case
    {
        std::vector<std::pair<std::string, float>> stored;
        std::vector<std::string> names;
    } cases[] = {
        {{}, {"Idle 1"}},
        {{{"Idle 2", 0.5f}, {"Walk 1", 0.7f}}, {"Idle 1", "Idle 2", "Walk 1"}},
        {{{"Idle 1", 0.1f}, {"Walk 1", 0.7f}}, {"Idle 1", "Walk 1"}},
    };
    for (const Case& c : cases)
    {
        const auto loaded = LoadJoint({.angle = 1.25f, .poses = c.stored});
        const BlueprintJoint& joint = *loaded;
        ASSERT_EQ(joint.mPoses.GetCount(), int(c.names.size()));
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(joint.mPoses.GetName(int(i)), c.names[i]);
        EXPECT_FLOAT_EQ(joint.mPoses.mList.data[0]->mAngle, 1.25f);
        if (c.stored.size() == 2)
        {
            EXPECT_FLOAT_EQ(joint.mPoses.GetAngle("Walk 1"), 0.7f);
        }
    }
    EXPECT_EQ(LoadJoint({.version = 1})->mPoses.GetCount(), 0);
}

TEST(PoseListTest, Operations)
{
    PoseList poses;
    poses.EnsureIdlePose();
    poses.AddNew()->mName = "Walk 1";
    poses.mList.data[1]->mAngle = 0.4f;
    poses.mSelected = 1;
    // The copy goes right after the selected pose, becomes the selection and gets the next number
    // in its name, with the angle kept.
    poses.InsertCopyAfterSelected();
    ASSERT_EQ(poses.GetCount(), 3);
    EXPECT_EQ(poses.GetName(2), "Walk 2");
    EXPECT_FLOAT_EQ(poses.mList.data[2]->mAngle, 0.4f);
    EXPECT_EQ(poses.mSelected, 2);

    poses.mSelected = 0;
    // Pose 0 refuses a new name, so it stays Idle 1.
    poses.SetSelectedName("Renamed");
    EXPECT_EQ(poses.GetName(0), "Idle 1");
    poses.mSelected = 1;
    poses.SetSelectedName("  Run 1  ");
    EXPECT_EQ(poses.GetName(1), "Run 1");

    // A selection from a file may lie outside the list: nothing happens.
    for (int selected : {-1, 3, 99})
    {
        poses.mSelected = selected;
        poses.InsertCopyAfterSelected();
        EXPECT_EQ(poses.GetCount(), 3);
        EXPECT_EQ(poses.GetSelectedName(), "");
    }
    EXPECT_EQ(poses.IndexOf(""), -1);
    EXPECT_EQ(poses.IndexOf("Walk 2"), 2);
    // Items are percent-encoded: "Run 1 ( 22.9183 ) ".
    EXPECT_EQ(poses.GetListText(), "['Idle%201%20%28%200%20%29%20','Run%201%20%28%2022%2E9183%20%29%20',"
                                   "'Walk%202%20%28%2022%2E9183%20%29%20']");
}

// An entry removed or inserted before the selection shifts it, so that it stays on the same pose:
// 2 becomes 1, or 1 becomes 2. An index equal to the count is good for inserting but not for
// removing, and an emptied list has selection -1.
TEST(PoseListTest, ListSelectionRules)
{
    struct Case
    {
        const char* name;
        int count, selected;
        bool insert;
        int index;
        bool ok;
        int countAfter, selectedAfter;
    } cases[] = {
        {"remove 1 of 3, selection 2", 3, 2, false, 1, true, 2, 1},
        {"remove the only one", 1, 0, false, 0, true, 0, -1},
        {"remove the selected last", 3, 2, false, 2, true, 2, 1},
        {"remove out of range", 3, 1, false, 3, false, 3, 1},
        {"insert at the end", 3, 0, true, 3, true, 4, 0},
        {"insert beyond the end", 3, 0, true, 4, false, 3, 0},
        {"insert before the selection", 3, 1, true, 0, true, 4, 2},
    };
    for (const Case& c : cases)
    {
        PoseList poses;
        for (int i = 0; i < c.count; ++i)
            poses.AddNew();
        poses.mList.selected = c.selected;
        const bool ok = c.insert ? poses.InsertNewAt(c.index) != nullptr : poses.RemoveAt(c.index);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(poses.GetCount(), c.countAfter) << c.name;
        EXPECT_EQ(poses.mList.selected, c.selectedAfter) << c.name;
    }
}

TEST(BlueprintMOEntryTest, ScaleOfOldVersionsAndTextureReference)
{
    // A version 3 scale is multiplied by 1.875, so 2 becomes 3.75. In version 2 the stored 5
    // doesn't count and the result is 1.875 itself, while version 5 loads unchanged.
    struct ScaleCase
    {
        int version;
        VectorF stored, loaded;
    } scales[] = {{3, {2, 2}, {3.75f, 3.75f}}, {5, {2, 2}, {2, 2}}, {2, {5, 5}, {1.875f, 1.875f}}};
    for (const ScaleCase& c : scales)
    {
        File file;
        test::WriteMO(file, {.version = c.version, .scale = c.stored});
        file.Seek(0);
        BlueprintMO mo;
        EXPECT_TRUE(mo.Load(file));
        EXPECT_FLOAT_EQ(mo.mScale.mX, c.loaded.mX) << c.version;
        EXPECT_FLOAT_EQ(mo.mScale.mY, c.loaded.mY) << c.version;
    }

    // One crop coordinate other than -1 is enough for the point form. The rectangle form needs a
    // width, so 0 by 32 gives the bare file name.
    struct RefCase
    {
        int pointX, pointY, w, h;
        const char* ref;
    } refs[] = {
        {-1, -1, 64, 32, "wheel:0,0,64,32"}, {5, -1, 64, 32, "wheel>5,-1"}, {-1, -1, 0, 32, "wheel"}};
    for (const RefCase& c : refs)
    {
        BlueprintMO mo;
        mo.mTextureFile = "wheel";
        mo.mCropPointX = c.pointX, mo.mCropPointY = c.pointY, mo.mCropXX = c.w, mo.mCropYY = c.h;
        EXPECT_EQ(mo.GetTextureKey(), c.ref);
    }
}

// A copy isn't tied to the object built from its source, so its index is -1 and the texture mark
// is down. A null source leaves the copy as it was.
TEST(BlueprintEntriesTest, CopiesLeaveTheBuiltObjectsBehind)
{
    BlueprintMO mo;
    mo.mName = "A";
    mo.mMOIndex = 4;
    mo.mTextureChanged = true;
    BlueprintMO copy;
    copy.CopyFrom(&mo);
    copy.CopyFrom(nullptr);
    EXPECT_EQ(copy.mName, "A");
    EXPECT_EQ(copy.mMOIndex, -1);
    EXPECT_FALSE(copy.mTextureChanged);

    BlueprintJoint joint;
    joint.mName = "J";
    joint.mJointIndex = 2;
    joint.mPoses.EnsureIdlePose();
    BlueprintJoint jointCopy;
    jointCopy.CopyFrom(&joint);
    EXPECT_EQ(jointCopy.mJointIndex, -1);
    EXPECT_EQ(jointCopy.mPoses.GetName(0), "Idle 1");
    EXPECT_EQ(jointCopy.mPoses.mSelected, 0);
}

TEST(BlueprintEntriesTest, UnknownVersionsAreRefused)
{
    SLVLogger logger;
    File file;
    // The file holds nothing but the version byte, so Load must refuse before it reads on.
    file.SaveChar(11);
    file.Seek(0);
    BlueprintMO mo;
    EXPECT_FALSE(mo.Load(file));
    EXPECT_EQ(SLVLogger::GetLastError(), "BlueprintMO::Load - unknown version 11");
    File joint;
    joint.SaveChar(8);
    joint.Seek(0);
    BlueprintJoint j;
    EXPECT_FALSE(j.Load(joint));
    EXPECT_EQ(SLVLogger::GetLastError(), "BlueprintJoint::Load - unknown version 8");
}

}  // namespace
}  // namespace SLV
