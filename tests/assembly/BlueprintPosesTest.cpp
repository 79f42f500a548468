/*
 * Tests the poses of a blueprint's joints: playing a range in a loop, moving from one pose to
 * another, and editing the lists. Each joint entry holds its own pose list and selection, and pose
 * i of one joint belongs with pose i of the others, so edits have to keep the lists parallel. A
 * joint's angle comes from the running loop or transition, and from its selected pose when neither
 * runs. The tests set the blueprint's fields directly and then read angles, positions, names and
 * selections back.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"

namespace SLV {
namespace {

using PoseTable = std::vector<std::pair<std::string, float>>;

// Idle 1, Walk 1, Walk 2, Walk 3 in two joint entries; Walk 3 and Idle 1
// lie on both sides of pi, so their shorter arc crosses it.
const PoseTable Walk{{"Idle 1", -3.0f}, {"Walk 1", 1.0f}, {"Walk 2", 2.0f}, {"Walk 3", 3.0f}};

// Gives Hip and Knee the same four poses with Idle 1 selected in both, and selects Hip as the
// joint that the blueprint's pose calls work from.
class PosesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"Hip", "Knee"})
        {
            BlueprintJoint* joint = bp.mJoints.AddNew();
            joint->mName = name;
            for (const auto& [poseName, angle] : Walk)
            {
                JointPose* pose = joint->mPoses.AddNew();
                pose->mName = poseName;
                pose->mAngle = angle;
            }
            joint->mPoses.mSelected = 0;
        }
        bp.mJoints.selected = 0;
    }
    void SelectAll(int32_t index)
    {
        for (int32_t i = 0; i < bp.mJoints.count; ++i)
            bp.mJoints.data[i]->mPoses.mSelected = index;
    }
    std::vector<std::string> Names(int32_t joint) const
    {
        std::vector<std::string> names;
        const PoseList& poses = bp.mJoints.data[joint]->mPoses;
        for (int32_t i = 0; i < poses.GetCount(); ++i)
            names.push_back(poses.GetName(i));
        return names;
    }

    Assembly owner;
    // The reference points into owner, so owner has to be declared first: members are constructed
    // in the order of declaration.
    Blueprint& bp = owner.mBlueprint;
};

TEST_F(PosesTest, LoopRunsThroughTheRangeAndBackOnTheShorterArc)
{
    struct Case
    {
        const char* name;
        std::string from, to;
        float time;
        float position, angle;
    };
    // The time counts poses from the start of the range, with one more unit for the way back. For
    // Walk 1 to Walk 3, 2.25 is two steps up to pose 3 and a quarter of the way back to pose 1:
    // position 3 - 0.25 * 2 = 2.5 and angle 3.0 - 0.25 * 2.0 = 2.5.
    const Case cases[] = {
        // Past the last pose the position runs back to pose 0 and the angle
        // turns from Walk 3 (3.0) towards Idle 1 (-3.0) across pi.
        {"whole list at 3.5", "", "", 3.5f, 1.5f, 3.0f + 0.5f * 0.2831853f},
        {"Walk 1 to Walk 3 at 0", "Walk 1", "Walk 3", 0.0f, 1.0f, 1.0f},
        {"Walk 1 to Walk 3 at 2.25", "Walk 1", "Walk 3", 2.25f, 2.5f, 3.0f - 0.25f * 2.0f},
    };
    bp.mPlayingAnim = true;
    for (const Case& c : cases)
    {
        bp.mAnimFromPose = c.from;
        bp.mAnimToPose = c.to;
        bp.mAnimTime = c.time;
        EXPECT_NEAR(bp.GetJointAngle("Knee"), c.angle, 1e-5f) << c.name;
        EXPECT_NEAR(bp.GetAnimPosePosition(), c.position, 1e-5f) << c.name;
    }
    bp.mAnimSmooth = false;
    bp.mAnimFromPose = bp.mAnimToPose = "";
    bp.mAnimTime = 3.5f;
    EXPECT_FLOAT_EQ(bp.GetJointAngle("Knee"), 3.0f) << "without smoothing the pose's own angle";
    EXPECT_FLOAT_EQ(bp.GetJointAngle("Elbow"), 0.0f) << "an unknown joint";
}

TEST_F(PosesTest, AbsentRangeNamesCountAsTheFirstAndTheLastPose)
{
    bp.mAnimFromPose = "Run 9";
    // A name that is not in the lists widens its own end of the range only; the end that is found
    // keeps its index.
    bp.mAnimToPose = "Walk 2";
    EXPECT_EQ(bp.GetAnimRangeStart(), 0);
    EXPECT_EQ(bp.GetAnimRangeEnd(), 2);
    bp.mAnimFromPose = "Walk 2";
    bp.mAnimToPose = "Run 9";
    EXPECT_EQ(bp.GetAnimRangeStart(), 2);
    EXPECT_EQ(bp.GetAnimRangeEnd(), 3);
}

TEST_F(PosesTest, TransitionsTakeTheShorterArcAndEndAfterTheirDuration)
{
    bp.mPlayingAnim = true;
    bp.StartPoseTransition("Walk 3", "Idle 1");
    EXPECT_FALSE(bp.mPlayingAnim);
    // At the full duration the angle is 3.2831853, which is -3.0 plus a full turn. The result is
    // not wrapped back into the range from -pi to pi.
    bp.mTransitionTime = bp.mTransitionDuration;
    EXPECT_NEAR(bp.GetJointAngle("Hip") - 3.0f, 0.2831853f, 1e-5f) << "across pi, not -6 through 0";

    // Indices outside the list are clamped, so -5 becomes pose 0 and 99 becomes pose 3.
    bp.SetAnimPoses(-5, 99);
    EXPECT_EQ(bp.mTransitionFromPose, "Idle 1");
    EXPECT_EQ(bp.mTransitionToPose, "Walk 3");
    EXPECT_FLOAT_EQ(bp.GetAnimPosePosition(), 0.0f);
    int advances = 0;
    // The limit of 100 turns a transition that never ends into a failed count instead of an
    // endless loop. Twenty-one advances of 16 add up to 336.
    while (bp.mTransitionActive && advances < 100)
    {
        bp.AdvanceAnimation(16);
        ++advances;
    }
    EXPECT_EQ(advances, 21);
    EXPECT_FLOAT_EQ(bp.GetJointAngle("Hip"), -3.0f) << "idle again: the selected pose";
}

TEST_F(PosesTest, NextPoseAfterTheRangesLastIsTheRangesFirst)
{
    bp.mAnimFromPose = "Walk 1";
    bp.mAnimToPose = "Walk 3";
    // Pose 3 ends the range, so the next one is pose 1 and not pose 0, which lies outside the
    // range.
    SelectAll(3);
    bp.TransitionToNextPose();
    EXPECT_EQ(bp.mJoints.data[1]->mPoses.mSelected, 1);
    EXPECT_EQ(bp.mTransitionFromPose, "Walk 3");
    EXPECT_EQ(bp.mTransitionToPose, "Walk 1");
    bp.TransitionToPrevPose();
    EXPECT_EQ(bp.GetSelectedPoseIndex(), 3) << "and back from the first to the last";
}

TEST_F(PosesTest, DeletingAndMovingKeepTheFirstPoseInPlace)
{
    const std::vector<std::string> original = Names(1);
    // Pose 0 is selected here, so it can be neither deleted nor moved down. Moving pose 1 up is
    // refused as well, because that would push pose 0 out of its place.
    bp.DelSelectedPose();
    bp.MoveDownSelectedPose();
    SelectAll(1);
    bp.MoveUpSelectedPose();
    EXPECT_EQ(Names(1), original);

    SelectAll(3);
    bp.DelSelectedPose();
    for (int32_t j = 0; j < 2; ++j)
    {
        EXPECT_EQ(Names(j), (std::vector<std::string>{"Idle 1", "Walk 1", "Walk 2"}));
        EXPECT_EQ(bp.mJoints.data[j]->mPoses.mSelected, 2);
    }
    // The selection travels with the moved pose: Walk 1 goes from index 1 to 2, and so does the
    // selected index.
    SelectAll(1);
    bp.MoveDownSelectedPose();
    EXPECT_EQ(Names(0), (std::vector<std::string>{"Idle 1", "Walk 2", "Walk 1"}));
    EXPECT_EQ(bp.GetSelectedPoseIndex(), 2);
}

TEST_F(PosesTest, OnlyIdleOneCarriesItsAngleToTheJoint)
{
    bp.SetSelectedPoseAngle(0.5f);
    EXPECT_FLOAT_EQ(bp.JointGetAngle(), 0.5f);
    SelectAll(2);
    bp.SetSelectedPoseAngle(1.5f);
    EXPECT_FLOAT_EQ(bp.GetSelectedPoseAngle(), 1.5f);
    EXPECT_FLOAT_EQ(bp.JointGetAngle(), 0.5f);
    EXPECT_FLOAT_EQ(bp.mJoints.data[1]->mPoses.GetAngleAt(2), 2.0f) << "only the selected joint entry";
}

TEST_F(PosesTest, AddPoseWithAStoredSelectionOutOfRangeKeepsTheListsParallel)
{
    // The two selections now differ, 9 and 0, yet the new pose has to land at the same index in
    // both lists.
    bp.mJoints.data[0]->mPoses.mSelected = 9;
    bp.AddPose();
    for (int32_t j = 0; j < 2; ++j)
    {
        EXPECT_EQ(Names(j), (std::vector<std::string>{"Idle 1", "Walk 1", "Walk 2", "Walk 3", "Walk 4"}));
        EXPECT_EQ(bp.mJoints.data[j]->mPoses.mSelected, 4);
    }
}

TEST_F(PosesTest, PoseNameColoursMarkEmptyAndRepeatedNames)
{
    for (int32_t j = 0; j < 2; ++j)
    {
        bp.mJoints.data[j]->mPoses.mList.data[2]->mName = "Walk 1";
        bp.mJoints.data[j]->mPoses.mList.data[3]->mName = "";
    }
    // Both bearers of a repeated name are marked, not just the later one, and the empty name at
    // index 3 as well.
    EXPECT_EQ(bp.GetPosesListColorsArray(), "['','%23AA0000','%23AA0000','%23AA0000']");
    bp.mJoints.selected = -1;
    EXPECT_EQ(bp.GetPosesListColorsArray(), "");
    EXPECT_EQ(bp.GetSelectedPoseIndex(), 0);
}

}  // namespace
}  // namespace SLV
