// The Lua classes "Joint" and "Blueprint" through real Lua: the names bound
// to one operation, handle identity and text forms, the blueprint's direct
// members, its tags as a table, the edit-page arrays, and the references of
// an assembly deleted while a script held them.
#include <sstream>
#include <string>

#include "ScriptClassFixture.h"
#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "foundation/File.h"
#include "foundation/Strings.h"
#include "gameplay/SceneContent.h"
#include "physics/Joint.h"
#include "script/bind/SoundWrap.h"

namespace SLV {
namespace {

// Each test runs Lua chunks against live joints and blueprints and compares the returned text, or
// the C++ fields behind it, with the expected values. The fixture joins two boxes by a knee that
// belongs to the assembly "Walker", makes a second joint that belongs to none, and publishes their
// handles as globals. The tests keep plain pointers to the same objects, so a call can be checked
// from both sides. A test that deletes one of them also clears its pointer.
class LuaJointBlueprintTest : public test::ScriptClassTest
{
protected:
    void SetUp() override
    {
        ScriptClassTest::SetUp();
        mWalker = NewAssembly();
        ASSERT_NE(mWalker, nullptr);
        mWalker->mBlueprint.mName = "Walker";
        mThigh = Box({300.0f, 300.0f}, "Thigh");
        mShin = Box({301.5f, 300.0f}, "Shin");
        mStray = Box({310.0f, 300.0f}, "Stray");
        mKnee = NewJoint(mThigh, mShin);
        mKnee->mName = "Knee";
        mWalker->AddJoint(mKnee);
        // The missing second MO makes this a world joint. It is not passed to AddJoint, so its
        // text form must end in "linked to Blueprint: No".
        mPin = NewJoint(mThigh, nullptr);
        mPin->mName = "Pin";
        SetGlobal("knee", HandleOfJoint(mKnee));
        SetGlobal("pin", HandleOfJoint(mPin));
        SetGlobal("stray", HandleOfMO(mStray));
        SetGlobal("walker", HandleOfAssembly(mWalker));
    }
    void TearDown() override
    {
        // Run needs the base fixture's Lua state, so the handles are dropped before the base is
        // torn down.
        Run("knee = nil pin = nil stray = nil walker = nil bp = nil");
        ScriptClassTest::TearDown();
    }
    // Saves into a memory File and returns its bytes. Equal records show that nothing Save writes
    // has changed; a field it leaves out would escape the comparison.
    static std::string Record(Blueprint& blueprint)
    {
        File file;
        blueprint.Save(file);
        return file.GetBufferAsString();
    }

    Assembly* mWalker = nullptr;
    MO* mThigh = nullptr;
    MO* mShin = nullptr;
    MO* mStray = nullptr;
    Joint* mKnee = nullptr;
    Joint* mPin = nullptr;
};

TEST_F(LuaJointBlueprintTest, JointNamesIdentityAndTextForms)
{
    mKnee->mGearJoint = true;
    for (const char* j : {"knee", "pin"})
    {
        const std::string v(j);
        EXPECT_EQ(Run("return tostring(" + v + ":IsWorldJoint() == " + v + ":GetWorldJoint()) .. tostring(" + v +
                      ":IsGearJoint() == " + v + ":GetGearJoint())"),
                  "truetrue")
            << j;
    }
    EXPECT_EQ(Run("return tostring(knee:GetGearJoint()) .. tostring(pin:GetWorldJoint())"), "truetrue");

    // Two calls give two Lua values for one MO: rawequal tells them apart, == does not. A table
    // keyed by one would not find the other.
    EXPECT_EQ(Run("local a, b = knee:GetMOA(), knee:GetMOA() return tostring(rawequal(a, b)) .. tostring(a == b)"),
              "falsetrue");
    EXPECT_EQ(Run("return tostring(knee:GetOtherMO(stray)) .. tostring(knee:GetOtherMO(nil)) .. "
                  "tostring(knee:IsMOA(nil)) .. knee:GetOtherMO(knee:GetMOA()):GetName()"),
              "nilnilfalseShin");
    EXPECT_EQ(Run("return tostring(knee)"),
              "Joint, name: \"Knee\"; obj A: \"Thigh\"; obj B: \"Shin\"; linked to Blueprint: \"Walker\"");
    EXPECT_EQ(Run("return tostring(pin)"), "Joint, name: \"Pin\"; obj A: \"Thigh\"; obj B: nil; linked to Blueprint: No");
    // select('#', ...) counts returned values, so "00" means that each form returns nothing at
    // all, not a nil.
    EXPECT_EQ(Run("return select('#', knee:DoMotorForce(2)) .. select('#', knee:DoMotorForce(3, true))"), "00");
    EXPECT_EQ(mKnee->mMotorForceTarget, 3.0f);
    EXPECT_TRUE(mKnee->mMotorForceHold);

    // Wrong types match no form; a stale joint answers neutrally.
    for (const char* call : {"knee:SetGearRatio('x')", "knee:StopSoundLoop(1)", "knee:IsMOA(1)", "Joint()"})
        EXPECT_EQ(Run(call).rfind("(error)", 0), 0u) << call;
    // StopSoundLoop needs an argument of the right type here; otherwise the call would fail on its
    // form before it reached the dead joint.
    SetGlobal("sound", SoundWrap{});
    Own<SceneContent>().DeleteJoint(mPin);
    mPin = nullptr;
    Lua().ClearErrors();
    EXPECT_EQ(Run("return tostring(pin:StopSoundLoop(sound)) .. pin:type() .. tostring(pin:GetMOA())"), "falseJointnil");
    EXPECT_EQ(Lua().GetErrorEntry(0).mText, "attempt to dereference a nil Joint object");
    Run("sound = nil");
}

TEST_F(LuaJointBlueprintTest, BlueprintMembersTagsAndTheTellingRows)
{
    Blueprint& bp = mWalker->mBlueprint;
    bp.mTags.Add("Robot");
    bp.mTags.Add("Walker");
    bp.mTags.Add("Kelvan");
    for (const char* name : {"Knee", "", "Hip", "Knee"})
        bp.mJoints.AddNew()->mName = name;
    bp.mJoints.selected = 2;
    Run("bp = walker:GetBlueprint()");

    EXPECT_EQ(Run("local t = bp:GetTags() return #t .. t[1] .. t[2] .. t[3]"), "3RobotWalkerKelvan");
    EXPECT_EQ(Run("bp:SetNotes('two legs') return bp:GetName() .. '|' .. bp:GetNotes()"), "Walker|two legs");
    EXPECT_EQ(bp.mNotes, "two legs");

    // MO entries from the last to the first, joint entries from the first;
    // the colours mark empty and repeated names in the same order.
    for (const char* name : {"Leg", "", "Arm"})
        bp.mMOs.AddNew()->mName = name;
    const std::string unnamed = PercentEncode("! UNNAMED !");
    EXPECT_EQ(Run("return bp:GetMOsListArray() .. bp:GetMOsListColorsArray()"),
              "['Arm','" + unnamed + "','Leg']['','%23AA0000','']");
    // Four rows, although the assembly also holds the live knee: AddJoint does not enter a joint
    // into the blueprint's own list.
    EXPECT_EQ(Run("return bp:GetJointsListArray()"), "['Knee','" + unnamed + "','Hip','Knee']");
    // A repeated name is marked at each place it occurs, so both "Knee" rows are coloured, the
    // first one included.
    EXPECT_EQ(Run("return bp:GetJointsListColorsArray()"), "['%23AA0000','%23AA0000','','%23AA0000']");

    // With four entries the valid indices are 0 to 3. A refused index leaves the selection at 2.
    EXPECT_EQ(Run("return tostring(bp:SelectJoint(4)) .. tostring(bp:SelectJoint(-1)) .. bp:GetJointSelectedIndex()"),
              "falsefalse2");
    EXPECT_EQ(Run("return tostring(bp:SelectJoint(0)) .. bp:GetJointSelectedIndex()"), "true0");

    bp.mBrokenOffMOsFrictionValue = 0.8f;
    Run("bp:SetBrokenOffMOsFriction(true)");
    EXPECT_TRUE(bp.mBrokenOffMOsFriction);
    EXPECT_EQ(bp.mBrokenOffMOsFrictionValue, 0.8f) << "the one-argument form keeps the value";
    Run("bp:SetBrokenOffMOsFriction(true, 0.3)");
    EXPECT_EQ(bp.mBrokenOffMOsFrictionValue, 0.3f);

    const std::string before = Record(bp);
    Run("bp:CopySelectedPose() bp:PastePose()");
    EXPECT_EQ(Record(bp), before) << "both do nothing";

    std::string text;
    {
        std::ostringstream out;
        bp.WriteText(out);
        text = out.str();
    }
    EXPECT_EQ(Run("return tostring(bp)"), text);
    EXPECT_EQ(text.rfind("Blueprint, name: \"Walker\"", 0), 0u);

    for (const char* call : {"bp:SelectJoint('x')", "bp:HasTags('a')", "Blueprint()", "Joint()"})
        EXPECT_EQ(Run(call).rfind("(error)", 0), 0u) << call;
}

TEST_F(LuaJointBlueprintTest, ReferencesOfADeletedAssemblyAnswerNeutrally)
{
    Run("bp = walker:GetBlueprint() set = walker:JointSet('Kn')");
    // The blueprint is a member of the assembly, so this one deletion ends what both bp and set
    // refer to.
    Own<SceneContent>().DeleteAssembly(mWalker);
    mWalker = nullptr;
    Lua().ClearErrors();
    // The setters do nothing and the chunk runs on. The parts are nil for the tags, an empty name,
    // 0 joints, false for the selection and an empty text form, which join to "nil0false".
    EXPECT_EQ(Run("set:SetMotorPower(5) bp:AddJoint() bp:SetNotes('x') "
                  "return tostring(bp:GetTags()) .. bp:GetName() .. bp:GetJointsCount() .. tostring(bp:SelectJoint(0)) .. tostring(bp)"),
              "nil0false");
    ASSERT_GE(Lua().GetErrorCount(), 2);
    // Entry 0 names the Blueprint although the chunk calls the set first, so do not read index 0
    // as the first call made.
    EXPECT_EQ(Lua().GetErrorEntry(0).mText, "attempt to dereference a nil Blueprint object");
    Run("set = nil");
}

}  // namespace
}  // namespace SLV
