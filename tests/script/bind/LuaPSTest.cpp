// The Lua class "PS" on a real particle-system tree of a set-up scene,
// family by family: the rules its setters keep, what its operations do to
// the tree, and the neutral answers of a handle whose PS is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/Sound.h"
#include "audio/SoundSet.h"
#include "common/PSTreeFixture.h"
#include "common/SoundSystem.h"
#include "gameplay/SceneContent.h"
#include "render/Texture.h"
#include "render/TextureMan.h"

namespace SLV {
namespace {

// One row: a chunk and the text it must give. Most tables compare the whole text; the test of
// wrong arguments looks for it inside the error message.
struct SetterCase
{
    const char* name;
    const char* chunk;  // sets, then returns what it reads back
    const char* expected;
};

// Works on the fixture's tree of root, child and grandchild, which Lua knows under those names.
// Chunks change the tree, and the C++ fields show what was really stored.
class LuaPSTest : public test::PSTreeFixture
{
protected:
    // Rows run in order on the same tree, so a row can start from what the one before it left.
    void Expect(std::initializer_list<SetterCase> cases)
    {
        for (const SetterCase& c : cases)
            EXPECT_EQ(Run(c.chunk), c.expected) << c.name;
    }
    // Places particles without emission; the last `sleeping` go to the sleeping list.
    static void Fill(PS* ps, int live, int sleeping)
    {
        for (int i = 0; i < live + sleeping; ++i)
        {
            const int32_t slot = ps->AddParticle({300.0f + i, 320.0f}, 1.0f, ColorRGBA(255, 255, 255, 255));
            // A failed add must stop the helper here, because the slot is used as an index in the
            // next statement. The assertion leaves this function only, not the test that called
            // it.
            ASSERT_GE(slot, 0);
            if (i >= live)
                ps->MoveToSleeping(slot);
        }
    }
};

// ---- Identity, life and emission

TEST_F(LuaPSTest, CountTextOfAChildNamesItsOwnAndTheTreesParticles)
{
    Fill(mChild, 5, 2);
    Fill(mRoot, 30, 0);
    Fill(mGrandchild, 3, 0);
    // Own particles are 5 + 2 = 7. The number in brackets counts from the root even when a child
    // is asked: 30 + 7 + 3 = 40.
    EXPECT_EQ(Run("return child:GetPSCountInfo()"), "7 ( 5 + 2 ) /[ 40 ]");
    // The second number is the child with what hangs below it: 7 + 3 = 10, without the root's 30.
    EXPECT_EQ(Run("return child:GetParticlesCount() .. ' ' .. child:GetParticlesCountIncludingChildPSs()"), "7 10");
    // Deleting at the root also empties the child and the grandchild.
    Run("root:DeleteAllParticles()");
    EXPECT_EQ(Run("return root:GetParticlesCountIncludingChildPSs()"), "0");
}

TEST_F(LuaPSTest, EmissionWaitsWhileHidden)
{
    PS* ps = NewPS("spark", {200.0f, 300.0f});
    Bind("spark", ps);
    // A hidden PS answers -1. That differs from the 0 of a PS that is gone, tested at the end.
    EXPECT_EQ(Run("spark:Hide() return spark:EmitOne()"), "-1");
    EXPECT_EQ(ps->mLiveCount, 0);

    // A boom asked for while hidden fires at the first update after UnHide.
    Run("spark:SetEmitBoomCountMin(6) spark:SetEmitBoomCountMax(6) spark:EmitBoom()");
    ps->Update(true);
    EXPECT_EQ(ps->mLiveCount, 0);
    Run("spark:UnHide()");
    ps->Update(true);
    EXPECT_EQ(ps->mLiveCount, 6);
    // The request is used up by the burst, so later updates do not repeat it.
    EXPECT_FALSE(ps->mEmitBoomRequested);
    EXPECT_GE(std::stoi(Run("return spark:EmitOne()")), 0);

    test::Shared<SceneContent>().DeletePS(ps);
    EXPECT_EQ(Run("return spark:EmitOne()"), "0");
}

TEST_F(LuaPSTest, SwitchesKeepWhatTheyDoNotName)
{
    // Switching always-active off leaves an active PS active.
    EXPECT_EQ(Run("root:SetAlwaysActive(false) return tostring(root:IsActive())"), "true");
    EXPECT_EQ(Run("root:SetAlwaysActive(true) return tostring(root:IsAlwaysActive())"), "true");

    // The spaces are trimmed before the name is cut to 32 characters: 26 letters and six digits
    // remain. Cutting first would have let the three leading spaces use up room.
    EXPECT_EQ(Run("root:SetName('   abcdefghijklmnopqrstuvwxyz0123456789ABCD  ') return root:GetName()"),
              "abcdefghijklmnopqrstuvwxyz012345");

    // The layer number changes; the layer lists the PS is filed in do not.
    const int32_t filed = mRoot->mLayerIndex;
    EXPECT_EQ(Run("root:SetLayer(3) return root:GetLayer()"), "3");
    EXPECT_EQ(mRoot->mLayerIndex, filed);

    // A PS below another cannot go into the scene by itself; one without a parent can.
    EXPECT_EQ(Run("return tostring(child:GetCanIncludeInScene()) .. ' ' .. tostring(grandchild:GetCanIncludeInScene())"),
              "false false");
    PS* free = NewPS("free", {0.0f, 0.0f});
    Bind("free", free);
    EXPECT_EQ(Run("return tostring(free:GetCanIncludeInScene())"), "true");
}

TEST_F(LuaPSTest, ASwitchOnDelayIsEmittingOrDelayedButNotYetEmitting)
{
    // Equal ends fix the delay at 2 seconds, and no update runs, so the PS is still waiting when
    // the three getters are read.
    EXPECT_EQ(Run("root:SetEmittingDelay(IntervalF(2, 2)) root:SwitchONParticleEmitting()\n"
                  "return tostring(root:GetParticleEmitting()) .. ' ' .. tostring(root:GetParticleEmittingDelayed())"
                  " .. ' ' .. tostring(root:GetParticleEmittingOrDelayed())"),
              "false true true");
    // With no delay, switching on takes effect within the call. It is switched off first so that
    // this is a real change.
    EXPECT_EQ(Run("root:SetEmittingDelay(IntervalF(0, 0)) root:SetParticleEmitting(false) root:SetParticleEmitting(true)"
                  " return tostring(root:GetParticleEmitting())"),
              "true");
}

// ---- Emitter and start state

TEST_F(LuaPSTest, StartMoveVectorHoldsUntilDirectionOrSpeedIsSet)
{
    // A vector straight up of length 5 reads back as direction pi/2 = 1.5708 and speed 5.
    EXPECT_EQ(Run("root:SetStartMoveVector(VectorF(0, 5)) return string.format('%.4f %g', root:GetStartDirection(),"
                  " root:GetStartSpeed())"),
              "1.5708 5");
    EXPECT_TRUE(mRoot->mStartMoveVectorValid);
    // Setting speed or direction alone makes the stored vector out of date, so its flag must drop.
    // The part not named is kept: (3, 4) has length 5, and that speed survives the new direction.
    Run("root:SetStartSpeed(7)");
    EXPECT_FALSE(mRoot->mStartMoveVectorValid);
    Run("root:SetStartMoveVector(VectorF(3, 4)) root:SetStartDirection(1)");
    EXPECT_FALSE(mRoot->mStartMoveVectorValid);
    EXPECT_EQ(Run("return root:GetStartSpeed()"), "5");
}

TEST_F(LuaPSTest, EmitterSettersKeepTheirRules)
{
    // The life rows build on each other. Switching life on with no span sets 1 to 1 second,
    // switching it off sets the span back to 0, and a negative minimum is raised to 0, which
    // leaves life off.
    Expect({
                 {"neck below 0", "root:SetScatteringNeck(-2) return root:GetScatteringNeck()", "0"},
                 {"neck", "root:SetScatteringNeck(0.5) return root:GetScatteringNeck()", "0.5"},
                 {"life on from none",
                  "root:SetLifeTime(IntervalF(0, 0)) root:SetDoLifeTime(true) local l = root:GetLifeTime()"
                  " return l.mMinValue .. ' ' .. l.mMaxValue .. ' ' .. tostring(root:GetDoLifeTime())",
                  "1 1 true"},
                 {"life off",
                  "root:SetDoLifeTime(false) local l = root:GetLifeTime()"
                  " return l.mMinValue .. ' ' .. l.mMaxValue .. ' ' .. tostring(root:GetDoLifeTime())",
                  "0 0 false"},
                 {"negative life",
                  "root:SetLifeTime(IntervalF(-1, 0)) local l = root:GetLifeTime()"
                  " return l.mMinValue .. ' ' .. l.mMaxValue .. ' ' .. tostring(root:GetDoLifeTime())",
                  "0 0 false"},
                 {"speed mul none", "root:SetStartSpeedMul(IntervalF(1, 1))", "nil"},
    });
    // A span of 1 to 1 multiplies by nothing and so does not count as a range. 1 to 1.2 does, and
    // lowering the maximum to 1 ends it again.
    EXPECT_FALSE(mRoot->mStartSpeedMulRange);
    Run("root:SetStartSpeedMul(IntervalF(1, 1.2))");
    EXPECT_TRUE(mRoot->mStartSpeedMulRange);
    Run("root:SetStartSpeedMulMax(1)");
    EXPECT_FALSE(mRoot->mStartSpeedMulRange);
    Run("root:SetLifeTime(IntervalF(2, 3))");
    // A column has one entry for each particle the PS can hold, not for each one alive.
    EXPECT_EQ(mRoot->mLifeTimes.count, mRoot->GetCapacity());
}

TEST_F(LuaPSTest, PositionOfTheTreeOrOfOnePS)
{
    // Called on the child, so it moves the child and what is below it; the root above stays where
    // it is.
    Run("child:SetPositionAndAlsoToAllChildPSs(VectorF(10, 20))");
    EXPECT_EQ(mGrandchild->mPosition, VectorF(10.0f, 20.0f));
    EXPECT_EQ(mChild->mPosition, VectorF(10.0f, 20.0f));
    EXPECT_NE(mRoot->mPosition, VectorF(10.0f, 20.0f));
    // SetPosition moves this PS alone, and SetPositionY keeps the x just set, which gives (1, 5).
    Run("child:SetPosition(VectorF(1, 2)) child:SetPositionY(5)");
    EXPECT_EQ(mChild->mPosition, VectorF(1.0f, 5.0f));
    EXPECT_EQ(mGrandchild->mPosition, VectorF(10.0f, 20.0f));
}

// ---- Looks

TEST_F(LuaPSTest, LooksSettersKeepTheirRules)
{
    // The alpha multiplier is clamped to 0 to 256. The blink alphas are bytes that wrap instead:
    // 300 - 256 = 44, 511 keeps 255, and -2 becomes 254.
    Expect({
                 {"alpha above", "root:SetFinalAlphaMultiplier(300) return root:GetFinalAlphaMultiplier()", "256"},
                 {"alpha below", "root:SetFinalAlphaMultiplier(-5) return root:GetFinalAlphaMultiplier()", "0"},
                 {"fade in",
                  "root:SetFadeAlphaFadeIn(IntervalF(-1, 2)) local f = root:GetFadeAlphaFadeIn()"
                  " return f.mMinValue .. ' ' .. f.mMaxValue",
                  "0 2"},
                 {"alpha blink byte keeps its low bits", "root:SetAlphaBlinkAlpha1(300) return root:GetAlphaBlinkAlpha1()", "44"},
                 {"alpha blink byte 511", "root:SetAlphaBlinkAlpha1(511) return root:GetAlphaBlinkAlpha1()", "255"},
                 {"alpha blink byte -2", "root:SetAlphaBlinkAlpha2(-2) return root:GetAlphaBlinkAlpha2()", "254"},
    });
}

TEST_F(LuaPSTest, TilesOtherThanOneRemoveEveryParticleOfTheTree)
{
    Fill(mRoot, 4, 0);
    Fill(mGrandchild, 3, 0);
    // One tile by one changes nothing, so the 4 + 3 particles stay.
    EXPECT_EQ(Run("child:SetMultiTexture(VectorI(1, 1)) return root:GetParticlesCountIncludingChildPSs()"), "7");
    // The 0 is raised to 1. The call is made on the child, yet the particles of the whole tree go,
    // including the root's.
    EXPECT_EQ(Run("child:SetMultiTexture(VectorI(0, 4)) local t = child:GetMultiTexture() return t.mX .. ' ' .. t.mY"),
              "1 4");
    EXPECT_EQ(Run("return root:GetParticlesCountIncludingChildPSs()"), "0");
}

TEST_F(LuaPSTest, FeatureSwitchesSizeOrKeepTheirColumns)
{
    Fill(mRoot, 3, 0);
    // Fading out without fading switches it on with 0.6 to 1.4 s.
    Run("root:FadeOutAllParticles()");
    EXPECT_TRUE(mRoot->mDoFadeAlpha);
    EXPECT_FLOAT_EQ(mRoot->mFadeAlphaFadeOutMin, 0.6f);
    EXPECT_FLOAT_EQ(mRoot->mFadeAlphaFadeOutMax, 1.4f);
    EXPECT_EQ(mRoot->mFades.count, mRoot->GetCapacity());

    // Style 1 creates the angle column. The unknown style 9 is stored and keeps it; style 0 frees
    // it.
    Run("root:SetParticleRotationStyle(1)");
    ASSERT_EQ(mRoot->mAngles.count, mRoot->GetCapacity());
    EXPECT_EQ(Run("root:SetParticleRotationStyle(9) return root:GetParticleRotationStyle()"), "9");
    EXPECT_EQ(mRoot->mAngles.count, mRoot->GetCapacity());
    Run("root:SetParticleRotationStyle(0)");
    EXPECT_EQ(mRoot->mAngles.count, 0);

    // With both ends at 2 one rate serves each particle, so no column is made. A span of 1 to 3
    // needs a rate per particle.
    Run("root:SetSizingBy(IntervalF(2, 2)) root:SetDoSizing(true)");
    EXPECT_TRUE(mRoot->mDoSizing);
    EXPECT_EQ(mRoot->mSizingRates.count, 0);
    Run("root:SetSizingBy(IntervalF(1, 3))");
    EXPECT_EQ(mRoot->mSizingRates.count, mRoot->GetCapacity());

    Run("root:SetFrameAnimFPS(IntervalF(10, 12)) root:SetDoFrameAnim(true)");
    EXPECT_EQ(mRoot->mFrameAnimTimers.count, mRoot->GetCapacity());
    Run("root:SetDoColorBlink(true)");
    EXPECT_EQ(mRoot->mColorBlinkTimers.count, mRoot->GetCapacity());
}

TEST_F(LuaPSTest, TextureFromTheLibraryNeedsASelection)
{
    mRoot->mTextureName = "Spark.png";
    std::u16string selected;
    // The selection is shared by the whole program, so it is taken out for the test and put back
    // afterwards. The checks in between are EXPECTs, which do not leave the test, so the second
    // swap is reached even when one fails.
    if (gTextureMan)
        std::swap(selected, gTextureMan->mSelectedTexture);
    Run("root:SetTextureFromLib() root:SetGlowTextureFromLib() root:SetTrailTextureFromLib()");
    EXPECT_EQ(Run("return root:GetTexture()"), "Spark.png");
    if (gTextureMan)
        std::swap(selected, gTextureMan->mSelectedTexture);
}

// ---- Glow and trail

TEST_F(LuaPSTest, GlowColumnsLiveWhileAnyGlowSwitchIsOn)
{
    Run("root:SetGlowRenderInScene(true) root:SetGlowRotationStyle(1)");
    EXPECT_EQ(mRoot->mGlowSizes.count, mRoot->GetCapacity());
    // The second switch goes on before the first goes off, so one of them is on throughout and the
    // columns stay.
    Run("root:SetGlowRenderAboveAll(true) root:SetGlowRenderInScene(false)");
    EXPECT_EQ(mRoot->mGlowSizes.count, mRoot->GetCapacity());
    Run("root:SetGlowRenderAboveAll(false)");
    EXPECT_EQ(mRoot->mGlowSizes.count, 0);
    EXPECT_EQ(mRoot->mGlowColors.count, 0);
    Run("root:SetGlowRenderInLightMap(true)");
    EXPECT_EQ(mRoot->mGlowColors.count, mRoot->GetCapacity());
    // The rotation style 1 set at the start was kept while the columns were gone, so the angles
    // come back without being asked for again.
    EXPECT_EQ(mRoot->mGlowAngles.count, mRoot->GetCapacity());
    // A style the particle code does not know is stored and leaves the columns.
    EXPECT_EQ(Run("root:SetGlowRotationStyle(7) return root:GetGlowRotationStyle()"), "7");
    EXPECT_EQ(mRoot->mGlowAngles.count, mRoot->GetCapacity());
}

TEST_F(LuaPSTest, GlowAndTrailSettersKeepTheirRules)
{
    // The glow multiplier has no upper limit, unlike the particles' own, which stops at 256. A
    // trail distance of 0 may be stored, but switching the feature on raises it to 0.01. A
    // negative trail length becomes 0.
    Expect({
                 {"glow alpha unclamped",
                  "root:SetFinalGlowAlphaMultiplier(1000) return root:GetFinalGlowAlphaMultiplier()", "1000"},
                 {"distance stored",
                  "root:SetTrailByDistance(IntervalF(0, 0)) local d = root:GetTrailByDistance()"
                  " return d.mMinValue .. ' ' .. d.mMaxValue",
                  "0 0"},
                 {"distance switched on",
                  "root:SetAllowTrailByDistance(true) local d = root:GetTrailByDistance()"
                  " return string.format('%g %g', d.mMinValue, d.mMaxValue)",
                  "0.01 0.01"},
                 {"trail length", "root:SetTrailLength(-3) root:SetAllowTrail(true) return root:GetTrailLength()", "0"},
                 {"glow texture none", "root:SetGlowTextureNull() return root:GetGlowTexture()", ""},
    });
    // The trail column is there even at length 0, since allowing trails is what creates it.
    EXPECT_EQ(mRoot->mTrails.count, mRoot->GetCapacity());
}

// ---- Motion, hits and effects

TEST_F(LuaPSTest, MotionSwitchesExcludeEachOther)
{
    // The switch set last wins and turns the other off.
    EXPECT_EQ(Run("root:SetGravityToPointLinkLineEnd(true) root:SetGravityToPointLinkPos(true)"
                  " return tostring(root:GetGravityToPointLinkPos()) .. tostring(root:GetGravityToPointLinkLineEnd())"),
              "truefalse");
    EXPECT_EQ(Run("root:SetGravityToPointLinkLineEnd(true)"
                  " return tostring(root:GetGravityToPointLinkPos()) .. tostring(root:GetGravityToPointLinkLineEnd())"),
              "falsetrue");
    // Switching off the one that is already off must not disturb the other.
    EXPECT_EQ(Run("root:SetGravityToPointLinkPos(false)"
                  " return tostring(root:GetGravityToPointLinkPos()) .. tostring(root:GetGravityToPointLinkLineEnd())"),
              "falsetrue");
    // Penetration and entry wounds only are opposites: switching one off switches the other on.
    // The column exists just while particles penetrate.
    EXPECT_EQ(Run("root:SetPenetratingParticles(true) root:SetPenetratingParticles(false)"
                  " return tostring(root:GetAllowEntryWoundOnly())"),
              "true");
    EXPECT_EQ(mRoot->mPenetrations.count, 0);
    EXPECT_EQ(Run("root:SetAllowEntryWoundOnly(false) return tostring(root:GetPenetratingParticles())"), "true");
    EXPECT_EQ(mRoot->mPenetrations.count, mRoot->GetCapacity());
}

TEST_F(LuaPSTest, MotionSettersKeepTheirFlags)
{
    // A setter with a neutral value also keeps a flag, so that the flag says whether the effect is
    // in use. Acid and heat are neutral at 0, scene gravity at 1.
    Run("root:SetAcidPower(2)");
    EXPECT_TRUE(mRoot->mDoAcid);
    EXPECT_EQ(Run("root:SetAcidPower(-1) return root:GetAcidPower()"), "0");
    EXPECT_FALSE(mRoot->mDoAcid);
    // NaN is stored as 0, the same as a negative power.
    EXPECT_EQ(Run("root:SetAcidPower(0/0) return root:GetAcidPower()"), "0");
    Run("root:SetSceneGravityRatio(0.5)");
    EXPECT_TRUE(mRoot->mSceneGravityScaled);
    Run("root:SetSceneGravityRatio(1)");
    EXPECT_FALSE(mRoot->mSceneGravityScaled);
    Run("root:SetHeatOnFly(3) root:SetHeatOnCollide(0)");
    EXPECT_TRUE(mRoot->mDoHeatOnFly);
    EXPECT_FALSE(mRoot->mDoHeatOnCollide);
    // A coefficient of 1 slows nothing. From 0.9 to 1 each particle needs its own value; from 1 to
    // 1 the column is given up, although the switch is still on.
    Run("root:SetAirFrictionCoef(IntervalF(0.9, 1)) root:SetDoAirFriction(true)");
    EXPECT_EQ(mRoot->mAirFrictionCoefs.count, mRoot->GetCapacity());
    Run("root:SetAirFrictionCoef(IntervalF(1, 1))");
    EXPECT_EQ(mRoot->mAirFrictionCoefs.count, 0);
}

TEST_F(LuaPSTest, CollidedObjectsAreTheRootsAndSkipDeletedOnes)
{
    // The setting is made on the child and read at the root, which holds it for the whole tree.
    EXPECT_EQ(Run("child:SetReportCollidedMOs(true) return tostring(root:GetReportCollidedMOs())"), "true");
    MO* a = test::AddBox(*mCore, {100.0f, 300.0f}, 1.0f);
    MO* b = test::AddBox(*mCore, {140.0f, 300.0f}, 1.0f);
    MO* gone = test::AddBox(*mCore, {180.0f, 300.0f}, 1.0f);
    // The ids are added by hand instead of waiting for hits. The third is deleted later, and the
    // fixture's own MO comes last.
    for (MO* mo : {a, b, gone, mMO})
        mRoot->mCollidedMOs.Add(mo->mID);
    // The same value again keeps what was collected.
    Run("grandchild:SetReportCollidedMOs(true)");
    EXPECT_EQ(mRoot->mCollidedMOs.count, 4);
    test::Shared<SceneContent>().DeleteMO(gone);
    // With the third id gone, the fixture's MO moves up from place 4 to 3 and leaves no gap in the
    // table.
    EXPECT_EQ(Run("local t = child:GetCollidedMOs() return #t .. ' ' .. t[1]:GetID() .. ' ' .. t[3]:GetID()"),
              "3 " + std::to_string(a->mID) + " " + std::to_string(mMO->mID));
    // The two plain boxes add no assembly, so the list holds just the one the tree is linked to.
    EXPECT_EQ(Run("local t = grandchild:GetCollidedAssemblies() return #t .. ' ' .. tostring(t[1] == root:GetAssemblyLinked())"),
              "1 true");
    Run("root:SetReportCollidedMOs(false)");
    EXPECT_EQ(mRoot->mCollidedMOs.count, 0);
}

// ---- Links, tree and parent triggers

TEST_F(LuaPSTest, TreeWalksGiveHandlesOrNil)
{
    // The root counts as its own top parent, while its direct parent is nil.
    EXPECT_EQ(Run("return tostring(root:GetTopParentPS() == root) .. tostring(grandchild:GetTopParentPS() == root)"),
              "truetrue");
    EXPECT_EQ(Run("return tostring(root:GetParentPS()) .. ' ' .. tostring(grandchild:GetParentPS() == child)"),
              "nil true");
    // One step before the first child and one past the last; both give nil and no error.
    EXPECT_EQ(Run("return tostring(root:GetChildPS(-1)) .. tostring(root:GetChildPS(root:GetChildPSCount()))"),
              "nilnil");
    EXPECT_EQ(Run("return tostring(root:GetChildPS(0) == child)"), "true");
    // The second argument names the parent. The grandchild hangs below child, so asking for it
    // under root finds nothing.
    EXPECT_EQ(Run("return tostring(root:GetChildPSByName('grandchild', 'child') == grandchild) .. "
                  "tostring(root:GetChildPSByName('grandchild', 'root'))"),
              "truenil");
    EXPECT_EQ(Run("return tostring(grandchild:GetMOLinked():GetID() == " + std::to_string(mMO->mID) + ")"), "true");
    // The new child has index 1 and is selected. 5 and -1 are out of range and leave that
    // selection as it is.
    EXPECT_EQ(Run("root:AddChildPS() root:SelectChildPS(1) root:SelectChildPS(5) root:SelectChildPS(-1)"
                  " return root:GetSelectedChildPSIndex()"),
              "1");
    // The list runs depth first from 0, so the grandchild is number 2. Each level puts three dots
    // before the name, and the text is percent-encoded: %2E is a dot and %20 a space. The last
    // entry is the child added just above.
    EXPECT_EQ(Run("return grandchild:GetSelectedChildPSIndexInTree() .. ' ' .. root:GetChildPSsTreeArray()"),
              "2 ['root','%2E%2E%2Echild','%2E%2E%2E%2E%2E%2Egrandchild','%2E%2E%2Echild%20PS%201']");
}

TEST_F(LuaPSTest, LinkSettingsAreTheRoots)
{
    // Set on the grandchild and read at the root, because the tree has one link to its MO.
    Run("grandchild:SetMOLinkLocalPoint(VectorF(0.25, -0.5)) grandchild:SetMOLinkDirection(2)");
    EXPECT_EQ(Run("local p = root:GetMOLinkLocalPoint() return p.mX .. ' ' .. p.mY .. ' ' .. root:GetMOLinkDirection()"),
              "0.25 -0.5 2");
    // The lock itself needs particles that can turn, so it gives this PS rotation style 1.
    Run("child:SetLockParticlesOrientationToLinkedMO(true)");
    EXPECT_EQ(mChild->mParticleRotationStyle, 1);
}

TEST_F(LuaPSTest, ParentSwitchPairsExcludeEachOther)
{
    const char* pairs[][2] = {
        {"SwitchEmittingONWhenParentSwitchedON", "SwitchEmittingOFFWhenParentSwitchedON"},
        {"SwitchEmittingOFFWhenParentSwitchedOFF", "SwitchEmittingONWhenParentSwitchedOFF"},
    };
    for (auto& p : pairs)
        for (int first = 0; first < 2; ++first)
        {
            const std::string a = p[first], b = p[1 - first];
            // First b is on, then a takes over and b goes off. Switching a off again does not
            // bring b back.
            const std::string chunk = "child:Set" + b + "(true) child:Set" + a + "(true) local r = tostring(child:Get" +
                                      a + "()) .. tostring(child:Get" + b + "()) child:Set" + a +
                                      "(false) return r .. tostring(child:Get" + b + "())";
            EXPECT_EQ(Run(chunk), "truefalsefalse") << a;
        }
}

TEST_F(LuaPSTest, AChildSetToBoomWithItsParentBurstsInTheParentsUpdate)
{
    Run("child:SetBoomWhenParentPSBooms(true) child:SetEmitBoomCountMin(4) child:SetEmitBoomCountMax(4)"
        " root:SetEmitBoomCountMin(2) root:SetEmitBoomCountMax(2) root:EmitBoom()");
    // Just the root is updated; the child bursts within that call with its own count of 4, not the
    // root's 2.
    mRoot->Update(true);
    EXPECT_EQ(mRoot->mLiveCount, 2);
    EXPECT_EQ(mChild->mLiveCount, 4);
}

TEST_F(LuaPSTest, DeletingTheSelectedChildKillsItsHandlesAndItsDescendants)
{
    // With no child selected nothing goes.
    mRoot->mSelectedChildPS = -1;
    Run("root:DelSelectedChildPS()");
    EXPECT_EQ(mRoot->mChildPSs.count, 1);
    Run("root:SelectChildPS(0) root:DelSelectedChildPS()");
    EXPECT_EQ(mRoot->mChildPSs.count, 0);
    // The grandchild goes with its parent. The dead handles answer by kind: an empty text, 0, nil
    // and false.
    EXPECT_EQ(Run("return child:GetName() .. '|' .. grandchild:GetChildPSCount() .. '|' .."
                  " tostring(grandchild:GetParentPS()) .. '|' .. tostring(child:GetParticleEmitting())"),
              "|0|nil|false");
    ASSERT_EQ(Lua().GetErrorCount(), 1);
    EXPECT_EQ(Lua().GetErrorEntry(0).mText, "Attempt to dereference a nil PS object.");
    // Four failed reads with the same text share one entry, which counts them.
    EXPECT_EQ(Lua().GetErrorEntry(0).mOccurrences, 4);
}

// ---- Sounds, scaling and resources

TEST_F(LuaPSTest, SoundNamesAndSetsOfThePS)
{
    EXPECT_EQ(Run("return tostring(root:PlaySound('no such set'))"), "nil");
    EXPECT_EQ(Run("return tostring(root:PlaySound('no such set', 1.5))"), "nil");
    // The first name is trimmed and the second keeps its spaces, so the two setters do not treat
    // the same input alike.
    EXPECT_EQ(Run("root:SetSoundEventBoom('  bang  ') root:SetSoundEventBoomsEmitLoop('  bang  ')"
                  " return '[' .. root:GetSoundEventBoom() .. '][' .. root:GetSoundEventBoomsEmitLoop() .. ']'"),
              "[bang][  bang  ]");
}

TEST_F(LuaPSTest, SoundsPlayThroughThePSsOwnSets)
{
    test::SoundSystem system(true);
    system.AddWav("a.wav", 2.0f);
    test::AddSoundSet(mRoot->mSoundSets, "hiss", {"a.wav"});
    // A reference to the live list, so its count grows with each sound played: 1, 2, then 3. Each
    // count is asserted before the matching index is read.
    const auto& sounds = system.mSounds.mSounds;
    ASSERT_EQ(Run("kept = root:PlaySound('hiss') return tostring(kept)"), "Sound");
    ASSERT_EQ(sounds.count, 1);
    EXPECT_EQ(sounds.data[0]->mType, SoundTypeWorld);
    ASSERT_EQ(Run("return tostring(root:PlaySoundPreview('hiss'))"), "Sound");
    ASSERT_EQ(sounds.count, 2);
    EXPECT_EQ(sounds.data[1]->mType, SoundTypePreview);
    ASSERT_EQ(Run("loop = root:PlaySoundLoop('hiss') return tostring(loop)"), "Sound");
    ASSERT_EQ(sounds.count, 3);
    Sound* looping = sounds.data[2];
    EXPECT_TRUE(looping->mLooping);
    // The stop goes through the handle that the loop call returned. The sound leaves its loop
    // phase but is still in the list, so its fields can be read.
    EXPECT_EQ(Run("return tostring(root:StopSoundLoop(loop))"), "true");
    EXPECT_NE(looping->mPhase, SoundPhaseLoop);
    // The root outlives the local sound system, so the Lua handles, the sounds and the sets are
    // let go here, before that system ends.
    Run("kept = nil loop = nil");
    mRoot->ReleaseSounds();
    mRoot->mSoundSets.Clear();
}

TEST_F(LuaPSTest, SoundSetsKeptPastTheirPSTakeTheDeadPath)
{
    mChild->mSoundSets.AddSelected()->SetName("hiss");
    EXPECT_EQ(Run("sets = child:GetSoundSets() return sets:GetCount() .. ' ' .. sets:GetSoundSetsListArray()"),
              "1 ['hiss']");
    Run("root:DelSelectedChildPS()");
    // The sets belonged to the child and died with it. Count, lookup and text each answer emptily,
    // and the three failures share one entry.
    EXPECT_EQ(Run("return sets:GetCount() .. '|' .. tostring(sets:GetByName('hiss')) .. '|' .. tostring(sets)"), "0|nil|");
    ASSERT_EQ(Lua().GetErrorCount(), 1);
    EXPECT_EQ(Lua().GetErrorEntry(0).mText, "attempt to dereference a nil SoundSetMan object");
    Run("sets = nil");
}

TEST_F(LuaPSTest, ResourcesAreNeverNegative)
{
    EXPECT_EQ(Run("root:SetCarbonPerParticle(-1) return root:GetCarbonPerParticle()"), "0");
    // The flag follows the stored amounts: a negative one is stored as 0 and leaves it off, 0.5
    // turns it on, and NaN, stored as 0, turns it off again.
    EXPECT_FALSE(mRoot->mHasResources);
    Run("root:SetWaterPerParticle(0.5)");
    EXPECT_TRUE(mRoot->mHasResources);
    EXPECT_EQ(Run("root:SetWaterPerParticle(0/0) return root:GetWaterPerParticle()"), "0");
    EXPECT_FALSE(mRoot->mHasResources);
}

TEST_F(LuaPSTest, EffectiveScalingFactorsOverTheThreeKindsOfRatio)
{
    // The order must match the indexes of the scaling array, and there must be as many names as
    // ScaleCount, because i picks from both.
    const char* properties[] = {"Size",      "StartSpeed",  "EmitByTime", "BoomCount", "Sizing",
                                "FadeAlpha", "AirFriction", "Weight",     "Recoil",    "Stretch"};
    struct Case
    {
        float ratio;
        float factor;
    };
    // Worked with a scaling ratio of 2. Up to 1 the property goes part of the way from 1 to 2, so
    // 0.5 gives 1.5 and 0 leaves it at 1. Above 1 it multiplies: 1.5 * 2 = 3. The ratio -1 shrinks
    // instead, to a third.
    const Case cases[] = {{1.0f, 2.0f}, {1.5f, 3.0f}, {0.5f, 1.5f}, {0.0f, 1.0f}, {-1.0f, 1.0f / 3.0f}};
    // 0 and -2 are refused, so the 2 that the table below is worked with stays in force.
    EXPECT_EQ(Run("root:SetScalingRatio(2) root:SetScalingRatio(0) root:SetScalingRatio(-2)"
                  " return root:GetScalingRatio()"),
              "2");
    for (int i = 0; i < ScaleCount; ++i)
        for (const Case& c : cases)
        {
            Run("root:SetScalingRatio" + std::string(properties[i]) + "(" + std::to_string(c.ratio) + ")");
            EXPECT_FLOAT_EQ(mRoot->mScaling[i], c.factor) << properties[i] << " " << c.ratio;
            EXPECT_EQ(mRoot->mScalingUsed[i], c.factor != 1.0f) << properties[i] << " " << c.ratio;
            // Both sides are printed by Lua. The C++ text would be 0.500000 where Lua writes 0.5.
            EXPECT_EQ(Run("return root:GetScalingRatio" + std::string(properties[i]) + "()"),
                      Run("return " + std::to_string(c.ratio)));
        }
}

TEST_F(LuaPSTest, CopyingTheScalingRatio)
{
    // The root has no parent to copy from, so its own 3 must survive. It is switched off first so
    // that switching on is a real change.
    Run("root:SetScalingRatio(3) root:SetCopyScalingRatioFromParent(false) root:SetCopyScalingRatioFromParent(true)");
    EXPECT_TRUE(mRoot->mCopyScalingRatioFromParent);
    EXPECT_FLOAT_EQ(mRoot->mScalingRatio, 3.0f);
    // The child gets a ratio of its own, 1.5, and takes over the root's 3 as soon as copying is
    // switched on, without an update.
    Run("child:SetCopyScalingRatioFromParent(false) child:SetScalingRatio(1.5) child:SetCopyScalingRatioFromParent(true)");
    EXPECT_FLOAT_EQ(mChild->mScalingRatio, 3.0f);
}

// ---- Bad input

TEST_F(LuaPSTest, ArgumentsOfTheWrongKindRaiseAClearErrorAndChangeNothing)
{
    // Here the expected text is the method's name, which has to appear in the message so that a
    // script's author can find the call. The last row uses a dot in place of a colon and so passes
    // 5 as the object.
    const SetterCase cases[] = {
        {"text for a number", "root:SetStartSpeed('fast')", "SetStartSpeed"},
        {"number for a pair", "root:SetLifeTime(3)", "SetLifeTime"},
        {"missing argument", "root:SetAcidPower()", "SetAcidPower"},
        {"no handle", "root.GetName(5)", "GetName"},
    };
    const float speed = mRoot->mStartSpeed;
    for (const SetterCase& c : cases)
    {
        const std::string result = Run(c.chunk);
        // Searching backwards from position 0 can match at the very start only, so this is a test
        // for the prefix.
        EXPECT_EQ(result.rfind("(error) No matching overload found", 0), 0u) << c.name << ": " << result;
        EXPECT_NE(result.find(c.expected), std::string::npos) << c.name << ": " << result;
    }
    EXPECT_EQ(mRoot->mStartSpeed, speed);
}

TEST_F(LuaPSTest, ChoicesTheParticleCodeDoesNotKnowActAsItsDefault)
{
    // Each number is outside the choices its setter knows. The effects are also switched on, so
    // that the update and the vertex code below really meet these values.
    Run("root:SetParticleStartPosition(42) root:SetGlowRotationStyle(7) root:SetParticleRotationStyle(-3)"
        " root:SetBlender(99) root:SetGlowBlender(-4) root:SetFrameAnimLoopType(12) root:SetAngleTrackerType(77)"
        " root:SetDoAngleTracker(true) root:SetDoFrameAnim(true) root:SetGlowRenderInScene(true)"
        " root:SetEmitBoomCountMin(20) root:SetEmitBoomCountMax(20)");
    EXPECT_EQ(Run("return root:EmitBoomNow()"), "20");
    // A few updates run the motion and animation code over the odd settings before anything is
    // drawn.
    for (int i = 0; i < 3; ++i)
        mRoot->Update(true);
    // Sleeping particles are drawn too, so both lists count towards the buffers, at four corners
    // per particle.
    const int32_t n = mRoot->mLiveCount + mRoot->mSleepingCount;
    EXPECT_GT(n, 0);
    std::vector<VectorF> positions(4 * n), uvs(4 * n);
    std::vector<ColorRGBA> colors(4 * n);
    // A stand-alone texture with plain unit-square corners lets the vertex builders run without an
    // image being loaded.
    Texture texture;
    const VectorF corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::copy(corners, corners + 4, texture.mUVCorners);
    Texture* const particle = mRoot->mParticleTexture;
    Texture* const glow = mRoot->mGlowTexture;
    mRoot->mParticleTexture = mRoot->mGlowTexture = &texture;
    int32_t sprites = 0, glows = 0;
    const float up[2] = {0.0f, 1.0f};
    mRoot->BuildSpriteVertices(positions.data(), colors.data(), uvs.data(), sprites, up, 1.0f);
    mRoot->BuildGlowVertices(positions.data(), colors.data(), uvs.data(), glows, up, 1.0f);
    // Put back before the local texture ends, so that the PS is not left pointing at it.
    mRoot->mParticleTexture = particle;
    mRoot->mGlowTexture = glow;
    // One sprite and one glow for each particle: no unknown choice made the builders skip any.
    EXPECT_EQ(sprites, n);
    EXPECT_EQ(glows, n);
}

// ---- Text, identity, ownership and forms

TEST_F(LuaPSTest, TextOfALoneSystemAndOfAGoneOne)
{
    PS* sparks = NewPS("Sparks", {200.0f, 300.0f});
    // The layer and the emitting switch are written directly, because both appear in the text
    // below.
    sparks->mLayer = 0;
    Fill(sparks, 3, 0);
    sparks->mParticleEmitting = true;
    Bind("s", sparks);
    EXPECT_EQ(Run("return tostring(s)"),
              "PS, layer: 0; name: \"Sparks\"; particles: 3 ( 3 + 0 ) /[ 3 ]; emitting ON: Yes; linked to MO: No; "
              "linked to assembly: No");
    // A PS without a parent is its own top parent, so this gives a second handle to the same PS.
    Run("s2 = s:GetTopParentPS()");
    EXPECT_EQ(Run("return s == s2"), "true") << "equal by id";
    EXPECT_EQ(Run("return s == root"), "false");

    // Asking for the type afterwards must add no error, while the text and the layer each fail
    // once and share one entry.
    test::Shared<SceneContent>().DeletePS(sparks);
    Lua().ClearErrors();
    EXPECT_EQ(Run("return s:type()"), "PS");
    EXPECT_EQ(Lua().GetErrorCount(), 0) << "type reads nothing";
    EXPECT_EQ(Run("return tostring(s)"), "");
    EXPECT_EQ(Run("return s:GetLayer()"), "0");
    ASSERT_EQ(Lua().GetErrorCount(), 1);
    EXPECT_EQ(Lua().GetErrorEntry(0).mText, "Attempt to dereference a nil PS object.");
    EXPECT_EQ(Lua().GetErrorEntry(0).mOccurrences, 2) << "the text reports as the getter does";
    Run("s = nil s2 = nil collectgarbage()");
}

TEST_F(LuaPSTest, EachHandleResultIsOneNewHandleThatLuaOwns)
{
    // Clears handles left by earlier chunks, which would otherwise be collected during the loop
    // and spoil the live count.
    Run("collectgarbage()");
    const int32_t live = PSWrap::GetLiveCount();
    const int32_t total = PSWrap::GetTotalCount();
    Run("for i = 1, 1000 do local p = child:GetParentPS() end collectgarbage()");
    // The live count returns to its start, so no handle leaks. The total rises by exactly 1000, so
    // each call made one handle and no hidden copies.
    EXPECT_EQ(PSWrap::GetLiveCount(), live);
    EXPECT_EQ(PSWrap::GetTotalCount(), total + 1000);
    EXPECT_EQ(Run("return root:GetParentPS()"), "nil");
    EXPECT_EQ(Run("local a, b = child:GetParentPS(), child:GetParentPS() return rawequal(a, b) == false and a == b"),
              "true");
}

TEST_F(LuaPSTest, FormsCopiesAndEditorLists)
{
    Fill(mRoot, 2, 0);
    // The two fades show that the span is given whole or not at all; a single number fits no form.
    // The burst count row changes the returned pair and reads again, and still gets 3.
    const SetterCase cases[] = {
        {"fade out, default span", "root:FadeOutAllParticles() return 0", "0"},
        {"fade out, given span", "root:FadeOutAllParticles(1, 2) return 2", "2"},
        {"fade out, one number", "root:FadeOutAllParticles(1)", "(error) No matching overload found"},
        {"burst count is a copy",
         "root:SetEmitBoomCountMin(3) local c = root:GetEmitBoomCount() c.mMinValue = 99 "
         "return root:GetEmitBoomCount().mMinValue",
         "3"},
        {"children as an editor list", "return root:GetChildPSsListArray()", "['child']"},
        {"no children", "return grandchild:GetChildPSsListArray()", "[]"},
        {"stopping nil", "return root:StopSoundLoop(nil)", "true"},
        {"rotation style as a whole number", "root:SetGlowRotationStyle(2) return root:GetGlowRotationStyle()", "2"},
    };
    for (const SetterCase& c : cases)
    {
        const std::string result = Run(c.chunk);
        // Compared by its start, so that an overload error matches without its list of candidates.
        EXPECT_EQ(result.substr(0, std::string(c.expected).size()), c.expected) << c.name << ": " << result;
    }
}

}  // namespace
}  // namespace SLV
