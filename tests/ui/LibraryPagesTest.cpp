// The library pages on the real headless browser: the shipped pages take
// the lists, changes, selections and decals the engine sends, and the tests
// read the page objects back. Libraries are real folders of a scratch data
// folder; changes come through the file watchers' routing and the reload
// scheduler's timers; Lua runs in a real scene state.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "assembly/Assembly.h"
#include "audio/SoundLib.h"
#include "common/BrowserPages.h"
#include "common/PackedFiles.h"
#include "common/ScratchFolder.h"
#include "common/SharedBrowser.h"
#include "common/ShippedData.h"
#include "editor/EditorFrame.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/FileList.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/EngineFileWatchers.h"
#include "game/FrameClock.h"
#include "game/LibraryReloadScheduler.h"
#include "game/SLVGame.h"
#include "game/SceneSwitcher.h"
#include "gameplay/SceneUpdate.h"
#include "persistence/FileLibrary.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "render/gl/GLTexture.h"
#include "script/LuaMan.h"
#include "script/WorkshopItem.h"
#include "steam/SteamService.h"
#include "ui/CoherentUI.h"
#include "ui/CoherentUIView.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneIdentity.h"
#include "world/SceneSetUp.h"
#include "world/scene/Scene.h"

namespace SLV {
namespace {

// Runs the library pages against ten file libraries loaded from a scratch folder, with the
// engine's global library pointers aimed at the fixture's own members. A test writes files, makes
// a library notice them by a reload or a routed change, and lets Lua calls or the page driver
// queue script text on a window. Deliver then runs that text, and Read evaluates an expression in
// the page to see what arrived. Changes on disk pass through the scheduler's timers first, so
// tests advance time by hand before they update the pages.
class LibraryPagesTest : public test::GamePageTest
{
protected:
    void SetUp() override
    {
        GamePageTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the game and its scene are used.
        if (HasFatalFailure())
            return;
        mGame.mCurrentScene->mMode->mEditMode = true;
        mGame.mEditWindows.mWindowsHidden = 0;

        // Drops the five characters of "DATA:", since the libraries take their folder relative to
        // the data drive, with backslashes.
        const std::u16string root = mFolder.DrivePath().substr(5) + u"\\";
        // Ties each member library to the global the engine reads and to its folder. The scene's
        // own blueprints lie in a folder named Glade, the name the decal tests give the scene.
        // TearDown lists the same globals, so an entry added here needs one there.
        const struct
        {
            FileLibrary* library;
            FileLibrary** global;
            const char* folder;
        } libraries[] = {{&mBlueprints, &gBlueprintLib, "Blueprints"},
                         {&mWorkshopBPs, &gWorkshopBPLib, "Blueprints/Workshop"},
                         {&mDownloadedBPs, &gDownloadedBPLib, "Blueprints/Downloaded"},
                         {&mSceneBPs, &gSceneBPLib, "Blueprints/Scenes/Glade"},
                         {&mScenes, &gSceneLib, "Scenes"},
                         {&mWorkshopScenes, &gWorkshopSceneLib, "Scenes/Workshop"},
                         {&mDownloadedScenes, &gDownloadedSceneLib, "Scenes/Downloaded"},
                         {&mFragments, &gSceneFragmentLib, "Scenes/Fragments"},
                         {&mPSs, &gPSLib, "Particle Systems"},
                         {&mMaterialPSs, &gMaterialPSLib, "Material PSs"}};
        for (const auto& l : libraries)
        {
            // The folder is made before Load reads it; the table's slashes suit the native path,
            // while Load gets backslashes.
            mFolder.MakeFolder(l.folder);
            std::string folder = l.folder;
            for (char& c : folder)
                if (c == '/')
                    c = '\\';
            *l.global = l.library;
            l.library->Load(root + StringToWString(folder), u"*.png");
        }
    }
    // The globals point at members of this fixture, which end with it. They are cleared before the
    // base class tears the game down, so nothing there or in a later test reaches a dead library.
    void TearDown() override
    {
        for (FileLibrary** global : {&gBlueprintLib, &gWorkshopBPLib, &gDownloadedBPLib, &gSceneBPLib, &gSceneLib,
                                     &gWorkshopSceneLib, &gDownloadedSceneLib, &gSceneFragmentLib, &gPSLib,
                                     &gMaterialPSLib})
            *global = nullptr;
        GamePageTest::TearDown();
    }

    LibraryPages& Pages() { return mFrame.mLibraries; }
    LibraryReloadScheduler& Reloads() { return *mGame.mReloadScheduler; }

    // A shipped library page in a shown window, loaded and answering.
    EditWindow* Page(int32_t kind, const std::string& file)
    {
        // The file name serves both as the window's title and as the end of its address.
        return ShownPage(kind, file, GetEditorPageBaseURL() + file);
    }
    // Runs the queued page texts (and the pages' Lua).
    void Deliver() { mFrame.PollEditWindows(false, false); }
    // Runs Lua in the game's state and fails on any error logged so far, not only on one from this
    // call. A failed assert() inside the Lua text counts too, which is how tests check values that
    // never leave Lua.
    void Run(const std::string& lua)
    {
        EXPECT_TRUE(Lua().RunString(lua, true));
        std::string error;
        // The comma expression fills the text first and then prints it; it is evaluated only when
        // the check fails.
        EXPECT_EQ(Lua().GetErrorCount(), 0) << (Lua().GetError(error), error);
    }
    // Only puts the file on disk. A library learns of it through Reload or through a routed
    // change, so a test can look at the state in between. Scenes are written with the same
    // blueprint bytes.
    void Write(const std::string& path, const std::string& title)
    {
        mFolder.WriteFile(path, test::PackedBlueprintBytes(title));
    }
    // Tells no library either; the listing stays as it was until a change or a reload comes.
    void Remove(const std::string& path) { std::remove((mFolder.NativePath() + "/" + path).c_str()); }
    // Hands changes of the blueprints' folder to the watchers' routing.
    void RouteBlueprintChange(const std::u16string& path, int action)
    {
        // The queue is emptied first, so that each call routes exactly one change.
        mGame.mFileWatchers->mChanges.Clear();
        *mGame.mFileWatchers->mChanges.AddNew() = FileChange{path, uint8_t(action)};
        mGame.mFileWatchers->RouteChanges(EngineFileWatchers::WatchBlueprints);
    }

    FileLibrary mBlueprints, mWorkshopBPs, mDownloadedBPs, mSceneBPs, mScenes, mWorkshopScenes, mDownloadedScenes,
        mFragments, mPSs, mMaterialPSs;
};

// ---- Lists

TEST_F(LibraryPagesTest, AFolderTreeReachesThePageFolderByFolder)
{
    EditWindow* page = Page(EditWindow::KindBlueprintLibrary, "slv_blueprint_lib.html");
    ASSERT_TRUE(page);
    Write("Tree/A/a1.png", "a1");
    Write("Tree/A/a2.png", "a2");
    Write("Tree/B/b1.png", "b1");
    FileList list;
    list.Scan(u"DATA:", mFolder.DrivePath().substr(5) + u"\\Tree", {u"*.png"}, false);
    // The page gets a flat file array, and each folder carries the index of its first file and a
    // count. The script cuts each folder's slice out and checks that every file in it points back
    // to that folder; names are sorted because the listing order is not fixed.
    LibraryPages::SendLibraryTreeToPage(page, list, "bplib");
    Deliver();
    // The folders come in the order the file system lists them.
    EXPECT_EQ(Read(*page, "bplib.dirs.map(function (d, i) {"
                          "  var files = bplib.files.slice(d.first, d.first + d.count);"
                          "  return d.name + ':' + d.count + ':' + files.map(function (f) { return f.name; }).sort()"
                          "    + ':' + files.every(function (f) { return f.dir === i; });"
                          "}).sort().join(' ')"),
              "A:2:a1.png,a2.png:true B:1:b1.png:true");
    EXPECT_EQ(Read(*page, "bplib.files.length"), "3");
}

// Library files come from downloads and drops: every character of a name
// reaches the page as it is.
TEST_F(LibraryPagesTest, NamesReachThePageIntact)
{
    EditWindow* page = Page(EditWindow::KindBlueprintLibrary, "slv_blueprint_lib.html");
    ASSERT_TRUE(page);
    // Each name holds a character that has a meaning of its own in a script string, a URL or a
    // page: a quote, a backslash, a hash, a line break, non-ASCII bytes, a closing tag.
    const std::string names[] = {"it's", "back\\slash", "#hash", "line\nbreak", "n\xC3\xA4me", "</script>\"'"};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        // The list is filled by hand, because a name with a slash cannot exist as a file on disk.
        // The range {0, 1} gives the one folder the one file at index 0.
        FileList list;
        list.folders.Add(u"Sub");
        list.files.Add(u"Sub\\" + StringToWString(name) + u".png");
        list.folderRanges.Add(FolderRange{0, 1});
        LibraryPages::SendLibraryTreeToPage(page, list, "bplib");
        Deliver();
        const size_t slash = name.find('\\');
        // The page takes the part after the last backslash as the name: "Sub\back\slash.png" shows
        // as "slash.png", while its path stays complete.
        const std::string plain = (slash == std::string::npos ? name : name.substr(slash + 1)) + ".png";
        // The expected name travels percent-encoded and the page compares it, so the check itself
        // does not depend on the quoting it tests.
        EXPECT_EQ(Read(*page, "bplib.files[0].name === decodeURIComponent('" + PercentEncode(plain) + "')"), "true");
        EXPECT_EQ(Read(*page, "bplib.files[0].path === decodeURIComponent('" + PercentEncode("Sub\\" + name + ".png") +
                                  "')"),
                  "true");
        // Each list replaces the one before; had it been appended, the second name would already
        // make two.
        EXPECT_EQ(Read(*page, "bplib.files.length"), "1");
    }
}

TEST_F(LibraryPagesTest, ARemovedFileLeavesThePageWithTheNextChanges)
{
    EditWindow* page = Page(EditWindow::KindBlueprintLibrary, "slv_blueprint_lib.html");
    ASSERT_TRUE(page);
    Write("Blueprints/Rover.png", "Rover");
    Write("Blueprints/Kart.png", "Kart");
    mBlueprints.Reload();
    Run("slv:EdyUpdateBlueprintLib()");
    Deliver();
    EXPECT_EQ(Read(*page, "bplib.files.length"), "2");

    // The file goes first and the change is routed after it, the order in which a watcher would
    // report it.
    Remove("Blueprints/Kart.png");
    RouteBlueprintChange(u"Kart.png", FileRemoved);
    // The change waits for its timer: nothing on the page in between.
    Reloads().ProcessLibraryReloads(0.1f, false);
    mFrame.UpdateLibraryPages();
    Deliver();
    EXPECT_EQ(Read(*page, "bplib.files.length"), "2");
    // The second step of 0.1 brings the time to 0.2, which ends the timer that the first step left
    // running.
    Reloads().ProcessLibraryReloads(0.1f, false);
    mFrame.UpdateLibraryPages();
    Deliver();
    EXPECT_EQ(Read(*page, "bplib.names()"), "Rover.png");
    // One routed change counts as one, and the first full listing did not count.
    EXPECT_EQ(Read(*page, "bplib.changes"), "1");
}

TEST_F(LibraryPagesTest, AFileWrittenOnDiskArrivesAsOneChangeOnceItsTimerRan)
{
    EditWindow* page = Page(EditWindow::KindBlueprintLibrary, "slv_blueprint_lib.html");
    ASSERT_TRUE(page);
    // Gives the page its listing while the folder is still empty, so a file seen later can only
    // have come through the changes.
    Run("slv:EdyUpdateBlueprintLib()");
    Deliver();
    Write("Blueprints/Hopper.png", "Hopper");
    RouteBlueprintChange(u"Hopper.png", FileAdded);
    RouteBlueprintChange(u"Hopper.png", FileChanged);
    // Three steps of 0.05 make 0.15, still short of the delay; the fourth step below completes it.
    // The pages are updated at every step, so the timer alone holds the file back.
    for (float frame : {0.05f, 0.05f, 0.05f})
    {
        Reloads().ProcessLibraryReloads(frame, false);
        mFrame.UpdateLibraryPages();
    }
    Deliver();
    EXPECT_EQ(Read(*page, "bplib.files.length"), "0");
    Reloads().ProcessLibraryReloads(0.05f, false);
    mFrame.UpdateLibraryPages();
    Deliver();
    EXPECT_EQ(Read(*page, "bplib.names()"), "Hopper.png");
    // Both routed changes are counted, the adding and the changing, though the name is listed
    // once.
    EXPECT_EQ(Read(*page, "bplib.changes"), "2");
}

// A listed item opens by a double click and, once clicked, by the tab's Open
// button: a scene into the game, a blueprint (the scene's own ones too) into
// the blueprint editor.
TEST_F(LibraryPagesTest, ListedItemsOpenByDoubleClickAndByTheOpenButton)
{
    Write("Scenes/Glade.png", "Glade");
    Write("Scenes/Workshop/Dune.png", "Dune");
    Write("Blueprints/Scenes/Glade/Hopper.png", "Hopper");
    Write("Blueprints/Crate.png", "Crate");
    for (FileLibrary* library : {&mScenes, &mWorkshopScenes, &mSceneBPs, &mBlueprints})
        library->Reload();
    EditWindow* scenes = Page(EditWindow::KindSceneLibrary, "slv_scene_lib.html");
    ASSERT_TRUE(scenes);
    Run("slv:EdyUpdateSceneLib() slv:EdyUpdateWorkshopSceneLib()");
    Deliver();
    // A click, or a double click as two clicks on one entry.
    const auto act = [](const std::string& list, const std::string& event) {
        // Picks the first entry of the given list. The event bubbles, so a handler on an element
        // above the entry sees it as well.
        const std::string click =
            "document.querySelector('#" + list + " .lib_file').dispatchEvent(new MouseEvent('click', {bubbles: true}));";
        return event == "dblclick" ? click + click : click;
    };
    struct Case
    {
        const char* what;
        std::string script;
        std::u16string loaded;
    };
    // The workshop case switches to its tab first and expects the folder in front of the name,
    // since the load is named relative to Scenes. The last case uses a list with nothing picked
    // and must leave no load behind.
    const Case cases[] = {
        {"double click", act("scenelib_list", "dblclick"), u"Glade.png"},
        {"click, then Open", act("scenelib_list", "click") + "scenelib.open_selected();", u"Glade.png"},
        {"a workshop scene names its folder", "tab_show_lib(1);" + act("ws_scenelib_list", "dblclick"),
         u"Workshop\\Dune.png"},
        {"Open with nothing clicked", "dl_scenelib.open_selected();", u""},
    };
    for (const Case& c : cases)
    {
        // Takes away whatever load is pending, so that a case that opens nothing reads an empty
        // name and not the previous case's.
        mGame.mSceneSwitcher->TakeSceneLoad();
        scenes->ExecuteScript(c.script);
        Deliver();
        EXPECT_EQ(mGame.mSceneSwitcher->PendingSceneLoad().mFile, c.loaded) << c.what;
    }
    mGame.mSceneSwitcher->TakeSceneLoad();

    EditWindow* blueprints = Page(EditWindow::KindBlueprintLibrary, "slv_blueprint_lib.html");
    ASSERT_TRUE(blueprints);
    Run("slv:EdyUpdateSceneBPLib() slv:EdyUpdateBlueprintLib()");
    Deliver();
    // Nothing is double clicked here: one click selects, and open_selected must carry that
    // selection into the editor.
    blueprints->ExecuteScript("tab_show_lib(3);" + act("scenebplib_list", "click") + "scenebplib.open_selected();");
    Deliver();
    const Assembly* edited = mGame.mCurrentScene->mMode->mEditAssembly;
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->mBlueprint.mName, "Hopper");
    // The plain library names the data folder's "Blueprints", which this
    // fixture's libraries do not stand in: the request is read off the page.
    blueprints->ExecuteScript("tab_show_lib(0);" + act("bplib_list", "dblclick"));
    // The text is read before any Deliver, so the load is never carried out. The dot arrives as
    // %2E and the backslash as %5C, which keeps the path whole inside the quoted Lua string.
    EXPECT_EQ(Read(*blueprints, "get_lua_script()"),
              "slv:EdySelectBlueprintInLib('Crate%2Epng') "
              "slv:LoadBlueprintForEditing('Blueprints%5CCrate%2Epng', true, 0, true)");
}

// Two presses through the view, as a person's double click reaches the
// page: the browser makes a dblclick only from the click count it is told.
TEST_F(LibraryPagesTest, APersonsDoubleClickOnASceneOpensIt)
{
    Write("Scenes/Glade.png", "Glade");
    mScenes.Reload();
    EditWindow* scenes = ShownPage(EditWindow::KindSceneLibrary, "SCENE LIBRARY",
                                   GetEditorPageBaseURL() + "slv_scene_lib.html", VectorF(320, 240));
    ASSERT_TRUE(scenes);
    Run("slv:EdyUpdateSceneLib()");
    Deliver();
    const std::string row = "document.querySelector('#scenelib_list .lib_file')";
    // The list reaches the document some time after the script is sent, so the test waits for the
    // row before measuring it.
    ASSERT_TRUE(test::UpdateUntil(*scenes->mView, [&] { return Read(*scenes, "!!" + row) == "true"; }));
    // A point a little inside the row's top left corner, rounded because the mouse calls take
    // whole pixels.
    const int x = std::stoi(Read(*scenes, "Math.round(" + row + ".getBoundingClientRect().left + 20)"));
    const int y = std::stoi(Read(*scenes, "Math.round(" + row + ".getBoundingClientRect().top + 5)"));
    mGame.mSceneSwitcher->TakeSceneLoad();
    // The presses carry no position of their own, so the pointer has to be on the row before them.
    scenes->mView->MouseMove(x, y);
    for (int i = 0; i < 2; ++i)
    {
        scenes->mView->MouseDown(1);
        scenes->mView->MouseUp(1);
    }
    // The click passes through the browser and comes back as queued Lua, so every round both
    // updates the view and delivers the text, until a load is pending.
    ASSERT_TRUE(test::UpdateUntil(*scenes->mView, [&] {
        Deliver();
        return !mGame.mSceneSwitcher->PendingSceneLoad().mFile.empty();
    })) << "the double click opened nothing";
    EXPECT_EQ(mGame.mSceneSwitcher->PendingSceneLoad().mFile, u"Glade.png");
    mGame.mSceneSwitcher->TakeSceneLoad();
}

// A person who clicks an entry has the pointer on it: the entry must show
// as picked there, not merely as hovered.
TEST_F(LibraryPagesTest, ThePickedEntryLooksPickedUnderThePointer)
{
    EditWindow* page = ShownPage(EditWindow::KindTextureLibrary, "TEXTURE LIBRARY",
                                 GetEditorPageBaseURL() + "slv_texture_lib.html", VectorF(320, 240));
    ASSERT_TRUE(page);
    // Filled through the page's own functions, without a library behind it. Two entries are
    // needed: Rock is picked, while Crate comes first and is the unpicked one to compare with.
    page->ExecuteScript("lib_add_file('Crate.png','Crate.png',0); lib_add_file('Rock.png','Rock.png',0);"
                        "lib_update_finish(); lib_select_file('Rock.png');");
    const std::string picked = "document.querySelector('.lib_selected')";
    const std::string colour = "getComputedStyle(" + picked + ").backgroundColor";
    ASSERT_TRUE(test::UpdateUntil(*page->mView, [&] { return Read(*page, "!!" + picked) == "true"; }));
    const std::string away = Read(*page, colour);
    const std::string unpicked = Read(*page, "getComputedStyle(document.querySelector('.lib_file')).backgroundColor");
    // Without a visible difference the final comparison would prove nothing, as both colours would
    // be the plain one.
    ASSERT_NE(away, unpicked) << "the picked entry is not marked at all";

    const int x = std::stoi(Read(*page, "Math.round(" + picked + ".getBoundingClientRect().left + 20)"));
    const int y = std::stoi(Read(*page, "Math.round(" + picked + ".getBoundingClientRect().top + 5)"));
    // The move is repeated in every round, so that the hover does not hang on a single event
    // reaching the page at the right moment.
    ASSERT_TRUE(test::UpdateUntil(*page->mView, [&] {
        page->mView->MouseMove(x, y);
        return Read(*page, picked + ".matches(':hover')") == "true";
    })) << "the pointer at " << x << "," << y << " does not hover the picked entry";
    // The colour measured before the pointer came must hold under it, so the hover style may not
    // win over the picked one.
    EXPECT_EQ(Read(*page, colour), away);
}

TEST_F(LibraryPagesTest, AHiddenWindowGetsItsListWhenShownAgain)
{
    EditWindow* page = Page(EditWindow::KindSceneLibrary, "slv_scene_lib.html");
    ASSERT_TRUE(page);
    Write("Scenes/Glade.png", "Glade");
    mScenes.Reload();
    // Hidden before the update is asked for, so both the direct call and the page driver meet a
    // window that is not shown.
    page->mVisible = false;
    Run("slv:EdyUpdateSceneLib()");
    EXPECT_EQ(page->mQueuedScript, "");
    Run("slv:EdyReloadSceneLib()");
    Reloads().ProcessLibraryReloads(0.2f, false);
    mFrame.UpdateLibraryPages();
    EXPECT_EQ(page->mQueuedScript, "");
    // The flag stays set while the window is hidden; it is what remembers that a listing is still
    // owed.
    EXPECT_TRUE(*Reloads().PageFlag(LibScenes));

    page->mVisible = true;
    // No new reload happens here: the remembered flag alone makes the driver send the list, and
    // sending clears it.
    mFrame.UpdateLibraryPages();
    Deliver();
    EXPECT_EQ(Read(*page, "scenelib.names()"), "Glade.png");
    EXPECT_FALSE(*Reloads().PageFlag(LibScenes));
}

TEST_F(LibraryPagesTest, AFullUpdateKeepsTheBlueprintChangesAndDropsTheScenes)
{
    EditWindow* blueprints = Page(EditWindow::KindBlueprintLibrary, "slv_blueprint_lib.html");
    EditWindow* scenes = Page(EditWindow::KindSceneLibrary, "slv_scene_lib.html");
    ASSERT_TRUE(blueprints && scenes);
    Write("Blueprints/Rover.png", "Rover");
    Write("Scenes/Glade.png", "Glade");
    mBlueprints.Reload();
    mScenes.Reload();
    // Each library now has a change waiting and each page a full listing due, so one update meets
    // both at once.
    mBlueprints.AddFileChange(FileChange{u"Rover.png", FileChanged}, FileChanged);
    mScenes.AddFileChange(FileChange{u"Glade.png", FileChanged}, FileChanged);
    *Reloads().PageFlag(LibBlueprints) = true;
    *Reloads().PageFlag(LibScenes) = true;
    mFrame.UpdateLibraryPages();
    Deliver();
    EXPECT_EQ(Read(*blueprints, "bplib.names()"), "Rover.png");
    // The blueprint page gets its waiting change along with the full list and counts 1; the scene
    // page gets the list alone and counts 0.
    EXPECT_EQ(Read(*blueprints, "bplib.changes"), "1");
    EXPECT_EQ(Read(*scenes, "scenelib.names()"), "Glade.png");
    EXPECT_EQ(Read(*scenes, "scenelib.changes"), "0");
    // Sent or dropped, the waiting changes are used up on both sides, so the next update cannot
    // bring them again.
    EXPECT_EQ(mBlueprints.mWindowChanges.count, 0);
    EXPECT_EQ(mScenes.mWindowChanges.count, 0);
}

TEST_F(LibraryPagesTest, OnlyANameTheLibraryListsSelects)
{
    EditWindow* page = Page(EditWindow::KindBlueprintLibrary, "slv_blueprint_lib.html");
    ASSERT_TRUE(page);
    Write("Blueprints/My Rover.png", "My Rover");
    mBlueprints.Reload();
    // Names come percent-encoded: %20 is the space in the listed name.
    Run("slv:EdySelectBlueprintInLib('My%20Rover.png')");
    Deliver();
    EXPECT_EQ(Read(*page, "bplib.selected"), "My Rover.png");
    // In turn a name not listed, a malformed escape (%2G), a path that leads back to the very file
    // but is not its listed name, and no name. None of them may disturb the selection made above,
    // in the page or in the library.
    for (const char* name : {"Nobody.png", "My%2GRover.png", "..%5CBlueprints%5CMy%20Rover.png", ""})
    {
        SCOPED_TRACE(name);
        Run(std::string("slv:EdySelectBlueprintInLib('") + name + "')");
        Deliver();
        EXPECT_EQ(Read(*page, "bplib.selected"), "My Rover.png");
        EXPECT_EQ(mBlueprints.GetSelectedName(), "My Rover.png");
    }
}

TEST_F(LibraryPagesTest, TheDownloadedScenesUpdateSendsNoPageText)
{
    EditWindow* page = Page(EditWindow::KindSceneLibrary, "slv_scene_lib.html");
    ASSERT_TRUE(page);
    Run("slv:EdyUpdateDownloadedSceneLib()");
    EXPECT_EQ(page->mQueuedScript, "");
    // The call only marks changes as pending with the scheduler, so nothing is queued on the page
    // yet.
    EXPECT_TRUE(Reloads().IsChangesPending(LibDownloadedScenes));
}

TEST_F(LibraryPagesTest, ATextureChangeRefreshesTheTexturePagesPictures)
{
    EditWindow* page = Page(EditWindow::KindTextureLibrary, "slv_texture_lib.html");
    ASSERT_TRUE(page);
    Reloads().RestartChangesTimer(LibTextures);
    // The page driver is not called in this test: the refresh comes from the scheduler's own run,
    // and the flag it sets is still up at the end.
    Reloads().ProcessLibraryReloads(0.2f, false);
    Deliver();
    EXPECT_EQ(Read(*page, "texture_refreshes"), "1");
    EXPECT_TRUE(*Reloads().PageFlag(LibTextures));
}

// A texture rendered from a layer is a texture of the library at once, and
// the texture page takes the new listing when it next updates.
TEST_F(LibraryPagesTest, ARenderedTextureJoinsTheTextureLibrary)
{
    // This folder lies under the resolved texture folder, and the process id in its name keeps
    // test runs side by side from sharing it.
    const std::string folder = "rendered_" + std::to_string(getpid());
    const std::string native = win::NativePath(ResolvePath(u"DATA:Textures")) + "/" + folder;
    std::filesystem::create_directories(native);
    // Four by four pixels of four bytes each, 64 bytes, all at full value.
    const std::vector<uint8_t> pixels(size_t(4) * 4 * 4, 255);
    File png;
    ASSERT_TRUE(EncodePNG(pixels.data(), VectorI(4, 4), true, VectorI(), &png, nullptr));
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the texture is added.
    std::ofstream(native + "/RenderedTexture.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.GetData()), png.GetSize());
    const std::u16string name = StringToWString(folder) + u"\\RenderedTexture.png";
    *Reloads().PageFlag(LibTextures) = false;

    // The path is handed over with its "Textures\" prefix, but the texture is listed under the
    // part after it.
    mFrame.AddRenderedTexture(u"Textures\\" + name);
    EXPECT_NE(mTextures.FindTexture(name), nullptr);
    EXPECT_TRUE(*Reloads().PageFlag(LibTextures));
    const int32_t textures = mTextures.mFileTextures.count;
    mFrame.AddRenderedTexture(u"Textures\\" + name);
    EXPECT_EQ(mTextures.mFileTextures.count, textures) << "a second hand-over adds no second texture";
    // Anything not below the texture folder is no texture of the library.
    mFrame.AddRenderedTexture(u"Blueprints\\" + name);
    EXPECT_EQ(mTextures.FindTexture(u"..\\Blueprints\\" + name), nullptr);
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    std::filesystem::remove_all(native, ec);
}

// The audio library window shows on demand; its page takes the sound
// library's folders and files, and the selection, only while it is shown.
TEST_F(LibraryPagesTest, TheAudioPageShowsOnDemandAndListsTheSoundFolder)
{
    // Only the first four bytes of each format: the files are listed here, never played.
    mFolder.WriteFile("Audio/Engines/hum.wav", "RIFF");
    mFolder.WriteFile("Audio/Engines/rattle.wav", "RIFF");
    mFolder.WriteFile("Audio/Hits/thud.ogg", "OggS");
    SoundLib sounds;
    // The folder is set before Init, which reads the list from it.
    sounds.mAudioFolder = mFolder.DrivePath().substr(5) + u"\\Audio";
    sounds.Init();
    EditWindow* page = Page(EditWindow::KindAudioLibrary, "slv_sound_lib.html");
    ASSERT_TRUE(page);
    UserConfig config;
    config.mEulaAccepted = true;
    UserConfig* saved = gUserConfig;
    gUserConfig = &config;

    // The window is already shown, so the call has nothing to show and returns false. The result
    // is kept in a Lua global, which lasts until the next Run can check it.
    Run("shown = slv:AutoShowAudioLib()");
    Run("assert(shown == false)");
    page->mVisible = false;
    Run("slv:EdyUpdateAudioLib()");
    EXPECT_EQ(page->mQueuedScript, "") << "a hidden page is sent nothing";
    // Now that the window is hidden, the same call shows it and returns true.
    Run("shown = slv:AutoShowAudioLib()");
    Run("assert(shown == true)");
    EXPECT_TRUE(page->mVisible);

    Run("slv:EdyUpdateAudioLib()");
    Deliver();
    EXPECT_EQ(Read(*page, "lib_plain.files.map(function (f) { return f.path; }).sort().join(' ')"),
              "Engines\\hum.wav Engines\\rattle.wav Hits\\thud.ogg");
    Run("slv:EdySelectSound('Engines%5Crattle.wav', false, false)");
    Deliver();
    EXPECT_EQ(Read(*page, "lib_plain.selected"), "Engines\\rattle.wav");
    ASSERT_TRUE(sounds.FindFile(u"Engines\\rattle.wav"));
    // The selection is kept in the sound library as well as in the page.
    EXPECT_TRUE(sounds.FindFile(u"Engines\\rattle.wav")->mSelected);
    // An unknown name selects nothing and sends nothing.
    Run("slv:EdySelectSound('Engines%5Cnone.wav', false, false)");
    EXPECT_EQ(page->mQueuedScript, "");

    // After a reload the page driver rebuilds the shown page once.
    mFolder.WriteFile("Audio/Hits/bang.wav", "RIFF");
    Reloads().RestartReloadTimer(LibSounds);
    // The reload itself only raises the page flag; the list goes out with the driver's next
    // update, which lowers the flag again.
    Reloads().ProcessLibraryReloads(0.2f, false);
    ASSERT_TRUE(*Reloads().PageFlag(LibSounds));
    Pages().UpdateLibraryPages();
    EXPECT_FALSE(*Reloads().PageFlag(LibSounds));
    Deliver();
    // The three files from the start and bang.wav.
    EXPECT_EQ(Read(*page, "lib_plain.files.length"), "4");
    gUserConfig = saved;
}

// The texture manager's folder alone: the page is not told.
TEST_F(LibraryPagesTest, SelectTextureDirSelectsInTheTextureManagerOnly)
{
    EditWindow* page = Page(EditWindow::KindTextureLibrary, "slv_texture_lib.html");
    ASSERT_TRUE(page);
    // %5C is the backslash between the two folder names.
    Run("slv:SelectTextureDir('Rocks%5CGrey')");
    EXPECT_EQ(mTextures.mCurrentFolder, u"Rocks\\Grey");
    EXPECT_EQ(page->mQueuedScript, "");
    Run("slv:SelectTextureDir('Rocks%G1')");
    EXPECT_EQ(mTextures.mCurrentFolder, u"Rocks\\Grey") << "a malformed escape names no folder";
}

// ---- Scripts

TEST_F(LibraryPagesTest, TheTestNumberIsReadFromItsBits)
{
    // The bits hold the exponent 129 - 127 = 2 and the mantissa 1.625, and 1.625 * 4 = 6.5; cut to
    // a whole number this gives 6.
    mFrame.mMaintenance.mTestNumber = 0x40D00000u;  // 6.5
    Run("t = slv:GetMyTestFPNTrunc() t3 = slv:GetMyTestFPNTrunc3() e = slv:GetMyTestFPNTruncExp()"
        " h = slv:GetMyTestFPNTruncHex() f = slv:GetMyTestFPNTruncFin()");
    Run("assert(t == 6 and t3 == 26 and e == 2 and h == '40D00000' and f == 'number is finite')");
    // Infinity: every exponent bit set.
    Run("for bit = 23, 30 do slv:SetMyTestFPNBit(bit, true) end slv:SetMyTestFPNBit(22, false)");
    // A float with all its exponent bits set is not finite whatever its mantissa holds, so the bit
    // 20 left over from 6.5 makes no difference.
    Run("assert(slv:GetMyTestFPNTruncFin() == 'number is not finite')");
    // One index before the list and one just past its end: both give an empty string and raise no
    // error.
    Run("assert(slv:DefaultZOrderGet(-1) == '' and slv:DefaultZOrderGet(slv:DefaultZOrderGetCount()) == '')");
}

// A scene takes its own copy of the default z-order when it is set up.
TEST_F(LibraryPagesTest, AScenesSetUpCopiesTheDefaultZOrder)
{
    // Cleared first, so that the list holds just these two names and index 2 lies past its end.
    Run("slv:DefaultZOrderClear() slv:DefaultZOrderAdd('Back') slv:DefaultZOrderAdd('Front')");
    Scene& scene = mGame.mMenuScene;
    scene.Init(VectorI(64, 64), 60, "user", "computer");
    scene.SetUp().SetUp(mFrame.mMaintenance.GetDefaultZOrder());
    EXPECT_EQ(scene.Update().ZOrderGet(0), "Back");
    EXPECT_EQ(scene.Update().ZOrderGet(1), "Front");
    EXPECT_EQ(scene.Update().ZOrderGet(2), "");
    // Grows the default list after the copy; if the scene shared the list, index 2 would now read
    // "Later".
    Run("slv:DefaultZOrderAdd('Later')");
    EXPECT_EQ(scene.Update().ZOrderGet(2), "") << "the scene keeps the list it copied";
}

TEST_F(LibraryPagesTest, TheSaveAsNamesAreIndependent)
{
    // Both are set before either is read, so a shared field would show the second name twice.
    Run("slv:SetPSSaveAsName('Smoke') slv:SetMaterialPSSaveAsName('Sparks')");
    Run("assert(slv:GetPSSaveAsName() == 'Smoke' and slv:GetMaterialPSSaveAsName() == 'Sparks')");
}

// Scripts that came with a downloaded item may not delete the player's
// files; a page's script may.
TEST_F(LibraryPagesTest, DownloadedScriptsMayNotDeleteLibraryFiles)
{
    Write("Blueprints/Rover.png", "Rover");
    mBlueprints.Reload();
    // A blueprint is selected beforehand, so a delete that got through would have a file to
    // remove.
    ASSERT_TRUE(mBlueprints.SelectByName("Rover.png"));
    {
        // Lua run while this object lives counts as downloaded; the block ends it before the
        // page's turn.
        DownloadedRun downloaded(&Lua(), true);
        for (const char* method : {"EdyDeleteSelectedBlueprint", "OpenFileFolderShell", "TestFunc"})
        {
            SCOPED_TRACE(method);
            // Errors add up over the loop, so each call is measured against the count just before
            // it.
            const int32_t errors = Lua().GetErrorCount();
            // The four backslashes become two in the Lua text and a single one in the path.
            const std::string args = std::string(method) == "OpenFileFolderShell" ? "'Blueprints\\\\Rover.png'" : "";
            // RunString still returns true for a refused call; the refusal shows only in the error
            // log.
            EXPECT_TRUE(Lua().RunString(std::string("slv:") + method + "(" + args + ")", true));
            ASSERT_EQ(Lua().GetErrorCount(), errors + 1);
            bool told = false;
            // Searches the whole log for the message, so its place among the entries does not
            // matter.
            for (int32_t i = 0; i < Lua().GetErrorCount(); ++i)
                told = told || Lua().GetErrorEntry(i).mText ==
                                   std::string(method) + " is not available to downloaded scripts";
            EXPECT_TRUE(told);
        }
    }
    EXPECT_TRUE(std::ifstream(mFolder.NativePath() + "/Blueprints/Rover.png").good());
    // A state that held downloaded code refuses until its next open.
    Lua().Open();
    // Drops the three refusals, since the check after the page's delete expects a count of zero.
    Lua().ClearErrors();
    EditWindow* page = Page(EditWindow::KindBlueprintLibrary, "slv_blueprint_lib.html");
    ASSERT_TRUE(page);
    // The page queues the call as its own Lua, and Deliver runs it. The selection was made in the
    // library and not in Lua, so it outlives the reopened state.
    page->ExecuteScript("lib_lua('slv:EdyDeleteSelectedBlueprint()');");
    Deliver();
    EXPECT_EQ(Lua().GetErrorCount(), 0);
    EXPECT_FALSE(std::ifstream(mFolder.NativePath() + "/Blueprints/Rover.png").good());
}

// ---- Decals

class LibraryDecalsTest : public LibraryPagesTest
{
protected:
    void SetUp() override
    {
        LibraryPagesTest::SetUp();
        // The name matches the folder Blueprints/Scenes/Glade, so that library holds this scene's
        // own blueprints.
        mGame.mCurrentScene->Identity().SetName("Glade");
    }
    // Returns "first|second|overridden" for one file. A file the page was told has no decal reads
    // "||false", while one it was never told about reads "none".
    std::string Decal(EditWindow& page, const std::string& object, const std::string& file)
    {
        const std::string d = object + ".decals['" + file + "']";
        return Read(page, d + " ? [" + d + ".first, " + d + ".second, " + d + ".overridden].join('|') : 'none'");
    }
    // Items are held by pointer, so the returned reference stays good when the vector grows. The
    // tests use type 3 for blueprints and 2 for scenes.
    WorkshopItem& Item(const std::string& name, int32_t type, bool holder, bool published, bool curated)
    {
        mSteam.mItems.push_back(std::make_unique<WorkshopItem>());
        WorkshopItem& item = *mSteam.mItems.back();
        item.mName = name;
        item.mType = type;
        item.mLibraryHolder = holder;
        item.mPublishedByUser = published;
        item.mCurated = curated;
        return item;
    }

    SteamService mSteam;
};

TEST_F(LibraryDecalsTest, AWorkshopSceneOverridesTheLibrarysUntilItIsGone)
{
    EditWindow* page = Page(EditWindow::KindSceneLibrary, "slv_scene_lib.html");
    ASSERT_TRUE(page);
    Write("Scenes/Moon.png", "Moon");
    Write("Scenes/Sun.png", "Sun");
    Write("Scenes/Workshop/Moon.png", "Moon");
    mScenes.Reload();
    mWorkshopScenes.Reload();
    Pages().SendSceneLibDecals();
    Deliver();
    EXPECT_EQ(Decal(*page, "scenelib", "Moon.png"), "decal_overriden_by_workshop.png||true");
    EXPECT_EQ(Decal(*page, "scenelib", "Sun.png"), "||false");
    // The workshop library is not reloaded and still lists Moon, yet the mark must go: the file
    // itself has to be there.
    Remove("Scenes/Workshop/Moon.png");
    Pages().SendSceneLibDecals();
    Deliver();
    EXPECT_EQ(Decal(*page, "scenelib", "Moon.png"), "||false");
}

TEST_F(LibraryDecalsTest, ABlueprintIsMarkedByTheCopyThatStandsInForIt)
{
    EditWindow* page = Page(EditWindow::KindBlueprintLibrary, "slv_blueprint_lib.html");
    ASSERT_TRUE(page);
    for (const char* name : {"Rover", "Kart", "Plain"})
        Write(std::string("Blueprints/") + name + ".png", name);
    // Rover has its second copy in the scene and Kart in the workshop, so each mark has one
    // possible cause; Plain has no copy and must stay unmarked.
    Write("Blueprints/Scenes/Glade/Rover.png", "Rover");
    Write("Blueprints/Workshop/Kart.png", "Kart");
    for (FileLibrary* library : {&mBlueprints, &mWorkshopBPs, &mSceneBPs})
        library->Reload();
    Pages().SendBlueprintLibDecals();
    Deliver();
    EXPECT_EQ(Decal(*page, "bplib", "Rover.png"), "decal_overriden_by_scene.png||true");
    EXPECT_EQ(Decal(*page, "bplib", "Kart.png"), "decal_overriden_by_workshop.png||true");
    EXPECT_EQ(Decal(*page, "bplib", "Plain.png"), "||false");
}

TEST_F(LibraryDecalsTest, APublishedWorkshopBlueprintShowsItsOwnershipAndTheScenesOverride)
{
    EditWindow* page = Page(EditWindow::KindBlueprintLibrary, "slv_blueprint_lib.html");
    ASSERT_TRUE(page);
    Write("Blueprints/Workshop/Rover.png", "Rover");
    Write("Blueprints/Workshop/Kart.png", "Kart");
    Write("Blueprints/Scenes/Glade/Rover.png", "Rover");
    mWorkshopBPs.Reload();
    mSceneBPs.Reload();
    // Of two items of one name and type only the library holder counts.
    Item("Kart", 3, false, true, true);
    // This Kart holds the library file but is neither published nor curated, so no decal shows.
    // Had the first Kart been taken, its flags would have given one.
    Item("Kart", 3, true, false, false);
    Item("Rover", 3, true, true, true);
    Pages().SendWorkshopBPLibDecals();
    Deliver();
    // Rover is both published and curated, and the curated picture is the one shown; the scene's
    // copy fills the second place.
    EXPECT_EQ(Decal(*page, "workshopbplib", "Rover.png"), "decal_curated.png|decal_overriden_by_scene.png|true");
    EXPECT_EQ(Decal(*page, "workshopbplib", "Kart.png"), "||false");
}

TEST_F(LibraryDecalsTest, ADownloadedSceneTheUserDidNotPublishGetsNoCall)
{
    EditWindow* page = Page(EditWindow::KindSceneLibrary, "slv_scene_lib.html");
    ASSERT_TRUE(page);
    Write("Scenes/Downloaded/Cave.png", "Cave");
    Write("Scenes/Downloaded/Mine.png", "Mine");
    mDownloadedScenes.Reload();
    Item("Cave", 2, true, false, false);
    Item("Mine", 2, true, true, false);
    Pages().SendDownloadedSceneLibDecals();
    // Looks at the queued text before Deliver runs it, so it shows that no call was made at all,
    // not merely one without effect.
    EXPECT_EQ(page->mQueuedScript.find("Cave"), std::string::npos);
    Deliver();
    // Cave reads "none" and not "||false": the page has no entry for it, whereas Mine, published
    // by the user, gets its mark.
    EXPECT_EQ(Decal(*page, "dl_scenelib", "Cave.png"), "none");
    EXPECT_EQ(Decal(*page, "dl_scenelib", "Mine.png"), "decal_published.png||false");
}

}  // namespace
}  // namespace SLV
