#include "persistence/FileLibrary.h"

#include <gtest/gtest.h>

#include <string>

#include "common/ScratchFolder.h"

namespace SLV {
namespace {

TEST(FileLibrary, ChangesAreNotedOncePerAction)
{
    FileLibrary library;
    library.NoteChangedFile({u"a.png", FileChanged});
    library.NoteChangedFile({u"a.png", FileChanged});
    library.NoteChangedFile({u"a.png", FileRemoved});
    library.NoteChangedFile({u"b.png", FileChanged});
    for (const DefaultMan<FileChange>* list : {&library.mChanges, &library.mBrowserChanges})
    {
        ASSERT_EQ(list->count, 3);
        EXPECT_EQ(list->data[1]->path, u"a.png");
        EXPECT_EQ(list->data[1]->action, FileRemoved);
        EXPECT_EQ(list->data[2]->path, u"b.png");
    }
}

TEST(FileLibrary, LoadListsTheMatchingFilesOfItsFolder)
{
    const test::TempDataFolder scratch;
    scratch.WriteFile("one.png", "x");
    scratch.WriteFile("Sub/two.png", "x");
    scratch.WriteFile("three.txt", "x");

    // The library takes the folder below the "DATA:" drive.
    const std::u16string name = scratch.DrivePath().substr(std::u16string(u"DATA:").size());
    FileLibrary library;
    library.Load(name, u"*.png");
    EXPECT_EQ(library.mFolder, name);
    EXPECT_EQ(library.mFiles.files.count, 1);
    EXPECT_TRUE(library.mFiles.Contains(u"one.png"));
    EXPECT_FALSE(library.mFiles.Contains(u"three.txt"));

    scratch.WriteFile("four.png", "x");
    library.Reload();
    EXPECT_EQ(library.mFiles.files.count, 2);
}

}  // namespace
}  // namespace SLV
