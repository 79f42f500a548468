#include "persistence/FileLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "foundation/Drives.h"
#include "platform/win/WinApi.h"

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
    namespace fs = std::filesystem;
    const std::string name = "tmp_persistence_" + std::to_string(getpid());
    const std::string native = win::NativePath(ResolvePath(u"DATA:" + win::Utf8ToUtf16(name)));
    fs::create_directories(native + "/Sub");
    std::ofstream(native + "/one.png") << "x";
    std::ofstream(native + "/Sub/two.png") << "x";
    std::ofstream(native + "/three.txt") << "x";

    FileLibrary library;
    library.Load(win::Utf8ToUtf16(name), u"*.png");
    EXPECT_EQ(library.mFolder, win::Utf8ToUtf16(name));
    EXPECT_EQ(library.mFiles.files.count, 1);
    EXPECT_TRUE(library.mFiles.Contains(u"one.png"));
    EXPECT_FALSE(library.mFiles.Contains(u"three.txt"));

    std::ofstream(native + "/four.png") << "x";
    library.Reload();
    EXPECT_EQ(library.mFiles.files.count, 2);
    fs::remove_all(native);
}

}  // namespace
}  // namespace SLV
