/*
 * Checks how the texture manager loads, shares, reloads and lets go of textures, using small
 * pictures written into the fixture's folder. A file texture is loaded with its first reference
 * and unloaded with its last, while its record stays listed under its name. Its GPU record then
 * goes into a pending list that the renderer empties, so the tests need no GPU and use plain
 * addresses instead. Several textures can share one picture held by mPictures, whose pixels come
 * and go separately. Changes on disk arrive either as entries in mFileChanges, applied by
 * ProcessFileChanges, or through a rescan.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "PictureFixtures.h"
#include "foundation/Drives.h"
#include "foundation/Sha1.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"
#include "render/Texture.h"
#include "render/TextureFileLinks.h"

namespace SLV {
namespace {

using test::ArtPng;

// The manager never looks into GPU records; any distinct address stands for one.
GLTexture* FakeRecord(int& slot)
{
    // The pointer is compared and never followed. The int behind it has to live as long as the
    // record is in use, or another variable could get the same address.
    return reinterpret_cast<GLTexture*>(&slot);
}

// Looks without taking anything out, unlike PopGpuDeletion, so a test can check the list and still
// go on with it.
bool IsPending(const TextureMan& man, GLTexture* record)
{
    for (int i = 0; i < man.mPendingGpuDeletions.count; ++i)
        if (man.mPendingGpuDeletions.data[i] == record)
            return true;
    return false;
}

// Adds nothing to the folder fixture; it gives these tests a suite name of their own.
class TextureManTest : public test::TextureFolderTest
{
};

TEST_F(TextureManTest, AcquiringTwiceSharesOneCountedTexture)
{
    Write("Rocks/Stone.png", ArtPng({"##", "##"}));
    const std::u16string name = Name("Rocks/Stone.png");
    Texture* first = mTextures->AcquireTexture(name, nullptr);
    ASSERT_NE(first, nullptr);
    Texture* second = mTextures->AcquireTexture(name, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->mRefCount, 2);
    EXPECT_TRUE(first->mLoaded);
    EXPECT_EQ(mTextures->mLoadedCount, 1);
    EXPECT_EQ(mTextures->FindTexture(name), first);

    int gpu = 0;
    // Stands for a finished upload, so that the last release has a GPU record to hand over.
    first->mGLTexture = FakeRecord(gpu);
    // The count goes from 2 to 1, so the texture stays loaded and keeps its GPU record. Only the
    // release below, from 1 to 0, unloads it.
    mTextures->ReleaseTexture(first);
    EXPECT_TRUE(first->mLoaded);
    EXPECT_FALSE(IsPending(*mTextures, FakeRecord(gpu)));
    mTextures->ReleaseTexture(second);
    // Listed and unloaded; its GPU record waits for the renderer.
    EXPECT_EQ(mTextures->FindTexture(name), first);
    EXPECT_FALSE(first->mLoaded);
    EXPECT_EQ(first->mGLTexture, nullptr);
    EXPECT_EQ(mTextures->mLoadedCount, 0);
    EXPECT_EQ(mTextures->PopGpuDeletion(), FakeRecord(gpu));
    // An empty list gives null, which is how a caller popping one record at a time knows when to
    // stop.
    EXPECT_EQ(mTextures->PopGpuDeletion(), nullptr);

    // The renderer takes the whole pending list at a frame end.
    int other = 0;
    mTextures->QueueGpuDeletion(FakeRecord(gpu));
    // Null is not queued. Three calls leave two entries in the order they came, so the other
    // record is at index 1.
    mTextures->QueueGpuDeletion(nullptr);
    mTextures->QueueGpuDeletion(FakeRecord(other));
    BasicArray<GLTexture*> taken;
    mTextures->TakeGpuDeletions(taken);
    ASSERT_EQ(taken.count, 2);
    EXPECT_EQ(taken.data[1], FakeRecord(other));
    EXPECT_EQ(mTextures->mPendingGpuDeletions.count, 0);
    // The list works on after it was taken as a whole, and a record taken before can be queued
    // again.
    mTextures->QueueGpuDeletion(FakeRecord(gpu));
    EXPECT_EQ(mTextures->PopGpuDeletion(), FakeRecord(gpu));

    // The file's content hash, cached; none for a file that cannot be read.
    const std::string bytes = ArtPng({"##", "##"});
    // The hash covers the file's bytes, not the decoded pixels, and can be asked for while the
    // texture is unloaded.
    EXPECT_EQ(first->GetFileHash(), ComputeSHA1Hex(bytes.data(), int(bytes.size())));
    Remove("Rocks/Stone.png");
    // The file is gone by now, so this answer can only come from the cache.
    EXPECT_EQ(first->GetFileHash(), ComputeSHA1Hex(bytes.data(), int(bytes.size())));
    Texture* ghost = mTextures->AddTexture(Name("ghost.png"));
    EXPECT_EQ(ghost->GetFileHash(), "");

    Write("Rocks/Stone.png", ArtPng({"##", "##"}));
    // The record stayed listed while unloaded, so acquiring the name again revives the same
    // object, and its count goes from 0 to 1.
    EXPECT_EQ(mTextures->AcquireTexture(name, nullptr), first);
    EXPECT_TRUE(first->mLoaded);
    EXPECT_EQ(first->mRefCount, 1);
    // Letter case matters.
    EXPECT_EQ(mTextures->FindTexture(Name("rocks/stone.png")), nullptr);
}

TEST_F(TextureManTest, HeldTexturesAreSwappedOrKept)
{
    Write("a.png", ArtPng({"#"}));
    Write("b.png", ArtPng({"#"}));
    Texture* a = mTextures->AcquireTexture(Name("a.png"), nullptr);
    ASSERT_NE(a, nullptr);
    // The held texture's own name: unchanged, no count moves.
    EXPECT_EQ(mTextures->AcquireTexture(Name("a.png"), a), a);
    EXPECT_EQ(a->mRefCount, 1);

    // The second argument is the texture the caller holds and gives up in exchange. Here a goes
    // from 1 to 0 and unloads, so the caller needs no release of its own.
    Texture* b = mTextures->AcquireTexture(Name("b.png"), a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->mRefCount, 0);
    EXPECT_FALSE(a->mLoaded);

    // A name no file backs: null, nothing left behind, the held texture let go.
    const std::u16string missing = Name("missing.png");
    EXPECT_EQ(mTextures->AcquireTexture(missing, b), nullptr);
    EXPECT_EQ(mTextures->FindTexture(missing), nullptr);
    // The failed load must not leave a picture record either, or each wrong name would add one for
    // good.
    EXPECT_EQ(mPictures->FindPicture(u"Textures\\" + missing), nullptr);
    EXPECT_EQ(b->mRefCount, 0);
    EXPECT_EQ(mTextures->AcquireTexture(u"", nullptr), nullptr);

    // AddRef loads an unloaded texture and counts it.
    EXPECT_EQ(mTextures->AddRef(a, nullptr), a);
    EXPECT_TRUE(a->mLoaded);
    // Swapping a texture for itself leaves the count at 1. The null asked for below still lets go
    // of the held a, which brings it back to 0.
    EXPECT_EQ(mTextures->AddRef(a, a), a);
    EXPECT_EQ(a->mRefCount, 1);
    EXPECT_EQ(mTextures->AddRef(nullptr, a), nullptr);
    EXPECT_EQ(a->mRefCount, 0);
}

TEST_F(TextureManTest, PaintableCopiesAndDynamicTexturesGoWithTheirLastReference)
{
    Write("Crate.png", ArtPng({"R#", "#B"}));
    // The part after "|" asks for a private, paintable copy. Different numbers give different
    // copies of the same file, and the plain name gives the shared texture.
    Texture* seven = mTextures->AcquireTexture(Name("Crate.png|7"), nullptr);
    Texture* eight = mTextures->AcquireTexture(Name("Crate.png|8"), nullptr);
    Texture* shared = mTextures->AcquireTexture(Name("Crate.png"), nullptr);
    ASSERT_TRUE(seven && eight && shared);
    EXPECT_NE(seven, eight);
    EXPECT_NE(seven, shared);
    EXPECT_TRUE(seven->mPaintable);
    EXPECT_FALSE(shared->mPaintable);
    // The private copy: source-size RGBA words, the whole GPU area dirty.
    ASSERT_EQ(seven->mRGBAPixels.count, 4);
    EXPECT_EQ(seven->mDirtyRect, RectI(0, 0, 2, 2));
    EXPECT_EQ(shared->mRGBAPixels.count, 0);
    // Two copies of 4 pixels at 4 bytes each make 32. The shared texture holds no pixels of its
    // own and adds nothing.
    EXPECT_EQ(mTextures->mMemoryTotal, 32);
    EXPECT_EQ(seven->mPicture, shared->mPicture);

    int gpu7 = 0, gpuDynamic = 0;
    seven->mGLTexture = FakeRecord(gpu7);
    mTextures->ReleaseTexture(seven);
    // Unlike a plain file texture, a paintable copy does not stay listed after its last release.
    // Its 16 bytes leave the total as well, and the copy numbered 8 is untouched.
    EXPECT_EQ(mTextures->FindTexture(Name("Crate.png|7")), nullptr);
    EXPECT_NE(mTextures->FindTexture(Name("Crate.png|8")), nullptr);
    EXPECT_TRUE(IsPending(*mTextures, FakeRecord(gpu7)));
    EXPECT_EQ(mTextures->mMemoryTotal, 16);

    Texture* dynamic = mTextures->CreateTexture({8, 4}, false, true, 0);
    ASSERT_NE(dynamic, nullptr);
    // 8 by 4 pixels at 4 bytes are 128, on top of the 16 of the remaining copy.
    EXPECT_EQ(mTextures->mMemoryTotal, 16 + 128);
    dynamic->mGLTexture = FakeRecord(gpuDynamic);
    // One release is enough: CreateTexture hands the texture over with its first reference already
    // counted.
    mTextures->ReleaseTexture(dynamic);
    EXPECT_EQ(mTextures->mDynamicTextures.count, 0);
    EXPECT_TRUE(IsPending(*mTextures, FakeRecord(gpuDynamic)));
    EXPECT_EQ(mTextures->mMemoryTotal, 16);
}

TEST_F(TextureManTest, UploadsFreeThePictureUnlessItIsKept)
{
    Write("Sheet.png", ArtPng({"R..", "..B"}));
    // The numbers after the colon cut out a part: x 2, y 1, width 1, height 1. In the rows "R.."
    // and "..B" that is the B at the lower right, so the upload below must be one opaque blue
    // pixel.
    Texture* t = mTextures->AcquireTexture(Name("Sheet.png:2,1,1,1"), nullptr);
    ASSERT_NE(t, nullptr);
    // Kept aside because the tests below look at the picture after its pixels were freed; the
    // object itself stays.
    Picture* picture = t->mPicture;
    EXPECT_EQ(t->GetBytesPerPixel(), 4);
    std::vector<uint8_t> upload(4, 0);
    ASSERT_TRUE(t->GetPixels(upload.data(), RectI(0, 0, 1, 1)));
    EXPECT_EQ(upload, (std::vector<uint8_t>{0, 0, 255, 255}));
    // The upload was the last use of the decoded pixels, so they are freed and the byte total
    // returns to 0 although the texture is still referenced.
    EXPECT_FALSE(picture->mLoaded);
    EXPECT_EQ(mPictures->mByteTotal, 0);

    // The next upload reads the file again; a kept picture stays.
    t->mKeepPicture = 1;
    ASSERT_TRUE(t->GetPixels(upload.data(), RectI(0, 0, 1, 1)));
    EXPECT_TRUE(picture->mLoaded);
    EXPECT_GT(mPictures->mByteTotal, 0);

    // Clearing a scene frees the pictures no texture refers to.
    Write("Loose.png", ArtPng({"#"}));
    // Loaded directly, so no texture refers to it. That is what sets it apart from the sheet's
    // picture, which survives the call below.
    Picture* loose = mPictures->GetPicture(u"Textures\\" + Name("Loose.png"));
    ASSERT_NE(loose, nullptr);
    mTextures->FreeUnusedPictures();
    EXPECT_TRUE(picture->mLoaded);
    EXPECT_FALSE(loose->mLoaded);
}

TEST_F(TextureManTest, ChangedFilesReloadOnTheNextCheck)
{
    Write("Live.png", ArtPng({"RR", "RR"}));
    const std::u16string name = Name("Live.png");
    Texture* t = mTextures->AcquireTexture(name, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->mSourceSize, VectorI(2, 2));
    int gpu = 0;
    t->mGLTexture = FakeRecord(gpu);

    // Another size and another colour, so that both the size and the pixels show whether the new
    // file was read.
    Write("Live.png", ArtPng({"BBBB", "BBBB", "BBBB"}));
    FileChange* change = mTextures->mFileChanges.AddNew();
    // Changes carry the path as a texture name, relative to the texture folder, so it can be
    // matched with the listed textures directly.
    change->path = name;
    change->action = FileChanged;
    mTextures->ProcessFileChanges();
    EXPECT_EQ(mTextures->mFileChanges.count, 0);
    // The reload works on the same object and keeps its count, so pointers held elsewhere stay
    // valid.
    EXPECT_EQ(mTextures->FindTexture(name), t);
    EXPECT_TRUE(t->mLoaded);
    EXPECT_EQ(t->mRefCount, 1);
    EXPECT_EQ(t->mSourceSize, VectorI(4, 3));
    EXPECT_EQ(t->mGLTexture, nullptr);
    // The old GPU record is queued instead of reused: it was made for the 2 by 2 picture, and the
    // new one is 4 by 3.
    EXPECT_TRUE(IsPending(*mTextures, FakeRecord(gpu)));
    EXPECT_EQ(t->GetColorAt({0.5f, 0.5f}), ColorRGBA(0, 0, 255, 255));

    // A removed file leaves the texture listed and referenced, but unloaded.
    Remove("Live.png");
    change = mTextures->mFileChanges.AddNew();
    change->path = name;
    change->action = FileRemoved;
    mTextures->ProcessFileChanges();
    EXPECT_EQ(mTextures->FindTexture(name), t);
    // The reference outlives the file. The holder still has to release it, and it lets the texture
    // load again once the file is back.
    EXPECT_EQ(t->mRefCount, 1);
    EXPECT_FALSE(t->mLoaded);
    EXPECT_EQ(t->mPicture, nullptr);
    EXPECT_EQ(t->mGPUSize, VectorI());
    Picture* picture = mPictures->FindPicture(u"Textures\\" + name);
    ASSERT_NE(picture, nullptr);
    // The picture record also stays, but without pixels, so nothing is left in the byte total.
    EXPECT_FALSE(picture->mLoaded);
    EXPECT_EQ(mPictures->mByteTotal, 0);

    // Back again: an added file reloads it.
    Write("Live.png", ArtPng({"G"}));
    change = mTextures->mFileChanges.AddNew();
    change->path = name;
    change->action = FileAdded;
    mTextures->ProcessFileChanges();
    EXPECT_TRUE(t->mLoaded);
    EXPECT_EQ(t->mSourceSize, VectorI(1, 1));
}

// What every frame asks for (the text font) is not looked for again once it
// cannot be read: the loading task adds records meanwhile, and a failed ask
// added and removed one under it. Its file's reload brings it back.
TEST_F(TextureManTest, AnUnreadableTextureAskedOnceIsNotAskedAgainUntilItsFileReloads)
{
    const std::u16string name = Name("Font.png");
    bool looked = false;
    // The third argument reports whether this call went to look for the file. The first ask does,
    // and the failure is then remembered.
    EXPECT_EQ(mTextures->AcquireTextureOnce(name, nullptr, &looked), nullptr);
    EXPECT_TRUE(looked);
    EXPECT_EQ(mTextures->FindTexture(name), nullptr);
    // The failed ask leaves no record, so the count below starts from 0.
    EXPECT_EQ(mTextures->mFileTextures.count, 0);

    // The frame asks on while the loading task fills the list.
    std::thread loading([this] {
        for (int i = 0; i < 300; ++i)
            mTextures->AddTexture(Name("Loaded" + std::to_string(i) + ".png"));
    });
    // These asks run against the thread's additions. Each has to be answered from the remembered
    // failure, without touching the list the thread is filling.
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(mTextures->AcquireTextureOnce(name, nullptr), nullptr);
    // Joined before the count is read, so that the number is final. Exactly 300 means that no
    // addition was lost and no failed ask left a record.
    loading.join();
    EXPECT_EQ(mTextures->mFileTextures.count, 300);

    // A file that appears unnoticed is not read; the noted change reads it.
    Write("Font.png", ArtPng({"WW", "WW"}));
    EXPECT_EQ(mTextures->AcquireTextureOnce(name, nullptr, &looked), nullptr);
    // The file exists by now, yet the call did not look for it; only the change processed below
    // ends the remembered failure.
    EXPECT_FALSE(looked);
    FileChange* change = mTextures->mFileChanges.AddNew();
    change->path = name;
    change->action = FileAdded;
    mTextures->ProcessFileChanges();
    Texture* font = mTextures->AcquireTextureOnce(name, nullptr);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->mLoaded);
    EXPECT_EQ(font->mSourceSize, VectorI(2, 2));
}

// The scenes hear of every file read again and every file gone, never of a
// file nobody loaded.
TEST_F(TextureManTest, ReloadsAndRemovalsAreToldToTheScenes)
{
    // Static, so that the two hooks can reach it without capturing anything. It is therefore
    // cleared first, in case the test runs more than once in a process.
    static std::vector<std::string> sHeard;
    sHeard.clear();
    gTextureFileLinks.reloaded = [](const std::u16string& name) { sHeard.push_back("reloaded " + WStringToString(name)); };
    gTextureFileLinks.unloaded = [](const std::u16string& name) { sHeard.push_back("unloaded " + WStringToString(name)); };
    Write("Told.png", ArtPng({"RR", "RR"}));
    Write("Unused.png", ArtPng({"R"}));
    const std::u16string name = Name("Told.png");
    ASSERT_NE(mTextures->AcquireTexture(name, nullptr), nullptr);

    // Three changes in one batch, applied in order. Unused.png was written but never acquired, so
    // its change must stay silent, and two of the three are heard.
    for (const auto& [file, action] : {std::pair{name, FileChanged}, std::pair{Name("Unused.png"), FileChanged},
                                       std::pair{name, FileRemoved}})
    {
        FileChange* change = mTextures->mFileChanges.AddNew();
        change->path = file;
        change->action = action;
    }
    mTextures->ProcessFileChanges();
    // The hooks are global, so they are put back before the check; otherwise later tests would
    // still report into this list.
    gTextureFileLinks = TextureFileLinks();
    const std::string told = WStringToString(name);
    EXPECT_EQ(sHeard, (std::vector<std::string>{"reloaded " + told, "unloaded " + told}));
}

TEST_F(TextureManTest, NamesThatClimbOutStayInsideTheDataFolder)
{
    // "..\" paths reach the other data folders ...
    std::string outside = "pictest_out_" + mFolder;
    std::string native = win::NativePath(ResolvePath(u"DATA:")) + "/" + outside;
    std::filesystem::create_directories(native);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is acquired.
    std::ofstream(native + "/Ship.png", std::ios::binary) << ArtPng({"#"});
    Texture* ship = mTextures->AcquireTexture(u"..\\" + win::Utf8ToUtf16(outside) + u"\\Ship.png", nullptr);
    // Removed before the check, so that the folder goes whether or not the texture was loaded.
    std::filesystem::remove_all(native);
    EXPECT_NE(ship, nullptr);

    // ... but never leave it.
    const std::u16string escape = u"..\\..\\..\\..\\..\\..\\..\\..\\etc\\hostname";
    EXPECT_EQ(mTextures->AcquireTexture(escape, nullptr), nullptr);
    EXPECT_EQ(mTextures->FindTexture(escape), nullptr);
    // The literal supplies the four bytes of one RGBA pixel. What counts is the refused path,
    // since the pixel data is complete.
    EXPECT_FALSE(SaveTexturePNG(u"..\\..\\..\\escape.png", reinterpret_cast<const uint8_t*>("\0\0\0\0"), {1, 1}, {}));

    // Writing inside the texture folder works.
    const uint8_t red[] = {255, 0, 0, 255};
    // The first size describes the pixels passed in, the second the picture to be written: one red
    // pixel is saved as 2 by 2, which the loaded size confirms.
    ASSERT_TRUE(SaveTexturePNG(Name("saved.png"), red, {1, 1}, {2, 2}));
    Texture* saved = mTextures->AcquireTexture(Name("saved.png"), nullptr);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->mSourceSize, VectorI(2, 2));
}

TEST_F(TextureManTest, ScanningListsSubfoldersAndRescanFollowsTheDisk)
{
    Write("Rocks/Stone.png", ArtPng({"#"}));
    // A 2 by 2 photo takes 12 bytes, three for each pixel. It lies two folders deep and has
    // another extension than the stone, so the scan has to handle both.
    Write("Rocks/Deep/Pebble.jpg", test::MakeJpeg(2, 2, std::vector<uint8_t>(12, 128)));
    Write("Rocks/notes.txt", "not a picture");
    mTextures->Init();
    Texture* stone = mTextures->FindTexture(Name("Rocks/Stone.png"));
    ASSERT_NE(stone, nullptr);
    // A scan only lists the files; pixels are read when a texture is first acquired.
    EXPECT_FALSE(stone->mLoaded);
    EXPECT_NE(mTextures->FindTexture(Name("Rocks/Deep/Pebble.jpg")), nullptr);
    EXPECT_EQ(mTextures->FindTexture(Name("Rocks/notes.txt")), nullptr);

    // Acquiring finds the record the scan made instead of adding a second one under the same name.
    ASSERT_EQ(mTextures->AcquireTexture(Name("Rocks/Stone.png"), nullptr), stone);
    Remove("Rocks/Stone.png");
    Write("Rocks/New.png", ArtPng({"#"}));
    mTextures->RescanTextures();
    EXPECT_NE(mTextures->FindTexture(Name("Rocks/New.png")), nullptr);
    // A referenced texture whose file is gone stays listed with its count, so its holder's pointer
    // remains valid, but it is unloaded.
    EXPECT_EQ(mTextures->FindTexture(Name("Rocks/Stone.png")), stone);
    EXPECT_FALSE(stone->mLoaded);
    EXPECT_EQ(stone->mRefCount, 1);
}

TEST_F(TextureManTest, NamesInAnyScriptAreListedLoadedAndSavedUnderTheirOwnBytes)
{
    // Stored on disk as UTF-8; scripts and the editor name them by those bytes.
    const std::string names[] = {"Café", "Grün", "Straße", "Мост", "橋の上"};
    for (const std::string& name : names)
        Write(name + ".png", ArtPng({"#"}));
    mTextures->Init();
    const uint8_t red[] = {255, 0, 0, 255};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        const std::string narrow = mFolder + "\\" + name + ".png";
        Texture* listed = mTextures->FindTexture(StringToWString(narrow));
        ASSERT_NE(listed, nullptr);
        // Going from UTF-8 to the wide name and back must give the same bytes, or a name from a
        // script would no longer match the listed one.
        EXPECT_EQ(WStringToString(listed->mFileName), narrow);
        EXPECT_EQ(mTextures->AcquireTextureUtf8(narrow, nullptr), listed);
        EXPECT_TRUE(listed->mLoaded);

        const std::string copy = mFolder + "\\" + name + " 2.png";
        // One pixel is saved as 2 by 2, so the copy can be told from its 1 by 1 original after the
        // rescan.
        ASSERT_TRUE(SaveTexturePNG(StringToWString(copy), red, {1, 1}, {2, 2}));
        // Looks for the file by its UTF-8 name on disk, past the manager, so a name changed in the
        // same way on saving and loading would still be noticed.
        EXPECT_TRUE(std::filesystem::exists(mNative + "/" + name + " 2.png"));
    }
    // The copies were written after the first scan; the rescan is what lists them for the loop
    // below.
    mTextures->RescanTextures();
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        const std::string copy = mFolder + "\\" + name + " 2.png";
        Texture* saved = mTextures->FindTexture(StringToWString(copy));
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(mTextures->AcquireTextureUtf8(copy, nullptr), saved);
        EXPECT_EQ(saved->mSourceSize, VectorI(2, 2));
    }
}

TEST_F(TextureManTest, StatisticsTextOfAnEmptyManager)
{
    // A fresh manager in a clean state (the test folder lies outside any scan here).
    std::string text;
    mTextures->GetStatsText(text);
    // The whole text is compared, so line ends, the order of the lines and the two blocks for file
    // and dynamic textures are fixed as well as the zeros.
    EXPECT_EQ(text,
              "TEXTURES: \r\n\r\n"
              " total count: 0\r\n"
              " loaded count: 0\r\n"
              " paintable count: 0\r\n"
              "\r\n"
              " all pixels data: 0\r\n"
              " paintable pixels data: 0\r\n"
              " cache: 0\r\n"
              " parameters: 0\r\n"
              "\r\n\r\n"
              "Dynamic textures: \r\n\r\n"
              " total count: 0\r\n"
              "\r\n"
              " all pixels data: 0\r\n"
              " cache: 0\r\n"
              " parameters: 0\r\n"
              "\r\n\r\n");
}

}  // namespace
}  // namespace SLV
