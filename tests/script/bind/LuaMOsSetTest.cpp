// The class "MOsSet" through real Lua: the assembly's set with its name
// filter, the MO rules applied from the last MO to the first, and a set kept
// past its assembly.
#include <cmath>

#include "ScriptClassFixture.h"
#include "assembly/Assembly.h"
#include "gameplay/SceneContent.h"
#include "physics/MOList.h"
#include "world/SceneLists.h"

namespace SLV {
namespace {

// Each test builds its assembly through the helper and reaches it from Lua as the global a. What
// the sets did is read from the MOs in C++.
class MOsSetTest : public test::ScriptClassTest
{
protected:
    // An assembly of MOs with these names, in this order.
    Assembly* AssemblyOf(std::initializer_list<const char*> names)
    {
        // The MOs are added in the order of the names, so index i in the assembly is name i. The
        // tests rely on this when they index their expected values.
        Assembly* a = NewAssembly();
        float x = 300.0f;
        for (const char* name : names)
        {
            MO* mo = Box({x, 300.0f}, name);
            a->AddMO(mo);
            x += 2.0f;
        }
        // A second call binds the same global again, so chunks see the newest assembly.
        SetGlobal("a", HandleOfAssembly(a));
        return a;
    }
};

TEST_F(MOsSetTest, TheFilterMatchesNamePrefixesByteForByte)
{
    Assembly* a = AssemblyOf({"arm", "arm2", "leftarm", "Arm3"});
    const ColorRGBA red(255, 0, 0, 255);
    struct Case
    {
        const char* chunk;
        // One flag per name, in the order given to the helper.
        bool changed[4];
    };
    // 'arm' takes arm and arm2, but not leftarm, where it stands inside the name, nor Arm3, whose
    // case differs. The third row shows that a call without a name drops the filter set just
    // before it, and 'arm2x' is longer than the name it begins like, so it takes none.
    const Case cases[] = {
        {"a:MOSet('arm'):SetColor(ColorRGBA(255, 0, 0, 255))", {true, true, false, false}},
        {"a:MOSet(''):SetColor(ColorRGBA(255, 0, 0, 255))", {true, true, true, true}},
        {"a:MOSet('arm') a:MOSet():SetColor(ColorRGBA(255, 0, 0, 255))", {true, true, true, true}},
        {"a:MOSet('arm2x'):SetColor(ColorRGBA(255, 0, 0, 255), 0)", {false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        // Painted over before each row, since the red of one row would otherwise still be there in
        // the next.
        for (int32_t i = 0; i < a->mMOs.count; ++i)
            a->mMOs.data[i]->mColor = ColorRGBA(1, 1, 1, 1);
        EXPECT_EQ(Run(c.chunk), "nil") << c.chunk;
        for (int32_t i = 0; i < a->mMOs.count; ++i)
            EXPECT_EQ(a->mMOs.data[i]->mColor == red, c.changed[i]) << c.chunk << " " << a->mMOs.data[i]->mName;
    }
    // The filter stays for later calls through the same set.
    Run("s = a:MOSet('left') a:MOSet('left')");
    EXPECT_EQ(a->mMOsSet.GetFilter(), "left");
    // The hologram check clears the filter and marks every MO.
    a->mMOsSet.ClearFilter();
    a->mMOsSet.SetHighlighted();
    for (int32_t i = 0; i < a->mMOs.count; ++i)
        EXPECT_TRUE(a->mMOs.data[i]->mHighlighted) << a->mMOs.data[i]->mName;
}

TEST_F(MOsSetTest, TheSetVisitsFromTheLastMOToTheFirst)
{
    Assembly* a = AssemblyOf({"p", "q", "r"});
    // Each MO visited goes to the end of the draw list, so the list records the order of the
    // visits: r first, then q, then p, which ends up last.
    Run("a:MOSet():SetZOrderFront(true)");
    const MOList& list = ListsOf(sCore)->mMOs;
    // Protects the three reads that count back from the end.
    ASSERT_GE(list.count, 3);
    EXPECT_EQ(list.data[list.count - 3]->mName, "r");
    EXPECT_EQ(list.data[list.count - 2]->mName, "q");
    EXPECT_EQ(list.data[list.count - 1]->mName, "p");

    // The set hands the same pose to each MO; the offsets between them are not kept.
    Run("a:MOSet():SetPositionAndOrientation(VectorF(250, 260), 0.5)");
    for (int32_t i = 0; i < a->mMOs.count; ++i)
    {
        EXPECT_EQ(a->mMOs.data[i]->mPosition, VectorF(250.0f, 260.0f));
        EXPECT_EQ(a->mMOs.data[i]->mOrientation, 0.5f);
    }
}

TEST_F(MOsSetTest, EachMOTakesTheRuleOfItsOwnMethod)
{
    Assembly* a = AssemblyOf({"x", "y", "z"});
    // Friction 0.3 is slipperiness 0.7. The outer two already hold it, so for them nothing changes
    // and they sleep on; the middle one takes a new value and wakes. In float, 1 - 0.3 gives
    // exactly 0.7f, so the comparison holds.
    a->mMOs.data[0]->mSlippery = 0.7f;
    a->mMOs.data[2]->mSlippery = 0.7f;
    for (int32_t i = 0; i < 3; ++i)
        a->mMOs.data[i]->mSleeping = true;
    Run("a:MOSet():SetFriction(0.3)");
    EXPECT_TRUE(a->mMOs.data[0]->mSleeping);
    EXPECT_FALSE(a->mMOs.data[1]->mSleeping);
    EXPECT_TRUE(a->mMOs.data[2]->mSleeping);
    EXPECT_FLOAT_EQ(a->mMOs.data[1]->mSlippery, 0.7f);

    // The wrong id is found by each MO for itself, so three MOs log three errors.
    Run("a:MOSet():SetBouncesOffMO(-1, true)");
    EXPECT_EQ(Logged(sLogger->errors, "SetBouncesOffMO - wrong id"), 3);

    // Here the set checks the vector before it visits the MOs: one warning in total, and no MO
    // receives even the valid y component.
    Run("a:MOSet():AddAcceleration(VectorF(0/0, 1))");
    EXPECT_EQ(Logged(sLogger->warnings, "MOsSet::AddAcceleration NaN"), 1);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(a->mMOs.data[i]->mAddedAcceleration, VectorF());

    Run("a:MOSet():SetVelocity(VectorF(300, 400)) a:MOSet():SetBreakMOToMoreParts(-3)");
    // The same limits as on a single MO: length 500 is scaled down to 125, and a negative part
    // count becomes 0.
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(a->mMOs.data[i]->mVelocity, VectorF(75.0f, 100.0f));
        EXPECT_EQ(a->mMOs.data[i]->mBreakMOToMoreParts, 0.0f);
    }
}

TEST_F(MOsSetTest, ABrokenOffPieceTakesTheBlueprintsFriction)
{
    // With the switch off the piece keeps its own 0.1. With it on, a friction of 0.25 becomes a
    // slipperiness of 1 - 0.25 = 0.75.
    for (bool on : {false, true})
    {
        Assembly* parent = AssemblyOf({"keep", "piece"});
        MO* piece = parent->mMOs.data[1];
        piece->mSlippery = 0.1f;
        parent->mBlueprint.SetBrokenOffMOsFriction(on);
        parent->mBlueprint.SetBrokenOffMOsFrictionValue(0.25f);
        // This filter does not match the piece. The piece must still take the blueprint's value,
        // so a filter left on the parent has no say in it.
        parent->mMOsSet.SetFilter("keep");
        ASSERT_TRUE(Own<SceneContent>().SplitOffPiece(parent, piece));
        EXPECT_FLOAT_EQ(piece->mSlippery, on ? 0.75f : 0.1f) << on;
        // Empties the scene, so the second round does not meet the first round's assemblies.
        Clear();
    }
}

TEST_F(MOsSetTest, AnEmptyAssemblyAndAGoneAssembly)
{
    Assembly* a = AssemblyOf({});
    EXPECT_EQ(Run("local s = a:MOSet() s:SetColor(ColorRGBA(1, 2, 3, 4)) s:SetBouncesOffMO(-1, true) "
                  "s:AddAcceleration(VectorF(1, 1)) s:Hide() s:SetFriction(0.3) return 'done'"),
              "done");
    // The wrong id is noticed by an MO and not by the set, so without MOs nothing is logged.
    EXPECT_EQ(Logged(sLogger->errors, "SetBouncesOffMO - wrong id"), 0);
    EXPECT_EQ(Lua().GetErrorCount(), 0);

    // Kept in a global so that the set's handle outlives the assembly it belongs to.
    Run("s = a:MOSet()");
    Own<SceneContent>().DeleteAssembly(a);
    // The call on the dead set records an error but does not stop the chunk, which still reaches
    // its return.
    EXPECT_EQ(Run("s:SetColor(ColorRGBA(1, 2, 3, 4)) return 'went on'"), "went on");
    ASSERT_EQ(Lua().GetErrorCount(), 1);
    EXPECT_EQ(Lua().GetErrorEntry(0).mText, "attempt to dereference a nil MOsSet object");
    // The assembly handle is dead as well, so asking it for a set gives nil.
    EXPECT_EQ(Run("return tostring(a:MOSet('x'))"), "nil");
}

TEST_F(MOsSetTest, OneSetPerAssemblyWithBothForms)
{
    Assembly* a = AssemblyOf({"Leg", "LegLeft", "leftLeg", "leg"});
    Run("s = a:MOSet('Leg') s:SetHidden(true)");
    // 'Leg' begins the first two names. It stands inside leftLeg, and leg differs in case.
    const bool hidden[] = {true, true, false, false};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(a->mMOs.data[i]->mHidden, hidden[i]) << a->mMOs.data[i]->mName;

    // The filter set through another value is the one the kept value sees.
    Run("a:MOSet() s:SetRenderScale(VectorF(2, 3)) s:SetColor(ColorRGBA(5, 6, 7, 8))");
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(a->mMOs.data[i]->mRenderScale, VectorF(2.0f, 3.0f)) << a->mMOs.data[i]->mName;
        EXPECT_EQ(a->mMOs.data[i]->mColor, ColorRGBA(5, 6, 7, 8)) << a->mMOs.data[i]->mName;
    }
    // The forms with a duration must give the same result at once when the duration is 0.
    Run("s:SetRenderScale(VectorF(4, 5), 0) s:SetColor(ColorRGBA(1, 1, 1, 1), 0)");
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(a->mMOs.data[i]->mRenderScale, VectorF(4.0f, 5.0f)) << a->mMOs.data[i]->mName;
        EXPECT_EQ(a->mMOs.data[i]->mColor, ColorRGBA(1, 1, 1, 1)) << a->mMOs.data[i]->mName;
    }

    struct Case
    {
        const char* chunk;
        const char* error;
    };
    // Unlike an MO, the set has neither a text form nor equality, so both raise an error. The
    // comparison is on the start of the message, as the rest of it may go on.
    const Case cases[] = {
        {"return tostring(s)", "(error) No such operator defined"},
        {"return s == a:MOSet('x')", "(error) No such operator defined"},
        {"s:SetRestitution('x')", "(error) No matching overload found"},
    };
    for (const Case& c : cases)
    {
        const std::string result = Run(c.chunk);
        EXPECT_EQ(result.substr(0, std::string(c.error).size()), c.error) << c.chunk << ": " << result;
    }

    // A number that is not finite is reported once, and every MO keeps a finite one.
    Run("a:MOSet():SetRestitution(0/0)");
    EXPECT_EQ(Logged(sLogger->warnings, "MO Restitution - invalid number!"), 1);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(a->mMOs.data[i]->mRestitution, 0.0f);
    Run("s = nil");
}

}  // namespace
}  // namespace SLV
