// Material effects on a small contact fixture: a textured box resting on a
// terrain line and a second box resting on the first, both of "steel", the
// ground of "rock", stepped by the real physics step so that their contact
// records are the step's own. Effect systems are copies of one-particle
// systems; sounds play through the sound front on OpenAL's null backend.
#include "gameplay/MaterialEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../render/PictureFixtures.h"
#include "../world/PileScene.h"
#include "audio/SoundSet.h"
#include "common/SharedOwners.h"
#include "common/SoundSystem.h"
#include "foundation/Strings.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "physics/MO.h"
#include "physics/MOContacts.h"
#include "physics/grid/WorldGrid.h"
#include "physics/materials/Material.h"
#include "render/Texture.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/ScenePhysics.h"
#include "world/SceneSetUp.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"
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
        mCore = &test::SharedCore();
        SceneCore& s = *mCore;
        test::ClearScenePhysics(s);
        StepOf(s).mFrame = 1;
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
            ListsOf(s).mMOs.ResetContactLists();
            test::Shared<ScenePhysics>().StepPhysics(test::Shared<MaterialEffects>().StepHooks());
        }
    }

    void TearDown() override
    {
        SceneCore& s = *mCore;
        test::Shared<SceneSounds>().StopAllSounds();
        EditModeOf(s).mEditMode = false;
        StepOf(s).mPhysicsFrequency = 210.0f;
        test::ClearScenePhysics(s);
        test::Shared<SceneSetUp>().Reset();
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
        SceneCore& s = *mCore;
        MO* mo = test::Shared<SceneContent>().AddMO(false);
        if (!mo)
            return nullptr;
        const std::string name = WStringToString(Name("block.png"));
        bool offset = false;
        if (!mo->CreateFromTexture(name, centre, &offset, 0.0f, {100.0f, 100.0f}, 1.0f, false, {}, 1.0f, 0.3f))
            return nullptr;
        mo->mName = "box";
        mo->mPhysicsMaterial = &mSteel;
        ListsOf(s).mWorldGrid.AddMOObject(mo);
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

    // The texel a decal at the local point paints, read from the MO's own
    // texture the way the painting finds it.
    static ColorRGBA Texel(const MO* mo, VectorF local)
    {
        const Texture* t = mo->mTexture;
        const VectorF p = t->UVToPixel(mo->mShape.GetTexCoordAtPoint(local, -1)) - t->mSourceRect.mP1.GetVectorF();
        const int x = int(p.mX), y = int(p.mY);
        if (x < 0 || y < 0 || x >= t->mSourceSize.mX || y >= t->mSourceSize.mY ||
            t->mRGBAPixels.count < int64_t(t->mSourceSize.mX) * t->mSourceSize.mY)
            return {};
        const uint8_t* c = reinterpret_cast<const uint8_t*>(t->mRGBAPixels.data) + (size_t(y) * t->mSourceSize.mX + x) * 4;
        return {c[0], c[1], c[2], c[3]};
    }

    int Lines(const std::string& head) const
    {
        int n = 0;
        const StringArray& lines = test::Shared<MaterialEffects>().mEffTriggeredInfo;
        for (int32_t i = 0; i < lines.count; ++i)
            n += lines.strings[size_t(i)].rfind(head, 0) == 0 ? 1 : 0;
        return n;
    }

    int Copies(const std::string& name) const
    {
        int n = 0;
        for (int32_t i = 0; i < ListsOf(mCore)->mPSs.mPSs.count; ++i)
            n += ListsOf(mCore)->mPSs.mPSs.data[i]->mName == name ? 1 : 0;
        return n;
    }

    // Forgets what earlier rows left: lines, statistics, delays.
    void Forget(MO* mo)
    {
        test::Shared<MaterialEffects>().mEffTriggeredInfo.Clear();
        mo->mMaxGrindImpulseReached = mo->mMaxHitImpulseReached = 0.0f;
        mo->mSoundDelays.mEntries.SetSize(0, mo->mSoundDelays.mEntries.capacity);
        mo->mSoundDelays2.mEntries.SetSize(0, mo->mSoundDelays2.mEntries.capacity);
    }

    std::unique_ptr<test::SoundSystem> mSound;
    SceneCore* mCore = nullptr;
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
// minimum, but the MO's statistics take them all the same. The step's check
// of which MOs need their effects passes every MO that takes any of it.
TEST_F(MaterialEffectsTest, ContactThresholdsOnATerrainLineAndOnAnotherMO)
{
    SceneCore& s = *mCore;
    MaterialEffects& effects = test::Shared<MaterialEffects>();
    EditModeOf(s).mEditMode = true;
    StepOf(s).mPhysicsFrequency = Frequency;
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
        bool mNoMaterials = false;  // neither the MOs nor the ground have one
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
        {"terrain: fast, without materials", true, {6, 0}, {0, -3}, 0, {200, 200}, 0, 0, 0, 0, true},
        {"MO: fast, without materials", false, {}, {0, 3}, d6, {200, 200}, 0, 0, 0, 0, true},
        // One material on both: its hit delay lets the first hit through only.
        {"MO: hit above 2", false, {}, {0, 2.5f}, 0, {0, 300}, 0, 1, 0, 300},
    };
    // The contacts as found: the rows below refill the MOs' lists.
    const MOContact groundContact = *onGround, boxContact = *onBox;
    for (const Case& c : cases)
    {
        MO* mo = c.mTerrain ? mLower : mUpper;
        Forget(mo);
        mLower->mMaxHitImpulseReached = 0.0f;
        const int sparks = Copies("spark"), grits = Copies("grit");
        MOContact contact = c.mTerrain ? groundContact : boxContact;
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
        for (MO* box : {mLower, mUpper})
            box->mPhysicsMaterial = c.mNoMaterials ? nullptr : &mSteel;
        mGround.mPhysicsMaterial = c.mNoMaterials ? nullptr : &mRock;
        // The row's contact as the MO's only one.
        mo->mPointContacts.count = mo->mLineContacts.count = 0;
        mo->mLineContacts.Add(contact);
        const bool due = effects.MaterialEffectsDue(mo);
        effects.TriggerGrindEffects(contact, mo);
        effects.TriggerHitEffects(contact, mo);
        EXPECT_EQ(due, c.mGrinds + c.mHits > 0 || c.mGrindStat > 0.0f || c.mHitStat > 0.0f) << c.mName;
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
    SceneCore& s = *mCore;
    MaterialEffects& effects = test::Shared<MaterialEffects>();
    EditModeOf(s).mEditMode = true;
    StepOf(s).mPhysicsFrequency = Frequency;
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
        effects.TriggerGrindEffects(contact, mUpper);
        effects.TriggerHitEffects(contact, mUpper);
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
    SceneCore& s = *mCore;
    MaterialEffects& effects = test::Shared<MaterialEffects>();
    EditModeOf(s).mEditMode = true;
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
        effects.TriggerHitEffects(contact, mLower);
        const std::string line =
            c.mPlayed ? std::string("FOOTSTEP SOUND MO: box MATERIAL: rock HIT IMPULSE: ") + FloatToString(300.0f, 2) +
                            " SOUND: " + c.mPlayed
                      : std::string();
        EXPECT_EQ(Lines("FOOTSTEP SOUND MO: "), c.mPlayed ? 1 : 0) << c.mName;
        if (c.mPlayed)
        {
            EXPECT_EQ(effects.mEffTriggeredInfo.strings[0], line) << c.mName;
        }
        EXPECT_EQ(mSound->mSounds.mSounds.count - before, c.mPlayed ? 1 : 0) << c.mName;
        // A foot plays no hit sound of its own material.
        EXPECT_EQ(Lines("HIT SOUND MO: "), 0) << c.mName;
    }
    mLower->mFoot = false;
}

// Shards: a fixed count draws nothing from the scene's generator, a range
// draws it; shard particles take the texture's colour at the point.
TEST_F(MaterialEffectsTest, ShardCountsAndTheirDraws)
{
    SceneCore& s = *mCore;
    MaterialEffects& effects = test::Shared<MaterialEffects>();
    PS* shards = ListsOf(s).mPSs.AddPS();
    shards->SetTimeStep(StepOf(s).mDt);
    // Every block of the grid already has its shards system.
    for (int32_t i = 0; i < ListsOf(s).mWorldGrid.mShardSlots.count; ++i)
        ListsOf(s).mWorldGrid.mShardSlots.data[i] = shards->mID;
    ListsOf(s).mWorldGrid.mDefaultShardSlot = shards->mID;
    Material glass;
    mLower->mPhysicsMaterial = &glass;
    const VectorF centre = mLower->mPosition;
    auto hit = [&](IntervalI range, int32_t seed, bool& drew) {
        glass.mHitShardsCount = range;
        StepOf(s).mRandom.SetSeed(seed);
        const int32_t before = shards->mLiveCount;
        effects.HitMO(mLower, &glass, centre, {0.0f, -3.0f}, {0.0f, 1.0f}, 300.0f, -1);
        drew = StepOf(s).mRandom.GetState() != seed;
        return shards->mLiveCount - before;
    };
    bool drew = true;
    EXPECT_EQ(hit({0, 0}, 7, drew), 0);
    EXPECT_FALSE(drew);
    EXPECT_EQ(hit({3, 3}, 7, drew), 3);
    EXPECT_FALSE(drew);
    EXPECT_EQ(shards->mColor1, ColorRGBA(255, 255, 255, 255));
    bool seen[6] = {};
    for (int32_t k = 0; k < 200; ++k)
    {
        const int n = hit({2, 5}, 1 + k * 9999991, drew);
        ASSERT_TRUE(n >= 2 && n <= 5) << n;
        EXPECT_TRUE(drew);
        seen[n] = true;
    }
    EXPECT_TRUE(seen[2] && seen[3] && seen[4] && seen[5]);
    // A transparent colour throws nothing; a fast one is slowed to a tenth.
    const int32_t before = shards->mLiveCount;
    effects.EmitShards(ColorRGBA(9, 9, 9, 0), centre, {}, 4);
    EXPECT_EQ(shards->mLiveCount, before);
    effects.EmitShards(ColorRGBA(9, 9, 9, 255), centre, {101.0f, 0.0f}, 1);
    EXPECT_NEAR(shards->mStartSpeed, 10.1f, 1e-4f);
    mLower->mPhysicsMaterial = &mSteel;
}

// The systems' scaling follows the impulse between the two ends of the
// scaling range and holds at the ends.
TEST_F(MaterialEffectsTest, EffectSystemsScaleWithTheImpulse)
{
    SceneCore& s = *mCore;
    struct Case
    {
        const char* mName;
        IntervalF mImpulses;
        float mImpulse;
        float mScale;
    };
    const Case cases[] = {
        {"below the range", {200, 400}, 150, 2},   {"at its start", {200, 400}, 200, 2},
        {"inside it", {200, 400}, 250, 2.5f},      {"above the range", {200, 400}, 500, 4},
        {"equal ends, at them", {300, 300}, 300, 2}, {"equal ends, above", {300, 300}, 300.5f, 4},
    };
    for (const Case& c : cases)
    {
        mSteel.mHitScalingImpulse = c.mImpulses;
        mSteel.mHitScalingScale = {2.0f, 4.0f};
        const int32_t first = ListsOf(s).mPSs.mPSs.count;
        test::Shared<MaterialEffects>().HitMO(mUpper, &mSteel, mUpper->mPosition, {0.0f, -3.0f}, {0.0f, 1.0f},
                                              c.mImpulse, -1);
        ASSERT_EQ(ListsOf(s).mPSs.mPSs.count, first + 1) << c.mName;
        PS* copy = ListsOf(s).mPSs.mPSs.data[first];
        EXPECT_EQ(copy->mName, "spark") << c.mName;
        EXPECT_FLOAT_EQ(copy->mScalingRatio, c.mScale) << c.mName;
        // The copy goes by itself once empty and sets off no effects of its own.
        EXPECT_TRUE(copy->mDeleteWhenEmpty) << c.mName;
        EXPECT_FALSE(copy->mAllowEffectDent || copy->mAllowEffectHoles) << c.mName;
    }
}

// The info lines of every effect, newest first, exactly as the editor's
// material page shows them; sound lines only when a sound started.
TEST_F(MaterialEffectsTest, InfoLinesOfEveryEffectAndTheirColours)
{
    SceneCore& s = *mCore;
    MaterialEffects& effects = test::Shared<MaterialEffects>();
    SceneSounds& sounds = test::Shared<SceneSounds>();
    EditModeOf(s).mEditMode = true;
    for (const char* set : {"Dent", "Entry", "Exit", "Break", "Grind", "Hit", "Footstep"})
    {
        test::AddSoundSet(mSteel.mSoundSets, set, {"hit.wav"});
        test::AddSoundSet(mRock.mSoundSets, set, {"hit.wav"});
    }
    for (Material* m : {&mSteel, &mRock})
    {
        m->mDentSound = "Dent";
        m->mEntryHoleSound = "Entry";
        m->mExitHoleSound = "Exit";
        m->SetBreakSound(0, "Break");
        m->SetGrindSound(0, "Grind");
        m->SetHitSound(0, "Hit");
    }
    const VectorF point = mLower->mPosition;
    VectorF velocity(4.0f, 0.0f);
    struct Case
    {
        const char* mName;
        std::function<void()> mRun;
        std::vector<std::string> mLines;  // newest first
    };
    const std::string box = "box", steel = "steel";
    const Case cases[] = {
        {"dent on an MO", [&] { effects.DentMO(mLower, point, {1, 0}, {1, 0}, 1.0f, -1); },
         {"DENT SOUND MO: box MATERIAL: steelSOUND: Dent", "DENT on MO: box MATERIAL: steel"}},
        {"dent on terrain", [&] { effects.DentTO(&mGround, point, {1, 0}, {0, 1}); },
         {"DENT SOUND TO: MATERIAL: rockSOUND: Dent", "DENT on TO, MATERIAL: rock"}},
        {"entry wound", [&] { effects.EntryWoundMO(mLower, 0, point, velocity, 0.1f, 1.0f, -1); },
         {"ENTRY WOUND SOUND MO: MATERIAL: box MATERIAL: steelSOUND: Entry", "ENTRY WOUND on MO: box MATERIAL: steel"}},
        {"exit wound", [&] { effects.ExitWoundMO(mLower, -1, point, velocity, 1.0f, -1); },
         {"EXIT WOUND SOUND MO: MATERIAL: box MATERIAL: steelSOUND: Exit", "EXIT WOUND on MO: box MATERIAL: steel"}},
        {"grind", [&] {
             effects.GrindMO(mLower, &mSteel, point, {1, 0}, {0, 1}, 123.456f, -1);
             effects.PlayGrindSound(mLower, &mSteel, 123.456f);
         },
         {"GRIND SOUND MO: box MATERIAL: steel HIT IMPULSE: 123.46 SOUND: Grind",
          "GRIND MO: box MATERIAL: steel GRIND IMPULSE: 123.46"}},
        {"hit", [&] {
             effects.HitMO(mLower, &mSteel, point, {1, 0}, {0, 1}, 300.0f, -1);
             effects.PlayHitSound(mLower, &mSteel, 300.0f);
         },
         {"HIT SOUND MO: box MATERIAL: steel HIT IMPULSE: 300 SOUND: Hit", "HIT MO: box MATERIAL: steel HIT IMPULSE: 300"}},
        {"footstep", [&] { effects.PlayFootstepSound(mLower, &mSteel, 0.5f); },
         {"FOOTSTEP SOUND MO: box MATERIAL: steel HIT IMPULSE: 0.5 SOUND: Footstep"}},
    };
    for (const Case& c : cases)
    {
        Forget(mLower);
        sounds.mSoundDelayList.mEntries.SetSize(0, sounds.mSoundDelayList.mEntries.capacity);
        c.mRun();
        ASSERT_EQ(effects.mEffTriggeredInfo.count, int32_t(c.mLines.size())) << c.mName;
        for (size_t i = 0; i < c.mLines.size(); ++i)
            EXPECT_EQ(effects.mEffTriggeredInfo.strings[i], c.mLines[i]) << c.mName;
    }
    // Sound lines are marked, the others not; the texts go out encoded.
    Forget(mLower);
    effects.HitMO(mLower, &mSteel, point, {1, 0}, {0, 1}, 300.0f, -1);
    effects.PlayHitSound(mLower, &mSteel, 300.0f);
    EXPECT_EQ(PercentDecode(effects.GetEffTriggeredInfoColors()), "['#1E3B2B','']");
    EXPECT_EQ(PercentDecode(effects.GetEffTriggeredInfo()),
              "['HIT SOUND MO: box MATERIAL: steel HIT IMPULSE: 300 SOUND: Hit','HIT MO: box MATERIAL: steel HIT "
              "IMPULSE: 300']");
    // The break sound line is not marked.
    Forget(mLower);
    effects.BreakMOEffects(mLower, 0, 1, true);
    ASSERT_EQ(effects.mEffTriggeredInfo.count, 2);
    EXPECT_EQ(effects.mEffTriggeredInfo.strings[0], "BREAK SOUND MO: box MATERIAL: steel SOUND: Break");
    EXPECT_EQ(PercentDecode(effects.GetEffTriggeredInfoColors()), "['','']");

    // The sound delay held the second hit sound back: its line stays out.
    Forget(mLower);
    effects.PlayHitSound(mLower, &mSteel, 300.0f);
    effects.PlayHitSound(mLower, &mSteel, 300.0f);
    EXPECT_EQ(effects.mEffTriggeredInfo.count, 1);

    // Thirty lines at most, the oldest going first; none outside edit mode.
    effects.mEffTriggeredInfo.Clear();
    EXPECT_EQ(effects.GetEffTriggeredInfo(), "[]");
    for (int i = 0; i < 31; ++i)
        effects.AddEffTriggeredInfo("line " + std::to_string(i));
    ASSERT_EQ(effects.mEffTriggeredInfo.count, 30);
    EXPECT_EQ(effects.mEffTriggeredInfo.strings[0], "line 30");
    EXPECT_EQ(effects.mEffTriggeredInfo.strings[29], "line 1");
    EditModeOf(s).mEditMode = false;
    effects.mEffTriggeredInfo.Clear();
    Forget(mLower);
    const int playing = mSound->mSounds.mSounds.count;
    effects.HitMO(mLower, &mSteel, point, {1, 0}, {0, 1}, 300.0f, -1);
    effects.PlayHitSound(mLower, &mSteel, 300.0f);
    EXPECT_EQ(mSound->mSounds.mSounds.count, playing + 1);
    EXPECT_EQ(effects.mEffTriggeredInfo.count, 0);
}

// The length of a break line is measured along the outline from its first
// point; an MO without an outline has length 0, enough for a sound of
// minimum length 0.
TEST_F(MaterialEffectsTest, BreakLinesChooseTheirSoundByLength)
{
    SceneCore& s = *mCore;
    MaterialEffects& effects = test::Shared<MaterialEffects>();
    SceneContent& content = test::Shared<SceneContent>();
    EditModeOf(s).mEditMode = true;
    test::AddSoundSet(mSteel.mSoundSets, "Crack", {"break.wav"});
    test::AddSoundSet(mSteel.mSoundSets, "Snap", {"break.wav"});
    mSteel.SetBreakSound(0, "Crack");
    mSteel.SetBreakSoundMinLineLength(0, 0.0f);
    const VectorF* p = mLower->mShape.mPoints.data;
    const float two = (p[1] - p[0]).GetLength() + (p[2] - p[1]).GetLength();
    mSteel.SetBreakSound(2, "Snap");
    mSteel.SetBreakSoundMinLineLength(2, two * 0.9f);
    MO* bare = content.AddMO(false);
    ASSERT_NE(bare, nullptr);
    bare->mName = "bare";
    bare->mPhysicsMaterial = &mSteel;
    struct Case
    {
        const char* mName;
        MO* mMO;
        int32_t mFirst, mCount;
        std::string mLength;
        const char* mSound;
    };
    const Case cases[] = {
        {"two segments", mLower, 0, 3, FloatToString(two, 2), "Snap"},
        {"a negative start counts from 0", mLower, -4, 3, FloatToString(two, 2), "Snap"},
        {"one point, no segment", mLower, 0, 1, "0", "Crack"},
        {"no outline at all", bare, 0, 5, "0", "Crack"},
    };
    for (const Case& c : cases)
    {
        Forget(c.mMO);
        effects.BreakMOEffects(c.mMO, c.mFirst, c.mCount, true);
        ASSERT_EQ(effects.mEffTriggeredInfo.count, 2) << c.mName;
        EXPECT_EQ(effects.mEffTriggeredInfo.strings[1],
                  "BREAK MO: " + c.mMO->mName + " MATERIAL: steel BREAK LINE LENGTH: " + c.mLength)
            << c.mName;
        EXPECT_EQ(effects.mEffTriggeredInfo.strings[0],
                  "BREAK SOUND MO: " + c.mMO->mName + " MATERIAL: steel SOUND: " + c.mSound)
            << c.mName;
    }
    // Not asked for: no sound.
    Forget(mLower);
    effects.BreakMOEffects(mLower, 0, 3, false);
    EXPECT_EQ(effects.mEffTriggeredInfo.count, 1);
    content.DeleteMO(bare);
}

// Decals are painted into the MO's own copy of its texture: a hit paints
// the red decal under the contact; a break line paints at its first point
// even when it has no segment, and spacings below 0.01 are raised to it.
TEST_F(MaterialEffectsTest, DecalsArePaintedIntoTheTexturePixels)
{
    MaterialEffects& effects = test::Shared<MaterialEffects>();
    const std::string red = WStringToString(Name("red.png"));
    mSteel.mHitDecal.SetTexture(red);
    mSteel.mHitDecal.mSize = {3000.0f, 3000.0f};
    const VectorF local(0.1f, 0.1f);
    const VectorF point = mLower->GetWorldPointFromLocalPoint(local);
    effects.HitMO(mLower, &mSteel, point, {0.0f, -3.0f}, {0.0f, 1.0f}, 300.0f, -1);
    EXPECT_TRUE(mLower->mTextureIsPrivate);
    const ColorRGBA hit = Texel(mLower, local);
    EXPECT_GT(hit.mRed, 240);
    EXPECT_LT(hit.mGreen, 200);
    EXPECT_EQ(hit.mGreen, hit.mBlue);
    // Far from the decal the texture is untouched.
    EXPECT_EQ(Texel(mLower, {-0.3f, -0.3f}), ColorRGBA(255, 255, 255, 255));

    // A break line of no segment still paints at its first point; the edge
    // decal without a picture paints nothing.
    mSteel.mBreakEdgeDecal.SetTexture("");
    mSteel.mBreakDecal.SetTexture(red);
    mSteel.mBreakDecal.mSize = {1500.0f, 1500.0f};
    mSteel.mBreakDecalsDistance = {0.001f, 0.001f};
    const int32_t corner = 0;
    const VectorF cornerLocal = mUpper->mShape.mPoints.data[corner];
    const VectorF next = mUpper->mShape.mPoints.data[corner + 1];
    const VectorF nearCorner = cornerLocal * 0.97f;
    const VectorF middle = (cornerLocal + next) * 0.5f * 0.97f;
    ASSERT_GT((next - cornerLocal).GetLength(), 0.1f);
    effects.BreakMOEffects(mUpper, corner, 0, false);
    EXPECT_LT(Texel(mUpper, nearCorner).mGreen, 200);
    EXPECT_EQ(Texel(mUpper, middle), ColorRGBA(255, 255, 255, 255));
    // Along one segment at the spacing raised to 0.01 the decals join up.
    effects.BreakMOEffects(mUpper, corner, 1, false);
    EXPECT_LT(Texel(mUpper, middle).mGreen, 200);
}

// An MO without a material still ends up exploded, with nothing shown; with
// one its explosion systems are copied to its position.
TEST_F(MaterialEffectsTest, ExplosionsMarkTheMO)
{
    SceneCore& s = *mCore;
    MaterialEffects& effects = test::Shared<MaterialEffects>();
    mSteel.mExplosionPSs.Add(System("blast"));
    const int32_t before = ListsOf(s).mPSs.mPSs.count;
    mLower->mPhysicsMaterial = nullptr;
    effects.ExplodeMO(mLower);
    EXPECT_TRUE(mLower->mExploded);
    EXPECT_EQ(ListsOf(s).mPSs.mPSs.count, before);
    mLower->mPhysicsMaterial = &mSteel;
    effects.ExplodeMO(mUpper);
    EXPECT_TRUE(mUpper->mExploded);
    ASSERT_EQ(ListsOf(s).mPSs.mPSs.count, before + 1);
    PS* blast = ListsOf(s).mPSs.mPSs.data[before];
    EXPECT_EQ(blast->mName, "blast");
    EXPECT_EQ(blast->mPosition, mUpper->mPosition);
    effects.ExplodeMO(nullptr);
}

// Burning weakens the MO one stage per step at most, each stage halving the
// impulses that break it.
TEST_F(MaterialEffectsTest, BurningWeakensTheMOInTwoStages)
{
    MaterialEffects& effects = test::Shared<MaterialEffects>();
    mSteel.mAllowBurning = true;
    Polygon& shape = mLower->mShape;
    shape.InitTriangleHeat();
    effects.UpdateMOThermalEffects(mLower);
    ASSERT_TRUE(mLower->mHeatSettingsApplied);
    ASSERT_TRUE(shape.mAllowBurning);
    shape.mBurnTime = 1.0f;
    for (int32_t i = 0; i < shape.mTriangleHeat.count; ++i)
    {
        shape.mTriangleHeat.data[i].mBurning = 1;
        shape.mTriangleHeat.data[i].mBurnTimeLeft = 0.4f;
    }
    mLower->mMinimalImpulseToBreakCore = mLower->mMinimalImpulseToBreakHull = 400.0f;
    ASSERT_LT(shape.mBurntFraction, 0.3f);
    const int32_t expectedStage[3] = {1, 2, 2};
    const float expectedImpulse[3] = {200.0f, 100.0f, 100.0f};
    for (int step = 0; step < 3; ++step)
    {
        effects.UpdateMOThermalEffects(mLower);
        EXPECT_GT(shape.mBurntFraction, 0.5f) << step;
        EXPECT_EQ(shape.mBurnState, expectedStage[step]) << step;
        EXPECT_EQ(mLower->mMinimalImpulseToBreakCore, expectedImpulse[step]) << step;
        EXPECT_EQ(mLower->mMinimalImpulseToBreakHull, expectedImpulse[step]) << step;
    }
}

// The Aurium-charge systems follow the MO and emit only while something
// asks for the charge each step; 0.1 s after the last request they stop.
TEST_F(MaterialEffectsTest, AuriumChargeSystemsStopSoonAfterTheLastRequest)
{
    SceneCore& s = *mCore;
    MaterialEffects& effects = test::Shared<MaterialEffects>();
    PS* glow = System("glow");
    glow->mEmittingIntervalMin = glow->mEmittingIntervalMax = 0.05f;
    mSteel.mAuriumChargePSs.Add(glow);
    effects.UpdateMOAuriumCharge(mLower);
    EXPECT_EQ(mLower->mLinkedEffectPSCounts[0], 0);
    PS* copy = nullptr;
    for (int step = 0; step < 10; ++step)
    {
        mLower->mAuriumCharging = true;
        effects.UpdateMOAuriumCharge(mLower);
        EXPECT_FALSE(mLower->mAuriumCharging);
        ASSERT_EQ(mLower->mLinkedEffectPSCounts[0], 1);
        copy = mLower->mLinkedPSs.data[mLower->mLinkedPSs.count - 1];
        ASSERT_TRUE(copy->mAuriumEffect);
        EXPECT_EQ(copy->mMOLinked, mLower);
        EXPECT_TRUE(copy->mParticleEmitting) << step;
        copy->UpdateEmitting();
    }
    const int steps = int(0.1f / StepOf(s).mDt);
    for (int step = 0; step < steps - 2; ++step)
    {
        effects.UpdateMOAuriumCharge(mLower);
        copy->UpdateEmitting();
        EXPECT_TRUE(copy->mParticleEmitting) << step;
    }
    for (int step = 0; step < 4; ++step)
    {
        effects.UpdateMOAuriumCharge(mLower);
        copy->UpdateEmitting();
    }
    EXPECT_FALSE(copy->mParticleEmitting);
    // Still linked: a new request starts the same system again.
    mLower->mAuriumCharging = true;
    effects.UpdateMOAuriumCharge(mLower);
    EXPECT_EQ(mLower->mLinkedEffectPSCounts[0], 1);
    EXPECT_TRUE(copy->mParticleEmitting);
}

// The step asks each MO's hooks only for the work it has, and leaves none
// out: a charge request, the sun's heat, a cold MO's temperatures and a fast
// hit each take effect in one step; a quiet MO keeps what it had.
TEST_F(MaterialEffectsTest, TheStepRunsTheHooksOfEachMOThatHasWork)
{
    SceneCore& s = *mCore;
    ScenePhysics& physics = test::Shared<ScenePhysics>();
    auto step = [&] {
        ListsOf(s).mMOs.ResetContactLists();
        physics.StepPhysics(test::Shared<MaterialEffects>().StepHooks());
    };
    PS* glow = System("glow");
    mSteel.mAuriumChargePSs.Add(glow);
    mLower->mAuriumCharging = true;
    // Left from an earlier heat: a cold MO's temperatures go back to 0.
    mUpper->mShape.mAverageTemperature = mUpper->mShape.mMaxTemperature = 0.25f;
    mUpper->mShape.mBurning = 1;
    step();
    EXPECT_FALSE(mLower->mAuriumCharging);
    EXPECT_EQ(mLower->mLinkedEffectPSCounts[0], 1);
    EXPECT_EQ(Copies("glow"), 1);
    EXPECT_EQ(mUpper->mShape.mAverageTemperature, 0.0f);
    EXPECT_EQ(mUpper->mShape.mMaxTemperature, 0.0f);
    EXPECT_EQ(mUpper->mShape.mBurning, 0);
    EXPECT_EQ(mUpper->mShape.mTriangleHeat.count, 0);

    // The upper box thrown down onto the lower one hits it.
    Forget(mUpper);
    mLower->mMaxHitImpulseReached = 0.0f;
    mUpper->mNewVelocity = mUpper->mVelocity = {0.0f, -8.0f};
    for (int i = 0; i < 20 && mUpper->mMaxHitImpulseReached == 0.0f && mLower->mMaxHitImpulseReached == 0.0f; ++i)
        step();
    EXPECT_GT(std::max(mUpper->mMaxHitImpulseReached, mLower->mMaxHitImpulseReached), 0.0f);

    // The sun warms both boxes within a heat period.
    test::Shared<SceneFields>().mLightHeatingOrCoolingON = true;
    test::Shared<SceneFields>().mAmbientTemperatureChangeSpeed = 0.5f;
    auto cold = [this] { return mLower->mShape.mTriangleHeat.count == 0 || mUpper->mShape.mTriangleHeat.count == 0; };
    for (int i = 0; i < 40 && cold(); ++i)
        step();
    test::Shared<SceneFields>().mLightHeatingOrCoolingON = false;
    test::Shared<SceneFields>().mAmbientTemperatureChangeSpeed = 0.0f;
    EXPECT_GT(mLower->mShape.mTriangleHeat.count, 0);
    EXPECT_GT(mUpper->mShape.mTriangleHeat.count, 0);
}

// The two pieces of a split MO do not push each other apart where they
// overlap, but once separated they collide like any two MOs.
TEST_F(MaterialEffectsTest, BrokenPiecesCollideAgainOnceSeparated)
{
    SceneCore& s = *mCore;
    ScenePhysics& physics = test::Shared<ScenePhysics>();
    MO* whole = test::AddBox(s, {530.0f, 100.5f}, 1.0f);
    ASSERT_NE(whole, nullptr);
    whole->mBreakAtPoint = 0;
    whole->mBreakDirection = -whole->mShape.mPoints.data[0];
    whole->mBreakThroughCore = true;
    MO* first = nullptr;
    MO* second = nullptr;
    ASSERT_TRUE(physics.SplitMO(whole, &first, &second, nullptr));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->BouncesOffMOQuery(second));
    // The second piece is lifted clear above the first and falls onto it.
    second->SetPositionAndOrientation(first->mPosition + VectorF(0.0f, 1.5f), 0.0f, true);
    second->UpdateGridRegistration();
    for (int i = 0; i < 420; ++i)
    {
        ListsOf(s).mMOs.ResetContactLists();
        physics.StepPhysics(test::Shared<MaterialEffects>().StepHooks());
    }
    float top = -1e9f, bottom = 1e9f;
    for (int32_t i = 0; i < first->mShape.mOutlineCount; ++i)
        top = std::max(top, first->mOutline.data[i].mY);
    for (int32_t i = 0; i < second->mShape.mOutlineCount; ++i)
        bottom = std::min(bottom, second->mOutline.data[i].mY);
    EXPECT_GT(bottom, top - 0.1f);
    EXPECT_GT(second->mPosition.mY, first->mPosition.mY);
}

}  // namespace
}  // namespace SLV
