/*
 * Tests saving, loading and runtime behaviour of sound sets, lists of sets and the delay list. The
 * fixture gives each test an empty folder below the DATA: drive and a logger whose error list
 * shows what the code under test reported. Round trips write a set into a File, rewind it or pass
 * it through an XML file on disk, load the result into a new object and compare the two field by
 * field. OldRecord writes earlier binary layouts by hand for the same loader. The later tests
 * mostly set public fields directly, then check picks, loop parts, weights, delays and file names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "audio/SoundSet.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/RandomGenerator.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "platform/win/WinApi.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// A negative index means that nothing has been logged, so the entries are read only from index 0
// up; otherwise the index points at the entry to compare.
std::string LastError(const SLVLogger& logger)
{
    return logger.errors.index >= 0 ? logger.errors.entries[logger.errors.index] : std::string();
}

// Names and volumes are parallel arrays, and entry i of one belongs to entry i of the other.
// Adding to both here keeps their counts equal, which ExpectSameSet needs because it walks the
// volumes by the name count.
void AddSound(SoundSet& set, const std::string& name, float volume)
{
    set.mSoundNames.Add(name);
    set.mSoundVolumes.Add(volume);
}

// Floats are compared exactly, not within a tolerance, so a form that loses even the last bit of a
// value fails. Runtime state such as mLastPick, mReady and mDelayTimer is not compared.
void ExpectSameSet(const SoundSet& a, const SoundSet& b)
{
    EXPECT_EQ(a.mName, b.mName);
    // Stops before the loop when the counts differ, since the loop would index past the shorter
    // array. The assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(a.mSoundNames.count, b.mSoundNames.count);
    for (int i = 0; i < a.mSoundNames.count; ++i)
    {
        EXPECT_EQ(a.mSoundNames.strings[size_t(i)], b.mSoundNames.strings[size_t(i)]);
        EXPECT_EQ(a.mSoundVolumes.data[i], b.mSoundVolumes.data[i]);
    }
    EXPECT_EQ(a.mSoundNames.selected, b.mSoundNames.selected);
    EXPECT_EQ(a.mVolume, b.mVolume);
    EXPECT_EQ(a.mPitchChange, b.mPitchChange);
    EXPECT_EQ(a.mCustomPitch.mMinValue, b.mCustomPitch.mMinValue);
    EXPECT_EQ(a.mCustomPitch.mMaxValue, b.mCustomPitch.mMaxValue);
    EXPECT_EQ(a.mOverlapLoopStart, b.mOverlapLoopStart);
    EXPECT_EQ(a.mOverlapLoopEnd, b.mOverlapLoopEnd);
    EXPECT_EQ(a.mBypassReverb, b.mBypassReverb);
    EXPECT_EQ(a.mVolumeByWeightMin, b.mVolumeByWeightMin);
    EXPECT_EQ(a.mVolumeByWeightMinWeight, b.mVolumeByWeightMinWeight);
    EXPECT_EQ(a.mVolumeByWeightMaxWeight, b.mVolumeByWeightMaxWeight);
    EXPECT_EQ(a.mPitchByWeightMax, b.mPitchByWeightMax);
    EXPECT_EQ(a.mPitchByWeightMinWeight, b.mPitchByWeightMinWeight);
    EXPECT_EQ(a.mPitchByWeightMaxWeight, b.mPitchByWeightMaxWeight);
    EXPECT_EQ(a.mMinDelay, b.mMinDelay);
}

class SoundSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name make the folder unique, so tests running at the same
        // time in several processes don't delete each other's files.
        mFolder = fs::path(win::NativePath(ResolvePath(u"DATA:"))) /
                  ("soundsets_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
    }
    void TearDown() override
    {
        // With an error code the removal reports failure without throwing, so a file that can't be
        // deleted doesn't fail the test.
        std::error_code ec;
        fs::remove_all(mFolder, ec);
    }

    // Saves with save into an XML file, then loads it into a fresh archive.
    template <typename Save>
    void XmlRoundTrip(Save save, File& loaded)
    {
        File file;
        // Both File objects get ClearXml before use, so that Save and Load take their XML path.
        // Without it the record would be written in the binary form.
        file.ClearXml();
        save(file);
        const std::u16string path = win::EnginePath((mFolder / "record.xml").string());
        ASSERT_TRUE(file.SaveFullPath(path));
        loaded.ClearXml();
        ASSERT_TRUE(loaded.LoadFullPath(path));
    }

    void WriteFile(const std::string& name, const std::string& bytes)
    {
        // Names may hold subfolders, as in Sounds/Hits/a.ogg, and an output stream doesn't create
        // missing folders itself.
        fs::create_directories((mFolder / name).parent_path());
        std::ofstream(mFolder / name, std::ios::binary) << bytes;
    }

    // The tests read mLogger.errors to see what was reported. The list grows over a whole test, so
    // later checks compare against a count taken beforehand.
    SLVLogger mLogger;
    fs::path mFolder;
};

// Sets with every field away from its default.
std::vector<std::unique_ptr<SoundSet>> SampleSets()
{
    // The order matters to ListsRoundTripInBothForms: index 0 is a set left as constructed, index
    // 1 is Hit with one sound, and index 2 has three sounds and a value for each field that
    // ExpectSameSet compares.
    std::vector<std::unique_ptr<SoundSet>> sets;
    sets.push_back(std::make_unique<SoundSet>());
    auto one = std::make_unique<SoundSet>();
    one->mName = "Hit";
    AddSound(*one, "Impacts\\Hit1.ogg", 0.7f);
    sets.push_back(std::move(one));
    auto full = std::make_unique<SoundSet>();
    full->mName = "Engine loop";
    AddSound(*full, "Engines\\Engine Start.ogg", 0.25f);
    AddSound(*full, "Engines\\Engine.ogg", 1.0f);
    AddSound(*full, "Engines\\Engine End 2.ogg", 0.5f);
    full->mSoundNames.selected = 1;
    full->mVolume = 1.0f;
    full->mPitchChange = 2;
    full->mCustomPitch = {0.75f, 1.5f};
    full->mOverlapLoopStart = true;
    full->mOverlapLoopEnd = true;
    full->mBypassReverb = true;
    // Values such as 0.3f and 0.6f have no exact binary form. Because the comparison is exact, the
    // XML text must carry enough digits to give back the same float.
    full->mVolumeByWeightMin = 0.3f;
    full->mVolumeByWeightMinWeight = 10.0f;
    full->mVolumeByWeightMaxWeight = 90.0f;
    full->mPitchByWeightMax = 0.6f;
    full->mPitchByWeightMinWeight = 20.0f;
    full->mPitchByWeightMaxWeight = 800.0f;
    full->mMinDelay = 0.4f;
    sets.push_back(std::move(full));
    return sets;
}

TEST_F(SoundSetTest, SetsRoundTripInBothForms)
{
    for (const auto& set : SampleSets())
    {
        SCOPED_TRACE(set->mName);
        File binary;
        set->Save(binary);
        // Writing leaves the position at the end of the data, so Load would find nothing without
        // this.
        binary.Seek(0);
        SoundSet fromBinary;
        fromBinary.Load(binary, {});
        ExpectSameSet(*set, fromBinary);
        // Load must consume exactly what Save wrote. Bytes left over here would shift every later
        // set when records are stored one after another in a list.
        EXPECT_EQ(binary.GetPosition(), binary.GetSize());

        File xml;
        XmlRoundTrip([&](File& f) { set->Save(f); }, xml);
        SoundSet fromXml;
        fromXml.Load(xml, {});
        ExpectSameSet(*set, fromXml);
    }
    EXPECT_EQ(mLogger.errors.count, 0);
}

TEST_F(SoundSetTest, ListsRoundTripInBothForms)
{
    SoundSetMan sets;
    for (auto& sample : SampleSets())
        sets.Add()->CopyFrom(*sample);
    // The last valid index of three, which differs from the 0 that a failed or skipped read of the
    // selection gives.
    sets.selected = 2;
    File binary;
    sets.Save(binary);
    binary.Seek(0);
    SoundSetMan fromBinary;
    fromBinary.Load(binary, {});
    File xml;
    XmlRoundTrip([&](File& f) { sets.Save(f); }, xml);
    SoundSetMan fromXml;
    fromXml.Load(xml, {});
    for (SoundSetMan* loaded : {&fromBinary, &fromXml})
    {
        // Must hold before the loop below reads data[0] to data[2].
        ASSERT_EQ(loaded->count, 3);
        EXPECT_EQ(loaded->selected, 2);
        for (int i = 0; i < 3; ++i)
            ExpectSameSet(*sets.data[i], *loaded->data[i]);
    }
    // Compares pointers: the lookup hands out the set stored in the list, not a copy of it.
    EXPECT_EQ(fromBinary.GetByName("Hit"), fromBinary.data[1]);
    // An empty name finds nothing, although the first sample was never given a name.
    EXPECT_EQ(fromBinary.GetByName(""), nullptr);
    EXPECT_EQ(mLogger.errors.count, 0);
}

// An old binary record: the fields its version has, in the record's order.
void OldRecord(File& file, int version, float volume, const std::string& name)
{
    // The version comes first because it decides which of the following fields Load expects.
    file.SaveChar(int8_t(version));
    if (version >= 2)
        file.SaveName(name);
    StringArray names;
    names.Add("a.ogg");
    names.Add("b.ogg");
    names.Save(file);
    // Version 7 puts a count before the per-sound volumes. From version 8 the count is left out,
    // so the number of names has to tell how many volumes follow.
    if (version == 7)
    {
        file.SaveInt(2);
        file.SaveFloat(0.5f);
        file.SaveFloat(0.25f);
    }
    else if (version >= 8)
    {
        file.SaveFloat(0.5f);
        file.SaveFloat(0.25f);
    }
    if (version >= 5)
        file.SaveFloat(volume);
    // The pitch change, read back as mPitchChange == 1 in each case below, is followed by the two
    // custom pitch limits.
    file.SaveInt(1);
    file.SaveFloat(0.9f);
    file.SaveFloat(1.1f);
    if (version >= 3)
    {
        file.SaveBool(true);
        file.SaveBool(true);
    }
    if (version >= 4)
        file.SaveBool(true);
    // The first of the six is the volume factor at low weight, which the test expects back as 0.2
    // from version 7 on.
    if (version >= 7)
        for (float f : {0.2f, 5.0f, 50.0f, 2.0f, 5.0f, 50.0f})
            file.SaveFloat(f);
    if (version >= 10)
        file.SaveFloat(0.3f);
    file.Seek(0);
}

TEST_F(SoundSetTest, OlderRecordsLoadWithTheirDefaults)
{
    struct Case
    {
        int version;
        float storedVolume;
        const char* name;
        float volume;
        float firstVolume;
        float minDelay;
        bool bypass;
        float byWeightMin;
    };
    // Before version 10 a stored volume of 1 is read as 0.5, while other values are kept: version
    // 6 turns 1.0 into 0.5 but leaves 0.75, and version 10 keeps 1.0. Versions 1 and 4 store no
    // volume and get 0.5 as well. Sounds have volume 1 before version 7, and the minimum delay is
    // 0.05 before version 10.
    const Case cases[] = {
        {1, 1.0f, "", 0.5f, 1.0f, 0.05f, false, 1.0f},
        {4, 1.0f, "Old", 0.5f, 1.0f, 0.05f, true, 1.0f},
        {6, 1.0f, "Six", 0.5f, 1.0f, 0.05f, true, 1.0f},
        {6, 0.75f, "Six", 0.75f, 1.0f, 0.05f, true, 1.0f},
        {7, 0.75f, "Seven", 0.75f, 0.5f, 0.05f, true, 0.2f},
        {9, 1.0f, "Nine", 0.5f, 0.5f, 0.05f, true, 0.2f},
        {10, 1.0f, "Ten", 1.0f, 0.5f, 0.3f, true, 0.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        File file;
        OldRecord(file, c.version, c.storedVolume, "Named");
        SoundSet set;
        // A name set beforehand shows that version 1, which stores none, clears the name and
        // doesn't leave the old one standing.
        set.mName = "before";
        set.Load(file, {});
        EXPECT_EQ(set.mName, c.version == 1 ? "" : "Named");
        EXPECT_EQ(set.mSoundNames.count, 2);
        EXPECT_FLOAT_EQ(set.mVolume, c.volume);
        EXPECT_FLOAT_EQ(set.mSoundVolumes.data[0], c.firstVolume);
        EXPECT_FLOAT_EQ(set.mMinDelay, c.minDelay);
        EXPECT_EQ(set.mBypassReverb, c.bypass);
        EXPECT_FLOAT_EQ(set.mVolumeByWeightMin, c.byWeightMin);
        EXPECT_EQ(set.mPitchChange, 1);
        EXPECT_EQ(file.GetPosition(), file.GetSize());
    }
    // A newly made set starts with a different delay than an old record gets, so the 0.05 above
    // has to come from Load and not from the constructor.
    EXPECT_FLOAT_EQ(SoundSet().mMinDelay, 0.125f);
    EXPECT_EQ(mLogger.errors.count, 0);
}

TEST_F(SoundSetTest, RemovalTextIsCutFromEveryName)
{
    SoundSet set;
    AddSound(set, "Scenes\\Old\\a.ogg", 1.0f);
    File file;
    set.Save(file);
    file.Seek(0);
    SoundSet loaded;
    // The second argument is cut from the names while loading; the record itself still holds the
    // full path. Here Scenes\Old\a.ogg becomes a.ogg.
    loaded.Load(file, "Scenes\\Old\\");
    EXPECT_EQ(loaded.mSoundNames.strings[0], "a.ogg");
}

TEST_F(SoundSetTest, DamagedRecordsStopWithAMessageAndKeepWhatWasRead)
{
    SoundSetMan sets;
    for (int i = 0; i < 3; ++i)
        sets.Add()->mName = "Set " + std::to_string(i);
    sets.selected = 2;
    File whole;
    sets.Save(whole);

    // A stored selection of 5 with 3 sets.
    File wrongSelection;
    // The selected index is the last field of the list and takes four bytes. Dropping them and
    // writing 5 changes just that field; with 3 sets the valid range is 0 to 2, so it falls back
    // to 0.
    wrongSelection.SaveBytes(whole.GetData(), whole.GetSize() - 4);
    wrongSelection.SaveInt(5);
    wrongSelection.Seek(0);
    SoundSetMan loaded;
    loaded.Load(wrongSelection, {});
    EXPECT_EQ(loaded.count, 3);
    EXPECT_EQ(loaded.selected, 0);

    // Cut short inside the selected index.
    File cut;
    // Leaves two of the four bytes of the index, so the sets are complete and only the last read
    // fails.
    cut.SaveBytes(whole.GetData(), whole.GetSize() - 2);
    cut.Seek(0);
    int errors = mLogger.errors.count;
    // The list still holds three sets from the load before. A count of 3 afterwards shows that
    // Load replaces the contents and doesn't append to them.
    loaded.Load(cut, {});
    EXPECT_EQ(loaded.count, 3);
    EXPECT_EQ(loaded.selected, 0);
    EXPECT_GT(mLogger.errors.count, errors);
    EXPECT_EQ(LastError(mLogger), "File - load value");

    // Crafted counts: a huge set count and a huge version-7 volume count.
    File hugeSets;
    // The list announces over two billion sets, but a single byte follows. Load has to give up at
    // the end of the data, and the list must end empty although it held three sets before.
    hugeSets.SaveChar(1);
    hugeSets.SaveInt(0x7fffffff);
    hugeSets.SaveChar(10);
    hugeSets.Seek(0);
    loaded.Load(hugeSets, {});
    EXPECT_EQ(loaded.count, 0);

    File hugeVolumes;
    hugeVolumes.SaveChar(7);
    hugeVolumes.SaveName(std::string("V"));
    StringArray names;
    names.Add("a.ogg");
    names.Save(hugeVolumes);
    // At four bytes each, this many floats come to 2 to the power of 32 bytes, which wraps to 0 in
    // a 32-bit size. Only one volume is really present.
    hugeVolumes.SaveInt(0x40000000);
    hugeVolumes.SaveFloat(0.5f);
    hugeVolumes.Seek(0);
    SoundSet set;
    errors = mLogger.errors.count;
    set.Load(hugeVolumes, {});
    EXPECT_EQ(set.mName, "V");
    // The set keeps one volume for its one name, at 1.0 and not at the stored 0.5, so the arrays
    // still match after the failed read.
    EXPECT_EQ(set.mSoundVolumes.count, 1);
    EXPECT_EQ(set.mSoundVolumes.data[0], 1.0f);
    EXPECT_GT(mLogger.errors.count, errors);
    EXPECT_EQ(LastError(mLogger), "File - load value");
}

TEST_F(SoundSetTest, PicksNeverRepeatAndStepDown)
{
    RandomGenerator random;
    random.SetSeed(7);
    SoundSet empty;
    EXPECT_EQ(empty.PickSoundIndex(random), -1);
    SoundSet one;
    AddSound(one, "a.ogg", 1.0f);
    // With a single sound there is nothing to step to, so the rule against repeats gives way and
    // index 0 comes back each time.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(one.PickSoundIndex(random), 0);
    SoundSet two;
    AddSound(two, "a.ogg", 1.0f);
    AddSound(two, "b.ogg", 1.0f);
    // With two sounds the rule forces strict alternation, whatever the generator draws.
    int last = two.PickSoundIndex(random);
    for (int i = 0; i < 20; ++i)
    {
        int pick = two.PickSoundIndex(random);
        EXPECT_NE(pick, last);
        last = pick;
    }
    // A repeat steps down, from 0 to the last index.
    SoundSet three;
    for (const char* name : {"a.ogg", "b.ogg", "c.ogg"})
        AddSound(three, name, 1.0f);
    for (int lastPick : {0, 1, 2})
    {
        RandomGenerator probe;
        probe.SetSeed(11);
        // The copy has the same state as probe, so drawing from it foretells the number that
        // PickSoundIndex will draw without using it up. This relies on the pick's first draw being
        // an index below the sound count.
        RandomGenerator copy = probe;
        int drawn = copy.GetRandomIndex(3);
        // The seed is the same in each round, so drawn is too, and exactly one of the three rounds
        // tests a repeat. In the other two, -1 stands for no earlier pick and the drawn index is
        // expected unchanged.
        three.mLastPick = drawn == lastPick ? lastPick : -1;
        int expected = drawn == lastPick ? (drawn == 0 ? 2 : drawn - 1) : drawn;
        EXPECT_EQ(three.PickSoundIndex(probe), expected);
    }
}

TEST_F(SoundSetTest, LoopPartsSplitByTheirLastWord)
{
    SoundSet set;
    // The word before the extension decides, with trailing digits ignored. A space, an underscore
    // or a capital after a small letter begins a new word: LoopStart 2 and ENGINE_START1 count as
    // starts, but LOOPSTART is one word and stays a loop. Folders don't matter.
    for (const char* name : {"Loops\\Loop Start.ogg", "Loop End.wav", "LoopStart 2.ogg", "Loop.ogg", "LOOPSTART.ogg",
                             "Engine start 2.ogg", "ENGINE_START1.ogg"})
        AddSound(set, name, 1.0f);
    set.SplitLoopParts();
    auto list = [](const BasicArray<int32_t>& a) { return std::vector<int32_t>(a.data, a.data + a.count); };
    EXPECT_EQ(list(set.mStartIndices), (std::vector<int32_t>{0, 2, 5, 6}));
    EXPECT_EQ(list(set.mEndIndices), (std::vector<int32_t>{1}));
    EXPECT_EQ(list(set.mLoopIndices), (std::vector<int32_t>{3, 4}));
    set.SetSoundName(3, std::string("Loop End.ogg"));
    // The new name would move index 3 from the loops to the ends, so the lists made above no
    // longer hold and the flag must say so.
    EXPECT_FALSE(set.mLoopPartsSplit);
}

TEST_F(SoundSetTest, WeightsScaleVolumeAndPitch)
{
    struct Case
    {
        float minWeight, maxWeight, weight, volume, pitch;
    };
    // Volume from 0.2 up to 1, pitch from 1 up to 2.
    const Case cases[] = {
        {50, 500, 10, 0.2f, 1.0f},     {50, 500, 50, 0.2f, 1.0f},  {50, 500, 275, 0.6f, 1.5f},
        {50, 500, 500, 1.0f, 2.0f},    {50, 500, 900, 1.0f, 2.0f}, {100, 100, 99, 0.2f, 1.0f},
        {100, 100, 100, 1.0f, 1.0f},   {100, 100, 101, 1.0f, 2.0f}, {500, 50, 275, 0.6f, 1.5f},
    };
    for (const Case& c : cases)
    {
        SoundSet set;
        set.mVolumeByWeightMin = 0.2f;
        set.mVolumeByWeightMinWeight = set.mPitchByWeightMinWeight = c.minWeight;
        set.mVolumeByWeightMaxWeight = set.mPitchByWeightMaxWeight = c.maxWeight;
        set.mPitchByWeightMax = 2.0f;
        // These getters also put reversed limits in order inside the set, so the checks on the
        // limits must come after both calls.
        EXPECT_FLOAT_EQ(set.GetVolumeByWeight(c.weight), c.volume) << c.minWeight << " " << c.weight;
        EXPECT_FLOAT_EQ(set.GetPitchByWeight(c.weight), c.pitch) << c.minWeight << " " << c.weight;
        // Swapped weights stay swapped in the set.
        EXPECT_LE(set.mVolumeByWeightMinWeight, set.mVolumeByWeightMaxWeight);
        EXPECT_LE(set.mPitchByWeightMinWeight, set.mPitchByWeightMaxWeight);
    }
}

TEST_F(SoundSetTest, DelaysOpenTheGate)
{
    SoundSetMan sets;
    SoundSet* a = sets.Add();
    SoundSet* b = sets.Add();
    a->mReady = false;
    a->mDelayTimer = 0.1f;
    b->mReady = false;
    b->mDelayTimer = 0.0f;
    // The timer of b is already at 0, so this first update opens it. The timer of a goes from 0.1
    // to 0.05 and reaches 0 only with the second update.
    sets.UpdateDelays(0.05f);
    EXPECT_FALSE(a->mReady);
    EXPECT_TRUE(b->mReady);
    sets.UpdateDelays(0.05f);
    EXPECT_TRUE(a->mReady);
    a->mReady = false;
    sets.ResetDelays();
    // A reset opens a closed set at once and refills its timer with the set's own minimum delay.
    EXPECT_TRUE(a->mReady);
    EXPECT_FLOAT_EQ(a->mDelayTimer, a->mMinDelay);

    SoundDelayList delays;
    EXPECT_TRUE(delays.Add(a, 0.5f));
    EXPECT_TRUE(delays.Add(b, 0.1f));
    delays.Update(0.2f);
    // After 0.2 s the entry for b has run out, but a still has 0.5 - 0.2 = 0.3 s left. Adding a
    // again is refused and must not change the remaining time to 9.
    EXPECT_FALSE(delays.Add(a, 9.0f));
    ASSERT_EQ(delays.mEntries.count, 1);
    EXPECT_FLOAT_EQ(delays.mEntries.data[0].mRemaining, 0.3f);
    EXPECT_TRUE(delays.Add(b, 0.1f));
}

TEST_F(SoundSetTest, FileNamesAreRemappedUnderThePrefix)
{
    SoundSetMan sets;
    SoundSet* set = sets.Add();
    // Four situations: a listed file in another folder, an unlisted file, an empty name, and a
    // listed file already under the prefix.
    for (const char* name : {"Old\\a.ogg", "Other\\c.ogg", "", "Imp\\a.ogg"})
        set->mSoundNames.Add(name);
    StringArray oldNames, newNames;
    oldNames.Add("a.ogg");
    newNames.Add("b.ogg");
    // The two lists pair up by index. The folder is dropped before the lookup and replaced by the
    // prefix, so Old\a.ogg becomes Imp\b.ogg, while Other\c.ogg has no match and just moves to
    // Imp\c.ogg. An empty name stays empty.
    sets.RemapFileNames(oldNames, newNames, "Imp\\");
    EXPECT_EQ(set->mSoundNames.strings[0], "Imp\\b.ogg");
    EXPECT_EQ(set->mSoundNames.strings[1], "Imp\\c.ogg");
    EXPECT_EQ(set->mSoundNames.strings[2], "");
    EXPECT_EQ(set->mSoundNames.strings[3], "Imp\\b.ogg");

    // Unchanged names under the prefix stay as they are.
    StringArray same;
    same.Add("b.ogg");
    sets.RemapFileNames(same, same, "Imp\\");
    EXPECT_EQ(set->mSoundNames.strings[0], "Imp\\b.ogg");
}

TEST_F(SoundSetTest, SoundFilesAreCopiedOnlyFromInsideTheFolder)
{
    WriteFile("Sounds/Hits/a.ogg", "first");
    WriteFile("Sounds/Package/a.ogg", "first");
    WriteFile("Sounds/Other/a.ogg", "second");
    // This file really exists one level above Sounds, so a copy that followed the .. parts would
    // succeed and be noticed.
    WriteFile("secret.txt", "not a sound");
    SoundSetMan sets;
    SoundSet* set = sets.Add();
    // The first two names are ordinary. The other four leave the sound folder by a parent step, a
    // rooted path, a drive letter, and a parent step hidden behind a valid folder.
    for (const char* name : {"Hits\\a.ogg", "Other\\a.ogg", "..\\secret.txt", "\\etc\\passwd", "C:\\x.ogg",
                             "Hits\\..\\..\\secret.txt"})
        set->mSoundNames.Add(name);
    WStringArray copied;
    const int errors = mLogger.errors.count;
    // Below the data drive, as the engine copies sounds.
    const fs::path data = win::NativePath(ResolvePath(u"DATA:"));
    const std::string below = fs::relative(mFolder, data).string();
    // The base path is built as DATA: plus this relative part, which makes sense only if the test
    // folder lies below that drive.
    ASSERT_EQ(below.find(".."), std::string::npos);
    std::u16string base = u"DATA:" + win::Utf8ToUtf16(below) + u"\\Sounds";
    // The relative path comes with the separators of the host system, while the engine paths here
    // use backslashes.
    for (char16_t& c : base)
        if (c == u'/')
            c = u'\\';
    sets.CopySoundFiles(copied, u"Package\\", base);
    // Identical content reuses the file there; different content gets a new name.
    EXPECT_EQ(set->mSoundNames.strings[0], "Package\\a.ogg");
    EXPECT_NE(set->mSoundNames.strings[1], "Other\\a.ogg");
    EXPECT_EQ(set->mSoundNames.strings[1].rfind("Package\\", 0), 0u);
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(set->mSoundNames.strings[size_t(i)].find("Package"), std::string::npos);
    // One error for each of the four refused names, and none for the two that were accepted.
    EXPECT_EQ(mLogger.errors.count, errors + 4);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(mFolder / "Sounds" / "Package"))
    {
        (void)entry;
        ++files;
    }
    // The a.ogg that was there from the start and the renamed copy of the second one; the first
    // name adds no file.
    EXPECT_EQ(files, 2);
    EXPECT_FALSE(fs::exists(mFolder / "Sounds" / "Package" / "secret.txt"));
    EXPECT_FALSE(fs::exists(mFolder / "Sounds" / "Package" / "passwd"));
}

}  // namespace
}  // namespace SLV
