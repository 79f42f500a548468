// The class "MO" through real Lua on a real scene: motion and gravity frame,
// shape and mass, material and destruction, Aurium, looks and contacts, and
// what each family answers once its MO is gone.
#include <cmath>
#include <numbers>

#include "ScriptClassFixture.h"
#include "assembly/Assembly.h"
#include "gameplay/SceneContent.h"
#include "physics/PhysicsStats.h"
#include "physics/materials/Material.h"
#include "world/SceneEditMode.h"
#include "world/TO.h"

namespace SLV {
namespace {

using MOScriptTest = test::ScriptClassTest;

// Built from the float value of pi, so it sits about 1.7e-7 above the true two pi. The 1e-5
// tolerance where it is used absorbs that.
constexpr double TwoPi = 2.0 * std::numbers::pi_v<float>;

// Lua calls go in through a handle and the results are read straight from the C++ fields, so a
// getter that hides a bad stored value cannot make this pass.
TEST_F(MOScriptTest, MotionIsValidatedClampedAndCounted)
{
    MO* mo = Box({300.0f, 300.0f});
    SetGlobal("m", HandleOfMO(mo));

    // The counter keeps running between calls, so the check below compares against this reading
    // and not against a fixed number.
    const int32_t clamps = ReadPhysicsStat(StatVelocityClamps);
    // The vector (300, 400) has length 500 and comes back as (75, 100), length 125. The limit
    // scales the whole vector and so keeps its direction; clamping each component by itself would
    // have given (125, 125).
    Run("m:SetVelocity(VectorF(300, 400))");
    EXPECT_EQ(mo->mVelocity, VectorF(75.0f, 100.0f));
    EXPECT_EQ(mo->mNewVelocity, VectorF(75.0f, 100.0f));
    EXPECT_EQ(ReadPhysicsStat(StatVelocityClamps), clamps + 1);

    // In Lua 0/0 is NaN. One bad component zeroes the stored velocity and leaves one warning.
    Run("m:SetVelocity(VectorF(0/0, 0))");
    EXPECT_EQ(mo->mVelocity, VectorF());
    EXPECT_EQ(Logged(sLogger->warnings, "MO Velocity - invalid number!"), 1);

    // Starting from zero spin and asleep makes both results belong to this call: 0 + 80 is held at
    // 50, and the MO wakes.
    mo->mAngularVelocity = 0.0f;
    mo->mSleeping = true;
    Run("m:AddAngularVelocity(80)");
    EXPECT_EQ(mo->mAngularVelocity, 50.0f);
    EXPECT_FALSE(mo->mSleeping);

    // A push of no velocity changes nothing and wakes nothing.
    mo->mNewVelocity = VectorF();
    mo->mSleeping = true;
    // Three pushes that must have no effect: a zero velocity, a NaN velocity with a third
    // argument, and a valid velocity whose third argument is NaN. The sleeping flag is read in the
    // same chunk, so one answer covers the three.
    EXPECT_EQ(Run("m:PushMOAtWorldPoint(VectorF(300.5, 300), VectorF(0, 0)) "
                  "m:PushMOAtWorldPoint(VectorF(300.5, 300), VectorF(0/0, 0), 5) "
                  "m:PushMOAtWorldPoint(VectorF(300.5, 300), VectorF(1, 0), 0/0) return m:GetSleeping()"),
              "true");
    EXPECT_EQ(mo->mNewVelocity, VectorF());

    mo->mAddedAngularAcceleration = 0.0f;
    // The pull adds to what is already there. A point at x 300, the x the box was placed at, takes
    // off 50; the two pulls at x 299 each add 50, so -50 + 50 + 50 ends at 50.
    Run("m:PullTest2(VectorF(300, 250))");
    EXPECT_EQ(mo->mAddedAngularAcceleration, -50.0f);
    Run("m:PullTest2(VectorF(299, 250)) m:PullTest2(VectorF(299, 250))");
    EXPECT_EQ(mo->mAddedAngularAcceleration, 50.0f);
}

TEST_F(MOScriptTest, TheGravityFrameTurnsAnglesAndVectorsBothWays)
{
    MO* mo = Box({300.0f, 300.0f});
    SetGlobal("m", HandleOfMO(mo));
    // Gravity straight down is the frame in which turning changes nothing: angle 0 stays 0 and (3,
    // 4) stays (3, 4).
    mo->mGravityVector = {0.0f, -20.0f};
    EXPECT_EQ(Num("return m:RotateAngleForGravity(0)"), 0.0);
    EXPECT_EQ(Run("local v = m:RotateVectorForGravity(VectorF(3, 4)) return v.mX .. ',' .. v.mY"), "3,4");
    mo->mGravityVector = {20.0f, 0.0f};
    // With gravity along +x, angle 0 becomes three quarters of a turn. The answer is the positive
    // angle, not the equal -pi/2.
    EXPECT_NEAR(Num("return m:RotateAngleForGravity(0)"), 3.0 * std::numbers::pi / 2.0, 1e-5);
    // One gravity along an axis, one askew and one of zero length. The zero vector has no
    // direction, yet turning there and back must still return the input.
    for (VectorF g : {VectorF(20.0f, 0.0f), VectorF(3.0f, -7.0f), VectorF(0.0f, 0.0f)})
    {
        mo->mGravityVector = g;
        // Adds the errors of both components into one number, so a single tolerance covers the
        // vector.
        EXPECT_NEAR(Num("local v = m:UnRotateVectorForGravity(m:RotateVectorForGravity(VectorF(3, -4))) "
                        "return math.abs(v.mX - 3) + math.abs(v.mY + 4)"),
                    0.0, 1e-5)
            << g.mX << "," << g.mY;
        EXPECT_NEAR(Num("return m:UnRotateAngleForGravity(m:RotateAngleForGravity(1))"), 1.0, 1e-5);
    }
}

TEST_F(MOScriptTest, GroundSpeedSubtractsOnlyAHeavierGroundUnlessAcrossGravity)
{
    MO* top = Box({300.0f, 301.2f});
    MO* ground = Box({300.0f, 300.0f});
    // Density 4 goes to the upper box so that the ground under it is not the heavier one. The
    // plain form then returns the box's own velocity, 3,1, with nothing taken off.
    top->SetDensity(4.0f);
    top->mGravityVector = {0.0f, -20.0f};
    top->mVelocity = {3.0f, 1.0f};
    ground->mVelocity = {1.0f, 0.5f};
    SetGlobal("m", HandleOfMO(top));
    EXPECT_EQ(Run("local v = m:GetRelativeGroundSpeed() return v.mX .. ',' .. v.mY"), "3,1");
    // The X form subtracts the ground whatever its weight: 3 - 1 = 2 across gravity, and the part
    // along gravity is reported as 0.
    EXPECT_EQ(Run("local v = m:GetRelativeGroundSpeedX() return v.mX .. ',' .. v.mY"), "2,0");
}

// Covers refused input first and then accepted changes, because the later parts build on the shape
// that the earlier ones leave behind.
TEST_F(MOScriptTest, ShapeSettersRefuseWhatTheyMustAndRefreshTheJoints)
{
    MO* mo = Box({300.0f, 300.0f});
    MO* other = Box({302.0f, 300.0f});
    Joint* joint = NewJoint(mo, other);
    // An anchor away from zero makes the later comparison depend on the moment about that point,
    // not just on the plain moment of the box.
    joint->mPointA = {0.5f, 0.0f};
    SetGlobal("m", HandleOfMO(mo));
    // Taken before the refused calls; a refused value must leave mass, thickness and density
    // exactly as they were.
    const float mass = mo->mMass;
    const float thickness = mo->mThickness;
    const float density = mo->mDensity;
    // Zero, negative and NaN are refused outright and not clamped, and an inertia multiplier of
    // 100 leaves the old 1.0 in place.
    Run("m:SetThickness(0) m:SetThickness(-1) m:SetDensity(0) m:SetDensity(0/0) m:SetInertiaMultiplier(100)");
    EXPECT_EQ(mo->mThickness, thickness);
    EXPECT_EQ(mo->mDensity, density);
    EXPECT_EQ(mo->mInertiaMultiplier, 1.0f);
    EXPECT_EQ(mo->mMass, mass);

    // Each accepted change gives the joint effective masses from the new mass.
    for (const char* change : {"m:SetDensity(3)", "m:SetThickness(2)", "m:SetHollowness(0.5)"})
    {
        // Read again in each round because the changes pile up: the thickness is set on a box that
        // already has density 3. The inequality shows that the joint was refreshed, the equality
        // that it was refreshed with the right moment.
        const float before = joint->mInertiaA;
        Run(change);
        EXPECT_NE(joint->mInertiaA, before) << change;
        EXPECT_FLOAT_EQ(joint->mInertiaA, mo->GetMomentOfInertiaAbout(joint->mPointA)) << change;
    }
    Run("m:SetInertiaMultiplier(0)");
    // A multiplier of 0 is accepted, but the moment is held at a tiny positive floor. The expected
    // value is a float widened to double, since the number reaches Lua from a float and a plain
    // double 1e-6 would not compare equal.
    EXPECT_EQ(Num("return m:GetMomentOfInertia()"), double(1e-6f));

    // From base b0 and tune 0.1, whose sum is the hollowness.
    struct Case
    {
        float b0;
        const char* call;
        float hollowness, base, tune;
    };
    // Setting 0.3 equals the current sum 0.2 + 0.1, so base and tune stay. Setting 0.5 differs, so
    // the base takes it whole and the tune drops to 0. A base of 0.4 gives 0.4 + 0.1 = 0.5. A tune
    // of 0.9 on base 0.5 would sum to 1.4: the tune is stored but the hollowness stays 0.6. In the
    // last row 1, -0.1 and NaN are each refused.
    const Case cases[] = {
        {0.2f, "m:SetHollowness(0.3)", 0.3f, 0.2f, 0.1f},
        {0.2f, "m:SetHollowness(0.5)", 0.5f, 0.5f, 0.0f},
        {0.5f, "m:SetHollownessTune(0.9)", 0.6f, 0.5f, 0.9f},
        {0.2f, "m:SetHollownessBase(0.4)", 0.5f, 0.4f, 0.1f},
        {0.2f, "m:SetHollowness(1) m:SetHollowness(-0.1) m:SetHollowness(0/0)", 0.3f, 0.2f, 0.1f},
    };
    for (const Case& c : cases)
    {
        // The three fields are written directly, past the setters, so that each row starts from
        // its own state whatever the row before it left.
        mo->mHollownessBase = c.b0;
        mo->mHollownessTune = 0.1f;
        mo->mHollowness = c.b0 + 0.1f;
        Run(c.call);
        EXPECT_FLOAT_EQ(mo->mHollowness, c.hollowness) << c.call;
        EXPECT_FLOAT_EQ(mo->mHollownessBase, c.base) << c.call;
        EXPECT_FLOAT_EQ(mo->mHollownessTune, c.tune) << c.call;
    }

    // A start point at x 5 lies outside the box and gives the zero point. From the centre along +x
    // the border is at 0.5, half the width of the box.
    EXPECT_EQ(Run("local p = m:GetBorderPoint(VectorF(5, 0), VectorF(1, 0)) return p.mX .. ',' .. p.mY"), "0,0");
    EXPECT_EQ(Run("local p = m:GetBorderPoint(VectorF(1, 0)) return p.mX .. ',' .. p.mY"), "0.5,0");
    // An undamaged box keeps a share of 1 and has lost 0. The text ends after the second comma
    // because this box has no texture name.
    EXPECT_EQ(Run("return m:GetAreaRemainPerc() .. ',' .. m:GetAreaLossPerc() .. ',' .. m:GetMainTextureFn()"),
              "1,0,");
}

TEST_F(MOScriptTest, FrictionSlipperinessAndDestructionFollowTheirRules)
{
    MO* mo = Box({300.0f, 300.0f});
    SetGlobal("m", HandleOfMO(mo));
    struct Case
    {
        const char* call;
        float slippery;
    };
    // Friction and slipperiness are one stored number seen from two sides, friction = 1 -
    // slipperiness. So 0.25 stores 0.75, 2 is clamped and stores 0, and -1 stores 1. A NaN
    // slipperiness becomes 0 and 7 is clamped to 1.
    for (const Case& c : {Case{"m:SetFriction(0.25)", 0.75f}, Case{"m:SetFriction(2)", 0.0f},
                          Case{"m:SetFriction(-1)", 1.0f}, Case{"m:SetSlippery(0/0)", 0.0f},
                          Case{"m:SetSlippery(7)", 1.0f}})
    {
        Run(c.call);
        EXPECT_EQ(mo->mSlippery, c.slippery) << c.call;
        EXPECT_FLOAT_EQ(Num("return m:GetFriction()"), 1.0f - c.slippery) << c.call;
    }
    mo->mSleeping = true;
    // Relies on the last row of the loop above, which left the slipperiness at 1. Reordering those
    // rows would make this a real change, and the MO would wake.
    Run("m:SetSlippery(1)");
    EXPECT_TRUE(mo->mSleeping) << "the value already stored wakes nothing";
    Run("m:SetSlippery(0.5)");
    EXPECT_FALSE(mo->mSleeping);

    Run("m:SetBreakMOToMoreParts(-3)");
    EXPECT_EQ(mo->mBreakMOToMoreParts, 0.0f);
    Run("m:SetBreakMOToMoreParts(2)");
    mo->mFrozen = true;
    // The stored value is 2, but a frozen MO reports three times as much, so the getter answers 6.
    EXPECT_EQ(Num("return m:GetBreakMOToMoreParts()"), 6.0);
    // Thawed again so that the checks below run on an ordinary MO.
    mo->mFrozen = false;
    // A negative speed loses its sign where the negative part count above became 0.
    EXPECT_EQ(Num("m:SetDontCollideParticlesSpeed(-3) return m:GetDontCollideParticlesSpeed()"), 3.0);

    Run("m:SetIndestructible()");
    // The or-chain yields false only when each of the five switches is off, so one answer covers
    // them all.
    EXPECT_EQ(Run("return tostring(m:GetAllowBreaking() or m:GetAllowHoles() or m:GetAllowBurning() or "
                  "m:GetAllowMelting() or m:GetAtomizable())"),
              "false");
    Run("m:SetDestructionDefaults()");
    // Read from the fields, where the switch that Lua calls holes is stored as wounds.
    EXPECT_TRUE(mo->mAllowBreaking && mo->mAllowWounds && mo->mAllowBurning && mo->mAllowMelting && mo->mAtomizable);
}

TEST_F(MOScriptTest, TheBounceMatrixRefusesNumbersOutsideIt)
{
    MO* mo = Box({300.0f, 300.0f});
    MO* other = Box({303.0f, 300.0f});
    SetGlobal("m", HandleOfMO(mo));
    // The chunks address the other box by its pair index. The row count is the first number past
    // the end, since valid numbers run from 0 to one less than it.
    SetGlobal("n", other->mPairIndex);
    SetGlobal("size", mo->mPairRowCount);
    Run("m:SetBouncesOffMO(n, true)");
    EXPECT_EQ(Run("return tostring(m:GetBouncesOffMO(n))"), "true");
    Run("m:SetBouncesOffMO(n, false)");
    EXPECT_EQ(Run("return tostring(m:GetBouncesOffMO(n))"), "false");
    // Left at true on purpose: the bad calls below try to write false, so a write that landed on
    // this entry would show at the end.
    Run("m:SetBouncesOffMO(n, true)");
    for (const char* bad : {"-1", "size", "2^31 - 1"})
    {
        SCOPED_TRACE(bad);
        // Cleared in each round so that exactly one error can be expected. The count is taken
        // before the getter runs, so nothing the getter logs can enter it.
        sLogger->errors.Clear();
        Run(std::string("m:SetBouncesOffMO(") + bad + ", false)");
        EXPECT_EQ(Logged(sLogger->errors, "SetBouncesOffMO - wrong id"), 1);
        EXPECT_EQ(Run(std::string("return tostring(m:GetBouncesOffMO(") + bad + "))"), "false");
    }
    EXPECT_EQ(Run("return tostring(m:GetBouncesOffMO(n))"), "true") << "a refused number changes nothing";
}

TEST_F(MOScriptTest, MaterialCopyResourcesAndAurium)
{
    MO* mo = Box({300.0f, 300.0f});
    MO* source = Box({303.0f, 300.0f});
    SetGlobal("m", HandleOfMO(mo));
    SetGlobal("o", HandleOfMO(source));
    // Without a physics material the getters fall back to fixed answers: metals 1, carbon 0, and a
    // frozen temperature of -1.
    mo->mPhysicsMaterial = nullptr;
    EXPECT_EQ(Run("return m:GetResMetalsPerc() .. ',' .. m:GetResCarbonPerc() .. ',' .. m:GetTemperatureFrozen()"),
              "1,0,-1");

    Run("m:SetUsePhysicsMaterial(false)");
    const Material* copy = mo->mPrivateMaterial;
    ASSERT_NE(copy, nullptr);
    // The second call must keep the same pointer. A fresh copy would throw away edits made to the
    // first one, such as the charge limit set further down.
    Run("m:SetUsePhysicsMaterial(false)");
    EXPECT_EQ(mo->mPrivateMaterial, copy) << "made once";

    mo->mAurium = 4.0f;
    // Asking for more than there is returns what was there: 10 asked, 4 given, 0 left.
    EXPECT_EQ(Num("return m:ConsumeAurium(10)"), 4.0);
    EXPECT_EQ(mo->mAurium, 0.0f);
    // The limit is stated per unit of mass, so dividing by the mass gives 10 for the whole MO
    // whatever the box weighs, which leaves room for the charge of 2.
    mo->mPrivateMaterial->mAuriumChargePerKG = 10.0f / mo->mMass;
    source->mAurium = 3.0f;
    EXPECT_EQ(Num("return m:ChargeAurium(2, o)"), 2.0);
    // Nothing can be drawn straight after a charge, so the MO still holds 2. The next check
    // depends on that.
    EXPECT_EQ(Num("return m:ConsumeAurium(1)"), 0.0) << "right after a charge";

    // Outside edit mode the call is ignored and the 2 from the charge stays. In edit mode the call
    // works, and a negative amount is stored as 0.
    Run("m:SetAurium(5)");
    EXPECT_EQ(mo->mAurium, 2.0f) << "outside edit mode";
    EditModeOf(sCore)->mEditMode = true;
    Run("m:SetAurium(-2)");
    EXPECT_EQ(mo->mAurium, 0.0f);
}

TEST_F(MOScriptTest, FadesRunOnTheMOsTimeAndContactListsStayConsecutive)
{
    MO* mo = Box({300.0f, 300.0f});
    SetGlobal("m", HandleOfMO(mo));
    // A duration of 0 applies the colour at once, which gives the fade below a known start.
    Run("m:SetColor(ColorRGBA(10, 20, 30, 40), 0)");
    EXPECT_EQ(mo->mColor, ColorRGBA(10, 20, 30, 40));
    Run("m:SetColor(ColorRGBA(110, 120, 130, 140), 2)");
    // Read before a step has run, so the fade still shows its starting colour.
    EXPECT_EQ(Run("local c = m:GetColor() return c.mRed .. ',' .. c.mAlpha"), "10,40");
    // Two seconds of the MO's own time steps.
    float elapsed = 0.0f;
    // The end is judged by the summed time steps, not by a number of steps. The extra 0.001 covers
    // rounding in the sum, and the cap of 5000 ends the loop if the MO's time stands still.
    for (int i = 0; i < 5000 && elapsed < 2.001f; ++i)
    {
        Step();
        elapsed += mo->mDeltaTime;
    }
    EXPECT_EQ(Run("local c = m:GetColor() return c.mRed .. ',' .. c.mAlpha"), "110,140");
    // A negative duration acts like none: the value is there at once.
    Run("m:SetLightness(0.5, -1)");
    EXPECT_EQ(mo->mLightness, 0.5f);

    mo->mColAngularImpulse = 4.0f;
    // The stored 4 radians is more than half a turn, so the getter answers the same angle as 4 -
    // 6.283 = -2.283.
    EXPECT_NEAR(Num("return m:GetColAngularImpulse()"), 4.0 - TwoPi, 1e-5);

    // Reporting switched on twice empties the lists once.
    MO* a = Box({303.0f, 300.0f}, "a");
    MO* gone = Box({306.0f, 300.0f}, "gone");
    MO* b = Box({309.0f, 300.0f}, "b");
    Run("m:SetReportCollidedMOs(true)");
    // The list holds ids and not pointers, so an entry can outlast its MO. The one to be deleted
    // is put in the middle on purpose.
    mo->mCollidedMOIDs.Add(a->mID);
    mo->mCollidedMOIDs.Add(gone->mID);
    mo->mCollidedMOIDs.Add(b->mID);
    Run("m:SetReportCollidedMOs(true)");
    EXPECT_EQ(mo->mCollidedMOIDs.count, 3);
    Own<SceneContent>().DeleteMO(gone);
    // After the deletion the survivors must sit at 1 and 2. A nil left at 2 would break both the
    // length operator and a script's loop over the table.
    EXPECT_EQ(Run("local t = m:GetCollidedMOs() return #t .. t[1]:GetName() .. t[2]:GetName()"), "2ab");

    Assembly* assembly = NewAssembly();
    assembly->AddMO(a);
    assembly->AddMO(b);
    // Both boxes belong to one assembly, which is listed once and not once per MO.
    EXPECT_EQ(Run("return #m:GetCollidedAssemblies()"), "1");
}

TEST_F(MOScriptTest, LinksSoundsAndWorldJoints)
{
    MO* mo = Box({300.0f, 300.0f});
    Joint* world = NewJoint(mo, nullptr);
    world->mIsMountJoint = true;
    Joint* free = NewJoint(mo, nullptr);
    // Neither joint has a second MO. The world joint still counts as mounted; clearing the flag on
    // this one is what makes it an open mount joint.
    free->mWorldJoint = false;
    free->mIsMountJoint = true;
    free->mName = "free";
    SetGlobal("m", HandleOfMO(mo));
    EXPECT_EQ(Run("local t = m:GetLinkedMountJointsNotMounted() return #t .. t[1]:GetName()"), "1free");
    EXPECT_EQ(Run("return #m:GetLinkedMountJointsMounted()"), "1");
    // Stopping nil reports success on a live MO, and a sound name that is empty gives nil.
    EXPECT_EQ(Run("return tostring(m:StopSoundLoop(nil)) .. tostring(m:PlaySound(''))"), "truenil");
}

TEST_F(MOScriptTest, EveryFamilyAnswersNeutrallyForAGoneMO)
{
    MO* mo = Box({300.0f, 300.0f});
    SetGlobal("m", HandleOfMO(mo));
    // The Lua handle outlives its MO. From here on each use of it has to report an error and
    // return an empty value of the right kind.
    Own<SceneContent>().DeleteMO(mo);
    struct Case
    {
        const char* call;
        const char* neutral;
    };
    // Numbers answer 0, switches false, objects and tables nil. Stopping a nil loop answers false
    // here, although it answers true on a live MO.
    const Case cases[] = {
        {"m:GetDensity()", "0"},
        {"m:GetFriction()", "0"},
        {"m:GetBouncesOffMO(0)", "false"},
        {"m:GetVelocity().mX", "0"},
        {"m:ChargeAurium(1, m)", "0"},
        {"m:GetColor().mAlpha", "0"},
        {"m:GetCollidedMOs()", "nil"},
        {"m:PlaySound('x')", "nil"},
        {"m:StopSoundLoop(nil)", "false"},
    };
    for (const Case& c : cases)
    {
        // Emptied for each call so that entry 0 is known to come from this one. The assertion on
        // the count then protects the read of that entry.
        Lua().ClearErrors();
        EXPECT_EQ(Run(std::string("return tostring(") + c.call + ")"), c.neutral) << c.call;
        ASSERT_GE(Lua().GetErrorCount(), 1) << c.call;
        EXPECT_EQ(Lua().GetErrorEntry(0).mText, "attempt to dereference a nil MO object") << c.call;
    }
    // No result is compared: the setters return nothing to check, and it is enough that the calls
    // come back.
    Run("m:SetVelocity(VectorF(1, 1)) m:SetColor(ColorRGBA(1, 2, 3, 4), 2) m:SetFriction(0.5)");
}

// One row of a table-driven test. The expected text is compared as a prefix, because an overload
// error goes on with a list of candidates that the tables do not repeat.
struct ChunkCase
{
    const char* name;
    const char* chunk;
    const char* expected;  // the text of the one result, or the start of the error
};

class MOFormsTest : public test::ScriptClassTest
{
protected:
    // Rows run in order in one Lua state, so a row sees what earlier rows changed. As just the
    // start is compared, "1" would also accept "10", and an empty expected text would accept
    // anything.
    static void ExpectChunks(const ChunkCase* begin, const ChunkCase* end)
    {
        for (const ChunkCase* c = begin; c != end; ++c)
        {
            const std::string result = Run(c->chunk);
            EXPECT_EQ(result.substr(0, std::string(c->expected).size()), c->expected) << c->name << ": " << result;
        }
    }
};

TEST_F(MOFormsTest, OverloadsPickTheirFormByCountAndType)
{
    MO* mo = Box({300.0f, 300.0f});
    MO* source = Box({303.0f, 300.0f});
    SetGlobal("m", HandleOfMO(mo));
    SetGlobal("o", HandleOfMO(source));
    SetGlobal("c", HandleOfController(nullptr));
    // Pins the pose, so that the border points in the table can be written as plain numbers.
    mo->mPosition = VectorF(300.0f, 300.0f);
    mo->mOrientation = 0.0f;
    mo->mPhysicsMaterial = nullptr;
    Run("m:SetUsePhysicsMaterial(false)");
    ASSERT_NE(mo->mPrivateMaterial, nullptr);
    mo->mPrivateMaterial->mAuriumChargePerKG = 10.0f / mo->mMass;
    mo->mAurium = 0.0f;
    source->mAurium = 3.0f;
    // The order matters for the charges: the controller gives 0, then the MO form moves 1 from a
    // source holding 3, and the check after the table expects 2 left. Nil fits both object forms
    // and is therefore ambiguous, while a text or a number fits neither.
    const ChunkCase cases[] = {
        // A controller of nothing charges nothing; the MO form takes from the other MO.
        {"charge from a controller", "return m:ChargeAurium(1, c)", "0"},
        {"charge from an MO", "return m:ChargeAurium(1, o)", "1"},
        {"charge from nil", "return m:ChargeAurium(1, nil)", "(error) Ambiguous, candidates:"},
        {"charge from a text", "return m:ChargeAurium(1, 'x')", "(error) No matching overload found, candidates:"},
        {"charge from a number", "return m:ChargeAurium(1, 2)", "(error) No matching overload found, candidates:"},
        {"border point along", "local p = m:GetBorderPoint(VectorF(1, 0)) return p.mX .. ',' .. p.mY", "0.5,0"},
        {"border point from", "local p = m:GetBorderPoint(VectorF(0.25, 0), VectorF(0, 1)) return p.mX .. ',' .. p.mY",
         "0.25,0.5"},
        {"jointed, three", "return m:IsSomeHowJointedToMO(o, true, true)", "false"},
        {"jointed, four", "return m:IsSomeHowJointedToMO(o, true, true, true)", "false"},
        {"jointed to nil", "return m:IsSomeHowJointedToMO(nil, true, true)", "false"},
        {"directly to nil", "return m:IsDirectlyJointedToMO(nil, true, true)", "false"},
        {"wire line, one", "m:DrawWireLine(VectorF(1, 1)) return 1", "1"},
        {"wire line, two", "m:DrawWireLine(VectorF(1, 1), VectorF(2, 2)) return 2", "2"},
        {"wire line, three", "m:DrawWireLine(VectorF(1, 1), VectorF(2, 2), ColorRGBA(1, 2, 3, 4)) return 3", "3"},
        {"wire line, four", "m:DrawWireLine(VectorF(), VectorF(), ColorRGBA(), 1)",
         "(error) No matching overload found"},
        {"colour now", "m:SetColor(ColorRGBA(1, 2, 3, 4)) return m:GetColor().mBlue", "3"},
        {"colour over time", "m:SetColor(ColorRGBA(9, 9, 9, 9), 0) return m:GetColor().mBlue", "9"},
        {"render scale now", "m:SetRenderScale(VectorF(2, 3)) return m:GetRenderScale().mY", "3"},
        {"render scale of a number", "m:SetRenderScale(2)", "(error) No matching overload found"},
        {"mirrored", "local a = m:GetMirrored() m:Mirror() return tostring(a) .. tostring(m:GetMirrored())",
         "falsetrue"},
    };
    ExpectChunks(std::begin(cases), std::end(cases));
    EXPECT_EQ(source->mAurium, 2.0f) << "the MO form took one";
    Run("c = nil");
}

TEST_F(MOFormsTest, SharedOperationsAgreeWhileAnMOFallsOntoTerrain)
{
    TO ground;
    test::AddGround(*sCore, ground, 20.0f);
    // Dropped from 1.5 above the ground, so the paired getters are compared in free fall as well
    // as in contact.
    MO* mo = Box({test::PileCentreX, test::PileGroundY + 1.5f}, "Leg");
    SetGlobal("m", HandleOfMO(mo));
    const char* pairs = "return m:GetMainTextureFn() == m:GetTextureFn() and m:GetWeight() == m:GetMass() and "
                        "m:GetCollidedWithMOorTOThisFrame() == m:GetCollidedWithMOorTO()";
    bool hit = false;
    for (int i = 0; i < 120; ++i)
    {
        EXPECT_EQ(Run(pairs), "true") << "step " << i;
        Step();
        // Keeps the first hit. The getter is asked after each step until then, because a contact
        // need not still be reported when the loop ends.
        hit = hit || Run("return m:GetCollidedWithTO()") == "true";
    }
    EXPECT_TRUE(hit) << "the box reached the ground";
    const ChunkCase cases[] = {
        {"holes off is wounds off", "m:SetAllowWounds(true) m:SetAllowHoles(false) return m:GetAllowWounds()", "false"},
        {"wounds on is holes on", "m:SetAllowHoles(false) m:SetAllowWounds(true) return m:GetAllowHoles()", "true"},
    };
    ExpectChunks(std::begin(cases), std::end(cases));
    // The scene is cleared while the terrain, a local of this test, still exists.
    Clear();
}

TEST_F(MOFormsTest, NumberSettersReplaceWhatIsNotFinite)
{
    MO* mo = Box({300.0f, 300.0f});
    SetGlobal("m", HandleOfMO(mo));
    // Needed for the Aurium row: outside edit mode its setter ignores the value, and the row would
    // prove nothing.
    EditModeOf(sCore)->mEditMode = true;
    // Each setter takes nan, +inf and -inf; its getter must read a finite number after each.
    const char* setters[] = {
        "Density",
        "Thickness",
        "Hollowness",
        "HollownessBase",
        "HollownessTune",
        "InertiaMultiplier",
        "AngularVelocity",
        "AirFriction",
        "AirAngularFriction",
        "HullWidth",
        "HullRadius",
        "Lightness",
        "Aurium",
        "BalanceToAngle",
        "BalancerPower",
        "BulletDeform",
        "Restitution",
        "RestitutionWithTerrain",
        "Slippery",
        "Friction",
        "DeformPower",
        "MinimalImpulseToDeform",
        "MinimalImpulseToBreakHull",
        "MinimalImpulseToBreakCore",
        "BreakLineDirectionShifter",
        "BreakLineRandomizer",
        "BreakMOToMoreParts",
        "AfterBreakMulBreakForce",
        "AfterBreakMulBreakParts",
        "DontCollideParticlesPerc",
        "DontCollideParticlesSpeed",
        "MotionBlurIntensity",
        "RenderShiftOrientation",
    };
    for (const char* name : setters)
        for (const char* bad : {"0/0", "1/0", "-1/0"})
        {
            // NaN is the one number that differs from itself, so v == v rules it out; the other
            // two comparisons rule out the infinities.
            const std::string chunk = std::string("m:Set") + name + "(" + bad + ") local v = m:Get" + name +
                                      "() return v == v and v ~= 1/0 and v ~= -1/0";
            EXPECT_EQ(Run(chunk), "true") << name << " " << bad;
        }
    const char* vectorSetters[] = {"Velocity", "RenderShiftPos", "RenderScale"};
    for (const char* name : vectorSetters)
    {
        const std::string chunk = std::string("m:Set") + name + "(VectorF(0/0, 1/0)) local v = m:Get" + name +
                                  "() return v.mX == v.mX and v.mY ~= 1/0";
        EXPECT_EQ(Run(chunk), "true") << name;
    }
    // These calls have no getter checked here, so one step is run to carry their values into the
    // motion before the fields are tested.
    Run("m:SetPositionAndOrientation(VectorF(0/0, 300), 1/0) m:AddVelocity(VectorF(1/0, 0)) "
        "m:AddAcceleration(VectorF(0/0, 0)) m:AddAngularAcceleration(0/0) m:AddAngularVelocity(0/0)");
    Step();
    EXPECT_TRUE(std::isfinite(mo->mPosition.mX) && std::isfinite(mo->mPosition.mY));
    EXPECT_TRUE(std::isfinite(mo->mVelocity.mX) && std::isfinite(mo->mVelocity.mY));
    EXPECT_TRUE(std::isfinite(mo->mOrientation) && std::isfinite(mo->mAngularVelocity));
    // At least one, because the loop above hands the restitution setter three bad numbers.
    EXPECT_GE(Logged(sLogger->warnings, "MO Restitution - invalid number!"), 1);
}

TEST_F(MOFormsTest, TextAndIdentity)
{
    Assembly* walker = NewAssembly();
    walker->mBlueprint.mName = "Walker";
    MO* leg = Box({300.0f, 300.0f}, "Leg");
    walker->AddMO(leg);
    // The pose and mass are written directly to fix the text below: pi/4 prints as 0.7854 with
    // four decimals, while 2.25 and -3 print without trailing zeros.
    leg->mPosition = VectorF(2.25f, -3.0f);
    leg->mOrientation = std::numbers::pi_v<float> / 4.0f;
    leg->mMass = 3.0f;
    MO* loose = Box({310.0f, 300.0f}, "loose");
    SetGlobal("m", HandleOfMO(leg));
    SetGlobal("o", HandleOfMO(loose));
    SetGlobal("m2", HandleOfMO(leg));
    const ChunkCase cases[] = {
        {"text", "return tostring(m)",
         "MO, name: \"Leg\"; linked to Blueprint: \"Walker\"; position: 2.25, -3; orientation: 0.7854 RAD ; "
         "mass: 3 Kg"},
        {"text of no assembly", "return tostring(o):match('linked to Blueprint: No;') ~= nil", "true"},
        {"two handles of one MO", "return m == m2", "true"},
        {"other MO", "return m == o", "false"},
        {"collided MO before any", "return m:GetCollidedMO()", "nil"},
        {"type", "return m:type()", "MO"},
        {"a copy of the position", "local p = m:GetPosition() p.mX = 99 return m:GetPosition().mX", "2.25"},
    };
    ExpectChunks(std::begin(cases), std::end(cases));

    // After a hit each call gives its own new value of the same MO.
    leg->mCollidedMOID = loose->mID;
    EXPECT_EQ(Run("local a, b = m:GetCollidedMO(), m:GetCollidedMO() return not rawequal(a, b) and a == b and a == o"),
              "true");

    // The blueprint editor's MO of the same id is another object.
    MOWrap edited = HandleOfMO(leg);
    // The id stays the same, so this flag alone makes the handles unequal.
    edited.mBlueprintEdit = true;
    SetGlobal("e", edited);
    EXPECT_EQ(Run("return m == e"), "false");

    Own<SceneContent>().DeleteMO(leg);
    Lua().ClearErrors();
    EXPECT_EQ(Run("return m:type()"), "MO");
    EXPECT_EQ(Lua().GetErrorCount(), 0) << "type reads nothing";
    // Text and equality dereference like every other use: empty and unequal,
    // with the one counted ring entry.
    EXPECT_EQ(Run("return tostring(m)"), "");
    // Both operands name the same deleted MO and still compare unequal, so a script cannot take
    // two dead handles for one object.
    EXPECT_EQ(Run("return m == m2"), "false");
    ASSERT_EQ(Lua().GetErrorCount(), 1);
    EXPECT_EQ(Lua().GetErrorEntry(0).mText, "attempt to dereference a nil MO object");
    EXPECT_EQ(Lua().GetErrorEntry(0).mOccurrences, 3) << "the text once, each operand of == once";
    Run("e = nil m2 = nil");
}

}  // namespace
}  // namespace SLV
