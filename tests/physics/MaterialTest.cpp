/*
 * Covers a single material: defaults, guarded setters, sound choice, copying, text output and,
 * above all, its record in binary, XML and older layouts. One helper fills a material with values
 * unlike the defaults, so that a member lost in a round trip changes the bytes; another writes
 * older records field by field. Tests then compare the read position with the file size to show
 * that the reader stayed in step. The logger in the fixture counts the errors that damaged values
 * cause. The closing test covers how a decal finds its picture by a name relative to the textures
 * folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "common/ScratchFolder.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "physics/materials/Material.h"
#include "render/PictureFixtures.h"
#include "render/PictureMan.h"

namespace SLV {
namespace {

// The index is negative while no error is held; the empty string then makes a search in it fail
// instead of reading outside the entries.
std::string LastError(const SLVLogger& logger)
{
    return logger.errors.index >= 0 ? logger.errors.entries[logger.errors.index] : std::string();
}

// The choice of a sound goes by the name of a set, so a set with nothing but a name is enough for
// these tests.
void AddSet(Material& material, const std::string& name)
{
    material.mSoundSets.Add()->mName = name;
}

// Built from pointer and length because a binary record contains zero bytes, which would end a
// plain C string early.
std::string Bytes(File& file)
{
    return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
}

// A material with a value other than the constructor's in every recorded member.
void FillEveryMember(Material& m)
{
    // The spaces at both ends are there to be removed: saving trims the name, and the tests expect
    // "Test Stone".
    m.mName = "  Test Stone  ";
    m.mDensity = 2.5f;
    m.mFriction = 0.3f;
    m.mAllowSurfaceDeform = false;
    m.mSurfaceDeformResistance = 4.0f;
    m.mAllowPenetratingParticles = false;
    m.mAllowMakingHoles = false;
    m.mAllowGrind = true;
    m.mAllowBurning = true;
    m.mAllowFreeze = true;
    m.mAllowMelting = false;
    m.mHardHits = true;
    // Written straight to the members, since the setters would shift the other shares. The four
    // add up to 1.
    m.mResMetals = 0.1f;
    m.mResCarbon = 0.2f;
    m.mResWater = 0.3f;
    m.mResSilicon = 0.4f;
    m.mAuriumChargePerKG = 3.0f;
    m.mAuriumChargePSNames.Add(" Spark ");
    AddSet(m, "Dent");
    m.mBreakDecal.SetTexture("Decals\\crack.png");
    m.mBreakDecalsDistance = IntervalF(0.2f, 0.4f);
    m.mBreakEdgeDecal.mSize = IntervalF(3.0f, 4.0f);
    m.mBreakEdgeDecalsDistance = IntervalF(0.3f, 0.3f);
    // One slot inside the table is filled together with its minimum, so a value that lands in a
    // neighbouring slot is noticed.
    m.mBreakSounds[1] = "Crack";
    m.mBreakSoundMinLineLengths[1] = 0.5f;
    m.mDentDecal.SetMultiTexture(VectorI(2, 3));
    m.mDentPSNames.Add("Dust");
    m.mDentPSNames.Add("Smoke");
    m.mDentPSNames.selected = 0;
    m.mDentShardsCount = IntervalI(2, 5);
    m.mDentSound = "Dent";
    m.mEntryHoleParticlePowerMin = 1.5f;
    m.mEntryHoleParticleSlowDown = 0.5f;
    m.mEntryHoleDecal.mOpacity = IntervalF(0.5f, 0.75f);
    m.mEntryHolePSNames.Add("Hole");
    m.mEntryHoleShardsCount = IntervalI(0, 1);
    m.mEntryHoleSound = "In";
    m.mExitHoleParticlePowerMin = 2.5f;
    m.mExitHoleParticleSlowDown = 0.25f;
    m.mExitHoleDecal.mSize = IntervalF(5.0f, 6.0f);
    m.mExitHolePSNames.Add("Out");
    m.mExitHoleShardsCount = IntervalI(3, 4);
    m.mExitHoleSound = "Out";
    // The grind delay is not set in this function because it is not part of the record: loading
    // leaves the target's own delay in place.
    m.mGrindMinImpulse = 500.0f;
    m.mGrindDecal.SetTexture("g.png");
    m.mGrindPSNames.Add("Sparks");
    m.mGrindScalingImpulse = IntervalF(10.0f, 20.0f);
    m.mGrindScalingScale = IntervalF(0.5f, 2.0f);
    m.mGrindShardsCount = IntervalI(1, 1);
    m.mGrindSounds[3] = "Grind X";
    m.mGrindSoundMinImpulses[3] = 42.0f;
    m.mHitMinImpulse = 600.0f;
    m.mHitDelay = 0.7f;
    m.mHitDecal.SetTexture("h.png");
    m.mHitPSNames.Add("Chips");
    m.mHitScalingImpulse = IntervalF(1.0f, 2.0f);
    m.mHitScalingScale = IntervalF(3.0f, 4.0f);
    m.mHitShardsCount = IntervalI(2, 2);
    m.mHitSounds[0] = "Hit X";
    m.mHitSoundMinImpulses[0] = 7.0f;
    m.mTemperatureNormalizeSpeed = 0.01f;
    m.mBurnTime = 3.0f;
    m.mBurnStartTemperature = 0.9f;
    m.mBurnStopTemperature = 0.6f;
    m.mBurningWarmUpTriangle = 0.2f;
    m.mBurnPSNames.Add("Fire");
    m.mAshPSNames.Add("Ash");
    m.mBurnDecal.SetTexture("b.png");
    m.mTemperatureFrozen = -0.5f;
    m.mTemperatureShatter = -0.9f;
    m.mMeltSpeed = 2.0f;
    m.mMeltPSNames.Add("Drip");
    m.mMeltDecal.SetTexture("m.png");
    m.mExplodeWhenBroken = true;
    m.mExplosionPSNames.Add("Boom");
    m.mWheelMinVelocity = 1.0f;
    m.mWheelFullVolumeAtVelocity = 5.0f;
    m.mWheelPitch = 1.25f;
    m.mWheelPitchAtVelocity = 30.0f;
}

// Writes a record of an older version as the engine of that time did, with
// the old decal lists and the fields each version had. Decal lists hold
// decalsPerList decals; dentPSCount is the stored count of the dent PS names.
void WriteOldRecord(File& f, int version, const Material& m, int decalsPerList = 1, int dentPSCount = 0)
{
    // From version 22 on a decal is a single record. Before that it is a list with a count, the
    // decals and a closing int, and below the version given as since it takes no bytes at all.
    auto decal = [&](const DecalSettings& d, int since)
    {
        if (version >= 22)
            d.Save(f);
        else if (version >= since)
        {
            // A crafted count is stored as given; at most three decals follow it.
            f.SaveInt(decalsPerList);
            for (int i = 0; i < decalsPerList && i < 3; ++i)
            {
                DecalSettings copy = d;
                // Numbering the textures shows which entry a reader kept: "dent" with three decals
                // gives dent0, dent1 and dent2.
                copy.mTexture = d.mTexture + IntToString(i);
                copy.Save(f);
            }
            f.SaveInt(0);
        }
    };
    // The count is stored as given while at most two names follow. A count of 0x7FFFFFF0 thus
    // promises far more than the file holds, and -2 is followed by no names.
    auto names = [&](int count)
    {
        f.SaveInt(count);
        for (int i = 0; i < count && i < 2; ++i)
            f.SaveName("PS" + IntToString(i));
        f.SaveInt(0);
    };
    auto shards = [&](const IntervalI& s)
    {
        f.SaveInt(s.mMinValue);
        f.SaveInt(s.mMaxValue);
        // Up to version 22 two more floats follow the range. A reader that did not skip them would
        // take 9.0 for the fields behind them.
        if (version <= 22)
        {
            f.SaveFloat(9.0f);
            f.SaveFloat(9.0f);
        }
    };
    auto pair = [&](const IntervalF& r)
    {
        f.SaveFloat(r.mMinValue);
        f.SaveFloat(r.mMaxValue);
    };
    // The record carries no field names, so the order of the writes below is the format itself.
    // Moving one of them would shift what a reader takes for the later fields.
    f.SaveChar(int8_t(version));
    f.SaveName(m.mName);
    f.SaveFloat(m.mDensity);
    f.SaveFloat(m.mFriction);
    for (bool b : {m.mAllowSurfaceDeform})
        f.SaveBool(b);
    f.SaveFloat(m.mSurfaceDeformResistance);
    for (bool b : {m.mAllowPenetratingParticles, m.mAllowMakingHoles, m.mAllowGrind, m.mAllowBurning, m.mAllowFreeze})
        f.SaveBool(b);
    // A field that a version did not have is left out entirely, not written as a default, so the
    // reader has to make the same version tests at the same places.
    if (version >= 20)
        f.SaveBool(m.mAllowMelting);
    if (version >= 30)
        f.SaveBool(m.mHardHits);
    for (float share : {m.mResMetals, m.mResCarbon, m.mResWater, m.mResSilicon})
        f.SaveFloat(share);
    if (version >= 26)
        f.SaveFloat(m.mAuriumChargePerKG);
    if (version >= 27)
        names(0);
    // The cast lets the caller pass a const material although Save is called on a sound set list
    // that is not const.
    const_cast<SoundSetMan&>(m.mSoundSets).Save(f);
    decal(m.mBreakDecal, 1);
    pair(m.mBreakDecalsDistance);
    if (version >= 24)
    {
        // Saved directly and not through the decal helper: this field begins with version 24, when
        // the list form was already gone.
        m.mBreakEdgeDecal.Save(f);
        pair(m.mBreakEdgeDecalsDistance);
    }
    if (version >= 29)
        for (int i = 0; i < 3; ++i)
        {
            f.SaveName(m.mBreakSounds[i]);
            f.SaveFloat(m.mBreakSoundMinLineLengths[i]);
        }
    decal(m.mDentDecal, 1);
    names(dentPSCount);
    shards(m.mDentShardsCount);
    if (version >= 29)
        f.SaveName(m.mDentSound);
    // Entry hole first, then exit hole, with the same layout. The numbers are fixed here; from the
    // material only the two decals are taken.
    for (int hole = 0; hole < 2; ++hole)
    {
        f.SaveFloat(1.0f);
        f.SaveFloat(0.5f);
        decal(hole ? m.mExitHoleDecal : m.mEntryHoleDecal, 1);
        names(0);
        shards(IntervalI(1, 3));
        if (version >= 29)
            f.SaveName("");
    }
    // Pass 0 writes the grind block and pass 1 the hit block. They differ in the hit delay, which
    // exists from version 32 on and for hits alone.
    for (int table = 0; table < 2; ++table)
    {
        f.SaveFloat(100.0f);
        if (table == 1 && version >= 32)
            f.SaveFloat(m.mHitDelay);
        decal(table ? m.mHitDecal : m.mGrindDecal, 1);
        names(0);
        pair(IntervalF());
        pair(IntervalF());
        shards(IntervalI());
        for (int i = 0; i < 5; ++i)
        {
            f.SaveName(table ? m.mHitSounds[i] : m.mGrindSounds[i]);
            f.SaveFloat(table ? m.mHitSoundMinImpulses[i] : m.mGrindSoundMinImpulses[i]);
        }
    }
    if (version >= 12)
    {
        f.SaveFloat(m.mBurnTime);
        if (version <= 15)
            f.SaveFloat(99.0f);
    }
    if (version >= 15)
    {
        f.SaveFloat(m.mBurnStartTemperature);
        f.SaveFloat(m.mBurnStopTemperature);
    }
    if (version >= 18)
        f.SaveFloat(m.mBurningWarmUpTriangle);
    // This comes after the field of version 18 although it is older. The place in the record
    // counts here, not the order in which fields were added.
    if (version >= 17)
        f.SaveFloat(m.mTemperatureNormalizeSpeed);
    if (version >= 11)
        names(0);
    if (version >= 13)
        names(0);
    // Between versions 14 and 21 this is a list, from 22 on a single decal, and before 14 nothing
    // is written.
    decal(m.mBurnDecal, 14);
    if (version >= 21)
        f.SaveFloat(m.mTemperatureFrozen);
    if (version >= 28)
        f.SaveFloat(m.mTemperatureShatter);
    if (version >= 19)
    {
        f.SaveFloat(m.mMeltSpeed);
        names(0);
    }
    decal(m.mMeltDecal, 19);
    if (version >= 25)
    {
        f.SaveBool(m.mExplodeWhenBroken);
        names(0);
    }
    // From version 31 on, four floats close the record; the value 7.0 is a filler.
    if (version >= 31)
        for (int i = 0; i < 4; ++i)
            f.SaveFloat(7.0f);
    // Rewound for the caller, who can load at once. Afterwards the position equals the size only
    // if the reader consumed exactly what was written.
    f.Seek(0);
}

class MaterialTest : public ::testing::Test
{
protected:
    // Saves in XML form to a file and reads it back into a fresh archive.
    void XmlRoundTrip(Material& source, Material& target, std::string* text = nullptr)
    {
        File file;
        // Has to come before the save, because it is what turns the empty file into an XML one.
        // The second file needs the same call before it loads.
        file.ClearXml();
        source.Save(file);
        ASSERT_TRUE(file.Save(mFolder.DrivePath() + u"\\material.xml"));
        if (text)
            *text = mFolder.ReadFile("material.xml");
        File loaded;
        loaded.ClearXml();
        ASSERT_TRUE(loaded.Load(mFolder.DrivePath() + u"\\material.xml"));
        target.Load(loaded);
    }

    SLVLogger mLogger;
    test::TempDataFolder mFolder;
};

// "nan" and "1e999" in a materials file: each is reported by its field and
// the field keeps its default; the other values load as written.
TEST_F(MaterialTest, NonFiniteValuesAreReportedAndDefaulted)
{
    // These numbers are exact binary fractions, such as 2.375 = 19/8, so they survive the way
    // through text and can be compared with plain equality. They are also distinct, which lets the
    // swaps below find the right field.
    Material source;
    source.mName = "Odd";
    source.mDensity = 2.375f;
    source.mFriction = 0.4375f;
    source.mMeltSpeed = 2.625f;
    source.mHitScalingScale = IntervalF(0.1875f, 0.3125f);
    source.mDentDecal.mSize = IntervalF(30.5f, 40.5f);
    source.mHitSoundMinImpulses[2] = 7.625f;
    File file;
    file.ClearXml();
    source.Save(file);
    ASSERT_TRUE(file.Save(mFolder.DrivePath() + u"\\material.xml"));
    std::string text = mFolder.ReadFile("material.xml");
    // The rows cover different ways to miss a finite float: 1e999 is too large even for a double,
    // while 1e40 fits a double but exceeds the float maximum of about 3.4e38.
    const std::pair<const char*, const char*> swaps[] = {
        {">2.375<", ">nan<"}, {">2.625<", ">1e999<"}, {">0.3125<", ">-inf<"}, {">40.5<", ">NaN<"}, {">7.625<", ">1e40<"}};
    for (const auto& [from, to] : swaps)
    {
        // The angle brackets tie the match to a whole element value, so part of a longer number is
        // not replaced.
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << "\n" << text;
        text.replace(at, std::string(from).size(), to);
    }
    mFolder.WriteFile("material.xml", text);
    File loaded;
    loaded.ClearXml();
    ASSERT_TRUE(loaded.Load(mFolder.DrivePath() + u"\\material.xml"));
    // Errors from earlier steps are dropped, so the count of five below belongs to the material's
    // load: one error for each of the five swaps.
    mLogger.errors.Clear();
    Material m;
    m.Load(loaded);
    const Material defaults;
    EXPECT_EQ(m.mDensity, defaults.mDensity);
    EXPECT_EQ(m.mMeltSpeed, defaults.mMeltSpeed);
    EXPECT_EQ(m.mHitScalingScale.mMaxValue, defaults.mHitScalingScale.mMaxValue);
    EXPECT_EQ(m.mDentDecal.mSize.mMaxValue, defaults.mDentDecal.mSize.mMaxValue);
    EXPECT_EQ(m.mHitSoundMinImpulses[2], 0.0f);
    // The finite ones as written.
    EXPECT_EQ(m.mFriction, 0.4375f);
    // An interval is judged end by end: the minimum stays as written although the maximum beside
    // it was rejected.
    EXPECT_EQ(m.mHitScalingScale.mMinValue, 0.1875f);
    EXPECT_EQ(m.mDentDecal.mSize.mMinValue, 30.5f);
    EXPECT_EQ(mLogger.errors.count, 5);
    EXPECT_NE(LastError(mLogger).find("Material Odd: "), std::string::npos) << LastError(mLogger);
    EXPECT_NE(LastError(mLogger).find("not a finite number"), std::string::npos) << LastError(mLogger);
}

TEST_F(MaterialTest, NewMaterialHasTheDefaultsAndItsBreakEdgeDecal)
{
    Material m;
    EXPECT_EQ(m.mResMetals, 1.0f);
    EXPECT_EQ(m.mResCarbon + m.mResWater + m.mResSilicon, 0.0f);
    EXPECT_EQ(m.mGrindDelay, 0.2f);
    EXPECT_EQ(m.mHitDelay, 0.2f);
    EXPECT_EQ(m.mDentShardsCount, IntervalI(1, 3));
    EXPECT_EQ(m.mGrindShardsCount, IntervalI(0, 0));
    EXPECT_EQ(m.mBreakDecalsDistance, IntervalF(0.1f, 0.2f));
    EXPECT_EQ(m.mDentDecal.mSize, IntervalF(20.0f, 20.0f));
    EXPECT_EQ(m.mDentDecal.mTexture, "");
    const DecalSettings& edge = m.mBreakEdgeDecal;
    EXPECT_EQ(edge.mTexture, "Decals\\Decals1 Break Edge.png");
    EXPECT_EQ(edge.mMultiTexture, VectorI(4, 1));
    // The cell size is one divided by the grid: four columns and one row give 0.25 by 1.
    EXPECT_EQ(edge.mCellSize, VectorF(0.25f, 1.0f));
    EXPECT_EQ(edge.mSize, IntervalF(10.0f, 10.0f));
    EXPECT_EQ(edge.mOpacity, IntervalF(1.0f, 1.0f));
    EXPECT_EQ(m.mBreakEdgeDecalsDistance, IntervalF(0.1f, 0.1f));
    // Creating a material does not touch the picture file. The picture is fetched on request, so
    // at this point there is neither a picture nor a recorded failure.
    EXPECT_EQ(edge.mPicture, nullptr);
    EXPECT_FALSE(edge.mPictureFailed);

    // Both parts are raised to 1. A grid of 0 would otherwise leave the cell size as a division by
    // zero.
    m.SetDentDecalMultiTexture(VectorI(0, -3));
    EXPECT_EQ(m.mDentDecal.mMultiTexture, VectorI(1, 1));
    EXPECT_EQ(m.mDentDecal.mCellSize, VectorF(1.0f, 1.0f));
}

TEST_F(MaterialTest, ResourceSettersKeepTheSharesSummingToOne)
{
    // Shares are listed as metals, carbon, water, silicon, and index picks the setter in that same
    // order.
    struct Case
    {
        const char* name;
        float start[4];
        int index;
        float value;
        float expected[4];
    };
    // The new share is first brought into 0 to 1, then the others absorb the difference. Metals
    // 2.0 becomes 1, the sum is 1.5, and the surplus 0.5 comes out of water. Metals -1 becomes 0,
    // and carbon receives the missing 1.
    const Case cases[] = {
        {"water on a new material", {1, 0, 0, 0}, 2, 0.5f, {0.5f, 0, 0.5f, 0}},
        {"carbon takes from metals after water and silicon", {1, 0, 0, 0}, 1, 0.3f, {0.7f, 0.3f, 0, 0}},
        {"metals above 1 clamped, surplus from water", {0.5f, 0, 0.5f, 0}, 0, 2.0f, {1, 0, 0, 0}},
        {"negative metals gives carbon the missing whole", {1, 0, 0, 0}, 0, -1.0f, {0, 1, 0, 0}},
        {"NaN silicon counts as 0", {1, 0, 0, 0}, 3, std::nanf(""), {1, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        Material m;
        // The members are written directly so that the row's start values stand as given; a setter
        // would already balance them.
        m.mResMetals = c.start[0];
        m.mResCarbon = c.start[1];
        m.mResWater = c.start[2];
        m.mResSilicon = c.start[3];
        switch (c.index)
        {
        case 0: m.SetResMetals(c.value); break;
        case 1: m.SetResCarbon(c.value); break;
        case 2: m.SetResWater(c.value); break;
        default: m.SetResSilicon(c.value); break;
        }
        EXPECT_FLOAT_EQ(m.mResMetals, c.expected[0]) << c.name;
        EXPECT_FLOAT_EQ(m.mResCarbon, c.expected[1]) << c.name;
        EXPECT_FLOAT_EQ(m.mResWater, c.expected[2]) << c.name;
        EXPECT_FLOAT_EQ(m.mResSilicon, c.expected[3]) << c.name;
    }
}

TEST_F(MaterialTest, SoundChoiceWalksTheLevelsDown)
{
    Material m;
    // Slots 1 and 3 stay empty, so the search has to step over them on its way down.
    m.mGrindSounds[0] = "G0";
    m.mGrindSounds[2] = "G2";
    m.mGrindSounds[4] = "G4";
    m.mGrindSoundMinImpulses[0] = 300.0f;
    m.mGrindSoundMinImpulses[2] = 1000.0f;
    m.mGrindSoundMinImpulses[4] = 2000.0f;
    AddSet(m, "G0");
    AddSet(m, "G4");
    // An impulse must exceed the minimum. Exactly 1000 does not reach slot 2, so the search goes
    // down to slot 0 with its 300.
    EXPECT_EQ(m.GetGrindSoundName(1000.0f), "G0");
    EXPECT_EQ(m.GetGrindSoundName(1000.5f), "G0") << "no set named G2";
    // The same impulse as before now finds slot 2, because its name finally has a matching sound
    // set.
    AddSet(m, "G2");
    EXPECT_EQ(m.GetGrindSoundName(1000.5f), "G2");
    EXPECT_EQ(m.GetGrindSoundName(2500.0f), "G4");
    EXPECT_EQ(m.GetGrindSoundName(300.0f), "");

    m.mBreakSounds[1] = "B1";
    m.mBreakSoundMinLineLengths[1] = 0.7f;
    AddSet(m, "B1");
    // Break lengths count as reached when they equal the minimum, unlike impulses: 0.7 is enough
    // and 0.69 is not.
    EXPECT_EQ(m.GetBreakSoundName(0.7f), "B1") << "a line exactly as long as the minimum";
    EXPECT_EQ(m.GetBreakSoundName(0.69f), "");

    struct Footstep
    {
        float impulse;
        std::vector<std::string> sets;
        const char* expected;
    };
    // With the limits below, 35 passes 30 and starts at level 3. Footstep3 and Footstep2 are
    // missing, so Footstep1 is taken, or the plain name when no numbered set fits. An impulse of
    // 25 starts at level 2 and therefore passes over Footstep3.
    const Footstep steps[] = {
        {50.0f, {"Footstep5", "Footstep1", "Footstep"}, "Footstep5"},
        {35.0f, {"Footstep5", "Footstep1", "Footstep"}, "Footstep1"},
        {35.0f, {"Footstep5", "Footstep"}, "Footstep"},
        {5.0f, {"Footstep5", "Footstep1"}, ""},
        {25.0f, {"Footstep3", "Footstep2"}, "Footstep2"},
    };
    for (const Footstep& s : steps)
    {
        Material walk;
        const float limits[5] = {10.0f, 20.0f, 30.0f, 40.0f, 45.0f};
        // Footsteps have no limits of their own; they use the minimum impulses of the hit sounds.
        for (int i = 0; i < 5; ++i)
            walk.mHitSoundMinImpulses[i] = limits[i];
        for (const std::string& name : s.sets)
            AddSet(walk, name);
        EXPECT_EQ(walk.GetFootstepSoundName(s.impulse), s.expected) << s.impulse;
    }
}

TEST_F(MaterialTest, CopyAndTextForm)
{
    Material source;
    FillEveryMember(source);
    source.mGrindDelay = 0.9f;
    Material target;
    target.mGrindDelay = 0.4f;
    target.CopyFrom(source);
    // The trimmed name and the untouched grind delay are what a save followed by a load would also
    // give.
    EXPECT_EQ(target.mName, "Test Stone");
    EXPECT_EQ(target.mGrindDelay, 0.4f);
    EXPECT_EQ(target.mDentPSNames.count, 2);

    Material shares;
    shares.mName = "Rock";
    // Shares are printed with four significant digits and without padding: 0.123456 becomes
    // 0.1235, 0.5 stays 0.5 and a third becomes 0.3333.
    shares.mResMetals = 0.123456f;
    shares.mResCarbon = 0.5f;
    shares.mResWater = 0.0f;
    shares.mResSilicon = 1.0f / 3.0f;
    std::ostringstream text;
    text << shares;
    EXPECT_EQ(text.str(), "Material, name: \"Rock\"; metals: 0.1235; carbon: 0.5; water: 0; silicon: 0.3333");
}

TEST_F(MaterialTest, RecordRoundTripsInBothForms)
{
    Material source;
    FillEveryMember(source);
    File first;
    source.Save(first);
    EXPECT_EQ(source.mName, "Test Stone") << "names are cleaned in place";

    Material binary;
    // A value unlike the default of 0.2 shows that loading neither overwrites nor resets this
    // unrecorded member.
    binary.mGrindDelay = 0.6f;
    first.Seek(0);
    binary.Load(first);
    EXPECT_EQ(binary.mGrindDelay, 0.6f);
    // Saving the loaded material again and comparing the bytes checks the recorded members
    // together, without a list of them that would have to be kept up to date.
    File second;
    binary.Save(second);
    EXPECT_EQ(Bytes(first), Bytes(second));
    EXPECT_EQ(binary.mAuriumChargePSNames.strings[0], "Spark");

    Material xml;
    std::string text;
    XmlRoundTrip(source, xml, &text);
    // Saved in binary form after the trip through text, so equal bytes mean that the decimal
    // numbers lost no float precision.
    File third;
    xml.Save(third);
    EXPECT_EQ(Bytes(first), Bytes(third));

    // Every bool of the record as "Yes"/"No": nine bools, only the explode flag set.
    Material flags;
    // Grind, burning, freeze and hard hits are false by default. With the four switched off here
    // that makes eight times "No", beside the one "Yes".
    flags.mAllowSurfaceDeform = flags.mAllowPenetratingParticles = flags.mAllowMakingHoles = false;
    flags.mAllowMelting = false;
    flags.mExplodeWhenBroken = true;
    Material ignored;
    XmlRoundTrip(flags, ignored, &text);
    auto countOf = [&](const std::string& needle)
    {
        int n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(countOf(">Yes<"), 1);
    EXPECT_EQ(countOf(">No<"), 8);
    EXPECT_TRUE(ignored.mExplodeWhenBroken);
}

TEST_F(MaterialTest, OlderRecordsFillWhatTheyLack)
{
    Material values;
    values.mBreakDecal.SetTexture("crack");
    values.mDentDecal.SetTexture("dent");
    values.mAuriumChargePerKG = 3.0f;

    {
        // Version 21: decals as lists; the last of three stands, none keeps the decal.
        File f;
        // Three decals are stored per list, so the names crack2 and dent2 below belong to the last
        // entry.
        WriteOldRecord(f, 21, values, 3);
        Material m;
        m.Load(f);
        EXPECT_EQ(m.mBreakDecal.mTexture, "crack2");
        EXPECT_EQ(m.mDentDecal.mTexture, "dent2");
        File none;
        WriteOldRecord(none, 21, values, 0);
        Material kept;
        kept.Load(none);
        EXPECT_EQ(kept.mDentDecal.mTexture, "");
        // Version 21 is older than the break edge decal, so the one set by the constructor stays.
        EXPECT_EQ(kept.mBreakEdgeDecal.mTexture, "Decals\\Decals1 Break Edge.png");
        EXPECT_EQ(kept.mDentDecal.mSize, IntervalF(20.0f, 20.0f));
        EXPECT_EQ(f.GetPosition(), f.GetSize()) << "the whole version 21 record was read";
    }
    {
        File v25;
        WriteOldRecord(v25, 25, values);
        Material m;
        // The preset 8.0 shows that a missing charge is set to 0 on load and not left as it was.
        m.mAuriumChargePerKG = 8.0f;
        m.Load(v25);
        EXPECT_EQ(m.mAuriumChargePerKG, 0.0f);

        File v26;
        WriteOldRecord(v26, 26, values);
        Material named;
        // The name list behaves differently from the charge: when the record lacks it, the entries
        // already present stay.
        named.mAuriumChargePSNames.Add("Old");
        named.Load(v26);
        EXPECT_EQ(named.mAuriumChargePerKG, 3.0f);
        EXPECT_EQ(named.mAuriumChargePSNames.count, 1) << "version 26 has no aurium PS names";
        EXPECT_EQ(v26.GetPosition(), v26.GetSize());
    }
    {
        File v31;
        // Neither this 0.9, which version 31 cannot store, nor the target's 0.7 survives; the load
        // falls back to the default of 0.2.
        values.mHitDelay = 0.9f;
        WriteOldRecord(v31, 31, values);
        Material m;
        m.mHitDelay = 0.7f;
        m.Load(v31);
        EXPECT_EQ(m.mHitDelay, 0.2f);
        EXPECT_EQ(v31.GetPosition(), v31.GetSize());
    }
    {
        // Version 28 has no break or dent sound names yet. Loading it renames the sets to the
        // newer scheme, for example "Break" to "Break Small", and fills the sound tables with
        // standard names and minimums.
        Material old;
        AddSet(old, "Break");
        AddSet(old, "Grind");
        AddSet(old, "Entry Wound");
        File v28;
        WriteOldRecord(v28, 28, old);
        Material m;
        m.Load(v28);
        EXPECT_EQ(m.mSoundSets.data[0]->mName, "Break Small");
        EXPECT_EQ(m.mSoundSets.data[1]->mName, "Grind Light");
        EXPECT_EQ(m.mSoundSets.data[2]->mName, "Entry Hole");
        // The record stored empty names for the grind table, yet slots 0, 2 and 4 are filled, and
        // slot 1 stays empty.
        EXPECT_EQ(m.mGrindSounds[0], "Grind Light");
        EXPECT_EQ(m.mGrindSounds[1], "");
        EXPECT_EQ(m.mGrindSounds[2], "Grind Medium");
        EXPECT_EQ(m.mGrindSounds[4], "Grind Hard");
        EXPECT_EQ(m.mGrindSoundMinImpulses[4], 2000.0f);
        EXPECT_EQ(m.mBreakSounds[2], "Break Large");
        EXPECT_EQ(m.mBreakSoundMinLineLengths[1], 0.7f);
        // The name is filled in although this material has no set called "Dent"; the tables do not
        // depend on the sets present.
        EXPECT_EQ(m.mDentSound, "Dent");
        EXPECT_EQ(m.mHitSounds[0], "Hit Light");
    }
    {
        // Versions 12 to 15 carry a float after the burn time; version 1 has none of the later fields.
        for (int version : {1, 11, 14, 16, 19, 22, 23})
        {
            // The versions lie around layout changes: 14 still has the extra float and 16 no
            // longer does, 22 is the first with single decals, and 23 the first without the extra
            // shard floats.
            File f;
            WriteOldRecord(f, version, values);
            Material m;
            m.Load(f);
            EXPECT_EQ(f.GetPosition(), f.GetSize()) << version;
            // Before version 22 the one decal sits in a list and bears the number 0; from 22 on
            // its name is stored as it is.
            EXPECT_EQ(m.mDentDecal.mTexture, version >= 22 ? "dent" : "dent0") << version;
        }
    }
}

TEST_F(MaterialTest, DamagedCountsStopTheReadAndKeepWhatWasRead)
{
    Material values;
    {
        // A negative name count reads no items and keeps the entries.
        File f;
        WriteOldRecord(f, 32, values, 1, -2);
        Material m;
        m.mDentPSNames.Add("Kept");
        m.Load(f);
        EXPECT_EQ(m.mDentPSNames.count, 1);
        EXPECT_EQ(m.mDentPSNames.strings[0], "Kept");
        // The fields after the negative count were still read from their right places, up to the
        // last byte.
        EXPECT_EQ(f.GetPosition(), f.GetSize());
    }
    struct Case
    {
        const char* name;
        int version;
        int decals;
        int dentPSs;
    };
    const Case cases[] = {
        {"huge PS name count", 32, 1, 0x7FFFFFF0},
        {"huge old decal count", 21, 0x7FFFFFF0, 0},
    };
    for (const Case& c : cases)
    {
        File crafted;
        WriteOldRecord(crafted, c.version, values, c.decals, c.dentPSs);
        Material m;
        // The logger is shared by both rows, so each one compares with the count from before its
        // own load.
        const int errors = mLogger.errors.count;
        m.Load(crafted);
        EXPECT_GT(mLogger.errors.count, errors) << c.name;
        EXPECT_EQ(LastError(mLogger), "File - load value") << c.name;
        // Room was not reserved from the stored count, which would have asked for about two
        // billion entries.
        EXPECT_LE(m.mDentPSNames.capacity, 2) << c.name;
        EXPECT_EQ(m.mName, values.mName) << c.name << ": what came before the damage stays";
    }
}

TEST_F(MaterialTest, ScriptSettersGuardTheirValues)
{
    Material m;
    m.SetAuriumChargePerKG(-1.0f);
    EXPECT_EQ(m.mAuriumChargePerKG, 0.0f);
    // Starting from 2.0 shows that infinity sets the charge to 0; if the call were merely ignored,
    // 2.0 would remain.
    m.SetAuriumChargePerKG(2.0f);
    m.SetAuriumChargePerKG(std::numeric_limits<float>::infinity());
    EXPECT_EQ(m.mAuriumChargePerKG, 0.0f);

    // The hit table has slots 0 to 4. Reading outside a table gives an empty name or 0, and
    // writing outside it changes nothing.
    EXPECT_EQ(m.GetHitSound(5), "");
    m.SetBreakSound(3, "Nope");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.mBreakSounds[i], "");
    EXPECT_EQ(m.GetGrindSoundMinImpulse(-1), 0.0f);

    m.SetBurnDecalSize(IntervalF(3.0f, 4.0f));
    m.SetBurnDecalOpacity(IntervalF(0.2f, 0.3f));
    m.SetBurnDecalTexture("burn.png");
    m.SetBurnDecalMultiTexture(VectorI(2, 2));
    // Clearing resets what picks the picture, the texture and its grid, and leaves size and
    // opacity as they were set above.
    m.ClearBurnDecal();
    EXPECT_EQ(m.mBurnDecal.mTexture, "");
    EXPECT_EQ(m.mBurnDecal.mMultiTexture, VectorI(1, 1));
    EXPECT_EQ(m.mBurnDecal.mSize, IntervalF(3.0f, 4.0f));
    EXPECT_EQ(m.mBurnDecal.mOpacity, IntervalF(0.2f, 0.3f));
}

// Adds nothing to its base, which supplies the texture folder and the helpers that write into it;
// it gives these tests a suite name of their own.
class DecalPictureTest : public test::TextureFolderTest
{
};

TEST_F(DecalPictureTest, NamesOutsideTheTexturesFolderGiveNoPicture)
{
    Write("decal.png", test::ArtPng({"RG", "BW"}));
    const std::string inside = WStringToString(Name("decal.png"));
    struct Case
    {
        std::string texture;
        bool found;
    };
    // The refused names include a missing file, paths that climb with "..", rooted paths with
    // either slash and one with a drive letter. The first row is the control: the same picture is
    // found under its plain relative name.
    const Case cases[] = {
        {inside, true},
        {"", false},
        {"missing.png", false},
        {"..\\Textures\\" + inside, false},
        {inside.substr(0, inside.find('\\')) + "\\..\\..\\Build.txt", false},
        {"\\etc\\passwd", false},
        {"/etc/passwd", false},
        {"C:\\Windows\\x.png", false},
    };
    for (const Case& c : cases)
    {
        DecalSettings decal;
        decal.SetTexture(c.texture);
        EXPECT_EQ(decal.GetPicture() != nullptr, c.found) << c.texture;
        // The failed flag is the exact opposite of having a picture, and that holds for the empty
        // texture name as well.
        EXPECT_EQ(decal.mPictureFailed, !c.found) << c.texture;
    }
    // A failed decal does not try again until its texture changes.
    DecalSettings decal;
    decal.SetTexture("later.png");
    EXPECT_EQ(decal.GetPicture(), nullptr);
    Write("later.png", test::ArtPng({"W"}));
    EXPECT_EQ(decal.GetPicture(), nullptr);
}

}  // namespace
}  // namespace SLV
