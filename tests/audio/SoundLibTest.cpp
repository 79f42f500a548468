/*
 * Tests the sound library from its name hash up to its folder on disk. The first tests work on
 * names in memory: hash chains, selection by click, range or folder, and relative paths. The later
 * ones use a sound system with audio off and a temporary folder, where files are imported, scanned
 * and updated from a queue of changes. Library order, the anchor and the current folder are shared
 * state that the selection tests carry from one call to the next, so the order of their steps
 * matters.
 */
#include "audio/SoundLib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "common/SoundSystem.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

std::string Narrow(const std::u16string& text) { return WStringToString(text); }

TEST(SoundLib, NameHashIsTheUpperHalfOfTheNameWeighted)
{
    EXPECT_EQ(SoundNameHash(u""), 0);
    // Of two letters the second alone counts: 'b' is 98 and its weight here is 2, which gives 196.
    EXPECT_EQ(SoundNameHash(u"ab"), 196);
    EXPECT_EQ(SoundNameHash(u"Zb"), 196);  // the first half does not count
    // Signed bytes: a high byte lowers the sum, and the hash stays in 0..65535.
    const int32_t high = SoundNameHash(u"a\u00ff");
    // The hash serves as an index into mBuckets, so a negative value would point outside the
    // table. The range is tested here, not the exact value.
    EXPECT_GE(high, 0);
    EXPECT_LT(high, 65536);
}

// Three of the four names end in a small b and so share bucket 196. New entries go in at the head,
// which makes that chain Qb, Zb, ab and puts Zb in the middle for the removals below.
TEST(SoundLib, ChainsFindEveryNameAndCloseAroundRemovals)
{
    SoundLib library;
    AudioFile* first = library.AddFile(u"ab");
    AudioFile* second = library.AddFile(u"Zb");
    AudioFile* third = library.AddFile(u"Qb");
    AudioFile* upper = library.AddFile(u"AB");
    ASSERT_EQ(first->mNameHash, third->mNameHash);
    // The latest first in the chain; every name found, letter case counts.
    EXPECT_EQ(library.mBuckets[196], third);
    EXPECT_EQ(library.FindFile(u"ab"), first);
    EXPECT_EQ(library.FindFile(u"Zb"), second);
    EXPECT_EQ(library.FindFile(u"AB"), upper);
    // Ab would also fall into bucket 196, so finding nothing shows that the names themselves are
    // compared and not just their hashes.
    EXPECT_EQ(library.FindFile(u"Ab"), nullptr);

    // A middle entry leaves its neighbours joined; the head leaves the next as head.
    EXPECT_TRUE(library.RemoveFile(second));
    EXPECT_EQ(third->mNext, first);
    EXPECT_EQ(first->mPrevious, third);
    EXPECT_TRUE(library.RemoveFile(third));
    EXPECT_EQ(library.mBuckets[196], first);
    EXPECT_EQ(first->mPrevious, nullptr);
    EXPECT_EQ(library.FindFile(u"ab"), first);
    EXPECT_EQ(library.FindFile(u"Qb"), nullptr);
    EXPECT_EQ(library.mFiles.count, 2);
    EXPECT_FALSE(library.RemoveFile(nullptr));
    AudioFile stranger;
    // This entry was never added; the removal must report false and not unlink anything on its
    // behalf.
    EXPECT_FALSE(library.RemoveFile(&stranger));
}

// Six files in a fixed order: indexes 0 to 3 lie in folder A, 4 in folder B and 5 at the top
// level. Selected() writes one digit per file in that order, so "011100" means A\2 to A\4. The
// tests address files by these indexes, so a new name belongs at the end.
class SoundLibSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char16_t* name : {u"A\\1.wav", u"A\\2.wav", u"A\\3.wav", u"A\\4.wav", u"B\\1.wav", u"top.wav"})
            mLibrary.AddFile(name);
    }
    std::string Selected() const
    {
        std::string text;
        for (int i = 0; i < mLibrary.mFiles.count; ++i)
            text += mLibrary.mFiles.data[i]->mSelected ? '1' : '0';
        return text;
    }

    SoundLib mLibrary;
};

TEST_F(SoundLibSelection, RangesSpanTheSameFilesFromEitherEnd)
{
    struct Case
    {
        const char16_t* anchor;
        const char16_t* clicked;
        const char* selected;
    };
    const Case cases[] = {{u"A\\2.wav", u"A\\4.wav", "011100"},
                          {u"A\\4.wav", u"A\\2.wav", "011100"},
                          {u"A\\3.wav", u"A\\3.wav", "001000"}};
    for (const Case& c : cases)
    {
        // Each case starts with nothing selected, so a mark left by the case before cannot pass
        // for a result.
        for (int i = 0; i < mLibrary.mFiles.count; ++i)
            mLibrary.mFiles.data[i]->mSelected = false;
        mLibrary.mAnchor = c.anchor;
        // The last argument asks for a range, which runs from mAnchor to the clicked file in
        // library order.
        EXPECT_TRUE(mLibrary.SelectFile(c.clicked, false, true));
        EXPECT_EQ(Selected(), c.selected) << Narrow(c.anchor) << " to " << Narrow(c.clicked);
    }
    mLibrary.mAnchor = u"gone.wav";
    for (int i = 0; i < mLibrary.mFiles.count; ++i)
        mLibrary.mFiles.data[i]->mSelected = false;
    // With an anchor the library does not hold there is no range to span: nothing gets selected,
    // yet the call returns true because the clicked file exists. An unknown clicked file returns
    // false.
    EXPECT_TRUE(mLibrary.SelectFile(u"A\\2.wav", false, true));
    EXPECT_EQ(Selected(), "000000");
    EXPECT_FALSE(mLibrary.SelectFile(u"gone.wav", false, false));
}

TEST_F(SoundLibSelection, SingleToggledAndFolderSelections)
{
    mLibrary.mFiles.data[4]->mSelected = true;  // another folder keeps its selection
    EXPECT_TRUE(mLibrary.SelectFile(u"A\\2.wav", false, false));
    // The second argument adds this file to the selection and leaves the anchor on A\2.wav, where
    // the plain click put it.
    EXPECT_TRUE(mLibrary.SelectFile(u"A\\3.wav", true, false));
    EXPECT_EQ(Selected(), "011010");
    EXPECT_EQ(mLibrary.mAnchor, u"A\\2.wav");
    // A plain click clears indexes 1 and 2 in its own folder and selects index 3, while index 4 in
    // folder B stays: "000110".
    EXPECT_TRUE(mLibrary.SelectFile(u"A\\4.wav", false, false));
    EXPECT_EQ(Selected(), "000110");

    // A folder without a selection selects its first file; one with a selection keeps it.
    for (int i = 0; i < mLibrary.mFiles.count; ++i)
        mLibrary.mFiles.data[i]->mSelected = false;
    // The trailing backslash is dropped before the folder is stored.
    mLibrary.SelectFolder(u"A\\");
    EXPECT_EQ(mLibrary.mCurrentFolder, u"A");
    EXPECT_EQ(Selected(), "100000");
    EXPECT_EQ(mLibrary.mAnchor, u"A\\1.wav");
    // The marks are changed by hand, so the anchor is out of step until SelectFolder takes it from
    // the folder's first selected file.
    mLibrary.mFiles.data[2]->mSelected = true;
    mLibrary.mFiles.data[0]->mSelected = false;
    mLibrary.SelectFolder(u"A");
    EXPECT_EQ(mLibrary.mAnchor, u"A\\3.wav");
    // A folder without files offers no new anchor, so the old one stays.
    mLibrary.SelectFolder(u"Empty");
    EXPECT_EQ(mLibrary.mAnchor, u"A\\3.wav");

    // The selected files of the current folder, in library order.
    mLibrary.mFiles.data[3]->mSelected = true;
    // B\1.wav is selected as well, to show that the walk passes over other folders. The current
    // folder is still Empty here, so A has to be chosen again before walking.
    mLibrary.mFiles.data[4]->mSelected = true;
    mLibrary.SelectFolder(u"A");
    std::string walked;
    for (AudioFile* f = mLibrary.GetFirstSelected(); f; f = mLibrary.GetNextSelected())
        walked += Narrow(f->mName) + " ";
    EXPECT_EQ(walked, "A\\3.wav A\\4.wav ");
    EXPECT_EQ(mLibrary.GetNextSelected(), nullptr);
}

TEST(SoundLib, RelativePathsOnlyBelowTheAudioFolderExactly)
{
    SoundLib library;
    const std::u16string base = GetExecutableFolder() + u"\\Audio\\";
    EXPECT_EQ(library.GetRelativePath(base + u"Music\\a.ogg"), u"Music\\a.ogg");
    // The comparison is exact, so even a different letter case counts as outside, and the answer
    // for outside is an empty string.
    std::u16string otherCase = GetExecutableFolder() + u"\\AUDIO\\Music\\a.ogg";
    EXPECT_EQ(library.GetRelativePath(otherCase), u"");
    EXPECT_EQ(library.GetRelativePath(u"C:\\Audio\\a.ogg"), u"");
}

TEST(SoundLib, ImportsKeepIdenticalFilesReplaceOthersAndStayInTheFolder)
{
    test::SoundSystem system(false);
    const std::string wav = test::MakeWavFile(0.01f);
    system.AddFile("kept.wav", wav);
    const fs::path kept = system.mFolder.NativePath() + "/Audio/kept.wav";
    // The file is dated an hour back because a rewrite within the clock's resolution could
    // otherwise leave the same time and go unnoticed.
    const auto stamp = fs::last_write_time(kept) - std::chrono::hours(1);
    fs::last_write_time(kept, stamp);

    system.mFolder.WriteFile("drop.wav", wav);
    system.mFolder.WriteFile("other.wav", "RIFF");
    File content;
    ASSERT_TRUE(content.Load(system.mFolder.DrivePath() + u"\\drop.wav"));
    std::u16string name = u"kept.wav";
    EXPECT_TRUE(system.mLibrary.ImportFile(u"/home/user/kept.wav", name, content));
    EXPECT_EQ(fs::last_write_time(kept), stamp);

    // A file without a name lands in "!-Import-"; the name is stored back.
    name.clear();
    // The name is passed by reference: an empty one is filled with the import folder and the last
    // part of the source path.
    EXPECT_TRUE(system.mLibrary.ImportFile(u"C:\\Users\\me\\drop.wav", name, content));
    EXPECT_EQ(name, u"!-Import-\\drop.wav");
    EXPECT_EQ(system.mFolder.ReadFile("Audio/!-Import-/drop.wav"), wav);

    // Different content replaces the file.
    File other;
    ASSERT_TRUE(other.Load(system.mFolder.DrivePath() + u"\\other.wav"));
    name = u"kept.wav";
    EXPECT_TRUE(system.mLibrary.ImportFile(u"kept.wav", name, other));
    EXPECT_EQ(system.mFolder.ReadFile("Audio/kept.wav"), "RIFF");

    // Two of these climb out with "..": Sub\..\..\escape.wav enters Sub, returns to Audio and then
    // leaves it. The other two are absolute, one with a drive and one from the root.
    for (const char16_t* bad : {u"..\\escape.wav", u"Sub\\..\\..\\escape.wav", u"C:\\escape.wav", u"\\escape.wav"})
    {
        name = bad;
        EXPECT_FALSE(system.mLibrary.ImportFile(u"escape.wav", name, content)) << Narrow(bad);
    }
    EXPECT_FALSE(fs::exists(system.mFolder.NativePath() + "/escape.wav"));
    // The library itself is refreshed by its caller.
    EXPECT_EQ(system.mLibrary.FindFile(u"!-Import-\\drop.wav"), nullptr);
    system.mLibrary.Refresh();
    EXPECT_NE(system.mLibrary.FindFile(u"!-Import-\\drop.wav"), nullptr);
}

TEST(SoundLib, ScansTheFolderTreeAndTakesInChanges)
{
    test::SoundSystem system(false);
    system.mFolder.WriteFile("Audio/hit.wav", "x");
    system.mFolder.WriteFile("Audio/Ambience/wind.ogg", "x");
    system.mFolder.WriteFile("Audio/notes.txt", "x");
    system.mLibrary.Init();
    // The text file is left out. The sound files hold a single byte, so the scan lists them
    // without needing valid audio.
    ASSERT_EQ(system.mLibrary.mFiles.count, 2);
    AudioFile* wind = system.mLibrary.FindFile(u"Ambience\\wind.ogg");
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->mFolder, u"Ambience");
    EXPECT_EQ(system.mLibrary.FindFile(u"hit.wav")->mFolder, u"");

    // The watcher's changes: a new file joins once, a removed one leaves.
    for (auto [path, action] : {std::pair{u"new.wav", FileAdded}, std::pair{u"new.wav", FileChanged},
                                std::pair{u"hit.wav", FileRemoved}})
    {
        // The changes are queued by hand. new.wav was never written and hit.wav is still on disk,
        // so the outcome follows from the queue alone.
        FileChange* change = system.mLibrary.mChanges.AddNew();
        change->path = path;
        change->action = action;
    }
    system.mLibrary.ApplyChanges();
    EXPECT_EQ(system.mLibrary.mChanges.count, 0);
    EXPECT_NE(system.mLibrary.FindFile(u"new.wav"), nullptr);
    EXPECT_EQ(system.mLibrary.FindFile(u"hit.wav"), nullptr);
    // Two files, plus one for new.wav although it was reported twice, less hit.wav, leave two.
    EXPECT_EQ(system.mLibrary.mFiles.count, 2);
}

}  // namespace
}  // namespace SLV
