// The blueprint editing API as the editor's panel calls it: real Lua on the
// engine's own state, with the blueprint of an assembly as "bp".
#include <gtest/gtest.h>

#include <string>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "common/ScriptState.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "script/bind/LuaBlueprint.h"

namespace SLV {
namespace {

// Scripts reach the same blueprint that the tests read and write directly, so a test can set up
// entries in C++, call the API from Lua and check the fields afterwards.
class BlueprintEditingTest : public ::testing::Test
{
protected:
    void SetUp() override { lua.SetGlobal("bp", RefOfBlueprint(&owner)); }
    // The fatal assertion ends just this helper. The test itself goes on after a failed script,
    // with the Lua error in the output.
    void Run(const std::string& script)
    {
        ASSERT_EQ(luaL_dostring(lua.State(), script.c_str()), 0) << lua_tostring(lua.State(), -1);
    }
    template <typename T>
    T Eval(const std::string& expression)
    {
        return lua.Return<T>(("return " + expression).c_str());
    }
    // Adds an entry straight to the list, without the master flag that bp:AddMO() gives the first
    // one. A list's first entry ends up selected, which the crop and pose tests rely on.
    BlueprintMO* AddMO(const std::string& name)
    {
        BlueprintMO* mo = bp.mMOs.AddNew();
        mo->mName = name;
        return mo;
    }
    // The two names are stored as given and need not belong to an MO. The idle pose makes sure
    // that pose 0 exists for the tests that set its angle.
    BlueprintJoint* AddJoint(const std::string& name, const std::string& a, const std::string& b)
    {
        BlueprintJoint* joint = bp.mJoints.AddNew();
        joint->mName = name;
        joint->mObjAName = a;
        joint->mObjBName = b;
        joint->mPoses.EnsureIdlePose();
        return joint;
    }

    SLVConfig options;
    UserConfig user;
    Assembly owner;
    Blueprint& bp = owner.mBlueprint;
    test::ScriptState lua;
};

TEST_F(BlueprintEditingTest, AddedEntriesGoAfterTheSelection)
{
    Run("bp:AddMO()");
    ASSERT_EQ(bp.mMOs.count, 1);
    EXPECT_TRUE(bp.mMOs.data[0]->mMaster);
    EXPECT_EQ(Eval<int>("bp:GetSelectedMOIndex()"), 0);
    Run("bp:AddMO()");
    ASSERT_EQ(bp.mMOs.count, 2);
    EXPECT_EQ(Eval<int>("bp:GetSelectedMOIndex()"), 1);
    EXPECT_FALSE(bp.mMOs.data[1]->mMaster);

    for (int i = 0; i < 3; ++i)
        Run("bp:AddJoint()");
    ASSERT_EQ(bp.mJoints.count, 3);
    bp.mJoints.data[0]->mPoses.mSelected = 0;
    bp.AddPose();
    // With nothing selected the new joint goes to the end, index 3 of 4. Its poses come from entry
    // 0, which has two by now.
    bp.mJoints.selected = -1;
    Run("bp:AddJoint()");
    ASSERT_EQ(bp.mJoints.count, 4);
    EXPECT_EQ(Eval<int>("bp:GetJointSelectedIndex()"), 3);
    const PoseList& copied = bp.mJoints.data[3]->mPoses;
    ASSERT_EQ(copied.GetCount(), 2) << "the poses of joint entry 0";
    EXPECT_EQ(copied.GetName(1), bp.mJoints.data[0]->mPoses.GetName(1));
}

// The selected MO is preferred, then the master, then the first in the list. Two plain MOs give
// Body, making Arm the master gives Arm, and selecting index 0 gives Body again although Arm is
// still the master.
TEST_F(BlueprintEditingTest, AddedPSsLinkToTheSelectedMasterOrFirstMO)
{
    Run("bp:AddPS()");
    EXPECT_EQ(Eval<std::string>("bp:PSGetLinkObjName()"), "");
    AddMO("Body");
    AddMO("Arm");
    bp.mMOs.selected = -1;
    Run("bp:AddPS()");
    EXPECT_EQ(Eval<std::string>("bp:PSGetLinkObjName()"), "Body");
    bp.mMOs.data[1]->mMaster = true;
    Run("bp:AddPS()");
    EXPECT_EQ(Eval<std::string>("bp:PSGetLinkObjName()"), "Arm");
    bp.mMOs.selected = 0;
    Run("bp:AddPS()");
    EXPECT_EQ(Eval<std::string>("bp:PSGetLinkObjName()"), "Body");
}

// The array of MOs runs backwards and its colours must run the same way to fit, while GetMOsList
// and the joints run forwards. Texts are percent-encoded, so %23 stands for the number sign of a
// colour. It marks an empty name and both entries of a double one, not just the second.
TEST_F(BlueprintEditingTest, ListTextsRunFromTheLastMOAndMarkBadNames)
{
    AddMO("Leg");
    AddMO("");
    AddMO("Arm");
    const std::string unnamed = PercentEncode("! UNNAMED !");
    EXPECT_EQ(Eval<std::string>("bp:GetMOsListArray()"), "['Arm','" + unnamed + "','Leg']");
    EXPECT_EQ(Eval<std::string>("bp:GetMOsListColorsArray()"), "['','%23AA0000','']");
    EXPECT_EQ(Eval<std::string>("bp:GetMOsList()"), "Leg, , Arm");
    AddJoint("Knee", "Leg", "Arm");
    AddJoint("Knee", "Leg", "Arm");
    AddJoint("Hip", "Leg", "Arm");
    EXPECT_EQ(Eval<std::string>("bp:GetJointsListArray()"), "['Knee','Knee','Hip']");
    EXPECT_EQ(Eval<std::string>("bp:GetJointsListColorsArray()"), "['%23AA0000','%23AA0000','']");
    EXPECT_EQ(Eval<std::string>("bp:GetLightsListArray()"), "[]");
    EXPECT_EQ(Eval<std::string>("bp:GetLightsList()"), "");
}

// The flag is cleared before each call to show the difference: SelectMO sets it even for index 5
// of 2, SelectPS with a bad index does not. The selection itself stays in both cases.
TEST_F(BlueprintEditingTest, SelectingOutOfRange)
{
    AddMO("A");
    AddMO("B");
    bp.mPSs.AddNew();
    bp.mMOs.selected = 1;
    owner.mBlueprintChanged = false;
    Run("bp:SelectMO(5)");
    EXPECT_TRUE(owner.mBlueprintChanged) << "marked even when out of range";
    EXPECT_EQ(bp.mMOs.selected, 1);
    owner.mBlueprintChanged = false;
    Run("bp:SelectPS(3)");
    EXPECT_FALSE(owner.mBlueprintChanged);
    EXPECT_EQ(bp.mPSs.selected, 0);
    EXPECT_FALSE(Eval<bool>("bp:SelectJoint(0)"));
}

TEST_F(BlueprintEditingTest, CropRectangleAndCropPointExcludeEachOther)
{
    AddMO("Wheel")->mTextureFile = "wheel.png";
    Run("bp:MOSetTextureCrop(1, 2, 30, 40)");
    EXPECT_EQ(Eval<std::string>("bp:MOGetTexture()"), "wheel.png>0,0") << "the crop point wins once set to (0, 0)";
    Run("bp:MOSetTextureCropPoint(5, 6)");
    EXPECT_EQ(Eval<int>("bp:MOGetTextureCrop().mP2.mX"), 0);
    EXPECT_EQ(Eval<std::string>("bp:MOGetTexture()"), "wheel.png>5,6");
    // A point of (-1, -1) means none. Changing just one number of the rectangle then puts the
    // point to 0, as setting the whole rectangle did.
    bp.mMOs.data[0]->mCropPointX = bp.mMOs.data[0]->mCropPointY = -1;
    Run("bp:MOSetTextureCropXX(7)");
    EXPECT_EQ(Eval<int>("bp:MOGetTextureCropPoint().mX"), 0);
    bp.mMOs.selected = -1;
    EXPECT_EQ(Eval<int>("bp:MOGetTextureCropPoint().mY"), -1) << "without a selected entry";
}

// Renaming takes two calls: one stores the new name, the other applies it with the outer blanks
// cut off. Wheel is end B of one joint and end A of the other, so both fields are covered.
TEST_F(BlueprintEditingTest, RenamingAnMOFollowsEveryReference)
{
    AddMO("Body");
    AddMO("Wheel");
    AddJoint("Axle", "Body", "Wheel");
    AddJoint("Gear", "Wheel", "Body");
    bp.mPSs.AddNew()->mLinkObjName = "Wheel";
    bp.mLights.AddNew()->mLinkObjName = "Wheel";
    bp.mMOs.selected = 1;
    Run("bp:MOSetRenameName('Body') bp:MORename()");
    EXPECT_EQ(bp.mMOs.data[1]->mName, "Wheel") << "a taken name does nothing";
    EXPECT_FALSE(Eval<bool>("bp:MOCanRename()"));
    Run("bp:MOSetRenameName('  Rim ') bp:MORename()");
    EXPECT_EQ(bp.mMOs.data[1]->mName, "Rim");
    EXPECT_EQ(bp.mJoints.data[0]->mObjBName, "Rim");
    EXPECT_EQ(bp.mJoints.data[1]->mObjAName, "Rim");
    EXPECT_EQ(bp.mJoints.data[1]->mObjBName, "Body");
    EXPECT_EQ(bp.mPSs.data[0]->mLinkObjName, "Rim");
    EXPECT_EQ(bp.mLights.data[0]->mLinkObjName, "Rim");
}

// Each paste takes a further number: Knee gives Knee1, then Knee2. PasteMOEntry adds a number even
// when the plain name is free.
TEST_F(BlueprintEditingTest, PastedEntriesGetNewNumberedNames)
{
    AddMO("Leg");
    AddMO("Arm");
    AddJoint("Knee", "Leg", "Arm");
    bp.mJoints.selected = 0;
    Run("bp:CopySelectedJoint() bp:PasteJoint()");
    EXPECT_EQ(Eval<std::string>("bp:JointGetName()"), "Knee1");
    Run("bp:PasteJoint()");
    EXPECT_EQ(Eval<std::string>("bp:JointGetName()"), "Knee2");
    EXPECT_EQ(bp.mJoints.count, 3);

    BlueprintMO body;
    body.mName = "Body";
    body.mMaster = true;
    BlueprintMO* pasted = bp.PasteMOEntry(body);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->mName, "Body1") << "even though no entry is named Body";
    EXPECT_TRUE(pasted->mMaster);
}

TEST_F(BlueprintEditingTest, ScaleAndFlip)
{
    BlueprintMO* mo = AddMO("Body");
    mo->mPosition = VectorF(1.0f, 2.0f);
    BlueprintJoint* joint = AddJoint("Hip", "Body", "Leg");
    joint->mObjAPos = VectorF(1.0f, -0.5f);
    joint->mObjBPos = VectorF(3.0f, 4.0f);
    joint->mObjBByPic = true;
    joint->mPoses.mList.data[0]->mAngle = 0.75f;
    BlueprintPS* ps = bp.mPSs.AddNew();
    ps->mLinkObjPos = VectorF(0.5f, 0.25f);
    ps->mLinkObjOrientation = 0.3f;

    // Zero and negative factors are refused before anything changes, so there is no undo step
    // either.
    Run("bp:ScaleBlueprint(0) bp:ScaleBlueprint(-2)");
    EXPECT_EQ(mo->mPosition, VectorF(1.0f, 2.0f));
    EXPECT_EQ(owner.mUndoHistory.GetCount(), 0) << "no series opened";
    // One call doubles positions, scales and anchors, for example (1, -0.5) to (2, -1), and leaves
    // a single undo step with the series closed.
    Run("bp:ScaleBlueprint(2)");
    EXPECT_EQ(mo->mPosition, VectorF(2.0f, 4.0f));
    EXPECT_EQ(mo->mScale, VectorF(2.0f, 2.0f));
    EXPECT_EQ(joint->mObjAPos, VectorF(2.0f, -1.0f));
    EXPECT_EQ(joint->mObjBPos, VectorF(3.0f, 4.0f)) << "anchors by picture stay";
    EXPECT_EQ(ps->mLinkObjPos, VectorF(1.0f, 0.5f));
    EXPECT_EQ(owner.mUndoHistory.GetCount(), 1);
    EXPECT_FALSE(owner.mUndoSerieOpen);

    // Flipping turns the sign of the anchor's Y, the pose angle and the orientation of the PS.
    // Doing it twice must give back the start.
    Run("bp:FlipBlueprint()");
    EXPECT_FLOAT_EQ(joint->mObjAPos.mY, 1.0f);
    EXPECT_FLOAT_EQ(joint->mPoses.mList.data[0]->mAngle, -0.75f);
    EXPECT_FLOAT_EQ(ps->mLinkObjOrientation, -0.3f);
    Run("bp:FlipBlueprint()");
    EXPECT_EQ(joint->mObjAPos, VectorF(2.0f, -1.0f));
    EXPECT_FLOAT_EQ(joint->mPoses.mList.data[0]->mAngle, 0.75f);
    EXPECT_EQ(ps->mLinkObjPos, VectorF(1.0f, 0.5f));
    EXPECT_FLOAT_EQ(ps->mLinkObjOrientation, 0.3f);
    EXPECT_EQ(mo->mPosition, VectorF(2.0f, 4.0f));
}

TEST_F(BlueprintEditingTest, SetScriptRecordsOnlyRealChanges)
{
    bp.mScript = "return 1";
    user.mScriptEditChars = 0;
    Run("bp:SetScript('return 1')");
    EXPECT_EQ(owner.mUndoHistory.GetCount(), 0);
    EXPECT_EQ(user.mScriptEditChars, 0);
    // The edit count grows by the difference in length: from 8 characters to 1 makes 7. A shorter
    // script counts upwards too.
    Run("bp:SetScript('x')");
    EXPECT_EQ(owner.mUndoHistory.GetCount(), 1);
    EXPECT_EQ(owner.mUndoLabel, "Blueprint: script changed");
    EXPECT_EQ(user.mScriptEditChars, 7);
    EXPECT_EQ(bp.mScript, "x");
}

// A gear joint holds its MO only when it pins its objects. The master can be moved even with the
// pinned gear on it.
TEST_F(BlueprintEditingTest, JointsThatHoldAnMO)
{
    AddMO("Body")->mMaster = true;
    AddMO("Wheel");
    BlueprintJoint* gear = AddJoint("Gear", "Body", "Wheel");
    gear->mGearJoint = true;
    bp.mMOs.selected = 1;
    EXPECT_TRUE(Eval<bool>("bp:MOCanChangePosAndOrientation()")) << "a gear joint without pins holds nothing";
    gear->mGearPinObjects = true;
    EXPECT_FALSE(Eval<bool>("bp:MOCanChangePosAndOrientation()"));
    bp.mMOs.selected = 0;
    EXPECT_TRUE(Eval<bool>("bp:MOCanChangePosAndOrientation()")) << "the master";

    // A joint mounted to the world refuses the swap and keeps its ends. Without the flag names and
    // anchors trade places and the pose angle changes sign, from 0.5 to -0.5.
    gear->mAutoMountToWorld = true;
    gear->mObjAPos = VectorF(1.0f, 2.0f);
    Run("bp:JointSwapAB()");
    EXPECT_EQ(gear->mObjAName, "Body");
    EXPECT_EQ(gear->mObjAPos, VectorF(1.0f, 2.0f));
    gear->mAutoMountToWorld = false;
    gear->mPoses.mList.data[0]->mAngle = 0.5f;
    Run("bp:JointSwapAB()");
    EXPECT_EQ(gear->mObjAName, "Wheel");
    EXPECT_EQ(gear->mObjBPos, VectorF(1.0f, 2.0f));
    EXPECT_FLOAT_EQ(gear->mPoses.mList.data[0]->mAngle, -0.5f);
}

// With the setting off both calls return their empty forms although the data is there. With it on,
// an author's line gives the number of edits and the time, here 12 and 75 seconds.
TEST_F(BlueprintEditingTest, UserInformationFollowsTheSetting)
{
    bp.AddAuthor("Ann-PC");
    bp.mAuthorEditCounts.data[0] = 12;
    bp.mAuthorEditSeconds.data[0] = 75.0f;
    bp.mUnsavedEditCount = 3;
    options.mDoShowUserInfo = false;
    EXPECT_EQ(Eval<std::string>("bp:GetUserListArray()"), "[]");
    EXPECT_EQ(Eval<std::string>("bp:GetCurrentUserInfo()"), "");
    options.mDoShowUserInfo = true;
    EXPECT_EQ(Eval<std::string>("bp:GetUserListArray()"),
              "['" + PercentEncode("Ann-PC # 12 | " + SecondsToString(75.0f)) + "']");
    EXPECT_EQ(Eval<std::string>("bp:GetCurrentUserInfo()"),
              " # 3 | " + SecondsToString(0.0f) + " | " + SecondsToString(0.0f));
}

TEST_F(BlueprintEditingTest, PosesTextAndTheClipboardStandIns)
{
    AddMO("Body");
    AddJoint("Hip", "Body", "Leg");
    bp.mName = "Rover";
    // The joint starts with the idle pose at index 0. The added pose comes after it and is
    // selected, so the new name goes to index 1.
    Run("bp:CopySelectedPose() bp:PastePose() bp:AddPose() bp:SetSelectedPoseName('Run 1')");
    EXPECT_EQ(bp.GetPoseName(1), "Run 1");
    EXPECT_EQ(Eval<int>("bp:GetSelectedPoseIndex()"), 1);
    EXPECT_EQ(Eval<std::string>("tostring(bp)").find("Rover") != std::string::npos, true);
    EXPECT_EQ(Eval<int>("bp:GetHue()"), 0);
}

}  // namespace
}  // namespace SLV
