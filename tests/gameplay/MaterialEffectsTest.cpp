// Material effects on a small contact fixture: a textured box resting on a
// terrain line and a second box resting on the first, both of "steel", the
// ground of "rock", stepped by the real physics step so that their contact
// records are the step's own. Effect systems are copies of one-particle
// systems; sounds play through the sound front on OpenAL's null backend.
#include "gameplay/MaterialEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../render/PictureFixtures.h"
#include "../world/PileScene.h"
#include "audio/SoundSet.h"
#include "common/SharedScene.h"
#include "common/SoundSystem.h"
#include "foundation/Strings.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "physics/MO.h"
#include "physics/MOContacts.h"
#include "physics/grid/WorldGrid.h"
#include "physics/materials/Material.h"
#include "world/Scene.h"
#include "world/TO.h"

namespace SLV {
namespace {

// A power of two: displacements times the frequency are exact.
constexpr float Frequency = 256.0f;

class MaterialEffectsTest : public test::TextureFolderTest
{
protected:
    void SetUp() override
    {
        TextureFolderTest::SetUp();
        mSound = std::make_unique<test::SoundSystem>(true);
        for (const char* name : {"step.wav", "hit.wav", "grind.wav", "break.wav"})
            mSound->AddWav(name);
        Write("block.png", test::ArtPng(std::vector<std::string>(100, std::string(100, '#'))));
        Write("red.png", test::ArtPng(std::vector<std::string>(8, std::string(8, 'R'))));
        mScene = &test::SharedScene();
        Scene& s = *mScene;
        test::ClearScenePhysics(s);
        s.mFrame = 1;
        mRock.mName = "rock";
        mSteel.mName = "steel";
        for (Material* m : {&mRock, &mSteel})
        {
            m->mGrindMinImpulse = m->mHitMinImpulse = 100.0f;
            m->mDentShardsCount = m->mEntryHoleShardsCount = m->mExitHoleShardsCount = {0, 0};
            m->mGrindShardsCount = m->mHitShardsCount = {0, 0};
        }
        PS* spark = System("spark");
        PS* grit = System("grit");
        mSteel.mGrindPSs.Add(spark);
        mSteel.mHitPSs.Add(spark);
        mRock.mGrindPSs.Add(grit);
        mRock.mHitPSs.Add(grit);
        test::AddGround(s, mGround, 10.0f);
        mGround.mPhysicsMaterial = &mRock;
        mLower = Box({512.0f, 100.55f});
        mUpper = Box({512.0f, 101.65f});
        ASSERT_TRUE(mLower && mUpper);
        // Steps until both boxes touch what is below them.
        for (int i = 0; i < 200 && !(FindContact(mLower, true) && FindContact(mUpper, false)); ++i)
        {
            s.mMOs.ResetContactLists();
            s.StepPhysics();
        }
    }

    void TearDown() override
    {
        Scene& s = *mScene;
        s.StopAllSounds();
        s.mEditMode = false;
        s.mPhysicsFrequency = 210.0f;
        test::ClearScenePhysics(s);
        s.Reset();
        mSound.reset();
        TextureFolderTest::TearDown();
    }

    PS* System(const char* name)
    {
        PS* ps = mSources.AddPS();
        ps->mName = name;
        ps->mEmitBoomCountMin = ps->mEmitBoomCountMax = 1;
        return ps;
    }

    MO* Box(VectorF centre)
    {
        Scene& s = *mScene;
        MO* mo = s.AddMO(false);
        if (!mo)
            return nullptr;
        const std::string name = WStringToString(Name("block.png"));
        bool offset = false;
        if (!mo->CreateFromTexture(name, centre, &offset, 0.0f, {100.0f, 100.0f}, 1.0f, false, {}, 1.0f, 0.3f))
            return nullptr;
        mo->mName = "box";
        mo->mPhysicsMaterial = &mSteel;
        s.mWorldGrid.AddMOObject(mo);
        return mo;
    }

    // The first contact of the MO with a terrain line, or with another MO.
    static const MOContact* FindContact(const MO* mo, bool terrain)
    {
        for (const auto* list : {static_cast<const BasicArray<MOContact>*>(&mo->mPointContacts),
                                 static_cast<const BasicArray<MOContact>*>(&mo->mLineContacts)})
            for (int32_t i = 0; i < list->count; ++i)
            {
                const MOContact& c = list->data[i];
                if (terrain ? c.mTerrainLine != nullptr : (c.mMOLine && c.mMOLine->mMO))
                    return &c;
            }
        return nullptr;
    }

    int Lines(const std::string& head) const
    {
        int n = 0;
        const StringArray& lines = mScene->mEffTriggeredInfo;
        for (int32_t i = 0; i < lines.count; ++i)
            n += lines.strings[size_t(i)].rfind(head, 0) == 0 ? 1 : 0;
        return n;
    }

    int Copies(const std::string& name) const
    {
        int n = 0;
        for (int32_t i = 0; i < mScene->mPSs.mPSs.count; ++i)
            n += mScene->mPSs.mPSs.data[i]->mName == name ? 1 : 0;
        return n;
    }

    // Forgets what earlier rows left: lines, statistics, delays.
    void Forget(MO* mo)
    {
        mScene->mEffTriggeredInfo.Clear();
        mo->mMaxGrindImpulseReached = mo->mMaxHitImpulseReached = 0.0f;
        mo->mSoundDelays.mEntries.SetSize(0, mo->mSoundDelays.mEntries.capacity);
        mo->mSoundDelays2.mEntries.SetSize(0, mo->mSoundDelays2.mEntries.capacity);
    }

    std::unique_ptr<test::SoundSystem> mSound;
    Scene* mScene = nullptr;
    PSList mSources;
    Material mRock;
    Material mSteel;
    TO mGround;
    MO* mLower = nullptr;
    MO* mUpper = nullptr;
};

// Grinding needs a speed above 5 and a tangential impulse part no smaller
// than the normal one; hitting needs a speed above 2 and a normal part no
// smaller than the tangential one; impulses must exceed the material's
// minimum, but the MO's statistics take them all the same.
TEST_F(MaterialEffectsTest, ContactThresholdsOnATerrainLineAndOnAnotherMO)
{
    Scene& s = *mScene;
    s.mEditMode = true;
    s.mPhysicsFrequency = Frequency;
    const MOContact* onGround = FindContact(mLower, true);
    const MOContact* onBox = FindContact(mUpper, false);
    ASSERT_NE(onGround, nullptr);
    ASSERT_NE(onBox, nullptr);
    ASSERT_EQ(onBox->mMOLine->mMO, mLower);
    // The ground's top line runs along x: x is tangential, y normal. Its
    // direction is made exact so that equal parts stay equal.
    ASSERT_NEAR(std::fabs(onGround->mTerrainLine->mDirectionCos), 1.0f, 1e-6f);
    TerrainLine top = *onGround->mTerrainLine;
    top.mDirectionCos = 1.0f;
    top.mDirectionSin = 0.0f;
    top.mNormal = {0.0f, 1.0f};
    struct Case
    {
        const char* mName;
        bool mTerrain;
        VectorF mStepVelocity;       // the MO's step velocity (terrain grind)
        VectorF mCommittedVelocity;  // terrain: the MO's; MO: the lower box's, the upper one resting
        float mDisplacement;         // MO: the lower box's step displacement along x
        VectorF mImpulse;
        int mGrinds, mHits;  // lines, one per acting material
        float mGrindStat, mHitStat;
    };
    const float d5 = 5.0f / Frequency, d6 = 6.0f / Frequency;
    const Case cases[] = {
        {"terrain: grind at a speed of exactly 5", true, {5, 0}, {}, 0, {300, 0}, 0, 0, 0, 0},
        {"terrain: grind just above 5", true, {5.01f, 0}, {}, 0, {300, 0}, 2, 0, 300, 0},
        {"terrain: normal part larger, a hit", true, {6, 0}, {0, -2.01f}, 0, {50, 300}, 0, 2, 0, 300},
        {"terrain: hit at a speed of exactly 2", true, {}, {0, -2}, 0, {0, 300}, 0, 0, 0, 0},
        {"terrain: equal parts, both", true, {6, 0}, {0, -3}, 0, {200, 200}, 2, 2, 200, 200},
        {"terrain: impulses equal to the minimums", true, {6, 0}, {0, -3}, 0, {100, 100}, 0, 0, 100, 100},
        {"MO: grind at a speed of exactly 5", false, {}, {}, d5, {300, 0}, 0, 0, 0, 0},
        {"MO: grind above 5", false, {}, {}, d6, {300, 0}, 2, 0, 300, 0},
        {"MO: hit at a speed of exactly 2", false, {}, {0, 2}, 0, {0, 300}, 0, 0, 0, 0},
        // One material on both: its hit delay lets the first hit through only.
        {"MO: hit above 2", false, {}, {0, 2.5f}, 0, {0, 300}, 0, 1, 0, 300},
    };
    for (const Case& c : cases)
    {
        MO* mo = c.mTerrain ? mLower : mUpper;
        Forget(mo);
        mLower->mMaxHitImpulseReached = 0.0f;
        const int sparks = Copies("spark"), grits = Copies("grit");
        MOContact contact = c.mTerrain ? *onGround : *onBox;
        contact.mAccumulatedImpulse = c.mImpulse;
        if (c.mTerrain)
            contact.mTerrainLine = &top;
        for (MO* box : {mLower, mUpper})
        {
            box->mNewVelocity = box->mCommittedVelocity = VectorF();
            box->mNewAngularVelocity = box->mCommittedAngularVelocity = 0.0f;
            for (int32_t i = 0; i < box->mPointDisplacements.count; ++i)
                box->mPointDisplacements.data[i] = VectorF();
        }
        mo->mNewVelocity = c.mStepVelocity;
        if (c.mTerrain)
            mo->mCommittedVelocity = c.mCommittedVelocity;
        else
        {
            mLower->mCommittedVelocity = c.mCommittedVelocity;
            mLower->mPointDisplacements.data[contact.mMOLine->mEdge] = {c.mDisplacement, 0.0f};
        }
        s.TriggerGrindEffects(contact, mo);
        s.TriggerHitEffects(contact, mo);
        EXPECT_EQ(Lines("GRIND MO: "), c.mGrinds) << c.mName;
        EXPECT_EQ(Lines("HIT MO: "), c.mHits) << c.mName;
        // Each acting material copied its own system.
        EXPECT_EQ(Copies("spark") - sparks + Copies("grit") - grits, c.mGrinds + c.mHits) << c.mName;
        EXPECT_FLOAT_EQ(mo->mMaxGrindImpulseReached, c.mGrindStat) << c.mName;
        EXPECT_FLOAT_EQ(mo->mMaxHitImpulseReached, c.mHitStat) << c.mName;
    }
    // The lower box's material took the statistic of its side of the last hit.
    EXPECT_FLOAT_EQ(mLower->mMaxHitImpulseReached, 300.0f);
}

// A contact point inside one of the MO's penetration ranges grinds and hits
// nothing; a range whose last point comes before its first wraps around.
TEST_F(MaterialEffectsTest, PenetrationRangesHoldBackMOContactEffects)
{
    Scene& s = *mScene;
    s.mEditMode = true;
    s.mPhysicsFrequency = Frequency;
    const MOContact* onBox = FindContact(mUpper, false);
    ASSERT_NE(onBox, nullptr);
    const int32_t x = onBox->mIndex;
    const int32_t n = mUpper->mShape.mOutlineCount;
    ASSERT_GT(n, 4);
    struct Case
    {
        const char* mName;
        int32_t mFirst, mLast;
        bool mInside;
    };
    const Case cases[] = {
        {"the point alone", x, x, true},
        {"wrapping over the point", (x + 2) % n, (x + n - 1) % n, false},
        {"wrapping around to it", (x + 1) % n, x, true},
        {"elsewhere", (x + 1) % n, (x + 2) % n, false},
    };
    for (const Case& c : cases)
    {
        Forget(mUpper);
        mUpper->mPenetrationRegions.SetSize(1, 1);
        mUpper->mPenetrationRegions.data[0] = PenetrationRegion();
        mUpper->mPenetrationRegions.data[0].mEntryEdge = c.mFirst;
        mUpper->mPenetrationRegions.data[0].mExitEdge = c.mLast;
        MOContact contact = *onBox;
        contact.mAccumulatedImpulse = {300.0f, 300.0f};
        mLower->mPointDisplacements.data[contact.mMOLine->mEdge] = {6.0f / Frequency, 0.0f};
        mLower->mCommittedVelocity = {0.0f, 3.0f};
        s.TriggerGrindEffects(contact, mUpper);
        s.TriggerHitEffects(contact, mUpper);
        const int expected = c.mInside ? 0 : 2;
        EXPECT_EQ(Lines("GRIND MO: "), expected) << c.mName;
        EXPECT_EQ(Lines("HIT MO: "), expected / 2) << c.mName;
        // The statistics rise whatever the range says.
        EXPECT_GT(mUpper->mMaxGrindImpulseReached, 0.0f) << c.mName;
    }
    mUpper->mPenetrationRegions.SetSize(0, 1);
}

// A foot on the ground plays the ground's footstep set chosen by impulse:
// the highest numbered set whose minimum the impulse exceeds, else the plain
// "Footstep" set when there is one, else nothing.
TEST_F(MaterialEffectsTest, FootstepsFollowTheNumberedSetsThenThePlainOne)
{
    Scene& s = *mScene;
    s.mEditMode = true;
    const MOContact* onGround = FindContact(mLower, true);
    ASSERT_NE(onGround, nullptr);
    mLower->mFoot = true;
    struct Case
    {
        const char* mName;
        std::vector<const char*> mSets;
        float mMinimum;  // of slot 2, the one "Footstep3" uses
        const char* mPlayed;
    };
    const Case cases[] = {
        {"a numbered set fits", {"Footstep", "Footstep3"}, 200.0f, "Footstep3"},
        {"none fits, the plain set", {"Footstep", "Footstep3"}, 400.0f, "Footstep"},
        {"only the plain set", {"Footstep"}, 0.0f, "Footstep"},
        {"none fits and no plain set", {"Footstep3"}, 400.0f, nullptr},
    };
    for (const Case& c : cases)
    {
        Forget(mLower);
        while (mRock.mSoundSets.count > 0)
            mRock.mSoundSets.DeleteAt(mRock.mSoundSets.count - 1);
        for (const char* set : c.mSets)
            test::AddSoundSet(mRock.mSoundSets, set, {"step.wav"});
        mRock.SetHitSoundMinImpulse(2, c.mMinimum);
        MOContact contact = *onGround;
        contact.mAccumulatedImpulse = {0.0f, 300.0f};
        mLower->mCommittedVelocity = {0.0f, -3.0f};
        const int before = mSound->mSounds.mSounds.count;
        s.TriggerHitEffects(contact, mLower);
        const std::string line =
            c.mPlayed ? std::string("FOOTSTEP SOUND MO: box MATERIAL: rock HIT IMPULSE: ") + FloatToString(300.0f, 2) +
                            " SOUND: " + c.mPlayed
                      : std::string();
        EXPECT_EQ(Lines("FOOTSTEP SOUND MO: "), c.mPlayed ? 1 : 0) << c.mName;
        if (c.mPlayed)
        {
            EXPECT_EQ(s.mEffTriggeredInfo.strings[0], line) << c.mName;
        }
        EXPECT_EQ(mSound->mSounds.mSounds.count - before, c.mPlayed ? 1 : 0) << c.mName;
        // A foot plays no hit sound of its own material.
        EXPECT_EQ(Lines("HIT SOUND MO: "), 0) << c.mName;
    }
    mLower->mFoot = false;
}

}  // namespace
}  // namespace SLV
