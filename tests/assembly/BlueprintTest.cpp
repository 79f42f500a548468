/*
 * Checks a blueprint's stored record and its validation, clearing, copying and text. In the
 * round-trip and version tests a blueprint or a fixture writer fills a File, Rewind brings it back
 * to the start, and Load reads it into a blueprint whose fields are then compared. Rewind has to
 * stand between writing and reading, since both go on from the same position. Load can fail and
 * still keep part of a record, so the tests of bad input look at its result, at what was kept and
 * at the logger's last error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "assembly/BlueprintFixtures.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"

namespace SLV {
namespace {

using test::OldBlueprint;
using test::OldJoint;
using test::OldMO;
using test::Rewind;

// A blueprint with every stored field away from its default.
void Fill(Blueprint& b)
{
    b.mName = "Rover";
    b.mTags.Add("Robot");
    b.mTags.Add("Tool");
    b.mTargets.Add("Home");
    b.mCanCopyWhenAtomized = false;
    b.mAtomizeAddsAsBPName = "Scrap";
    b.mScanningMassMultiplier = 0.75f;
    b.mStartDead = true;
    b.mDeleteHiddenMOsWhenDead = false;
    b.mBrokenOffMOsFriction = true;
    b.mBrokenOffMOsFrictionValue = 0.25f;
    b.mHue = 17;
    b.mRandomHueShift = 3;
    b.mUpdateWhenOutOfSight = true;
    // The two MOs differ in name and master flag only, so these two fields show whether the
    // entries keep their order.
    for (int i = 0; i < 2; ++i)
    {
        BlueprintMO& mo = *b.mMOs.AddNew();
        mo.mName = "Body " + std::to_string(i);
        mo.mTextureFile = "Parts\\body.png";
        mo.mCropX = 1, mo.mCropY = 2, mo.mCropXX = 30, mo.mCropYY = 40;
        mo.mCropPointX = 5, mo.mCropPointY = 6;
        mo.mMaster = i == 0;
        mo.mPosition = {1.5f, -2.5f};
        mo.mOrientation = 0.5f;
        mo.mScale = {2.0f, 3.0f};
        mo.mCircleShape = true;
        mo.mCircleShapeShift = {0.1f, 0.2f};
        mo.mCircleShapeScale = 0.9f;
        mo.mTessellationFactor = 0.6f;
        mo.mStartHidden = true;
        mo.mInvisibleInEditor = true;
    }
    b.mMOs.selected = 1;
    BlueprintJoint& j = *b.mJoints.AddNew();
    j.mName = "Hinge";
    j.mObjAName = "Body 0", j.mObjAPos = {1, 2}, j.mObjAByPic = true;
    j.mObjBName = "Body 1", j.mObjBPos = {3, 4}, j.mObjBByPic = true;
    j.mAngle = 0.25f;
    j.mMountJoint = j.mInvoluntary = j.mAutoMountToObjects = j.mAutoMountToTerrain = true;
    j.mGearJoint = j.mGearPinObjects = true;
    // EnsureIdlePose has to run before data[0] is touched, because it supplies that entry. Walk 1
    // then becomes pose 1, which is the index selected below.
    j.mPoses.EnsureIdlePose();
    j.mPoses.mList.data[0]->mAngle = 0.25f;
    j.mPoses.AddNew()->mName = "Walk 1";
    j.mPoses.mSelected = 1;
    BlueprintPS& ps = *b.mPSs.AddNew();
    ps.mName = "Smoke", ps.mLinkObjName = "Body 0", ps.mLinkObjPos = {0.5f, 0.5f};
    ps.mLinkObjByPic = true, ps.mLinkObjOrientation = 1.0f, ps.mLayer = 2;
    BlueprintLight& light = *b.mLights.AddNew();
    light.mName = "Lamp", light.mLinkObjName = "Body 1", light.mLinkObjPos = {0.25f, 0.0f};
    light.mLinkObjOrientation = -1.0f;
    b.mSoundSets.Add()->AddSound("engine.ogg");
    b.mScript = "function Build(a) end";
    b.mNotes = "two wheels";
}

// Returns the binary record of a blueprint as a string, for comparing two blueprints byte by byte.
// The parameter is not const because Save also writes to the blueprint: it stores the cleaned name
// back in it.
std::string BinaryOf(Blueprint& b)
{
    File file;
    b.Save(file);
    return file.GetBufferAsString();
}

TEST(BlueprintRecordTest, RoundTripsInBothForms)
{
    SLVLogger logger;
    for (bool xml : {false, true})
        for (bool full : {false, true})
        {
            const std::string name = std::string(xml ? "xml" : "binary") + (full ? " full" : " fresh");
            Blueprint original;
            if (full)
                Fill(original);
            File file;
            // A new File is in binary mode; ClearXml switches it to XML, and that in turn decides
            // which way Rewind takes.
            if (xml)
                file.ClearXml();
            original.Save(file);
            Rewind(file);
            Blueprint loaded;
            EXPECT_TRUE(loaded.Load(file)) << name;
            // Every stored field of every entry: the loaded blueprint writes the same bytes.
            EXPECT_EQ(BinaryOf(loaded), BinaryOf(original)) << name;
            // The byte comparison cannot notice a value that Save itself leaves out, since it
            // would be absent from both strings. The checks below compare loaded fields with fixed
            // values instead. In a fresh blueprint the empty lists have the selection -1, not 0.
            if (!full)
            {
                EXPECT_EQ(loaded.mMOs.count + loaded.mJoints.count + loaded.mPSs.count + loaded.mLights.count, 0);
                for (int selection : {loaded.mMOs.selected, loaded.mJoints.selected, loaded.mPSs.selected,
                                      loaded.mLights.selected})
                    EXPECT_EQ(selection, -1) << name;
                EXPECT_EQ(loaded.mSoundSets.count, 0) << name;
                EXPECT_TRUE(loaded.mCanCopyWhenAtomized && loaded.mDeleteHiddenMOsWhenDead) << name;
                EXPECT_FLOAT_EQ(loaded.mScanningMassMultiplier, 0.5f) << name;
            }
            else
            {
                EXPECT_EQ(loaded.mMOs.selected, 1) << name;
                EXPECT_EQ(loaded.mJoints.data[0]->mPoses.mSelected, 1) << name;
                EXPECT_EQ(loaded.mSoundSets.count, 1) << name;
                EXPECT_FLOAT_EQ(loaded.mBrokenOffMOsFrictionValue, 0.25f) << name;
            }
        }
}

// Save trims the spaces around the name and cuts it to 32 characters, so a name of forty letters
// loses its last eight. The change shows in the saved blueprint itself as well as in the record.
TEST(BlueprintRecordTest, SavesTheNameCleaned)
{
    SLVLogger logger;
    const std::string forty(40, 'x');
    struct Case
    {
        std::string name, saved;
    } cases[] = {{"  Rover  ", "Rover"}, {forty, forty.substr(0, 32)}};
    for (const Case& c : cases)
    {
        Blueprint b;
        b.mName = c.name;
        File file;
        b.Save(file);
        EXPECT_EQ(b.mName, c.saved);
        Rewind(file);
        Blueprint loaded;
        loaded.Load(file);
        EXPECT_EQ(loaded.mName, c.saved);
    }
}

// Reads records of old versions into a blueprint that belongs to an assembly. The owner matters
// because its title tells the reader which folder to remove from file names. The returned
// reference points to the same blueprint on every call, so a later Load changes what an earlier
// result shows.
class BlueprintVersionTest : public ::testing::Test
{
protected:
    // Loads an old record into the assembly's blueprint, which held the tag "Before".
    Blueprint& Load(const OldBlueprint& old)
    {
        File file;
        test::WriteBlueprint(file, old);
        Rewind(file);
        // The earlier tag shows whether loading replaces the tags or leaves them alone when the
        // record has none to give.
        mAssembly.mBlueprint.mTags.Add("Before");
        mAssembly.mBlueprint.Load(file);
        return mAssembly.mBlueprint;
    }

    SLVLogger mLogger;
    Assembly mAssembly;
};

TEST_F(BlueprintVersionTest, TagsOfOldVersions)
{
    // Version 16 stores one name: "Robot" replaces "Before", and an empty name leaves no tags and
    // the selection -1. Version 12 has no tag in its record, so "Before" stays and "Robot", which
    // the writer drops, does not appear.
    struct Case
    {
        int version;
        std::string tag;
        std::vector<std::string> tags;
        int selected;
    } cases[] = {
        {16, "Robot", {"Robot"}, 0},
        {16, "", {}, -1},
        {12, "Robot", {"Before"}, 0},
    };
    for (const Case& c : cases)
    {
        // The rows share one assembly, so each begins with empty tags, to which Load adds
        // "Before".
        mAssembly.mBlueprint.mTags.Clear();
        OldBlueprint old;
        old.version = c.version;
        old.tag = c.tag;
        Blueprint& b = Load(old);
        ASSERT_EQ(b.mTags.count, int(c.tags.size())) << c.version << " " << c.tag;
        for (size_t i = 0; i < c.tags.size(); ++i)
            EXPECT_EQ(b.mTags.strings[i], c.tags[i]);
        EXPECT_EQ(b.mTags.selected, c.selected) << c.version << " " << c.tag;
    }
}

// Up to version 18 file names could contain a folder named after the assembly's title. Loading
// removes it at the start or in the middle of a path, and repeatedly, so Parts\Bob\Bob\axle
// becomes Parts\axle. From version 19 on the names are kept as stored. MO textures and sound names
// follow the same rule.
TEST_F(BlueprintVersionTest, OldRecordsLoseTheSaversFolder)
{
    mAssembly.mTitle = "Bob";
    for (int version : {18, 19})
    {
        OldBlueprint old;
        old.version = version;
        old.mos = {OldMO{.texture = "Bob\\wheel"}, OldMO{.name = "N", .texture = "Parts\\Bob\\Bob\\axle"}};
        old.soundFile = "Bob\\boom.ogg";
        Blueprint& b = Load(old);
        ASSERT_EQ(b.mMOs.count, 2);
        ASSERT_EQ(b.mSoundSets.count, 1);
        const std::string sound = b.mSoundSets.data[0]->mSoundNames.strings[0];
        if (version == 18)
        {
            EXPECT_EQ(b.mMOs.data[0]->mTextureFile, "wheel");
            EXPECT_EQ(b.mMOs.data[1]->mTextureFile, "Parts\\axle");
            EXPECT_EQ(sound, "boom.ogg");
        }
        else
        {
            EXPECT_EQ(b.mMOs.data[0]->mTextureFile, "Bob\\wheel");
            EXPECT_EQ(sound, "Bob\\boom.ogg");
        }
    }
}

// The assembly has no title set here. An empty title must not match a path part, or the folder
// "Parts" of this version 18 record would be lost.
TEST_F(BlueprintVersionTest, WithoutATitleNothingIsRemoved)
{
    OldBlueprint old;
    old.version = 18;
    old.mos = {OldMO{.texture = "Parts\\wheel"}};
    EXPECT_EQ(Load(old).mMOs.data[0]->mTextureFile, "Parts\\wheel");
}

TEST_F(BlueprintVersionTest, LightsScriptsAndSelections)
{
    OldBlueprint v5;
    v5.version = 5;
    // The writer emits no light bytes for version 5 even with this count, so the reader has to
    // expect none. The copy below keeps the count of 2 and changes the version alone, which makes
    // both lights appear.
    v5.lights = 2;
    EXPECT_EQ(Load(v5).mLights.count, 0);

    OldBlueprint v6 = v5;
    v6.version = 6;
    EXPECT_EQ(Load(v6).mLights.count, 2);

    // A version 13 record carries the retired string between script and notes. Notes that read
    // "notes" prove that the reader stepped over it.
    OldBlueprint v13;
    v13.version = 13;
    Blueprint& b = Load(v13);
    EXPECT_EQ(b.mScript, "return 1");
    EXPECT_EQ(b.mNotes, "notes");

    OldBlueprint far;
    far.mos = {OldMO{.name = "A"}, OldMO{.name = "B"}, OldMO{.name = "C"}};
    // Index 7 does not exist among three MOs; the reader falls back to the first one rather than
    // to -1.
    far.selectedMO = 7;
    EXPECT_EQ(Load(far).mMOs.selected, 0);
}

TEST(BlueprintBadInputTest, RefusesWhatTheDataCannotHold)
{
    SLVLogger logger;
    // Every cut of a record keeps a prefix of its entries and says so.
    OldBlueprint two;
    two.mos = {OldMO{.name = "A"}, OldMO{.name = "B"}};
    two.joints = {OldJoint{.poses = {{"Idle 1", 0.0f}, {"Walk 1", 1.0f}}}};
    File whole;
    test::WriteBlueprint(whole, two);
    // Guards against a loop that never meets the interesting case: without it the test would pass
    // even if no cut left exactly one MO.
    bool sawOneMO = false;
    for (int length = 0; length < whole.GetSize(); ++length)
    {
        File cut;
        // LoadFromFile takes its bytes from the current position of whole, which the previous
        // round moved, so it is set back each time. The lengths run from 0 to one byte short of
        // the full record, and each of them must make Load fail.
        whole.Seek(0);
        cut.LoadFromFile(whole, length);
        cut.Seek(0);
        Blueprint b;
        EXPECT_FALSE(b.Load(cut)) << length;
        ASSERT_LE(b.mMOs.count, 2) << length;
        for (int i = 0; i < b.mMOs.count; ++i)
            EXPECT_EQ(b.mMOs.data[i]->mName, i == 0 ? "A" : "B") << length;
        EXPECT_LE(b.mJoints.count, 1) << length;
        // One MO remains when the cut falls behind the first entry and before the end of the
        // second. The message is checked at the first such cut only.
        if (b.mMOs.count == 1 && !sawOneMO)
        {
            sawOneMO = true;
            EXPECT_EQ(SLVLogger::GetLastError(),
                      "Blueprint::Load - blueprint record \"Old\" is cut short or damaged at its MO entries; what was "
                      "read is kept");
        }
    }
    EXPECT_TRUE(sawOneMO);

    // A count far beyond the bytes left is refused before any entry is made.
    File refused;
    test::WriteBlueprint(refused, OldBlueprint{.version = 2});
    std::string raw = refused.GetBufferAsString();
    // Version 2: the version byte, the name (-1, length 3, "Old"), then the MO count.
    const int32_t big = 1 << 30;
    // The offset is 1 byte for the version, 4 for the -1, 4 for the length and 3 for "Old", which
    // makes 12. Version 2 has no further fields before the count; a later version would move it.
    std::memcpy(raw.data() + 12, &big, 4);
    File in;
    in.SaveBytes(raw.data(), int(raw.size()));
    in.Seek(0);
    Blueprint r;
    EXPECT_FALSE(r.Load(in));
    EXPECT_EQ(r.mMOs.count, 0);
    // A capacity of 0 shows that no room was reserved for the billion entries claimed, which is
    // stronger than a count of 0.
    EXPECT_EQ(r.mMOs.capacity, 0);

    // Unknown versions are refused whole.
    for (int8_t version : {int8_t(0), int8_t(25), int8_t(-3)})
    {
        // Version 25 is one past the newest layout, and -3 shows that the byte is read as signed.
        // The empty name below means that Load gave up before it took the name.
        File file;
        file.SaveChar(version);
        file.SaveName(std::string("X"));
        file.Seek(0);
        Blueprint u;
        EXPECT_FALSE(u.Load(file));
        EXPECT_TRUE(u.mName.empty());
        EXPECT_EQ(SLVLogger::GetLastError(), "Blueprint::Load - unknown record version " + std::to_string(version));
    }
}

// A NaN or an infinity does not make the record fail: Load returns true, puts 0 in its place and
// reports how many values it replaced. Each component counts by itself, so the infinite x becomes
// 0 while the y of 1.0 beside it is kept.
TEST(BlueprintBadInputTest, FloatsThatAreNotFiniteReadAsZero)
{
    SLVLogger logger;
    Blueprint b;
    BlueprintMO& mo = *b.mMOs.AddNew();
    mo.mName = "A";
    mo.mOrientation = std::numeric_limits<float>::quiet_NaN();
    mo.mPosition = {std::numeric_limits<float>::infinity(), 1.0f};
    File file;
    b.Save(file);
    Rewind(file);
    Blueprint loaded;
    EXPECT_TRUE(loaded.Load(file));
    EXPECT_EQ(loaded.mMOs.data[0]->mOrientation, 0.0f);
    EXPECT_EQ(loaded.mMOs.data[0]->mPosition.mX, 0.0f);
    EXPECT_EQ(loaded.mMOs.data[0]->mPosition.mY, 1.0f);
    EXPECT_EQ(SLVLogger::GetLastError(), "Blueprint::Load - 2 values that are not finite numbers read as 0");
}

TEST(BlueprintTest, ValidateNamesTheFirstProblem)
{
    // A repeated name is reported by the name and an empty one by its place counted from 1, so the
    // empty second entry gives (2). The last row has nothing wrong and expects an empty text.
    struct Case
    {
        std::vector<std::string> mos, joints;
        std::vector<std::string> poses;
        std::string expected;
    } cases[] = {
        {{"A", "B", "A"}, {}, {}, "MO name is not unique (A)"},
        {{"A", "", "B"}, {}, {}, "MO name undefined (2)"},
        {{"A", "B"}, {"J", "J"}, {}, "Joint name is not unique (J)"},
        {{"A"}, {"J"}, {"Idle 1", "Walk", "Walk"}, "Pose name is not unique (Walk)"},
        {{"A"}, {"J"}, {"Idle 1", ""}, "Pose name undefined (2)"},
        {{"A", "B"}, {}, {}, ""},
    };
    for (const Case& c : cases)
    {
        Blueprint b;
        // The blueprint gets a name so that the message about a missing blueprint name, tested at
        // the end, does not take the place of the expected one.
        b.mName = "Car";
        for (const std::string& name : c.mos)
            b.mMOs.AddNew()->mName = name;
        for (const std::string& name : c.joints)
        {
            BlueprintJoint& joint = *b.mJoints.AddNew();
            joint.mName = name;
            for (const std::string& pose : c.poses)
                joint.mPoses.AddNew()->mName = pose;
        }
        EXPECT_EQ(b.Validate(), c.expected) << c.expected;
    }
    Blueprint unnamed;
    EXPECT_EQ(unnamed.Validate(), "Input blueprint name");
}

// Clear empties what was built, that is the entries, name, script and notes, and keeps settings
// such as tags, targets, start state and hue. CopyPropertiesFrom takes the name, tags and hue, but
// leaves the target's own MOs, script, notes, targets and start state as they were.
TEST(BlueprintTest, ClearAndCopyKeepWhatTheyShould)
{
    Assembly owner;
    Blueprint& b = owner.mBlueprint;
    Fill(b);
    // Reset before the call so that the flag found afterwards can only come from Clear.
    owner.mBlueprintChanged = false;
    b.Clear();
    EXPECT_TRUE(owner.mBlueprintChanged);
    EXPECT_TRUE(b.mName.empty() && b.mScript.empty() && b.mNotes.empty());
    EXPECT_EQ(b.mMOs.count + b.mJoints.count + b.mPSs.count + b.mLights.count, 0);
    EXPECT_EQ(b.mTags.count, 2);
    EXPECT_EQ(b.mTargets.count, 1);
    EXPECT_TRUE(b.mStartDead);
    EXPECT_EQ(b.mHue, 17);

    Blueprint source;
    Fill(source);
    Blueprint target;
    target.mMOs.AddNew()->mName = "Own";
    target.mScript = "own script";
    target.mNotes = "own notes";
    target.CopyPropertiesFrom(source);
    EXPECT_EQ(target.mName, "Rover");
    EXPECT_EQ(target.mTags.count, 2);
    EXPECT_EQ(target.mHue, 17);
    EXPECT_FALSE(target.mStartDead);
    EXPECT_EQ(target.mTargets.count, 0);
    ASSERT_EQ(target.mMOs.count, 1);
    EXPECT_EQ(target.mMOs.data[0]->mName, "Own");
    EXPECT_EQ(target.mScript, "own script");
    EXPECT_EQ(target.mNotes, "own notes");
}

TEST(BlueprintTest, TextForm)
{
    Blueprint b;
    b.mName = "Car";
    for (int i = 0; i < 3; ++i)
        b.mMOs.AddNew();
    for (int i = 0; i < 2; ++i)
        b.mJoints.AddNew();
    for (int i = 0; i < 4; ++i)
        b.mJoints.data[0]->mPoses.AddNew();
    b.mLights.AddNew();
    std::ostringstream text;
    b.WriteText(text);
    // The number of MOs follows the closing quote without a space, and a count of one still reads
    // "lights". The four poses were all added to joint 0.
    EXPECT_EQ(text.str(), "Blueprint, name: \"Car\"3 MOs, 2 joints, 0 PSs, 1 lights, 4 poses");
}

}  // namespace
}  // namespace SLV
