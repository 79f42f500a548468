/*
 * The tests here save MO records, load them into other MOs and compare the resulting fields, and
 * in several cases the bytes of a second save. A hand-written writer produces records of a chosen
 * version, which pins the binary layout independently of MO::Save and lets the upgrade rules for
 * older versions be tried. Loading resolves material names against the fixture's material list, so
 * that list has to be filled first. A record is read from the file's current position, hence the
 * rewinds between writing and loading.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/ScratchFolder.h"
#include "common/SharedOwners.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "physics/MO.h"
#include "physics/materials/MaterialMan.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"

namespace SLV {
namespace {

// Takes the whole buffer whatever the read position is. The explicit length keeps zero bytes
// inside the record from ending the string.
std::string Bytes(File& file)
{
    return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
}

// An old record as the engine of that version wrote it, each field behind its version.
void WriteOldRecord(File& f, int version, const std::string& materialName, float hollowness, int parts,
                    SoundSetMan* sounds = nullptr)
{
    // The blocks stand in record order, not in order of version: the field of version 4 comes
    // after those of version 22. Sorting them by version would change the layout.
    auto since = [&](int v) { return version >= v; };
    // The version comes first, as a single byte, since the presence of later fields depends on it.
    f.SaveChar(int8_t(version));
    f.SaveInt(77);
    f.SaveBool(true);  // mDontBounceOffMOs
    if (since(18))
        f.SaveBool(false);
    f.SaveBool(false);  // mDontBounceOffAssemblyLinked
    if (since(12))
        f.SaveBool(false);
    if (since(22))
    {
        f.SaveBool(false);
        f.SaveFloat(0.8f);
        f.SaveBool(false);
        f.SaveFloat(10000.0f);
    }
    if (since(13))
        f.SaveBool(true);
    if (since(14))
        f.SaveBool(true);
    if (since(16))
        f.SaveFloat(0.0f);
    if (since(15))
        f.SaveBool(false);
    f.SaveFloat(3.0f);  // density
    f.SaveFloat(0.5f);  // thickness
    if (since(4))
        f.SaveFloat(hollowness);
    // Base and tune are written as the full hollowness and zero, so they add up to the total and
    // loading leaves them alone.
    if (since(8))
    {
        f.SaveFloat(hollowness);
        f.SaveFloat(0.0f);
    }
    if (since(7))
        f.SaveFloat(2.0f);
    for (int i = 0; i < 4; ++i)
        f.SaveFloat(0.25f);  // slippery, restitutions, elasticity
    f.SaveBool(true);        // plastic deform
    f.SaveFloat(50.0f);
    f.SaveFloat(5.0f);
    f.SaveBool(false);  // reserved
    f.SaveFloat(400.0f);
    f.SaveFloat(500.0f);
    f.SaveBool(true);
    f.SaveBool(false);
    for (int i = 0; i < 4; ++i)
        f.SaveFloat(1.0f);
    f.SaveBool(false);
    f.SaveBool(true);
    if (since(5))
        f.SaveBool(true);
    f.SaveBool(true);
    if (since(9))
    {
        f.SaveFloat(4.0f);
        f.SaveFloat(0.25f);
    }
    // The part count changed its type at version 10, from integer to float, without moving its
    // place in the record.
    if (since(10))
        f.SaveFloat(float(parts));
    else
        f.SaveInt(parts);
    f.SaveFloat(0.1f);
    f.SaveFloat(0.2f);
    if (since(19))
        for (int i = 0; i < 3; ++i)
            f.SaveBool(true);
    f.SaveFloat(1.0f);
    f.SaveFloat(1.0f);
    if (since(20))
        f.SaveBool(false);
    if (since(23))
    {
        f.SaveBool(false);
        f.SaveBool(false);
    }
    if (since(2))
    {
        f.SaveBool(true);
        f.SaveName(materialName);
        f.SaveChar(0);
    }
    if (since(3))
    {
        f.SaveFloat(0.0f);
        f.SaveFloat(0.0f);
    }
    if (since(24))
    {
        f.SaveBool(false);
        f.SaveBool(false);
    }
    // From version 11 on the sound block must be present even without sounds, so an empty manager
    // is written when none is given.
    if (since(11))
    {
        SoundSetMan none;
        (sounds ? *sounds : none).Save(f);
    }
    // Rewound here, so callers can load the record straight away.
    f.Seek(0);
}

// The material list holds the names that the records and the renames below resolve to. It is
// declared after the logger and so is destroyed before it.
class MORecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"Default", "Vegetation Dense", "Metal", "Metal Dense", "Moss"})
            mMaterials.AddNew()->mName = name;
    }

    SLVLogger mLogger;
    MaterialMan mMaterials;
};

TEST_F(MORecordTest, RoundTripKeepsIdentityAndPose)
{
    MO source;
    source.mID = 5;
    // The parts add up, 0.5 + 0.1 = 0.6, so loading keeps all three values and the byte comparison
    // can succeed.
    source.mDensity = 2.0f;
    source.mHollowness = 0.6f;
    source.mHollownessBase = 0.5f;
    source.mHollownessTune = 0.1f;
    source.mZOrderFront = true;
    source.mFoot = true;
    source.mElasticityFactor = 0.75f;
    // The surrounding spaces are deliberate: the lookup after loading still has to find "Metal
    // Dense".
    source.mPhysicsMaterialName = " Metal Dense ";
    File first;
    source.Save(first);

    MO target;
    // Id, elasticity, position and orientation get values unlike the source's, so it shows if
    // loading overwrites any of them.
    target.mID = 9;
    target.mElasticityFactor = 0.33f;
    target.mPosition = VectorF(1.0f, 2.0f);
    target.mOrientation = 0.5f;
    first.Seek(0);
    target.Load(first);
    EXPECT_EQ(target.mID, 9);
    EXPECT_EQ(target.mElasticityFactor, 0.33f);
    EXPECT_EQ(target.mPosition, VectorF(1.0f, 2.0f));
    EXPECT_EQ(target.mOrientation, 0.5f);
    EXPECT_TRUE(target.mZOrderFront);
    EXPECT_TRUE(target.mFoot);
    EXPECT_EQ(target.mPhysicsMaterial, mMaterials.GetByName("Metal Dense"));
    // Id and elasticity are written to the record but not taken from it on loading. They are set
    // to the source's values here, or the two saves would differ in those fields.
    target.mID = 5;
    target.mElasticityFactor = 0.75f;
    File second;
    target.Save(second);
    EXPECT_EQ(Bytes(first), Bytes(second));

    test::TempDataFolder folder;
    File xml;
    xml.ClearXml();
    source.Save(xml);
    ASSERT_TRUE(xml.Save(folder.DrivePath() + u"\\mo.xml"));
    File loaded;
    loaded.ClearXml();
    ASSERT_TRUE(loaded.Load(folder.DrivePath() + u"\\mo.xml"));
    MO fromXml;
    fromXml.mID = 5;
    fromXml.mElasticityFactor = 0.75f;
    fromXml.Load(loaded);
    // The MO that came through XML is saved in binary again, so one comparison with the first
    // record covers every field the XML form has to carry.
    File third;
    fromXml.Save(third);
    EXPECT_EQ(Bytes(first), Bytes(third));
}

// The writer above spells the current version out field by field; an MO that
// read it writes it back byte for byte, so a reordered or dropped field in
// Save or Load shows here and not in a player's saved scene.
TEST_F(MORecordTest, TheCurrentRecordIsWrittenAsItsFormatSpellsIt)
{
    SoundSetMan sounds;
    SoundSet* set = sounds.Add();
    set->mName = "Clank";
    set->mSoundNames.Add("clank.wav");
    File spelled;
    // A part count of 3 and a hollowness of 0.6 recur in the checks below. Version 24 makes the
    // writer emit every optional block.
    WriteOldRecord(spelled, 24, "Metal Dense", 0.6f, 3, &sounds);
    MO mo;
    mo.Load(spelled);
    // Ending exactly at the size shows that loading consumed the record to its last byte; a field
    // read too few or too many would shift this position.
    EXPECT_EQ(spelled.GetPosition(), spelled.GetSize());
    // Each field lands where the format puts it (the bytes alone would not
    // show two fields swapped in both Save and Load).
    EXPECT_TRUE(mo.mDontBounceOffMOs);
    EXPECT_EQ(mo.mDensity, 3.0f);
    EXPECT_EQ(mo.mThickness, 0.5f);
    EXPECT_EQ(mo.mHollowness, 0.6f);
    EXPECT_EQ(mo.mInertiaMultiplier, 2.0f);
    EXPECT_TRUE(mo.mAllowPlasticDeform);
    EXPECT_EQ(mo.mMinimalImpulseToDeform, 50.0f);
    EXPECT_EQ(mo.mDeformPower, 5.0f);
    EXPECT_EQ(mo.mMinimalImpulseToBreakHull, 400.0f);
    EXPECT_EQ(mo.mMinimalImpulseToBreakCore, 500.0f);
    EXPECT_TRUE(mo.mAllowSleep);
    EXPECT_FALSE(mo.mDenySleepIfJointed);
    EXPECT_FALSE(mo.mBalancer);
    EXPECT_TRUE(mo.mBalancerOnlyInAssembly);
    EXPECT_EQ(mo.mAfterBreakMulBreakForce, 4.0f);
    EXPECT_EQ(mo.mAfterBreakMulBreakParts, 0.25f);
    EXPECT_EQ(mo.mBreakMOToMoreParts, 3.0f);
    EXPECT_EQ(mo.mBreakLineDirectionShifter, 0.1f);
    EXPECT_EQ(mo.mBreakLineRandomizer, 0.2f);
    EXPECT_EQ(mo.mPhysicsMaterialName, "Metal Dense");
    ASSERT_EQ(mo.mSoundSets.count, 1);
    EXPECT_EQ(mo.mSoundSets.data[0]->mName, "Clank");
    // The id and the elasticity are the MO's own, not the record's.
    mo.mID = 77;
    // 77 and 0.25 are what the writer put in those two places, so the saved bytes can match.
    mo.mElasticityFactor = 0.25f;
    File written;
    mo.Save(written);
    EXPECT_EQ(Bytes(written), Bytes(spelled));
}

TEST_F(MORecordTest, PrivateMaterialTravelsInsideTheRecord)
{
    MO source;
    // With this flag off the record carries the material itself rather than relying on a name in
    // the shared list. That is why the loaded MO has a private material and no shared one.
    source.mUsePhysicsMaterial = false;
    source.mPrivateMaterial = new Material;
    source.mPrivateMaterial->mName = "Mine";
    source.mPrivateMaterial->mDensity = 9.0f;
    File file;
    source.Save(file);
    file.Seek(0);
    MO target;
    target.Load(file);
    ASSERT_NE(target.mPrivateMaterial, nullptr);
    EXPECT_EQ(target.mPrivateMaterial->mName, "Mine");
    EXPECT_EQ(target.mPrivateMaterial->mDensity, 9.0f);
    EXPECT_EQ(target.mPhysicsMaterial, nullptr);
}

TEST_F(MORecordTest, OlderRecords)
{
    {
        // Version 9 holds the after-break factors (4.0 here) and still the int32 part count.
        File f;
        WriteOldRecord(f, 9, "Default", 0.8f, 3);
        MO mo;
        // Set to a value found in neither record, so a factor that was read (4.0) can be told from
        // one left untouched (6.0).
        mo.mAfterBreakMulBreakForce = 6.0f;
        mo.Load(f);
        EXPECT_EQ(mo.mBreakMOToMoreParts, 3.0f);
        EXPECT_EQ(mo.mAfterBreakMulBreakForce, 4.0f);
        // Version 8 ends just before the after-break factors came in, so loading skips them and
        // the MO keeps its own 6.0.
        File v8;
        WriteOldRecord(v8, 8, "Default", 0.8f, 3);
        MO older;
        older.mAfterBreakMulBreakForce = 6.0f;
        older.Load(v8);
        EXPECT_EQ(older.mBreakMOToMoreParts, 3.0f);
        EXPECT_EQ(older.mAfterBreakMulBreakForce, 6.0f);
        EXPECT_EQ(v8.GetPosition(), v8.GetSize());
        EXPECT_FALSE(mo.mAllowPlasticDeform) << "forced off up to version 20";
        EXPECT_EQ(f.GetPosition(), f.GetSize());
    }
    {
        File f;
        WriteOldRecord(f, 7, "Default", 0.4f, 2);
        MO mo;
        // A version 7 record holds a single hollowness. Loading makes 0.4 the base as well and
        // clears the tune, so this 0.3 must not survive.
        mo.mHollownessTune = 0.3f;
        mo.Load(f);
        EXPECT_EQ(mo.mHollowness, 0.4f);
        EXPECT_EQ(mo.mHollownessBase, 0.4f);
        EXPECT_EQ(mo.mHollownessTune, 0.0f);
    }
    struct Rename
    {
        int version;
        const char* stored;
        const char* loaded;
    };
    // "Moss" is replaced up to version 20 and kept from 21. The metal names are told apart by case
    // and renamed one step only: "metal" becomes "Metal" and does not go on to "Metal Dense".
    const Rename renames[] = {
        {20, "Moss", "Vegetation Dense"},
        {21, "Moss", "Moss"},
        {15, "metal", "Metal"},
        {15, "Metal", "Metal Dense"},
        {20, "", "Default"},
    };
    for (const Rename& r : renames)
    {
        File f;
        WriteOldRecord(f, r.version, r.stored, 0.8f, 2);
        MO mo;
        mo.Load(f);
        EXPECT_EQ(mo.mPhysicsMaterialName, r.loaded) << r.version << " " << r.stored;
        EXPECT_EQ(mo.mPhysicsMaterial, mMaterials.GetByName(r.loaded)) << r.stored;
        EXPECT_EQ(f.GetPosition(), f.GetSize()) << r.version << ": the whole record was read";
    }
}

TEST_F(MORecordTest, OldSoundNamesLoseTheScenesFolder)
{
    test::OwnScene scene = test::MakeScene();
    // The folder part of this path, "Scenes\", is the prefix that loading strips from old sound
    // names.
    NamesOf(test::CoreOf(*scene)).mFilePath = u"Scenes\\Harbour.slv";
    SoundSetMan sounds;
    SoundSet* set = sounds.Add();
    set->mName = "Clang";
    set->mSoundNames.Add("Scenes\\clang.wav");
    // 16 is the last version whose sound names are stripped and 17 the first whose names are left
    // as stored, so the pair marks both sides of the limit.
    for (int version : {16, 17})
    {
        File f;
        WriteOldRecord(f, version, "Default", 0.8f, 2, &sounds);
        MO inScene;
        inScene.mScene = scene.get();
        inScene.mLinks = ListsOf(test::CoreOf(*scene)).mMOs.mLinks;
        inScene.Load(f);
        ASSERT_EQ(inScene.mSoundSets.count, 1) << version;
        EXPECT_EQ(inScene.mSoundSets.data[0]->mSoundNames.strings[0], version <= 16 ? "clang.wav" : "Scenes\\clang.wav")
            << version;
        // The same record is read a second time by an MO without a scene. It has no folder to
        // compare with, so the name stays whole even in version 16.
        f.Seek(0);
        MO alone;
        alone.Load(f);
        EXPECT_EQ(alone.mSoundSets.data[0]->mSoundNames.strings[0], "Scenes\\clang.wav") << version;
    }
}

TEST_F(MORecordTest, HollownessThatDoesNotAddUpIsReset)
{
    MO source;
    // 0.5 + 0.2 gives 0.7, not 0.8. Loading trusts the total: the base becomes 0.8 and the tune
    // zero, which restores the sum.
    source.mHollowness = 0.8f;
    source.mHollownessBase = 0.5f;
    source.mHollownessTune = 0.2f;
    File file;
    source.Save(file);
    file.Seek(0);
    MO target;
    target.Load(file);
    EXPECT_EQ(target.mHollownessBase, 0.8f);
    EXPECT_EQ(target.mHollownessTune, 0.0f);
}

}  // namespace
}  // namespace SLV
