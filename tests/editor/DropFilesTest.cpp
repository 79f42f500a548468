// The intake of dragged data: data objects as browsers, file managers and
// SDL's drops build them, read into DropFiles; and the data object a library
// item dragged out hands over.
#include "editor/DropFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "audio/SoundLib.h"
#include "common/PackedFiles.h"
#include "common/ScratchFolder.h"
#include "editor/DragItems.h"
#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "platform/win/OleDragDrop.h"
#include "platform/win/WinApi.h"
#include "render/PictureFixtures.h"
#include "world/SceneCore.h"
#include "world/SceneIdentity.h"
#include "world/SceneNames.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;
using namespace win;

// Sends dragged data through the editor in both directions. On the way in, DataBuilder fills a
// data object and DropFiles::ReadDataObject turns it into files with a path, a kind and, if
// supported, their bytes. On the way out, DragItems turns a kind and a name into a path under the
// data folder, and TakeDraggedOut reads back the data object that DoDragItemOut leaves. The intake
// tests write their files to a scratch folder, so names and sizes are known exactly.
const std::string PngBytes = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(24, '\0');

// Builds a data object step by step, in the order a source offers formats.
struct DataBuilder
{
    // The builder holds one reference, dropped in its destructor, so mData is to be used while the
    // builder lives. The methods return the builder by reference to let calls be chained on the
    // same object.
    DataBuilder() : mData(new SLV_DataObject) {}
    ~DataBuilder() { mData->Release(); }
    DataBuilder& Text(const std::string& text)
    {
        // The extra byte is the closing zero, which belongs to the text format.
        mData->SetBytes(CF_TEXT, text.c_str(), text.size() + 1);
        return *this;
    }
    // Several paths are passed as one string with a zero character between them.
    DataBuilder& Files(const std::u16string& paths)
    {
        const std::string block = MakeDropFilesBlock(paths);
        mData->SetBytes(CF_HDROP, block.data(), block.size());
        return *this;
    }
    DataBuilder& Contents(const std::string& bytes)
    {
        mData->SetBytes(RegisterClipboardFormatW(u"FileContents"), bytes.data(), bytes.size());
        return *this;
    }
    // The announced size is separate from the bytes, so a stream can promise more than it
    // delivers.
    DataBuilder& Stream(const std::string& bytes, uint64_t announced)
    {
        auto* stream = new MemoryStream(bytes, announced);
        mData->SetStream(RegisterClipboardFormatW(u"FileContents"), stream);
        // Drops the builder's own reference; from here on the stream lives by the one the data
        // object holds.
        stream->Release();
        return *this;
    }
    DataBuilder& FileNameW(const std::u16string& path)
    {
        const std::u16string closed = path + char16_t(0);
        // The size is in bytes and a UTF-16 unit takes two: a path of 3 units with its closing
        // zero gives 8 bytes.
        mData->SetBytes(RegisterClipboardFormatW(u"FileNameW"), closed.data(), 2 * closed.size());
        return *this;
    }
    SLV_DataObject* mData;
};

class DropFilesTest : public ::testing::Test
{
protected:
    // Engine form of a file of the scratch folder.
    std::u16string Path(const std::string& name) const { return EnginePath(mScratch.NativePath() + "/" + name); }

    SLVLogger mLogger;
    test::TempDataFolder mScratch;
    DropFiles mDrop;
};

TEST_F(DropFilesTest, DataObjectsGiveTheirFiles)
{
    mScratch.WriteFile("rock.png", PngBytes);
    mScratch.WriteFile("Café.png", PngBytes);
    mScratch.WriteFile("notes.txt", "nothing a library takes");
    // Named like a picture but holding a packed blueprint: it must come out as kind 3, so the
    // extension alone cannot decide. "missing.png" and "gone.png" of the cases are deliberately
    // not written.
    mScratch.WriteFile("Crane.png", test::PackedBlueprintBytes("Crane"));
    mScratch.MakeFolder("folder");

    struct Case
    {
        const char* name;
        std::function<void(DataBuilder&)> build;
        std::u16string firstPath;  // "Dropped File " names are matched by prefix and extension
        // 0 stands for unsupported, 3 for a blueprint and 6 for a texture, as the type name check
        // below spells out.
        int32_t kind;
        bool inMemory;
        int32_t count;
        std::u16string itemName = u"";
    };
    // Text is offered before the bytes in some cases and after them in others, and names the file
    // either way. The shortest name taken is "a.png" with five characters; "x.pn" with four falls
    // back to a made-up name. A listed path that does not exist is still shown as a file, while
    // one given through FileNameW yields none.
    const Case cases[] = {
        {"browser picture named by its address",
         [](DataBuilder& d) { d.Contents(PngBytes).Text("https://example.org/pics/cat.png"); }, u"cat.png", 6, true, 1},
        {"percent escapes decoded", [](DataBuilder& d) { d.Text("C:/My%20Pictures/a%20b.png").Contents(PngBytes); },
         u"a b.png", 6, true, 1},
        {"file list wins over the bytes",
         [&](DataBuilder& d) { d.Contents("ignored bytes of no kind at all").Files(Path("rock.png")); },
         Path("rock.png"), 6, false, 1},
        {"unknown bytes", [](DataBuilder& d) { d.Contents("sixteen bytes or more of nothing"); },
         u"Dropped File *.unknown", 0, false, 1},
        {"a.png is a name", [](DataBuilder& d) { d.Text("a.png").Contents(PngBytes); }, u"a.png", 6, true, 1},
        {".png is no name", [](DataBuilder& d) { d.Text(".png").Contents(PngBytes); }, u"Dropped File *.png", 6, true,
         1},
        {"four bytes are no name", [](DataBuilder& d) { d.Text("x.pn").Contents(PngBytes); },
         u"Dropped File *.png", 6, true, 1},
        {"malformed escapes name nothing", [](DataBuilder& d) { d.Text("http://x/%zzcat.png").Contents(PngBytes); },
         u"Dropped File *.png", 6, true, 1},
        {"a short stream gives what it delivered", [](DataBuilder& d) { d.Stream(PngBytes, 4096); },
         u"Dropped File *.png", 6, true, 1},
        {"folder and text file listed unsupported",
         [&](DataBuilder& d) { d.Files(Path("folder") + char16_t(0) + Path("notes.txt")); }, Path("folder"), 0, false,
         2},
        {"unreadable file listed", [&](DataBuilder& d) { d.Files(Path("missing.png")); }, Path("missing.png"), 0,
         false, 1},
        {"packed blueprint with its item name", [&](DataBuilder& d) { d.Files(Path("Crane.png")); }, Path("Crane.png"),
         3, false, 1, u"Crane"},
        {"non-ASCII names survive", [&](DataBuilder& d) { d.Files(Path("Café.png")); }, Path("Café.png"), 6, false, 1},
        {"FileNameW names a real file", [&](DataBuilder& d) { d.FileNameW(Path("rock.png")); }, Path("rock.png"), 6,
         false, 1},
        {"FileNameW of nothing", [&](DataBuilder& d) { d.FileNameW(Path("gone.png")); }, u"", 0, false, 0},
        {"no formats", [](DataBuilder&) {}, u"", 0, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One DropFiles serves all the cases, so the files of the last one have to go first.
        mDrop.Reset();
        DataBuilder data;
        c.build(data);
        mDrop.ReadDataObject(*data.mData);
        // Set even when the object offers no formats: it tells that reading took place, not that
        // something was found.
        EXPECT_TRUE(mDrop.mDataRead);
        // Stops the test on a mismatch, because the first file is accessed below.
        ASSERT_EQ(mDrop.mFiles.count, c.count);
        EXPECT_EQ(mDrop.GetFirstKind(), c.kind);
        EXPECT_EQ(mDrop.mAnySupported, c.kind != 0);
        EXPECT_EQ(mDrop.GetTypeName(), c.kind == 0 ? "None" : c.kind == 6 ? "Texture" : "Blueprint");
        if (c.count == 0)
            continue;
        const DroppedFile& file = *mDrop.mFiles.data[0];
        EXPECT_EQ(file.mInMemory, c.inMemory);
        EXPECT_EQ(file.mSupported, c.kind != 0);
        EXPECT_EQ(file.mItemName, c.itemName);
        const std::u16string& path = file.mFullPath;
        const size_t star = c.firstPath.find(u'*');
        if (star == std::u16string::npos)
            EXPECT_EQ(WStringToString(path), WStringToString(c.firstPath));
        else
        {
            // "Dropped File " + YYYY-MM-DD--hh-mm-ss + "." + the sniffed extension.
            const std::u16string tail = c.firstPath.substr(star + 1);
            // The stamp has 20 characters: 10 for the date, 2 dashes and 8 for the time. The tail
            // starts with its dot, so a picture gives 13 + 20 + 4 = 37. The stamp itself changes
            // with the clock and is checked by length alone.
            ASSERT_EQ(path.size(), star + 20 + tail.size()) << WStringToString(path);
            EXPECT_EQ(path.substr(0, star), c.firstPath.substr(0, star));
            EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
        }
        if (c.kind != 0)
            EXPECT_GT(file.mContent.GetSize(), 0);
        else
            EXPECT_EQ(file.mContent.GetSize(), 0) << "an unsupported file keeps no bytes";
    }
}

TEST_F(DropFilesTest, FilesAboveTheSizeLimitAreListedUnread)
{
    mScratch.WriteFile("huge.png", PngBytes + std::string(4096, 'x'));
    // The file has 32 + 4096 = 4128 bytes, well above this limit.
    mDrop.mMaxFileSize = 1024;
    DataBuilder data;
    // Offers the same picture as a listed file and as a stream announcing 1 GiB. One entry is
    // expected, not one for each format.
    data.Files(Path("huge.png")).Stream(PngBytes + std::string(4096, 'x'), 1 << 30);
    mDrop.ReadDataObject(*data.mData);
    ASSERT_EQ(mDrop.mFiles.count, 1);
    EXPECT_FALSE(mDrop.mFiles.data[0]->mSupported);
    EXPECT_EQ(mDrop.mFiles.data[0]->mContent.GetSize(), 0);
    EXPECT_FALSE(mDrop.mAnySupported);
}

// A drop of many files holds at most mMaxDropSize: the files past it are
// listed unread and said once. A file whose ends show it is of no kind is
// never read, so it costs the drop nothing.
TEST_F(DropFilesTest, ADropHoldsAtMostItsCapAndFilesOfNoKindCostNothing)
{
    // 32 bytes of PngBytes and 8 more, so the contents of two pictures come to 80.
    const std::string picture = PngBytes + std::string(8, 'p');  // 40 bytes
    mScratch.WriteFile("notes.txt", std::string(5000, 'n'));
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        mScratch.WriteFile(name, picture);
    mScratch.WriteFile("Crane.png", test::PackedBlueprintBytes("Crane"));
    // A string of one zero character; a plain u"\0" literal would be taken as empty when joined.
    const std::u16string nul(1, char16_t(0));
    // Leaves 100 bytes beside the blueprint. "a.png" and "b.png" take 80 of them, and the 40 of
    // "c.png" would make 120, so it and "d.png" stay unread. Had the 5000 bytes of "notes.txt"
    // counted, the pictures would not have fitted.
    mDrop.mMaxDropSize = 100 + int64_t(test::PackedBlueprintBytes("Crane").size());
    DataBuilder data;
    data.Files(Path("notes.txt") + nul + Path("Crane.png") + nul + Path("a.png") + nul + Path("b.png") + nul +
               Path("c.png") + nul + Path("d.png"));
    // Empties the log, so that the count below covers this one read.
    mLogger.errors.Clear();
    mDrop.ReadDataObject(*data.mData);
    ASSERT_EQ(mDrop.mFiles.count, 6);
    const bool supported[] = {false, true, true, true, false, false};
    for (int32_t i = 0; i < 6; ++i)
    {
        const DroppedFile& file = *mDrop.mFiles.data[i];
        EXPECT_EQ(file.mSupported, supported[i]) << WStringToString(file.mFullPath);
        EXPECT_EQ(file.mContent.GetSize() == 0, !file.mSupported) << WStringToString(file.mFullPath);
    }
    EXPECT_EQ(mDrop.mFiles.data[1]->mKind, 3);
    // Two files are turned away but one error is logged, with the number of files and the name of
    // the first.
    ASSERT_EQ(mLogger.errors.count, 1);
    EXPECT_NE(SLVLogger::GetLastError().find("2 of the dragged files are not taken"), std::string::npos)
        << SLVLogger::GetLastError();
    EXPECT_NE(SLVLogger::GetLastError().find("c.png"), std::string::npos);
}

// The formats of a dragged-out item, read back the way the intake reads them.
struct DraggedOut
{
    std::string fileName;
    std::u16string fileList;
};

DraggedOut TakeDraggedOut()
{
    DraggedOut out;
    // The caller takes over a reference here, which is why the function releases the object at its
    // end.
    IDataObject* data = TakeLastDragDataForTest();
    if (!data)
        return out;
    STGMEDIUM medium;
    FORMATETC format;
    format.cfFormat = RegisterClipboardFormatW(u"FileName");
    if (data->GetData(&format, &medium) == S_OK)
    {
        // Read as narrow text up to its first zero. The file list below holds zeros between its
        // paths, so it is read with the size of its block.
        out.fileName = reinterpret_cast<const char*>(medium.hGlobal->mBytes.data());
        // The text has been copied by now, and the same medium is filled again by the next
        // request.
        ReleaseStgMedium(&medium);
    }
    format.cfFormat = CF_HDROP;
    if (data->GetData(&format, &medium) == S_OK)
    {
        out.fileList = ReadDropFilesBlock(medium.hGlobal->mBytes.data(), GlobalSize(medium.hGlobal));
        ReleaseStgMedium(&medium);
    }
    data->Release();
    return out;
}

TEST(DragItemsTest, LibraryItemsBecomePathsUnderTheDataFolder)
{
    SLVLogger logger;
    const std::u16string data = ResolvePath(u"DATA:");
    SceneCore core;
    // The scene's name becomes the folder of its own blueprints, space included.
    core.mNames->mName = "Moon Base";
    const SceneIdentity scene(core);
    // Kind and name are both percent-decoded, forward slashes become backslashes, and a name is
    // cut at ">". Names that climb out with "..", carry a drive, or are empty prepare nothing, and
    // neither does an unknown kind. In the sound case one bad entry after a good one is enough to
    // refuse the list.
    const struct
    {
        const char* kind;
        const char* name;
        std::u16string path;  // below the data folder; empty: nothing prepared
        const SceneIdentity* scene = nullptr;
    } cases[] = {
        {"scene", "My%20Scene.png", u"Scenes\\My Scene.png"},
        {"texture", "Rocks/x.png>extra", u"Textures\\Rocks\\x.png"},
        {"workshop%20bp", "Rover.png", u"Blueprints\\Workshop\\Rover.png"},
        {"matps", "Smoke.png", u"Material PSs\\Smoke.png"},
        {"scene", "..\\..\\etc\\passwd", u""},
        {"scene", "C:\\Windows\\x.png", u""},
        {"scene", "", u""},
        {"anything", "x.png", u""},
        {"sound", "a.ogg%00..%5Cb.ogg%00", u""},
        // A scene's own blueprints lie in its folder; without a scene there is none.
        {"scene%20bp", "Rover.png", u"Blueprints\\Scenes\\Moon Base\\Rover.png", &scene},
        {"scene%20bp", "Rover.png", u""},
        {"scene%20bp", "..\\Rover.png", u"", &scene},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.kind) + " " + c.name);
        // A new object for each case, so that a path left by one row cannot satisfy the next.
        DragItems drag;
        drag.StartDragItem(c.kind, c.name, c.scene);
        EXPECT_EQ(WStringToString(drag.GetDragOutPath()), c.path.empty() ? "" : WStringToString(data + c.path));
        // The remembered item is emptied again at once.
        EXPECT_TRUE(drag.mDragItemScene.empty());
        EXPECT_TRUE(drag.mDragItemTexture.empty());
        EXPECT_TRUE(drag.mDragItemBlueprint.empty());
    }

    // Set aside while a drag runs.
    DragItems drag;
    // With the flag up, a call that would otherwise prepare a scene path must leave the path
    // empty.
    drag.mDraggingOut = true;
    drag.StartDragItem("scene", "a.png", nullptr);
    EXPECT_TRUE(drag.GetDragOutPath().empty());
}

TEST(DragItemsTest, SelectedSoundsGiveOneFileListAndTheFirstName)
{
    SLVLogger logger;
    SoundLib sounds;
    // The global points to a local object and is cleared below, before that object goes away.
    gSoundLib = &sounds;
    for (const char16_t* name : {u"Fx\\a.ogg", u"Fx\\b.ogg", u"Fx\\Café.ogg", u"Other\\c.ogg"})
        sounds.AddFile(name);
    sounds.SelectFolder(u"Fx");
    sounds.SelectFile(u"Fx\\a.ogg", false, false);
    // The first flag adds to the selection instead of replacing it, so three files end up
    // selected. "Other\c.ogg" is not among them and must be missing from the list.
    sounds.SelectFile(u"Fx\\b.ogg", true, false);
    sounds.SelectFile(u"Fx\\Café.ogg", true, false);
    DragItems drag;
    const std::string list = drag.GetSelectedSoundsListForDragAndDrop();
    gSoundLib = nullptr;

    // The library is already unset, so the list text has to carry what is needed to build the
    // paths.
    drag.StartDragItem("sound", list, nullptr);
    const std::u16string path = drag.GetDragOutPath();
    ASSERT_FALSE(path.empty());
    drag.SetDragOutPath(u"");
    // The path goes out as UTF-8 and must survive the way back, which the accent in "Café.ogg"
    // tests.
    drag.DoDragItemOut(WStringToString(path));
    EXPECT_FALSE(drag.mDraggingOut);
    const DraggedOut out = TakeDraggedOut();
    const std::u16string audio = ResolvePath(u"DATA:Audio\\");
    std::u16string expected;
    for (const char16_t* name : {u"Fx\\a.ogg", u"Fx\\b.ogg", u"Fx\\Café.ogg"})
        expected += audio + name + char16_t(0);
    // The loop puts a zero after each path, but the list read back has them between paths and not
    // at its end.
    expected.pop_back();
    EXPECT_EQ(WStringToString(out.fileList), WStringToString(expected));
    // This format has room for one name, so it carries the first selected file.
    EXPECT_EQ(out.fileName, WStringToString(audio + u"Fx\\a.ogg"));
}

}  // namespace
}  // namespace SLV
