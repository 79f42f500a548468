// Drag and drop on the shared game with the editor's frame as its hooks: the
// drop zones a drag builds, the pages told of it, the drop's Lua and the copy
// of dropped files into real libraries in a scratch data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "assembly/BlueprintEntries.h"
#include "common/PackedFiles.h"
#include "common/ScratchFolder.h"
#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "editor/DropFiles.h"
#include "editor/EditorFrame.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/PackedFile.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "game/SceneSwitcher.h"
#include "game/WindowState.h"
#include "gameplay/Controller.h"
#include "gameplay/SceneContent.h"
#include "gameplay/ScenePlayers.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/BlueprintUndo.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneUndo.h"
#include "platform/win/OleDragDrop.h"
#include "platform/win/WinApi.h"
#include "render/PictureMan.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "script/LuaMan.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/BlueprintEditState.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneWorldCalls.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// The full-window zone is expected to end at exactly these two values, and Height also turns the
// tests' upward y into the cursor's downward y.
constexpr int32_t Width = 1280;
constexpr int32_t Height = 720;

// Borrows the shared game for one test: SetUp gives it a window size and a new EditorFrame as its
// hooks, and TearDown takes both back, since the game lives on. Drag fills mDrop by hand for tests
// that need no OLE objects; the overlay then works on those files when UpdateDropOverlay is
// called.
class DragDropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = &test::SharedGame();
        mSavedSize = mGame->mWindow.mWindowSize;
        mGame->mWindow.mWindowSize = VectorI(Width, Height);
        mFrame = std::make_unique<EditorFrame>(*mGame);
        // The game keeps a bare pointer to the frame that this fixture owns. TearDown must clear
        // it before mFrame is destroyed, or the shared game would call into a dead object.
        mGame->SetShellHooks(mFrame.get(), nullptr, nullptr);
        // The library pages go to the first window of their kind: an earlier
        // case's window would take what this case's window should get.
        test::DeleteEditWindows(*mGame);
        // While this is set, the overlay builds no zones for edit windows, as the "windows put
        // away" case shows, so the tests start with it at zero.
        mGame->mEditWindows.mWindowsHidden = 0;
    }
    void TearDown() override
    {
        EditWindowMan& windows = mGame->mEditWindows;
        // The windows belong to the game's window manager, which made them, so they are hidden
        // here and not deleted. The next SetUp removes them.
        for (EditWindow* window : mWindows)
            window->Hide(true);
        windows.mWindowsHidden = 1;
        mGame->SetShellHooks(nullptr, nullptr, nullptr);
        mGame->mWindow.mWindowSize = mSavedSize;
        // DragDropCopyTest points these globals at its own members. They are cleared here because
        // those members are destroyed right after TearDown.
        for (FileLibrary** library : {&gBlueprintLib, &gWorkshopBPLib, &gSceneBPLib})
            *library = nullptr;
    }
    DropOverlay& Overlay() { return mFrame->mDropOverlay; }

    // A shown window whose page takes queued scripts; left and top in main-window pixels, y up.
    EditWindow* Window(int32_t kind, int left, int top, int width, int height)
    {
        EditWindow* window = mGame->mEditWindows.AddWindow(VectorF(float(width), float(height)),
                                                           VectorF(float(left), float(top)), false, true, kind,
                                                           "drop", "Editor\\drop.html", "", false);
        // EXPECT and not ASSERT, since gtest's ASSERT macros can be used only in functions that
        // return void. Callers therefore test the returned pointer themselves.
        EXPECT_TRUE(window);
        if (!window)
            return nullptr;
        window->Show();
        // Throws away whatever was queued while the window was opened, so that later comparisons
        // see only the scripts a drag causes.
        window->TakeQueuedScript();
        mWindows.push_back(window);
        return window;
    }
    // One supported dragged file of the kind over the point (x, y up).
    void Drag(int32_t kind, int x, int yUp, const std::u16string& itemName = u"")
    {
        mDrop.Reset();
        DroppedFile* file = mDrop.NewFile();
        file->mFullPath = u"\\somewhere\\dropped.png";
        file->mItemName = itemName;
        file->mKind = kind;
        // Kind 0 makes an unsupported file: it is in the list, but neither it nor the whole drag
        // is marked as supported.
        file->mSupported = kind != 0;
        mDrop.mAnySupported = kind != 0;
        mDrop.mOver = true;
        // Marked as read because the file was put in by hand and there is no data object to read
        // it from.
        mDrop.mDataRead = true;
        Point(x, yUp);
    }
    // mPoint counts y downwards from the top edge: a yUp of 570 is stored as 720 - 570 = 150.
    void Point(int x, int yUp) { mDrop.mPoint = VectorI(x, Height - yUp); }
    const DropTargetRect* Chosen()
    {
        // The index is -1 when nothing is chosen. The zones are built anew as the drag changes, so
        // fetch the pointer again after each UpdateDropOverlay.
        const int32_t i = Overlay().mHoveredDropTarget;
        return i >= 0 && i < Overlay().mDropTargets.count ? Overlay().mDropTargets.data[i] : nullptr;
    }

    SLVGame* mGame = nullptr;
    VectorI mSavedSize;
    DropFiles mDrop;
    // Declared after mDrop, so it is destroyed before the files its overlay works on.
    std::unique_ptr<EditorFrame> mFrame;
    std::vector<EditWindow*> mWindows;
};

// Zone 0 always spans the whole window in these cases; the zones of edit windows that fit the
// dragged kind come after it. Over an edit window, zone 0 turns into "TO SIMULATION" with kind 0,
// which makes it inactive, and the windows' own zones decide what is chosen.
TEST_F(DragDropTest, ZonesFollowTheKindAndTheWindowUnderTheCursor)
{
    // The page covers x 100 to 400 and y 400 to 600, the editor x 700 to 1100 and y 300 to 600. So
    // (50, 50) hits neither, (150, 570) lies on the page's zone, (350, 450) on the page beside its
    // zone and (800, 500) on the editor.
    EditWindow* page = Window(0, 100, 600, 300, 200);
    EditWindow* editor = Window(EditWindow::KindBlueprintEditor, 700, 600, 400, 300);
    ASSERT_TRUE(page && editor);
    // The page registered a texture zone at page pixels (10, 10)..(110, 60).
    page->mDropTargets.AddNew()->Set(6, "ON PAGE", "page_drop()", RectF(10, 10, 110, 60), true, true);

    const struct
    {
        const char* name;
        int32_t kind;
        int x, yUp;
        bool hidden;
        const char* firstLabel;
        int32_t firstKind;
        // A texture gives 3: the full window, the page's zone and the editor's. A blueprint gives
        // 2, since the page's zone takes kind 6 only, and audio gives 1.
        int32_t count;  // the other windows' zones stay, inactive
        const char* chosen;  // null: none
    } cases[] = {
        {"texture over the game view", 6, 50, 50, false, "CREATE TERRAIN OBJECT", 6, 3, "CREATE TERRAIN OBJECT"},
        {"texture over an edit window", 6, 150, 570, false, "TO SIMULATION", 0, 3, "ON PAGE"},
        {"texture over the page off its zone", 6, 350, 450, false, "TO SIMULATION", 0, 3, nullptr},
        {"blueprint over the blueprint editor", 3, 800, 500, false, "TO SIMULATION", 0, 2,
         "DROP BLUEPRINT TO LIBRARY AND LOAD IN THIS EDITOR"},
        {"texture over the editor", 6, 800, 500, false, "TO SIMULATION", 0, 3, "DROP TO BP EDITOR - CREATE NEW MO"},
        {"audio over the editor", 7, 800, 500, false, "TO SIMULATION", 0, 1, nullptr},
        {"windows put away", 6, 150, 570, true, "CREATE TERRAIN OBJECT", 6, 1, "CREATE TERRAIN OBJECT"},
        {"unsupported file", 0, 50, 50, false, "! UNSUPPORTED FILE TYPE !  supported types: PNG, JPG", 0, 1, nullptr},
        {"scene", 2, 50, 50, false, "LOAD DRAGGED SCENE", 2, 1, "LOAD DRAGGED SCENE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mGame->mEditWindows.mWindowsHidden = c.hidden;
        Drag(c.kind, c.x, c.yUp);
        // A step of zero seconds builds and chooses the zones without moving the highlight's fade
        // along.
        Overlay().UpdateDropOverlay(0.0f);
        ASSERT_EQ(Overlay().mDropTargets.count, c.count);
        const DropTargetRect& first = *Overlay().mDropTargets.data[0];
        EXPECT_EQ(first.mLabel, c.firstLabel);
        EXPECT_EQ(first.mKind, c.firstKind);
        // The full-window zone keeps its size even when it is inactive.
        EXPECT_EQ(first.mRect.mP2.mX, float(Width));
        EXPECT_EQ(first.mRect.mP2.mY, float(Height));
        const DropTargetRect* chosen = Chosen();
        EXPECT_EQ(chosen ? chosen->mLabel : "(none)", c.chosen ? c.chosen : "(none)");
        int32_t active = 0;
        for (int32_t i = 0; i < Overlay().mDropTargets.count; ++i)
            active += Overlay().mDropTargets.data[i]->mKind != 0;
        EXPECT_LE(active, 1) << "only zones of the window under the cursor, or the full window, are active";
    }

    // The page's zone lands at the window's place: x + left, top - y.
    mGame->mEditWindows.mWindowsHidden = 0;
    // The last case dragged a scene, which leaves a single zone, so the texture drag is repeated
    // to get the page's zone back.
    Drag(6, 150, 570);
    Overlay().UpdateDropOverlay(0.0f);
    const DropTargetRect& zone = *Overlay().mDropTargets.data[1];
    // The left edge is 100 + 10 = 110. Page y runs downwards, so the zone's lower edge is 600 - 60
    // = 540 and its upper edge 600 - 10 = 590.
    EXPECT_EQ(zone.mRect.mP1.mX, 110.0f);
    EXPECT_EQ(zone.mRect.mP1.mY, 540.0f);
    EXPECT_EQ(zone.mRect.mP2.mX, 210.0f);
    EXPECT_EQ(zone.mRect.mP2.mY, 590.0f);
    EXPECT_TRUE(zone.mPageHandlesDrop);
}

// The two sizes of zone fade differently: a full-window zone goes from 40 down to 0, while a
// smaller one goes from 120 down to 80 and so stays visible for as long as it is hovered.
TEST_F(DragDropTest, TheHighlightFadesAndStartsAgainOnEveryNewZone)
{
    EditWindow* editor = Window(EditWindow::KindBlueprintEditor, 700, 600, 400, 300);
    ASSERT_TRUE(editor);
    // Gives -1 when the highlight has no colours at all, so that a mesh that was not built is not
    // mistaken for one that has faded to 0.
    auto alpha = [&] {
        Mesh& mesh = Overlay().DrawDropTargetHighlight();
        return mesh.mColors.count > 0 ? int(mesh.mColors.data[0].mAlpha) : -1;
    };
    Drag(6, 50, 50);
    Overlay().UpdateDropOverlay(0.0f);
    EXPECT_EQ(alpha(), 40) << "a full-window zone starts at 40";
    // A sixteenth of a second is exact in binary floating point, so the halfway value can be
    // compared as a whole number: 40 falls to 20.
    Overlay().UpdateDropOverlay(0.0625f);
    EXPECT_EQ(alpha(), 20);
    // A full second is far more than the fade needs, so this shows that it stops at 0 and does not
    // run below.
    Overlay().UpdateDropOverlay(1.0f);
    EXPECT_EQ(alpha(), 0);
    // Only the cursor moves; the same texture is still dragged. It now lies over the blueprint
    // editor, whose zone becomes the chosen one, and the change of zone restarts the highlight.
    Point(800, 500);
    Overlay().UpdateDropOverlay(0.0f);
    EXPECT_EQ(alpha(), 120) << "a smaller zone starts again at 120";
    Overlay().UpdateDropOverlay(1.0f);
    EXPECT_EQ(alpha(), 80);

    // The drag ends: nothing is chosen in the next frame.
    mDrop.mOver = false;
    Overlay().UpdateDropOverlay(0.0f);
    EXPECT_EQ(Overlay().mHoveredDropTarget, -1);
    EXPECT_EQ(Overlay().mDropTargetFlash, 0.0f);
}

TEST_F(DragDropTest, PagesUnderTheCursorHearOfTheDragInOrder)
{
    // The pages cover x 100 to 400 and x 500 to 800, both with their top at 600. Pages are told
    // positions from their own top left corner with y downwards.
    EditWindow* first = Window(0, 100, 600, 300, 200);
    EditWindow* second = Window(0, 500, 600, 300, 200);
    ASSERT_TRUE(first && second);
    auto* target = new win::SLV_DropTarget(nullptr, Overlay());
    auto* data = new win::SLV_DataObject;
    uint32_t effect = 0;

    Point(150, 550);
    // The data object holds nothing, so the pages are told the kind 'None'. They hear of the drag
    // all the same, supported or not.
    target->DragEnter(data, 0, win::POINTL{150, Height - 550}, &effect);
    EXPECT_EQ(effect, win::DROPEFFECT_NONE) << "nothing supported is dragged";
    // TakeQueuedScript also empties the queue, so each comparison covers just the events since the
    // one before. On entering, both pages are told to show their targets, but only the page under
    // the cursor gets the enter call, without an over call yet.
    EXPECT_EQ(first->TakeQueuedScript(), "slv_drag_show_targets('None');slv_on_drag_enter('None');");
    EXPECT_EQ(second->TakeQueuedScript(), "slv_drag_show_targets('None');");

    // Crossing to the other page: the old one is told to leave, the new one gets enter and then
    // over. The position is 550 - 500 = 50 and 600 - 560 = 40.
    target->DragOver(0, win::POINTL{550, Height - 560}, &effect);
    EXPECT_EQ(first->TakeQueuedScript(), "slv_on_drag_leave();");
    EXPECT_EQ(second->TakeQueuedScript(), "slv_on_drag_enter('None');slv_on_drag_over(50,40, 'None');");
    target->DragOver(0, win::POINTL{560, Height - 560}, &effect);
    // Moving within the same page sends over alone, without a second enter.
    EXPECT_EQ(second->TakeQueuedScript(), "slv_on_drag_over(60,40, 'None');");

    // Reaching the first page within the drop itself: enter, over and drop.
    target->Drop(data, 0, win::POINTL{120, Height - 590}, &effect);
    EXPECT_EQ(first->TakeQueuedScript(),
              "slv_drag_hide_targets();slv_on_drag_enter('None');slv_on_drag_over(20,10, 'None');"
              "slv_on_drag_drop(20,10, 'None');");
    EXPECT_EQ(second->TakeQueuedScript(), "slv_drag_hide_targets();slv_on_drag_leave();");
    EXPECT_EQ(Overlay().mDragHoverWindow, nullptr);
    // The drag is over but the drop is still open: mDropped stays set so that the files can be
    // handled afterwards.
    EXPECT_TRUE(mDrop.mDropped);
    EXPECT_FALSE(mDrop.mOver);
    data->Release();
    target->Release();
}

TEST_F(DragDropTest, ADropReadsItsDataOnlyOnceAfterTheDragEnters)
{
    auto* target = new win::SLV_DropTarget(nullptr, Overlay());
    auto* text = new win::SLV_DataObject;
    // The eight signature bytes are followed by 24 zero bytes. This is enough to be taken as a
    // supported picture, which the copy effect below shows, though there is no image in it.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(24, '\0');
    text->SetBytes(win::RegisterClipboardFormatW(u"FileContents"), png.data(), png.size());
    // The length 8 takes in the closing zero of "cat.png". This text is where the dropped file
    // gets its name.
    text->SetBytes(win::CF_TEXT, "cat.png", 8);
    // Holds the same bytes but no name. If a drop read it, the list would grow or the name
    // "cat.png" would be lost.
    auto* other = new win::SLV_DataObject;
    other->SetBytes(win::RegisterClipboardFormatW(u"FileContents"), png.data(), png.size());
    uint32_t effect = 0;
    target->DragEnter(text, 0, win::POINTL{10, 10}, &effect);
    EXPECT_EQ(effect, win::DROPEFFECT_COPY);
    // Dropped twice, with another object than the one that entered. The single file named
    // "cat.png" afterwards shows that neither call read the data again.
    target->Drop(other, 0, win::POINTL{10, 10}, &effect);
    target->Drop(other, 0, win::POINTL{10, 10}, &effect);
    ASSERT_EQ(mDrop.mFiles.count, 1);
    EXPECT_EQ(mDrop.mFiles.data[0]->mFullPath, u"cat.png");
    target->DragLeave();
    EXPECT_EQ(mDrop.mFiles.count, 0);
    EXPECT_FALSE(mDrop.mOver || mDrop.mDropped || mDrop.mDataRead);
    // Release returns the number of references left. Zero for each shows that the target kept no
    // hold on the data objects, and it also destroys them, so none may be used after this loop.
    for (win::IUnknown* object : {static_cast<win::IUnknown*>(text), static_cast<win::IUnknown*>(other),
                                  static_cast<win::IUnknown*>(target)})
        EXPECT_EQ(object->Release(), 0u);
}

// The copy into real libraries below a scratch data folder.
class DragDropCopyTest : public DragDropTest
{
protected:
    void SetUp() override
    {
        DragDropTest::SetUp();
        // Load is given folders without the "DATA:" prefix, so it is cut from the scratch path.
        // The folders are made before their libraries load them.
        const std::u16string base = mScratch.DrivePath().substr(std::u16string(u"DATA:").size());
        mScratch.MakeFolder("Blueprints/Workshop");
        mScratch.MakeFolder("Scene");
        mMain.Load(base + u"\\Blueprints", u"*.png");
        mWorkshop.Load(base + u"\\Blueprints\\Workshop", u"*.png");
        mSceneBPs.Load(base + u"\\Scene", u"*.png");
        // The copy code finds its libraries through these globals. They point at members of this
        // fixture, and the base class's TearDown clears them.
        gBlueprintLib = &mMain;
        gWorkshopBPLib = &mWorkshop;
        gSceneBPLib = &mSceneBPs;
    }
    // A dropped blueprint: from the file at relative (scratch, "/"), or in memory.
    void DropBlueprint(const std::string& relative, const std::string& bytes, bool add = false)
    {
        // With add set, the files of earlier calls stay, so that one drop can carry several
        // blueprints.
        if (!add)
            mDrop.Reset();
        DroppedFile* file = mDrop.NewFile();
        // A file in memory has a made-up path. Its kind and item name are read from its content
        // below, so "dropped.png" does not become the name of the copy.
        file->mFullPath = relative.empty() ? u"dropped.png" : win::EnginePath(mScratch.NativePath() + "/" + relative);
        file->mInMemory = relative.empty();
        file->mContent.SaveBytes(bytes.data(), int(bytes.size()));
        // Back to the start after the write, so that GetFileKindW reads from the first byte.
        file->mContent.Seek(0);
        file->mKind = GetFileKindW(file->mContent, &file->mItemName);
        file->mSupported = file->mKind != 0;
        // Joined with the old value, so that an unsupported file added later does not switch off a
        // drop that already has a supported one.
        mDrop.mAnySupported = mDrop.mAnySupported || file->mSupported;
        mDrop.mDropped = true;
    }
    DragDropCalls& Calls() { return *mFrame->DragCalls(); }
    // A blueprint file that loads, saved by the scene into the scratch
    // folder's relative folder (with "/"); its bytes.
    std::string SavedBlueprint(const std::string& folder, const std::string& name,
                               const std::vector<std::string>& tags = {})
    {
        // Builds a bare assembly in the current scene, names and tags it, saves it and deletes it
        // again. The scene is shared with other tests, and callers count its assemblies, so the
        // helper must leave none behind.
        Scene& holder = *mGame->mCurrentScene;
        SceneCore& scene = test::CoreOf(holder);
        BlueprintFileIO& blueprintIO = test::OwnerOf<BlueprintFileIO>(holder);
        SceneContent& content = test::OwnerOf<SceneContent>(holder);
        Assembly* assembly = ListsOf(scene).mAssemblies.Add();
        PutInScene(*assembly, NamesOf(test::CoreOf(holder)));
        assembly->mBlueprint.mName = name;
        for (const std::string& tag : tags)
            assembly->mBlueprint.AddTag(tag);
        File picture;
        // The picture is three bytes long, since these tests use the blueprint stored in the file
        // and not its image.
        picture.SaveBytes("pic", 3);
        std::string drive = folder;
        for (char& c : drive)
            if (c == '/')
                c = '\\';
        // The first five characters, "DATA:", are cut off. The path is just the folder; the file
        // is named after the blueprint, as the read at the end shows with name + ".png".
        const std::u16string path = mScratch.DrivePath().substr(5) + u"\\" + StringToWString(drive);
        EXPECT_TRUE(blueprintIO.SaveBlueprintFile(path, assembly, picture, false, "Solvane Blueprint", false,
                                                          false, RectF()));
        content.DeleteAssembly(assembly);
        return mScratch.ReadFile(folder + "/" + name + ".png");
    }

    // Declared first, so the logger exists before the scratch folder and the libraries are
    // constructed and is destroyed after them.
    SLVLogger mLogger;
    test::TempDataFolder mScratch;
    FileLibrary mMain, mWorkshop, mSceneBPs;
};

TEST_F(DragDropCopyTest, BlueprintsGoWhereTheModeSays)
{
    const std::string rover = test::PackedBlueprintBytes("Rover");
    // The tag makes these bytes differ from those of the workshop's Rover, so comparing the file's
    // content tells which of the two it is.
    const std::string roverOld = test::PackedBlueprintBytes("Rover", {"old"});
    mScratch.WriteFile("Blueprints/Rover.png", roverOld);
    mScratch.WriteFile("Blueprints/Workshop/Rover.png", rover);
    // SetUp loaded the libraries while their folders were still empty, so they must look again
    // before they can know these files.
    mMain.Reload();
    mWorkshop.Reload();

    // From the workshop library, without overwriting the main one's file.
    DropBlueprint("Blueprints/Workshop/Rover.png", rover);
    Calls().CopyDroppedFilesToLibraries("BPs no overwrite if present.");
    EXPECT_EQ(mScratch.ReadFile("Blueprints/Rover.png"), roverOld);
    EXPECT_EQ(mWorkshop.GetSelectedName(), "Rover.png");
    // 1 marks the workshop library as the source, which the later spawn needs in order to take the
    // right copy.
    EXPECT_EQ(mFrame->mDropCopy.mDroppedBlueprintSource, 1);

    // A file already in the main library is only selected.
    const auto written = fs::last_write_time(mScratch.NativePath() + "/Blueprints/Rover.png");
    // This drop comes from the main library's own folder. The write time is compared because
    // rewriting the file with the same bytes would not show in its content.
    DropBlueprint("Blueprints/Rover.png", roverOld);
    Calls().CopyDroppedFilesToLibraries("");
    EXPECT_EQ(fs::last_write_time(mScratch.NativePath() + "/Blueprints/Rover.png"), written);
    EXPECT_EQ(mMain.GetSelectedName(), "Rover.png");

    // From elsewhere: written once, however often the scripts ask.
    DropBlueprint("", test::PackedBlueprintBytes("Crane"));
    Calls().CopyDroppedFilesToLibraries("BPs no overwrite if present.");
    // Deleting the copy between the two calls makes a second write visible: the file would be
    // back.
    fs::remove(mScratch.NativePath() + "/Blueprints/Crane.png");
    Calls().CopyDroppedFilesToLibraries("");
    EXPECT_FALSE(fs::exists(mScratch.NativePath() + "/Blueprints/Crane.png")) << "the second call copied again";

    // Into the scene's own library.
    DropBlueprint("", test::PackedBlueprintBytes("Cart"));
    Calls().CopyDroppedFilesToLibraries("BPs to current scene BP lib.");
    EXPECT_TRUE(fs::exists(mScratch.NativePath() + "/Scene/Cart.png"));
    EXPECT_EQ(mSceneBPs.GetSelectedName(), "Cart.png");
}

// Dragged out of the workshop browser and dropped without overwriting: the
// player's own file stays, the workshop tab shows the blueprint, and the
// spawn takes the workshop's copy.
TEST_F(DragDropCopyTest, AWorkshopBlueprintKeptOutOfTheLibrarySpawnsFromTheWorkshop)
{
    Scene& holder = *mGame->mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    SceneContent& content = test::OwnerOf<SceneContent>(holder);
    // Both files are called Rover.png; their tags tell them apart once one of them is spawned.
    SavedBlueprint("Blueprints", "Rover", {"own"});
    const std::string workshop = SavedBlueprint("Blueprints/Workshop", "Rover", {"workshop"});
    mMain.Reload();
    mWorkshop.Reload();
    // Opened before the copy, as the selection is reported through this window's script queue.
    EditWindow* browser = Window(EditWindow::KindBlueprintLibrary, 0, Height, 400, 300);
    ASSERT_TRUE(browser);

    DropBlueprint("Blueprints/Workshop/Rover.png", workshop);
    Calls().CopyDroppedFilesToLibraries("BPs no overwrite if present.");
    // The dot reaches the page percent-encoded, so the script holds "Rover%2Epng".
    EXPECT_NE(browser->mQueuedScript.find("workshopbplib.select_file('Rover%2Epng');"), std::string::npos)
        << browser->mQueuedScript;
    const std::string& queued = browser->mQueuedScript;
    // The first and the last match are at the same place, so there is just one. The check above
    // has already ruled out that both searches found nothing.
    EXPECT_EQ(queued.find("select_file"), queued.rfind("select_file")) << "only the workshop tab is told";

    const int32_t before = ListsOf(scene).mAssemblies.count;
    Calls().SpawnDraggedBlueprint();
    ASSERT_EQ(ListsOf(scene).mAssemblies.count, before + 1);
    // New assemblies are added at the end of the list, so the last one is the spawned one.
    Assembly* spawned = ListsOf(scene).mAssemblies.data[ListsOf(scene).mAssemblies.count - 1];
    EXPECT_TRUE(spawned->HasTag("workshop"));
    EXPECT_FALSE(spawned->HasTag("own"));
    content.DeleteAssembly(spawned);
}

// A dropped blueprint tagged "Kelvan" becomes the standard player character,
// and the player on this computer comes back as it.
TEST_F(DragDropCopyTest, ADroppedKelvanBecomesThePlayersCharacter)
{
    Scene& holder = *mGame->mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    SceneContent& content = test::OwnerOf<SceneContent>(holder);
    ScenePlayers& players = test::OwnerOf<ScenePlayers>(holder);
    UserConfig config;
    UserConfig* saved = gUserConfig;
    // The spawn stores the standard character's picture in the global settings. With the pointer
    // set to the local config, the test can read that value, and the last line puts the old
    // pointer back.
    gUserConfig = &config;
    SavedBlueprint("Blueprints", "Walker");
    mMain.Reload();
    LibraryLoad load;
    load.mFolder = mMain.mFolder.c_str();
    load.mFileName = "Walker.png";
    // Gives the loaded walker a controller, which makes it the body of a player.
    load.mAddController = true;
    Assembly* walker = content.LoadAssemblyFromLibrary(load);
    ASSERT_TRUE(walker && walker->mController);
    // Kept in a variable of its own, since the walker is dead by the end of the test and the
    // cleanup needs the controller without going through the body.
    Controller* player = walker->mController;
    ASSERT_FALSE(walker->mDead);

    // Saved in a folder that none of the libraries reads, then dropped from memory, so the
    // blueprint has to go through the copy before it can be spawned.
    const std::string hero = SavedBlueprint("Elsewhere", "Hero", {"Kelvan"});
    DropBlueprint("", hero);
    Calls().CopyDroppedFilesToLibraries("");
    Calls().SpawnDraggedBlueprint();
    Assembly* spawned = ListsOf(scene).mAssemblies.data[ListsOf(scene).mAssemblies.count - 1];
    ASSERT_NE(spawned, walker);
    EXPECT_TRUE(spawned->HasTag("Kelvan"));
    // The name comes from the blueprint inside the file and not from the dropped path, which was
    // "dropped.png".
    EXPECT_EQ(config.mStandardKelvanPicture, "Hero.png");
    EXPECT_TRUE(walker->mDead) << "the player's body was told to die";

    players.DeleteController(player);
    content.DeleteAssembly(spawned);
    content.DeleteAssembly(walker);
    gUserConfig = saved;
}

// A scene from the workshop library with "Scenes no overwrite if present.":
// the player's scene of that name stays, and the workshop copy loads.
TEST_F(DragDropCopyTest, AWorkshopSceneDoesNotReplaceThePlayersOwn)
{
    const std::u16string base = mScratch.DrivePath().substr(std::u16string(u"DATA:").size());
    mScratch.MakeFolder("Scenes/Workshop");
    // Same name, different tags: the bytes differ, so the check on Scenes/Moon.png can tell the
    // player's file from the workshop's.
    const std::string own = test::PackedSceneBytes("Moon", {"own"});
    const std::string workshop = test::PackedSceneBytes("Moon", {"workshop"});
    mScratch.WriteFile("Scenes/Moon.png", own);
    mScratch.WriteFile("Scenes/Workshop/Moon.png", workshop);
    FileLibrary scenes, workshopScenes;
    scenes.Load(base + u"\\Scenes", u"*.png");
    workshopScenes.Load(base + u"\\Scenes\\Workshop", u"*.png");
    // The fixture's TearDown does not clear these two globals, and they point at local libraries,
    // so the test resets them itself before it returns.
    gSceneLib = &scenes;
    gWorkshopSceneLib = &workshopScenes;

    mDrop.Reset();
    DroppedFile* file = mDrop.NewFile();
    file->mFullPath = win::EnginePath(mScratch.NativePath() + "/Scenes/Workshop/Moon.png");
    file->mContent.SaveBytes(workshop.data(), int(workshop.size()));
    file->mContent.Seek(0);
    file->mKind = GetFileKindW(file->mContent, &file->mItemName);
    // The case is about scenes, so it stops here if the content is not recognised as one.
    ASSERT_EQ(file->mKind, FileTypeScene);
    file->mSupported = true;
    Calls().CopyDroppedFilesToLibraries("Scenes no overwrite if present.");
    EXPECT_EQ(mScratch.ReadFile("Scenes/Moon.png"), own);
    EXPECT_EQ(mFrame->mDropCopy.mDroppedSceneSource, 1);
    EXPECT_EQ(workshopScenes.GetSelectedName(), "Moon.png");
    Calls().SpawnDraggedScene();
    // The pending file is given relative to the Scenes folder. The "Workshop\\" part is what makes
    // the workshop's copy load and not the player's scene of the same name.
    EXPECT_EQ(WStringToString(mGame->mSceneSwitcher->PendingSceneLoad().mFile), "Workshop\\Moon.png");

    // The switcher belongs to the shared game. Taking the request away keeps it from being carried
    // out in a later test.
    mGame->mSceneSwitcher->TakeSceneLoad();
    gSceneLib = nullptr;
    gWorkshopSceneLib = nullptr;
}

// A picture dropped on the blueprint editor becomes an object of the edited
// blueprint with the texture library's selected texture.
TEST_F(DragDropCopyTest, APictureDroppedOnTheBlueprintEditorBecomesAnObject)
{
    Scene& holder = *mGame->mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    BlueprintUndo& editedBlueprint = test::OwnerOf<BlueprintUndo>(holder);
    ASSERT_TRUE(EditModeOf(scene).mEditAssembly);
    PictureMan pictures;
    TextureMan textures;
    // Chosen by hand, since no copy into the texture library runs in this test; the drop takes
    // whatever texture is selected.
    textures.mSelectedTexture = u"Rocks\\grey.png";
    ASSERT_TRUE(Window(EditWindow::KindBlueprintEditor, 0, Height, 400, 300));
    // The window is 400 by 300 pixels in the top left corner, so it covers y from 420 to 720 and
    // the point (200, 570) lies on it.
    Drag(FileTypeTexture, 200, Height - 150);
    // Starts in another part of the editor, so that the switch to the objects, checked below, can
    // be seen.
    editedBlueprint.mBlueprintEdit.mEditWhat = BlueprintEditState::Particles;
    DefaultMan<BlueprintMO>& objects = EditModeOf(scene).mEditAssembly->mBlueprint.mMOs;
    const int32_t before = objects.count;

    Calls().DropFileToBPEditor();
    ASSERT_EQ(objects.count, before + 1);
    // The index is the list's selected entry, so this also checks that the new object was
    // selected.
    EXPECT_EQ(objects.data[objects.selected]->mTextureFile, "Rocks\\grey.png");
    EXPECT_EQ(editedBlueprint.mBlueprintEdit.mEditWhat, BlueprintEditState::Objects);
    EXPECT_FALSE(EditModeOf(scene).mEditAssembly->mUndoSerieOpen) << "the drop's undo series is closed";
    // The edited blueprint is part of the shared scene, so the added object is taken out again.
    objects.RemoveAt(objects.selected);
}

// In the activity's editing, or the scene's with the activity shown, a
// dropped blueprint also becomes the selected activity entry; it is spawned
// as an assembly in every case.
TEST_F(DragDropCopyTest, WhileTheActivityIsEditedOrShownADroppedBlueprintAlsoBecomesAnEntry)
{
    Scene& holder = *mGame->mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    SceneContent& content = test::OwnerOf<SceneContent>(holder);
    SceneUndo& undo = test::OwnerOf<SceneUndo>(holder);
    ASSERT_TRUE(RuntimeOf(scene).mActivity);
    const std::string cart = SavedBlueprint("Elsewhere", "Cart");
    const struct
    {
        // The activity's own editing gives an entry even when the activity is not shown; in the
        // scene's editing it depends on shown. The assembly is spawned in all three cases.
        int32_t mode;
        bool shown;
        bool entry;
    } cases[] = {{EditWhatActivity, false, true}, {EditWhatScene, true, true}, {EditWhatScene, false, false}};
    EditModeOf(scene).mEditMode = true;
    for (const auto& c : cases)
    {
        // Packs both values into one number for the failure message: the last digit is shown, the
        // digits before it are the mode.
        SCOPED_TRACE(c.mode * 10 + c.shown);
        DropBlueprint("", cart);
        Calls().CopyDroppedFilesToLibraries("");
        EditModeOf(scene).mEditWhat = c.mode;
        RuntimeOf(scene).mDrawOptions.mSceneEditShowBPs = c.shown;
        Activity& activity = *RuntimeOf(scene).mActivity;
        // Counted after the copy and just before the spawn, so that the differences below come
        // from the spawn alone.
        const int32_t entries = activity.GetCount(), assemblies = ListsOf(scene).mAssemblies.count;
        Calls().SpawnDraggedBlueprint();
        ASSERT_EQ(ListsOf(scene).mAssemblies.count, assemblies + 1);
        // Removed before the activity is checked, so that a failed check does not leave the
        // assembly in the shared scene.
        content.DeleteAssembly(ListsOf(scene).mAssemblies.data[ListsOf(scene).mAssemblies.count - 1]);
        ASSERT_EQ(activity.GetCount(), entries + (c.entry ? 1 : 0));
        if (!c.entry)
            continue;
        ActivityBlueprint* entry = activity.GetSelected();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->mName, "Cart.png");
        EXPECT_FALSE(undo.mUndoSeriesOpen);
        // The entry goes again, so each case begins with the same activity.
        activity.DeleteSelectedBlueprint();
    }
    // Edit mode, edited part and draw option belong to the shared scene and would otherwise reach
    // later tests.
    EditModeOf(scene).mEditMode = false;
    EditModeOf(scene).mEditWhat = 0;
    RuntimeOf(scene).mDrawOptions.mSceneEditShowBPs = true;
}

TEST_F(DragDropCopyTest, HeaderNamesThatClimbOutAreRefused)
{
    // From the Blueprints folder, two steps up lead out of the scratch folder. The checks
    // therefore look in the data folder's root as well as in the scratch folder and in Blueprints.
    DropBlueprint("", test::PackedBlueprintBytes("..\\..\\evil"));
    // Added to the same drop: a refused name must not hold back the files after it, and a letter
    // outside ASCII is no ground for refusal.
    DropBlueprint("", test::PackedBlueprintBytes("Café"), true);
    Calls().CopyDroppedFilesToLibraries("");
    EXPECT_FALSE(fs::exists(mScratch.NativePath() + "/evil.png"));
    EXPECT_FALSE(fs::exists(mScratch.NativePath() + "/Blueprints/evil.png"));
    EXPECT_FALSE(fs::exists(fs::path(win::NativePath(ResolvePath(u"DATA:"))) / "evil.png"));
    EXPECT_TRUE(fs::exists(mScratch.NativePath() + "/Blueprints/Café.png"));
    EXPECT_EQ(mMain.GetSelectedName(), "Café.png");
}

TEST_F(DragDropCopyTest, ADropRunsItsZoneScriptOrLeavesThePageTheFiles)
{
    Scene& holder = *mGame->mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    LuaMan& lua = *RuntimeOf(scene).mLuaMan;

    // A zone script that fails: one ring entry, and the drop is still finished.
    DropBlueprint("", test::PackedBlueprintBytes("Boom"));
    // The zone is put in by hand and made the hovered one, so no drag has to be played through.
    // The last argument is false, so the overlay runs the script itself.
    Overlay().mDropTargets.AddNew()->Set(3, "BOOM", "error('boom')", RectF(0, 0, Width, Height), true, false);
    Overlay().mHoveredDropTarget = Overlay().mDropTargets.count - 1;
    // The shared Lua state may hold errors from earlier tests; the count below must come from this
    // drop alone.
    lua.ClearErrors();
    Overlay().HandleDrop();
    ASSERT_EQ(lua.GetErrorCount(), 1);
    EXPECT_EQ(lua.GetErrorEntry(0).mSource, "Drop file script");
    // An error in the script does not stop the drop from being closed: the flag and the files are
    // cleared as after a good one.
    EXPECT_FALSE(mDrop.mDropped);
    EXPECT_EQ(mDrop.mFiles.count, 0);
    EXPECT_TRUE(fs::exists(mScratch.NativePath() + "/Blueprints/Boom.png")) << "the drop's own copy still ran";

    // A zone the page handles: nothing runs, and the page's answer finds the files.
    DropBlueprint("", test::PackedBlueprintBytes("Paged"));
    // This script would raise a second error if it ran, so an error count that stays at 1 proves
    // that it did not.
    Overlay().mDropTargets.AddNew()->Set(3, "PAGE", "error('never')", RectF(0, 0, Width, Height), true, true);
    Overlay().mHoveredDropTarget = Overlay().mDropTargets.count - 1;
    Overlay().HandleDrop();
    EXPECT_EQ(lua.GetErrorCount(), 1);
    // Dropped files must outlive HandleDrop here, because the page asks for the copy later,
    // through the Lua call below.
    EXPECT_TRUE(mDrop.mDropped);
    EXPECT_FALSE(fs::exists(mScratch.NativePath() + "/Blueprints/Paged.png"));
    ASSERT_TRUE(lua.RunString("slv:CopyDroppedFilesToLibraries('')", true));
    EXPECT_TRUE(fs::exists(mScratch.NativePath() + "/Blueprints/Paged.png"));

    // Nothing supported: the drop only clears the files.
    mDrop.Reset();
    // mSupported is not set and mAnySupported stays as Reset left it, so HandleDrop finds nothing
    // to copy and no zone to serve.
    mDrop.NewFile()->mFullPath = u"x.txt";
    mDrop.mDropped = true;
    Overlay().HandleDrop();
    EXPECT_EQ(mDrop.mFiles.count, 0);
    EXPECT_FALSE(mDrop.mDropped);

    // A generic pack file does not go to the blueprint editor.
    mDrop.Reset();
    DroppedFile* pack = mDrop.NewFile();
    pack->mKind = 1;
    pack->mSupported = true;
    const Assembly* before = EditModeOf(scene).mEditAssembly;
    Calls().DropFileToBPEditor();
    // The pointer is compared, not the content: the editor must still hold the same assembly.
    EXPECT_EQ(EditModeOf(scene).mEditAssembly, before);
}

}  // namespace
}  // namespace SLV

namespace SLV {
namespace {

// Dropped pictures already in the texture library are selected there, not copied.
TEST_F(DragDropTest, TwoDroppedTexturesAreBothSelected)
{
    PictureMan pictures;
    TextureMan textures;
    // The folder lies in the real texture folder and not in a scratch one, so the process id keeps
    // test runs that go on at the same time apart.
    const std::string folder = "droptest_" + std::to_string(getpid());
    const std::string native = win::NativePath(ResolvePath(u"DATA:Textures")) + "/" + folder;
    fs::create_directories(native);
    mDrop.Reset();
    for (const char* name : {"a.png", "b.png"})
    {
        const std::string bytes = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(24, '\0');
        std::FILE* out = std::fopen((native + "/" + name).c_str(), "wb");
        ASSERT_TRUE(out);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        // Registers the file under its path relative to the texture folder. The copy can then find
        // it as one the library already has.
        ASSERT_NE(textures.AddTexture(win::Utf8ToUtf16(folder) + u"\\" + win::Utf8ToUtf16(name)), nullptr);
        DroppedFile* file = mDrop.NewFile();
        file->mFullPath = win::EnginePath(native + "/" + name);
        file->mKind = 6;
        file->mSupported = true;
    }
    mDrop.mAnySupported = true;
    mFrame->DragCalls()->CopyDroppedFilesToLibraries("");
    const std::u16string first = win::Utf8ToUtf16(folder) + u"\\a.png";
    const std::u16string second = win::Utf8ToUtf16(folder) + u"\\b.png";
    // The library also moves to the folder of the dropped pictures, so that the selection is in
    // view.
    EXPECT_EQ(textures.mCurrentFolder, win::Utf8ToUtf16(folder));
    // The first picture becomes the selected texture and stays so when the second one follows.
    // Both sides are converted to narrow strings, which gtest prints legibly on failure.
    EXPECT_EQ(WStringToString(textures.mSelectedTexture), WStringToString(first));
    EXPECT_EQ(textures.FindTexture(second)->mSelected, 1) << "the second is added to the selection";
    EXPECT_FALSE(fs::exists(native + "/!-Import-")) << "nothing was imported";
    std::error_code error;
    // With an error_code, remove_all reports a failure through it and does not throw, so trouble
    // in the cleanup does not fail the test.
    fs::remove_all(native, error);
}

}  // namespace
}  // namespace SLV
