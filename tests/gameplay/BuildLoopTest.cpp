// The whole build loop on the tools fixture, played through the player's
// scheduled buttons as a script plays it, and the sounds of the blueprint
// menu along the way.
#include <gtest/gtest.h>

#include <string>

#include "assembly/Assembly.h"
#include "audio/Sound.h"
#include "audio/SoundSet.h"
#include "common/BuildLoop.h"
#include "common/SharedLinkTables.h"
#include "common/SharedOwners.h"
#include "common/SoundSystem.h"
#include "gameplay/BlueprintLibraryLinks.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerActions.h"
#include "gameplay/ToolsFixture.h"
#include "persistence/FileLibrary.h"
#include "physics/MO.h"
#include "world/SceneSounds.h"

namespace SLV::test {
namespace {

class BuildLoopTest : public ToolsTest
{
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        // The menu learns a blueprint's mass from the library.
        mLibrary.Load(u"Blueprints", u"*.png");
        mKept = gBlueprintLib;
        gBlueprintLib = &mLibrary;
    }
    void TearDown() override
    {
        gBlueprintLib = mKept;
        ToolsTest::TearDown();
    }
    std::string CrateName() const { return mCrate.substr(0, mCrate.size() - 4); }

    FileLibrary mLibrary;
    FileLibrary* mKept = nullptr;
};

TEST_F(BuildLoopTest, AScannedCrateIsChosenPlacedAndBuiltOutOfTheStocks)
{
    const std::string name = CrateName();
    // Scanning needs only part of the blueprint's mass.
    const float scanMass = GetLibraryBlueprintMass(&test::SharedLinkTables().blueprints, name);
    ASSERT_GT(scanMass, 0.0f);
    BuildLoop loop(*mCore, *mUpdate, *mConstructs, *mPlayer);
    const float crateMass = Spawn(mCrate, {PlayerX + 3.0f, GroundY + 0.01f})->GetMass();
    loop.Steps(30);

    ASSERT_TRUE(loop.ScanUntilComplete(name, 3000)) << loop.mFailure;
    EXPECT_TRUE(mPlayer->mBlueprintMenu.HasBlueprintFullyScanned(name));
    // The crate is pure metals: what was scanned came into the metals stock.
    EXPECT_GE(mPlayer->mResMetals, scanMass * 0.999f);
    EXPECT_EQ(mPlayer->mResCarbon, 0.0f);
    // The rest of it and a little of the ground pay for a whole crate.
    ASSERT_TRUE(loop.AtomizeRest(name, 3000)) << loop.mFailure;
    const float need[4] = {crateMass * 1.01f, 0.0f, 0.0f, 0.0f};
    ASSERT_TRUE(loop.AtomizeGroundUntil({PlayerX + 1.5f, GroundY - 1.0f}, need, 3000)) << loop.mFailure;
    float before[4];
    loop.Stocks(before);

    ASSERT_TRUE(loop.Choose(name, 60)) << loop.mFailure;
    ASSERT_TRUE(loop.Place({PlayerX - 3.0f, GroundY + 0.35f}, 60)) << loop.mFailure;
    Assembly* built = loop.AssembleUntilDone(3000);
    ASSERT_NE(built, nullptr) << loop.mFailure;
    EXPECT_EQ(built->GetName(), name);
    EXPECT_FALSE(built->mBeingConstructed);
    EXPECT_EQ(mPlayer->mAimingAtConstruct, nullptr);
    float builtMass = 0.0f;
    for (int32_t i = 0; i < built->mMOs.count; ++i)
    {
        const MO* mo = built->mMOs.data[i];
        EXPECT_FALSE(mo->mHidden);
        EXPECT_EQ(mo->mShape.mTriangles.count, mo->mSavedTriangleCount);
        // The last triangle may finish up to half a triangle's mass early.
        EXPECT_NEAR(mo->mMass, mo->mSavedMass, 0.5f * mo->mMassPerElement + 1e-3f);
        builtMass += mo->mMass;
    }
    // The stocks paid the blueprint's composition of what was built.
    float after[4];
    loop.Stocks(after);
    EXPECT_NEAR(before[0] - after[0], builtMass, 0.01f * builtMass);
    for (int r = 1; r < 4; ++r)
        EXPECT_EQ(after[r], before[r]) << r;

    // Placed a little above the ground, it falls onto it.
    const float y = built->mMOs.data[0]->mPosition.mY;
    loop.Steps(120);
    EXPECT_LT(built->mMOs.data[0]->mPosition.mY, y);
    EXPECT_GT(built->mMOs.data[0]->mPosition.mY, GroundY);
}

// Each sound the menu and its callers play, on the player's assembly.
class MenuSoundsTest : public BuildLoopTest
{
protected:
    MenuSoundsTest() : mSystem(true) {}
    void SetUp() override
    {
        BuildLoopTest::SetUp();
        mSystem.AddWav("menu.wav", 3.0f);
        for (const char* name : {"Show BP Menu", "BP Menu Clicks", "Close BP Menu", "Hologram Partial",
                                 "Hologram Chosen"})
            AddSoundSet(mBody->mBlueprint.mSoundSets, name, {"menu.wav"})->mMinDelay = 0.0f;
    }
    void TearDown() override
    {
        Shared<SceneSounds>().StopAllSounds();
        BuildLoopTest::TearDown();
    }
    // Sets that started since the last call, in order.
    std::string Played()
    {
        std::string names;
        for (int32_t i = mSeen; i < mSystem.mSounds.mSounds.count; ++i)
        {
            const Sound* sound = mSystem.mSounds.mSounds.data[i];
            if (sound->mSoundSet)
                names += (names.empty() ? "" : ", ") + sound->mSoundSet->mName;
        }
        mSeen = mSystem.mSounds.mSounds.count;
        return names;
    }

    SoundSystem mSystem;
    int32_t mSeen = 0;
};

TEST_F(MenuSoundsTest, OpeningSteppingChoosingAndClosingEachSoundOnce)
{
    mPlayer->AddBlueprintToMenu(CrateName(), VectorF(), true, 1.0f, false);
    mPlayer->AddBlueprintToMenu("Lamp", VectorF(), false, 0.0f, false);
    mPlayer->mBlueprintMenu.AddBlueprint("Partial Rover", false, 10.0f);
    mPlayer->mBlueprintMenu.SelectByName(CrateName());
    BuildLoop loop(*mCore, *mUpdate, *mConstructs, *mPlayer);
    loop.Steps(2);
    Played();

    struct Case
    {
        const char* what;
        int32_t kind;  // scheduled: 3 click
        int32_t bit;
        const char* sounds;
    };
    const Case cases[] = {
        {"a short Tool2 click opens the menu", 3, Action::Tool2, "Show BP Menu"},
        {"a step to the next category", 3, Action::MenuDown, "BP Menu Clicks"},
        {"a step along the entries, even of a one-entry category", 3, Action::MenuRight, "BP Menu Clicks"},
        {"back closes", 3, Action::MenuBack, "Close BP Menu"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mPlayer->SchedBtn(c.kind, c.bit);
        loop.Steps(40);
        EXPECT_EQ(Played(), c.sounds);
    }

    // Accepting a partial entry only flashes it; a complete one is chosen.
    mPlayer->mBlueprintMenu.SelectByName("Partial Rover");
    mPlayer->SchedBtn(3, Action::Tool2);
    loop.Steps(40);
    ASSERT_TRUE(mPlayer->mBlueprintMenu.mOpen);
    Played();
    mPlayer->SchedBtn(3, Action::MenuAccept);
    loop.Steps(2);
    EXPECT_EQ(Played(), "Hologram Partial");
    EXPECT_GT(mPlayer->mBlueprintMenu.GetSelectedEntry()->mFlash, 0.0f);
    EXPECT_TRUE(mPlayer->mBlueprintMenu.mOpen);
    EXPECT_EQ(mPlayer->GetChosenBlueprint(), "");

    mPlayer->mBlueprintMenu.SelectByName(CrateName());
    mPlayer->SchedBtn(3, Action::MenuAccept);
    loop.Steps(2);
    EXPECT_EQ(Played(), "Hologram Chosen");
    EXPECT_FALSE(mPlayer->mBlueprintMenu.mOpen);
    EXPECT_EQ(mPlayer->GetChosenBlueprint(), CrateName());
}

TEST_F(MenuSoundsTest, MissingSoundSetsAreSkippedQuietly)
{
    mBody->mBlueprint.mSoundSets.DeleteAll();
    mPlayer->AddBlueprintToMenu(CrateName(), VectorF(), true, 1.0f, false);
    BuildLoop loop(*mCore, *mUpdate, *mConstructs, *mPlayer);
    for (int32_t bit : {Action::Tool2, Action::MenuRight, Action::MenuAccept})
    {
        mPlayer->SchedBtn(3, bit);
        loop.Steps(40);
    }
    EXPECT_EQ(Played(), "");
    EXPECT_EQ(mPlayer->GetChosenBlueprint(), CrateName());
}

}  // namespace
}  // namespace SLV::test
