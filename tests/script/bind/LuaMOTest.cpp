// The class "MO" through real Lua on a real scene: motion and gravity frame,
// shape and mass, material and destruction, Aurium, looks and contacts, and
// what each family answers once its MO is gone.
#include <cmath>
#include <numbers>

#include "assembly/Assembly.h"
#include "physics/PhysicsStats.h"
#include "physics/materials/Material.h"
#include "ScriptClassFixture.h"

namespace SLV {
namespace {

using MOScriptTest = test::ScriptClassTest;

constexpr double TwoPi = 2.0 * std::numbers::pi_v<float>;

TEST_F(MOScriptTest, MotionIsValidatedClampedAndCounted)
{
    MO* mo = Box({300.0f, 300.0f});
    SetGlobal("m", HandleOfMO(mo));

    const int32_t clamps = ReadPhysicsStat(StatVelocityClamps);
    Run("m:SetVelocity(VectorF(300, 400))");
    EXPECT_EQ(mo->mVelocity, VectorF(75.0f, 100.0f));
    EXPECT_EQ(mo->mNewVelocity, VectorF(75.0f, 100.0f));
    EXPECT_EQ(ReadPhysicsStat(StatVelocityClamps), clamps + 1);

    Run("m:SetVelocity(VectorF(0/0, 0))");
    EXPECT_EQ(mo->mVelocity, VectorF());
    EXPECT_EQ(Logged(sLogger->warnings, "MO Velocity - invalid number!"), 1);

    mo->mAngularVelocity = 0.0f;
    mo->mSleeping = true;
    Run("m:AddAngularVelocity(80)");
    EXPECT_EQ(mo->mAngularVelocity, 50.0f);
    EXPECT_FALSE(mo->mSleeping);

    // A push of no velocity changes nothing and wakes nothing.
    mo->mNewVelocity = VectorF();
    mo->mSleeping = true;
    EXPECT_EQ(Run("m:PushMOAtWorldPoint(VectorF(300.5, 300), VectorF(0, 0)) "
                  "m:PushMOAtWorldPoint(VectorF(300.5, 300), VectorF(0/0, 0), 5) "
                  "m:PushMOAtWorldPoint(VectorF(300.5, 300), VectorF(1, 0), 0/0) return m:GetSleeping()"),
              "true");
    EXPECT_EQ(mo->mNewVelocity, VectorF());

    mo->mAddedAngularAcceleration = 0.0f;
    Run("m:PullTest2(VectorF(300, 250))");
    EXPECT_EQ(mo->mAddedAngularAcceleration, -50.0f);
    Run("m:PullTest2(VectorF(299, 250)) m:PullTest2(VectorF(299, 250))");
    EXPECT_EQ(mo->mAddedAngularAcceleration, 50.0f);
}

TEST_F(MOScriptTest, TheGravityFrameTurnsAnglesAndVectorsBothWays)
{
    MO* mo = Box({300.0f, 300.0f});
    SetGlobal("m", HandleOfMO(mo));
    mo->mGravityVector = {0.0f, -20.0f};
    EXPECT_EQ(Num("return m:RotateAngleForGravity(0)"), 0.0);
    EXPECT_EQ(Run("local v = m:RotateVectorForGravity(VectorF(3, 4)) return v.mX .. ',' .. v.mY"), "3,4");
    mo->mGravityVector = {20.0f, 0.0f};
    EXPECT_NEAR(Num("return m:RotateAngleForGravity(0)"), 3.0 * std::numbers::pi / 2.0, 1e-5);
    for (VectorF g : {VectorF(20.0f, 0.0f), VectorF(3.0f, -7.0f), VectorF(0.0f, 0.0f)})
    {
        mo->mGravityVector = g;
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
    top->SetDensity(4.0f);
    top->mGravityVector = {0.0f, -20.0f};
    top->mVelocity = {3.0f, 1.0f};
    ground->mVelocity = {1.0f, 0.5f};
    SetGlobal("m", HandleOfMO(top));
    EXPECT_EQ(Run("local v = m:GetRelativeGroundSpeed() return v.mX .. ',' .. v.mY"), "3,1");
    EXPECT_EQ(Run("local v = m:GetRelativeGroundSpeedX() return v.mX .. ',' .. v.mY"), "2,0");
}

TEST_F(MOScriptTest, ShapeSettersRefuseWhatTheyMustAndRefreshTheJoints)
{
    MO* mo = Box({300.0f, 300.0f});
    MO* other = Box({302.0f, 300.0f});
    Joint* joint = NewJoint(mo, other);
    joint->mPointA = {0.5f, 0.0f};
    SetGlobal("m", HandleOfMO(mo));
    const float mass = mo->mMass;
    const float thickness = mo->mThickness;
    const float density = mo->mDensity;
    Run("m:SetThickness(0) m:SetThickness(-1) m:SetDensity(0) m:SetDensity(0/0) m:SetInertiaMultiplier(100)");
    EXPECT_EQ(mo->mThickness, thickness);
    EXPECT_EQ(mo->mDensity, density);
    EXPECT_EQ(mo->mInertiaMultiplier, 1.0f);
    EXPECT_EQ(mo->mMass, mass);

    // Each accepted change gives the joint effective masses from the new mass.
    for (const char* change : {"m:SetDensity(3)", "m:SetThickness(2)", "m:SetHollowness(0.5)"})
    {
        const float before = joint->mInertiaA;
        Run(change);
        EXPECT_NE(joint->mInertiaA, before) << change;
        EXPECT_FLOAT_EQ(joint->mInertiaA, mo->GetMomentOfInertiaAbout(joint->mPointA)) << change;
    }
    Run("m:SetInertiaMultiplier(0)");
    EXPECT_EQ(Num("return m:GetMomentOfInertia()"), double(1e-6f));

    // From base b0 and tune 0.1, whose sum is the hollowness.
    struct Case
    {
        float b0;
        const char* call;
        float hollowness, base, tune;
    };
    const Case cases[] = {
        {0.2f, "m:SetHollowness(0.3)", 0.3f, 0.2f, 0.1f},
        {0.2f, "m:SetHollowness(0.5)", 0.5f, 0.5f, 0.0f},
        {0.5f, "m:SetHollownessTune(0.9)", 0.6f, 0.5f, 0.9f},
        {0.2f, "m:SetHollownessBase(0.4)", 0.5f, 0.4f, 0.1f},
        {0.2f, "m:SetHollowness(1) m:SetHollowness(-0.1) m:SetHollowness(0/0)", 0.3f, 0.2f, 0.1f},
    };
    for (const Case& c : cases)
    {
        mo->mHollownessBase = c.b0;
        mo->mHollownessTune = 0.1f;
        mo->mHollowness = c.b0 + 0.1f;
        Run(c.call);
        EXPECT_FLOAT_EQ(mo->mHollowness, c.hollowness) << c.call;
        EXPECT_FLOAT_EQ(mo->mHollownessBase, c.base) << c.call;
        EXPECT_FLOAT_EQ(mo->mHollownessTune, c.tune) << c.call;
    }

    EXPECT_EQ(Run("local p = m:GetBorderPoint(VectorF(5, 0), VectorF(1, 0)) return p.mX .. ',' .. p.mY"), "0,0");
    EXPECT_EQ(Run("local p = m:GetBorderPoint(VectorF(1, 0)) return p.mX .. ',' .. p.mY"), "0.5,0");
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
    for (const Case& c : {Case{"m:SetFriction(0.25)", 0.75f}, Case{"m:SetFriction(2)", 0.0f},
                          Case{"m:SetFriction(-1)", 1.0f}, Case{"m:SetSlippery(0/0)", 0.0f},
                          Case{"m:SetSlippery(7)", 1.0f}})
    {
        Run(c.call);
        EXPECT_EQ(mo->mSlippery, c.slippery) << c.call;
        EXPECT_FLOAT_EQ(Num("return m:GetFriction()"), 1.0f - c.slippery) << c.call;
    }
    mo->mSleeping = true;
    Run("m:SetSlippery(1)");
    EXPECT_TRUE(mo->mSleeping) << "the value already stored wakes nothing";
    Run("m:SetSlippery(0.5)");
    EXPECT_FALSE(mo->mSleeping);

    Run("m:SetBreakMOToMoreParts(-3)");
    EXPECT_EQ(mo->mBreakMOToMoreParts, 0.0f);
    Run("m:SetBreakMOToMoreParts(2)");
    mo->mFrozen = true;
    EXPECT_EQ(Num("return m:GetBreakMOToMoreParts()"), 6.0);
    mo->mFrozen = false;
    EXPECT_EQ(Num("m:SetDontCollideParticlesSpeed(-3) return m:GetDontCollideParticlesSpeed()"), 3.0);

    Run("m:SetIndestructible()");
    EXPECT_EQ(Run("return tostring(m:GetAllowBreaking() or m:GetAllowHoles() or m:GetAllowBurning() or "
                  "m:GetAllowMelting() or m:GetAtomizable())"),
              "false");
    Run("m:SetDestructionDefaults()");
    EXPECT_TRUE(mo->mAllowBreaking && mo->mAllowWounds && mo->mAllowBurning && mo->mAllowMelting && mo->mAtomizable);
}

TEST_F(MOScriptTest, TheBounceMatrixRefusesNumbersOutsideIt)
{
    MO* mo = Box({300.0f, 300.0f});
    MO* other = Box({303.0f, 300.0f});
    SetGlobal("m", HandleOfMO(mo));
    SetGlobal("n", other->mPairIndex);
    SetGlobal("size", mo->mPairRowCount);
    Run("m:SetBouncesOffMO(n, true)");
    EXPECT_EQ(Run("return tostring(m:GetBouncesOffMO(n))"), "true");
    Run("m:SetBouncesOffMO(n, false)");
    EXPECT_EQ(Run("return tostring(m:GetBouncesOffMO(n))"), "false");
    Run("m:SetBouncesOffMO(n, true)");
    for (const char* bad : {"-1", "size", "2^31 - 1"})
    {
        SCOPED_TRACE(bad);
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
    mo->mPhysicsMaterial = nullptr;
    EXPECT_EQ(Run("return m:GetResMetalsPerc() .. ',' .. m:GetResCarbonPerc() .. ',' .. m:GetTemperatureFrozen()"),
              "1,0,-1");

    Run("m:SetUsePhysicsMaterial(false)");
    const Material* copy = mo->mPrivateMaterial;
    ASSERT_NE(copy, nullptr);
    Run("m:SetUsePhysicsMaterial(false)");
    EXPECT_EQ(mo->mPrivateMaterial, copy) << "made once";

    mo->mAurium = 4.0f;
    EXPECT_EQ(Num("return m:ConsumeAurium(10)"), 4.0);
    EXPECT_EQ(mo->mAurium, 0.0f);
    mo->mPrivateMaterial->mAuriumChargePerKG = 10.0f / mo->mMass;
    source->mAurium = 3.0f;
    EXPECT_EQ(Num("return m:ChargeAurium(2, nil)"), 0.0);
    EXPECT_EQ(Num("return m:ChargeAurium(2, o)"), 2.0);
    EXPECT_EQ(Num("return m:ConsumeAurium(1)"), 0.0) << "right after a charge";

    Run("m:SetAurium(5)");
    EXPECT_EQ(mo->mAurium, 2.0f) << "outside edit mode";
    sScene->mEditMode = true;
    Run("m:SetAurium(-2)");
    EXPECT_EQ(mo->mAurium, 0.0f);
}

TEST_F(MOScriptTest, FadesRunOnTheMOsTimeAndContactListsStayConsecutive)
{
    MO* mo = Box({300.0f, 300.0f});
    SetGlobal("m", HandleOfMO(mo));
    Run("m:SetColor(ColorRGBA(10, 20, 30, 40), 0)");
    EXPECT_EQ(mo->mColor, ColorRGBA(10, 20, 30, 40));
    Run("m:SetColor(ColorRGBA(110, 120, 130, 140), 2)");
    EXPECT_EQ(Run("local c = m:GetColor() return c.mRed .. ',' .. c.mAlpha"), "10,40");
    // Two seconds of the MO's own time steps.
    float elapsed = 0.0f;
    for (int i = 0; i < 5000 && elapsed < 2.001f; ++i)
    {
        Step();
        elapsed += mo->mDeltaTime;
    }
    EXPECT_EQ(Run("local c = m:GetColor() return c.mRed .. ',' .. c.mAlpha"), "110,140");
    Run("m:SetLightness(0.5, -1)");
    EXPECT_EQ(mo->mLightness, 0.5f);

    mo->mColAngularImpulse = 4.0f;
    EXPECT_NEAR(Num("return m:GetColAngularImpulse()"), 4.0 - TwoPi, 1e-5);

    // Reporting switched on twice empties the lists once.
    MO* a = Box({303.0f, 300.0f}, "a");
    MO* gone = Box({306.0f, 300.0f}, "gone");
    MO* b = Box({309.0f, 300.0f}, "b");
    Run("m:SetReportCollidedMOs(true)");
    mo->mCollidedMOIDs.Add(a->mID);
    mo->mCollidedMOIDs.Add(gone->mID);
    mo->mCollidedMOIDs.Add(b->mID);
    Run("m:SetReportCollidedMOs(true)");
    EXPECT_EQ(mo->mCollidedMOIDs.count, 3);
    sScene->DeleteMO(gone);
    EXPECT_EQ(Run("local t = m:GetCollidedMOs() return #t .. t[1]:GetName() .. t[2]:GetName()"), "2ab");

    Assembly* assembly = NewAssembly();
    assembly->AddMO(a);
    assembly->AddMO(b);
    EXPECT_EQ(Run("return #m:GetCollidedAssemblies()"), "1");
}

TEST_F(MOScriptTest, LinksSoundsAndWorldJoints)
{
    MO* mo = Box({300.0f, 300.0f});
    Joint* world = NewJoint(mo, nullptr);
    world->mIsMountJoint = true;
    Joint* free = NewJoint(mo, nullptr);
    free->mWorldJoint = false;
    free->mIsMountJoint = true;
    free->mName = "free";
    SetGlobal("m", HandleOfMO(mo));
    EXPECT_EQ(Run("local t = m:GetLinkedMountJointsNotMounted() return #t .. t[1]:GetName()"), "1free");
    EXPECT_EQ(Run("return #m:GetLinkedMountJointsMounted()"), "1");
    EXPECT_EQ(Run("return tostring(m:StopSoundLoop(nil)) .. tostring(m:PlaySound(''))"), "truenil");
}

TEST_F(MOScriptTest, EveryFamilyAnswersNeutrallyForAGoneMO)
{
    MO* mo = Box({300.0f, 300.0f});
    SetGlobal("m", HandleOfMO(mo));
    sScene->DeleteMO(mo);
    struct Case
    {
        const char* call;
        const char* neutral;
    };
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
        Lua().ClearErrors();
        EXPECT_EQ(Run(std::string("return tostring(") + c.call + ")"), c.neutral) << c.call;
        ASSERT_GE(Lua().GetErrorCount(), 1) << c.call;
        EXPECT_EQ(Lua().GetErrorEntry(0).mText, "attempt to dereference a nil MO object") << c.call;
    }
    Run("m:SetVelocity(VectorF(1, 1)) m:SetColor(ColorRGBA(1, 2, 3, 4), 2) m:SetFriction(0.5)");
}

}  // namespace
}  // namespace SLV
