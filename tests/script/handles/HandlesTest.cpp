// Script handles kept past their objects: deleted through the scene's own
// operations, renumbered by a rebuild, emptied by a reset, or kept in another
// Lua state. Real Lua through luabind on a scene with its own Lua state.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <functional>
#include <string>

#include "assembly/AssemblySceneFixture.h"
#include "common/ScriptState.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/LuaMan.h"
#include "script/handles/Handles.h"
#include "world/PileScene.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"

namespace SLV {
namespace {

// Cases put objects straight into the scene's lists, publish handles to them as Lua globals and
// delete the objects through SceneContent, so that a script can go on using a handle after its
// object is gone.
class HandlesTest : public test::AssemblySceneFixture
{
protected:
    void SetUp() override
    {
        Clear();
        ClearPSs();
        Lua().ClearErrors();
    }
    void TearDown() override
    {
        Clear();
        ClearPSs();
    }
    static void ClearPSs()
    {
        // Takes the first entry again on each pass, since a deletion changes the list under a
        // running index. DeletePS has to remove the entry, or the loop would not end.
        while (ListsOf(sCore)->mPSs.mPSs.count > 0)
            Own<SceneContent>().DeletePS(ListsOf(sCore)->mPSs.mPSs.data[0]);
    }
    static LuaMan& Lua() { return *RuntimeOf(sCore)->mLuaMan; }

    static Assembly* NewAssembly(VectorF centre)
    {
        Assembly* a = Own<SceneContent>().LoadAssemblyFromLibrary({.mPosition = centre});
        EXPECT_NE(a, nullptr);
        return a;
    }
    // A null b gives a joint held by one MO only. mWorldJoint is not set here; a case that needs a
    // world joint sets it itself.
    static Joint* NewJoint(MO* a, MO* b)
    {
        Joint* joint = ListsOf(sCore)->mJoints.Add();
        joint->mMOA = a;
        joint->mMOB = b;
        a->AddJoint(joint);
        if (b)
            b->AddJoint(joint);
        return joint;
    }
    static PS* NewPS(const char* name)
    {
        PS* ps = ListsOf(sCore)->mPSs.AddPS();
        ps->mScene = sScene;
        ps->mName = name;
        return ps;
    }
    // Takes the state as an argument so that a handle can also be placed in a Lua state other than
    // the scene's.
    template <typename T>
    static void SetGlobal(lua_State* state, const char* name, const T& value)
    {
        luabind::globals(state)[name] = value;
    }
    template <typename T>
    static void SetGlobal(const char* name, const T& value)
    {
        SetGlobal(Lua().mLuaState, name, value);
    }
    // The text of the chunk's one result, or "(error) ..." when it raised one.
    static std::string Run(LuaMan& lua, const std::string& chunk) { return test::RunChunk(lua, chunk); }
    static std::string Run(const std::string& chunk) { return Run(Lua(), chunk); }
};

// One row per handle kind: how to make its object (handle "h", a second
// handle "h2" made by a separate call), delete it, and what its methods
// answer once it is gone.
struct DeadCase
{
    const char* kind;
    // Must set both "h" and "h2", each from its own HandleOf call, because the loop compares the
    // two.
    std::function<void()> make;
    std::function<void()> kill;
    // The loop expects exactly 3 occurrences of the message, so a row with more or fewer calls
    // would fail.
    const char* calls;    // three calls, joined by "|"
    // For the MO row "|-1|0" reads as an empty name, id -1 and orientation 0; the other kinds
    // answer 0 for the id.
    const char* neutral;  // what they answer on a dead handle
    // Compared in full with both the text and the source of the entry; the PS wording differs in
    // its capital and its full stop.
    const char* message;
};

// Walks each row through the same life: make, compare while alive, delete, call. Repeated calls on
// a dead handle must collect in one error entry instead of filling the ring.
TEST_F(HandlesTest, DeadHandlesAnswerNeutralValuesAndReportIntoTheRing)
{
    MO* mo = nullptr;
    Joint* joint = nullptr;
    Assembly* assembly = nullptr;
    PS* ps = nullptr;
    // The lambdas capture the pointers above by reference, so a row's kill deletes the object its
    // make has just stored.
    const DeadCase cases[] = {
        {"MO",
         [&] {
             mo = test::AddBox(*sCore, {300.0f, 300.0f}, 1.0f);
             SetGlobal("h", HandleOfMO(mo));
             SetGlobal("h2", HandleOfMO(mo));
         },
         [&] { Own<SceneContent>().DeleteMO(mo); },
         "return h:GetName() .. '|' .. h:GetID() .. '|' .. h:GetOrientation()", "|-1|0",
         "attempt to dereference a nil MO object"},
        {"Joint",
         [&] {
             MO* a = test::AddBox(*sCore, {300.0f, 300.0f}, 1.0f);
             joint = NewJoint(a, nullptr);
             joint->mName = "hinge";
             SetGlobal("h", HandleOfJoint(joint));
             SetGlobal("h2", HandleOfJoint(joint));
         },
         [&] { Own<SceneContent>().DeleteJoint(joint); },
         "return h:GetName() .. '|' .. h:GetID() .. '|' .. tostring(h:GetMOA())", "|0|nil",
         "attempt to dereference a nil Joint object"},
        {"Assembly",
         [&] {
             assembly = NewAssembly({300.0f, 300.0f});
             SetGlobal("h", HandleOfAssembly(assembly));
             SetGlobal("h2", HandleOfAssembly(assembly));
         },
         [&] { Own<SceneContent>().DeleteAssembly(assembly); },
         "return h:GetName() .. '|' .. h:GetID() .. '|' .. tostring(h:IsDead())", "|0|false",
         "attempt to dereference a nil Assembly object"},
        {"PS",
         [&] {
             ps = NewPS("smoke");
             SetGlobal("h", HandleOfPS(ps));
             SetGlobal("h2", HandleOfPS(ps));
         },
         [&] { Own<SceneContent>().DeletePS(ps); }, "return h:GetName() .. '|' .. h:GetID() .. '|' .. h:GetName()",
         "|0|", "Attempt to dereference a nil PS object."},
    };
    for (const DeadCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Lua().ClearErrors();
        c.make();
        EXPECT_EQ(Run("return tostring(h == h2) .. ' ' .. tostring(tostring(h) ~= '')"), "true true");
        // Nothing may be reported while the object lives; otherwise the counts below would not
        // belong to the dead calls alone.
        ASSERT_EQ(Lua().GetErrorCount(), 0);
        c.kill();

        // The script goes on past every call.
        EXPECT_EQ(Run(std::string("local r = (function() ") + c.calls + " end)() after = true return r"), c.neutral);
        // "after" is set only once the three calls have returned, so it proves that none of them
        // raised an error and stopped the chunk.
        EXPECT_EQ(Run("return tostring(after)"), "true");
        ASSERT_EQ(Lua().GetErrorCount(), 1);
        EXPECT_EQ(Lua().GetErrorEntry(0).mText, c.message);
        EXPECT_EQ(Lua().GetErrorEntry(0).mSource, c.message);
        // Three calls, one entry: a repeated message raises the occurrence count, not the number
        // of entries.
        EXPECT_EQ(Lua().GetErrorEntry(0).mOccurrences, 3);
        // Another call counts up the same entry.
        Run("h:GetName()");
        EXPECT_EQ(Lua().GetErrorCount(), 1);
        EXPECT_EQ(Lua().GetErrorEntry(0).mOccurrences, 4);

        EXPECT_EQ(Run("return h:type()"), c.kind);
        // The brackets make the empty text of a dead handle visible in the result.
        EXPECT_EQ(Run("return '[' .. tostring(h) .. ']'"), "[]");
        // Two handles of the gone object are no longer equal (Lua itself
        // answers true for one value compared with itself).
        EXPECT_EQ(Run("return tostring(h == h2)"), "false");
        // "after" has to go as well: left at true, it would let the next row pass its check even
        // if that row's chunk had stopped early.
        Run("h = nil h2 = nil after = nil");
    }
}

// A handle that never had an object gives the same neutral values as a dead one but must leave the
// ring empty, as there is no lost object to report.
TEST_F(HandlesTest, AHandleOfNoObjectAnswersNeutralValuesSilently)
{
    EXPECT_EQ(Run("local a = ToAssembly(0) return a:GetName() .. '|' .. a:GetID() .. '|' .. tostring(a:IsDead()) "
                  ".. '|' .. a:type()"),
              "|0|false|Assembly");
    SetGlobal("m", MOWrap());
    SetGlobal("p", PSWrap());
    EXPECT_EQ(Run("return m:GetName() .. '|' .. p:GetName() .. '|' .. p:GetID()"), "||0");
    EXPECT_EQ(Lua().GetErrorCount(), 0);
}

// Compares the live and total counters around a loop that makes many short-lived handles: the
// total must grow, and the live count must fall back to where it began.
TEST_F(HandlesTest, HandlesScriptsDropAreCountedAndFreed)
{
    Assembly* a = NewAssembly({300.0f, 300.0f});
    PS* ps = NewPS("spark");
    a->mPSs.Add(ps);
    SetGlobal("a", HandleOfAssembly(a));
    // Collects leftovers first, so that handles dropped earlier are not in the baseline and cannot
    // lower the live count later.
    Run("collectgarbage()");
    const int32_t live = PSWrap::GetLiveCount();
    const int32_t total = PSWrap::GetTotalCount();
    // The assembly holds one PS, so each GetPSs() list has length 1 and 1000 passes add up to
    // 1000.
    EXPECT_EQ(Run("local n = 0 for i = 1, 1000 do n = n + #a:GetPSs() end return n"), "1000");
    // Every handle made counts; the binding's own copies count as well.
    EXPECT_GE(PSWrap::GetTotalCount() - total, 1000);
    // Lua runs finalizers in one cycle and can free what they kept only in a later one, hence two
    // collections.
    Run("collectgarbage() collectgarbage()");
    EXPECT_EQ(PSWrap::GetLiveCount(), live);
    // The list was filled by hand, so it is freed by hand before TearDown deletes the assembly and
    // the PS.
    a->mPSs.Free();
}

TEST_F(HandlesTest, TheStatisticsPassPublishesTheLiveHandleCounts)
{
    MO* mo = test::AddBox(*sCore, {300.0f, 300.0f}, 1.0f);
    PS* ps = NewPS("spark");
    SetGlobal("m1", HandleOfMO(mo));
    SetGlobal("m2", HandleOfMO(mo));
    SetGlobal("p1", HandleOfPS(ps));
    // The flag is on for this one Update only, so that later cases run without the statistics
    // pass.
    Own<SceneUpdate>().mCollectStatistics = true;
    Own<SceneUpdate>().Update();
    Own<SceneUpdate>().mCollectStatistics = false;
    EXPECT_EQ(sLogger->items[152].Int(), PSWrap::GetLiveCount());
    EXPECT_EQ(sLogger->items[153].Int(), MOWrap::GetLiveCount());
    // Two handles of one MO count separately. The test asks for at least 2 because copies made by
    // the binding may count too.
    EXPECT_GE(sLogger->items[153].Int(), 2);
    Run("m1 = nil m2 = nil p1 = nil collectgarbage()");
}

TEST_F(HandlesTest, TheLogPanelShownCountsTheScenesObjects)
{
    test::AddBox(*sCore, {300.0f, 300.0f}, 1.0f);
    // Zeroed first, so that a value left by an earlier pass cannot satisfy the checks below.
    sLogger->items[141].Int() = 0;
    Own<SceneServices>().mShowLogPanel = true;
    Own<SceneUpdate>().Update();
    Own<SceneServices>().mShowLogPanel = false;
    EXPECT_EQ(sLogger->items[141].Int(), ListsOf(sCore)->mMOs.count);
    // Rules out a match of 0 with 0, which would pass the comparison above without anything having
    // been counted.
    EXPECT_GE(sLogger->items[141].Int(), 1);
}

TEST_F(HandlesTest, AHandleNamesItsOwnObjectAndNoOther)
{
    MO* gone = test::AddBox(*sCore, {300.0f, 300.0f}, 1.0f);
    SetGlobal("gone", HandleOfMO(gone));
    Own<SceneContent>().DeleteMO(gone);
    // New MOs made after the deletion could take over the old one's place or id; the kept handle
    // must still answer -1 and not find one of them.
    for (int i = 0; i < 4; ++i)
        test::AddBox(*sCore, {305.0f + 2.0f * float(i), 300.0f}, 1.0f);
    EXPECT_EQ(Run("return gone:GetID()"), "-1");

    // A world MO and a blueprint-editor MO of one id are told apart.
    MO* world = test::AddBox(*sCore, {320.0f, 300.0f}, 1.0f);
    MO* edited = Own<SceneContent>().AddMO(true);
    ASSERT_NE(edited, nullptr);
    // Adds editor MOs until their id catches up with the world MO's. This works only if the
    // editor's ids start at or below it and rise one by one, which the assertion below confirms.
    while (edited->mID < world->mID)
        edited = Own<SceneContent>().AddMO(true);
    ASSERT_EQ(edited->mID, world->mID);
    world->mName = "world";
    edited->mName = "edited";
    SetGlobal("w", HandleOfMO(world));
    SetGlobal("e", HandleOfMO(edited));
    EXPECT_EQ(Run("return w:GetName() .. ' ' .. e:GetName() .. ' ' .. tostring(w == e)"), "world edited false");
    // Two handles made apart, and a copy, are equal.
    SetGlobal("w2", HandleOfMO(world));
    EXPECT_EQ(Run("local c = w return tostring(w == w2) .. ' ' .. tostring(c == w2)"), "true true");
    // The editor MOs were made with AddMO(true), so they are removed with the same flag here.
    Own<SceneContent>().DeleteAllMOs(true);
    Run("gone = nil w = nil e = nil w2 = nil");
}

// A PS handle must follow the object and not its id: the rebuild gives the surviving PS another
// id, and the old handle has to report the new one.
TEST_F(HandlesTest, AKeptPSHandleFollowsItsPSThroughARebuild)
{
    PS* root = NewPS("root");
    PS* first = root->AddChildPS();
    PS* second = root->AddChildPS();
    first->mName = "first";
    second->mName = "second";
    SetGlobal("f", HandleOfPS(first));
    SetGlobal("s", HandleOfPS(second));
    const int32_t oldId = second->mID;

    // Deleting the first child leaves a gap in the numbering, so that the rebuild has a reason to
    // renumber the second.
    root->DeleteChildPS(first);
    ListsOf(sCore)->mPSs.RebuildIndex();
    // If the id had stayed the same, a handle that merely looked up the old id would pass as well.
    ASSERT_NE(second->mID, oldId);
    EXPECT_EQ(Run("return s:GetName() .. ' ' .. s:GetID()"), "second " + std::to_string(second->mID));
    EXPECT_EQ(Lua().GetErrorCount(), 0);
    // The first child was really deleted, so its handle answers an empty name and reports once,
    // while the handle of the second reported nothing.
    EXPECT_EQ(Run("return '[' .. f:GetName() .. ']'"), "[]");
    ASSERT_EQ(Lua().GetErrorCount(), 1);
    EXPECT_EQ(Lua().GetErrorEntry(0).mText, "Attempt to dereference a nil PS object.");
    Run("f = nil s = nil");
}

// A second Lua state holds a handle of this scene's MO; the scene is reset and
// a new MO takes the old id.
TEST_F(HandlesTest, AHandleInAnotherStateDiesWithTheScenesReset)
{
    LuaMan other;
    other.Open();
    MO* mo = test::AddBox(*sCore, {300.0f, 300.0f}, 1.0f);
    mo->mName = "old";
    // Saved before the reset, because mo must not be read once its object is gone.
    const int32_t id = mo->mID;
    SetGlobal(other.mLuaState, "kept", HandleOfMO(mo));
    EXPECT_EQ(Run(other, "return kept:GetName()"), "old");

    Own<SceneSetUp>().Reset();
    MO* fresh = test::AddBox(*sCore, {300.0f, 300.0f}, 1.0f);
    // Adds boxes until one carries the old id, so that a handle resolved by id alone would wrongly
    // answer "new". The loop also stops when a box cannot be made.
    while (fresh && fresh->mID < id)
        fresh = test::AddBox(*sCore, {300.0f, 300.0f}, 1.0f);
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(fresh->mID, id);
    fresh->mName = "new";
    EXPECT_EQ(Run(other, "return '[' .. kept:GetName() .. ']'"), "[]");
    // The chunk ran in the other state, yet the report is looked for in the scene's own LuaMan.
    ASSERT_GE(Lua().GetErrorCount(), 1);
    EXPECT_EQ(Lua().GetErrorEntry(0).mText, "attempt to dereference a nil MO object");
    other.Close();
}

// The registration hands its script an opaque number; the casts look it up
// among the objects being registered and reach nothing through any other.
TEST_F(HandlesTest, CastsTurnRegistrationNumbersIntoHandles)
{
    Assembly* a = NewAssembly({300.0f, 300.0f});
    a->mScriptObject.mLuaMan = &Lua();
    a->mScriptObject.Register(a, "Blueprint", "Rover");
    ASSERT_TRUE(a->mScriptObject.mRegistered);
    SetGlobal("a", HandleOfAssembly(a));
    // mVarName is the Lua name under which the registered object can be reached; it must equal a
    // handle made separately.
    EXPECT_EQ(Run("return tostring(" + a->mScriptObject.mVarName + " == a)"), "true");
    // The number is still available after Register has returned, and both casts accept it while
    // the assembly is registered.
    EXPECT_EQ(Run("kept = GetCurrentlyScriptedObject() return tostring(ToBlueprint(kept) == a) .. ' ' .. "
                  "tostring(ToAssembly(kept) == a) .. ' ' .. type(kept)"),
              "true true number");

    Own<SceneContent>().DeleteAssembly(a);
    // Starts from an empty ring, so that the final count of 0 speaks for the casts below alone.
    Lua().ClearErrors();
    // Covers the number of the deleted assembly, its neighbour, zero, a negative, a fraction and a
    // value far beyond any integer type. Each must give a handle of no object, with id 0 and an
    // empty name.
    for (const char* number : {"kept", "kept + 1", "0", "-1", "0.5", "1e300"})
        EXPECT_EQ(Run(std::string("local h = ToAssembly(") + number + ") return h:GetID() .. '|' .. h:GetName()"),
                  "0|")
            << number;
    EXPECT_EQ(Lua().GetErrorCount(), 0) << "no object was named, so none died";
    Run("a = nil kept = nil");
}

TEST_F(HandlesTest, AssemblyLifeStateKeepsItsRules)
{
    Assembly* a = NewAssembly({300.0f, 300.0f});
    // The two boxes stand 10 units apart and share no joint, so they form two separate parts.
    // Death keeps one part in the assembly and moves the other to a new one, which adds 1 to the
    // count.
    MO* left = test::AddBox(*sCore, {300.0f, 300.0f}, 1.0f);
    MO* right = test::AddBox(*sCore, {310.0f, 300.0f}, 1.0f);
    a->AddMO(left);
    a->AddMO(right);
    SetGlobal("a", HandleOfAssembly(a));
    const int32_t before = ListsOf(sCore)->mAssemblies.count;
    Run("a:SetDeadWithoutAdjustments(true)");
    EXPECT_EQ(ListsOf(sCore)->mAssemblies.count, before + 1) << "two disconnected parts split once";
    // This spelling is bound as well. The assembly is dead by now, so a second call must not split
    // it again.
    Run("a:SetDeadWithouthAdjustments(true)");
    EXPECT_EQ(ListsOf(sCore)->mAssemblies.count, before + 1);
    EXPECT_EQ(Run("a:SetDeadWithoutAdjustments(false) return tostring(a:IsDead())"), "false");

    // Already dead, SetDead still asks for the hidden MOs to go.
    a->mDead = true;
    a->mDeleteHiddenMOsWhenDead = true;
    a->mDeleteHiddenMOsPending = false;
    Run("a:SetDead()");
    EXPECT_TRUE(a->mDeleteHiddenMOsPending);

    a->mActive = false;
    Run("a:SetStayActive(0)");
    EXPECT_FALSE(a->mActive) << "a time of 0 is only stored";
    Run("a:DestroyAssembly()");
    EXPECT_TRUE(a->mToDestroy);
    EXPECT_TRUE(a->mActive) << "an inactive world assembly is woken to be destroyed";
    // The mark is taken back because the case goes on using the same assembly.
    a->mToDestroy = false;

    Run("a:SetHidden(true)");
    ASSERT_TRUE(a->mHidden);
    // Shows one MO behind the assembly's back. If the repeated SetHidden(true) were passed on to
    // the MOs, this one would be hidden again.
    left->mHidden = false;
    Run("a:SetHidden(true)");
    EXPECT_FALSE(left->mHidden) << "hidden already: nothing to do";
    EXPECT_EQ(Lua().GetErrorCount(), 0);
    Run("a = nil");
}

TEST_F(HandlesTest, MOFlagsKeepTheirRules)
{
    MO* first = test::AddBox(*sCore, {300.0f, 300.0f}, 1.0f);
    MO* mo = test::AddBox(*sCore, {303.0f, 300.0f}, 1.0f);
    // A third box puts mo in the middle of the list, so that moving it to the front and to the
    // back are both real moves.
    test::AddBox(*sCore, {306.0f, 300.0f}, 1.0f);
    SetGlobal("mo", HandleOfMO(mo));
    mo->mWheel = true;
    // SetFoot(false) leaves the wheel flag alone, while SetFoot(true) clears it: an MO made a foot
    // stops being a wheel.
    EXPECT_EQ(Run("mo:SetFoot(false) local a = tostring(mo:IsWheel()) mo:SetFoot(true) "
                  "return a .. ' ' .. tostring(mo:IsWheel()) .. ' ' .. tostring(mo:IsFoot())"),
              "true false true");

    Run("mo:SetZOrderFront(true)");
    // Front in z-order means last in the scene's list, and back means first.
    EXPECT_EQ(ListsOf(sCore)->mMOs.data[ListsOf(sCore)->mMOs.count - 1], mo);
    Run("mo:SetZOrderBack(true)");
    EXPECT_EQ(ListsOf(sCore)->mMOs.data[0], mo);
    // The MO must have been moved, not entered a second time.
    EXPECT_NE(ListsOf(sCore)->mMOs.data[1], mo);
    EXPECT_FALSE(mo->mZOrderFront);
    EXPECT_TRUE(mo->mZOrderBack);
    EXPECT_NE(first, nullptr);

    mo->mMaxHitImpulseReached = 5.0f;
    // The maximum is stored squared: 16 here is read back by the script as 4.
    mo->mMaxVelocityReachedSqr = 16.0f;
    EXPECT_EQ(Run("local v = mo:GetMaxVelocityReached() mo:NullMeasuredStuff() "
                  "return v .. ' ' .. mo:GetMaxVelocityReached() .. ' ' .. mo:GetMaxHitImpulseReached()"),
              "4 0 0");

    // Hiding twice and showing once ends visible, so the calls are not counted.
    EXPECT_EQ(Run("mo:SetHidden(true) local a = tostring(mo:GetHidden()) mo:SetHidden(true) mo:SetHidden(false) "
                  "return a .. ' ' .. tostring(mo:GetHidden())"),
              "true false");
    EXPECT_EQ(Lua().GetErrorCount(), 0);
    Run("mo = nil");
}

TEST_F(HandlesTest, JointMethodsKeepTheirRules)
{
    MO* a = test::AddBox(*sCore, {300.0f, 300.0f}, 1.0f);
    MO* b = test::AddBox(*sCore, {302.0f, 300.0f}, 1.0f);
    MO* stranger = test::AddBox(*sCore, {310.0f, 300.0f}, 1.0f);
    Joint* j = NewJoint(a, b);
    a->mOrientation = 0.0f;
    // With a at 0 and b at 1.5 pi, the plain difference lies outside the range from -pi to pi,
    // which brings the wrapping of the angle into play.
    b->mOrientation = 1.5f * 3.14159265f;
    j->mGearRatio = 2.0f;
    j->mGearReferenceAngle = 5.0f;
    SetGlobal("j", HandleOfJoint(j));
    SetGlobal("stranger", HandleOfMO(stranger));

    Run("j:SetGearRatio(2)");
    EXPECT_EQ(j->mGearReferenceAngle, 5.0f) << "the same ratio changes nothing";
    Run("j:SetGearRatio(1)");
    // Changing the ratio from 2 to 1 takes a new reference angle from the present orientations: 0
    // - 4.712 = -4.712.
    EXPECT_FLOAT_EQ(j->mGearReferenceAngle, a->mOrientation - b->mOrientation);
    // From a to b is 4.712; less a full turn of 6.283 that is -1.571, or -pi / 2, so adding pi / 2
    // must leave about 0.
    EXPECT_EQ(Run("return tostring(math.abs(j:GetAngleBetweenObjects() + math.pi / 2) < 1e-5)"), "true");
    // An MO that is on neither side of the joint has no other side, and the answer is nil.
    EXPECT_EQ(Run("return tostring(j:GetOtherMO(stranger))"), "nil");

    j->mAngularFriction = 25.0f;
    // Cleared so that the check below can tell whether DisableJoint sets it.
    j->mChanged = false;
    Run("j:DisableJoint()");
    EXPECT_EQ(j->mAngularFriction, 10.0f);
    EXPECT_FALSE(j->mChanged);
    Run("j:EnableJoint()");
    EXPECT_FALSE(j->mDisabled);
    // Disabling lowered the friction from 25 to 10, and enabling does not bring the old value
    // back.
    EXPECT_EQ(j->mAngularFriction, 10.0f);

    Joint* world = NewJoint(stranger, nullptr);
    // The local NewJoint leaves this flag alone, and the refusal below is about world joints.
    world->mWorldJoint = true;
    SetGlobal("w", HandleOfJoint(world));
    EXPECT_EQ(Run("return tostring(w:ChangeToMountJoint())"), "false");
    EXPECT_FALSE(world->mIsMountJoint);

    // A joint without MO A: a nil argument matches the absent MO.
    Joint* lone = ListsOf(sCore)->mJoints.Add();
    // Only side B is filled, so nil matches the absent MO A but not MO B.
    lone->mMOB = b;
    b->AddJoint(lone);
    SetGlobal("lone", HandleOfJoint(lone));
    EXPECT_EQ(Run("return tostring(lone:IsMOA(nil)) .. ' ' .. tostring(lone:IsMOB(nil))"), "true false");
    EXPECT_EQ(Lua().GetErrorCount(), 0);
    Run("j = nil w = nil lone = nil stranger = nil");
}

}  // namespace
}  // namespace SLV
