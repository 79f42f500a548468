/*
 * Keeps the editor's windows in one list, with a separate back-to-front order, and handles focus,
 * showing and hiding, placement, mouse gestures and input for them. Windows are addressed by their
 * index in creation order, and the first eleven are the edit mode pages, so CreateWindows must add
 * those before anything else. The focused index is the shared state that gestures, keys, text and
 * wheel steps act on. mWindowsHidden records whether the editor is put away, and several toggles
 * recompute it from what is visible. Vertical places count upward: mTop is the upper edge and the
 * lower edge is mTop minus mHeight.
 */
#include "ui/EditWindowMan.h"

#include <algorithm>

#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "ui/EditModePages.h"
#include "ui/EditWindowPlaces.h"

namespace SLV {

namespace {

// With no user config loaded the answer is no, and then ShowWindows and ToggleWindowsOfKind refuse
// to open anything.
bool AgreementAccepted()
{
    return gUserConfig && gUserConfig->mEulaAccepted;
}

// Text layers belong to the scene rather than to the editor, so hit tests, key input and the
// visibility check pass over them.
bool IsTextLayer(int32_t kind)
{
    return kind == EditWindow::KindGameTextLayer || kind == EditWindow::KindMenuTextLayer;
}

}  // namespace

// Builds the fixed set of windows once. A later call stores the new window size and returns, so
// existing windows keep their indices and places.
void EditWindowMan::CreateWindows(const VectorI& windowSize)
{
    mWindowSize = windowSize;
    // The size is stored above this test because it must be updated even when the windows already
    // exist.
    if (mWindows.count > 0)
        return;
    // Page names are appended directly, so the base must end with a slash. The manual's path
    // further down also cuts the last seven characters, which must be "Editor/": "x/Editor/"
    // becomes "x/Docs/LuaManDocs.html".
    const std::string base = GetEditorPageBaseURL();
    // The index of a mode page is its edit-what mode.
    for (int32_t mode = 0; mode < 11; ++mode)
        AddPlacedWindow(EditWindow::KindEditModePage, true, true, "EDITOR (F2)",
                        base + WStringToString(GetEditModePageName(mode)) + ".html", "", false);
    AddPlacedWindow(EditWindow::KindTextureLibrary, true, true, "TEXTURE LIBRARY (F3)", base + "slv_texture_lib.html",
                    "", false);
    AddPlacedWindow(EditWindow::KindColorPicker, false, true, "COLOR PICKER", base + "slv_color_picker.html", "",
                    false);
    AddPlacedWindow(EditWindow::KindLuaConsole, true, true, "LUA CONSOLE (F8)", base + "slv_lua_console.html", "",
                    false);
    AddPlacedWindow(EditWindow::KindEditorBuilder, true, true, "EDITOR BUILDER", base + "slv_edy_builder.html", "",
                    false);
    if (EditWindow* help =
            AddPlacedWindow(EditWindow::KindHelp, true, true, "HELP (F1)", base + "gk_fondrels.html", "", true))
    {
        // The Lua manual lies beside the "Editor" folder.
        const std::string manual = base.substr(0, base.size() - std::string("Editor/").size()) + "Docs/LuaManDocs.html";
        // An address that is empty still gets its entry, so the later ones keep their position in
        // the list.
        for (const std::string& url : {gEditPageAddresses.mHelp, gEditPageAddresses.mGuides, base + "gk_fondrels.html",
                                       manual, gEditPageAddresses.mStore})
            if (std::string* entry = help->mURLs.AddNew())
                *entry = url;
    }
    // The blueprint editor draws its blueprint itself: no page.
    AddPlacedWindow(EditWindow::KindBlueprintEditor, true, true, "BLUEPRINT EDITOR (F4)", "", "", false);
    AddPlacedWindow(EditWindow::KindBlueprintLibrary, true, true, "BLUEPRINT LIBRARY (F6)",
                    base + "slv_blueprint_lib.html", "", false);
    AddPlacedWindow(EditWindow::KindPSLibrary, true, true, "PARTICLE SYSTEM LIBRARY (F7)", base + "slv_ps_lib.html", "",
                    false);
    AddPlacedWindow(EditWindow::KindSceneLibrary, true, true, "SCENE LIBRARY (F5)", base + "slv_scene_lib.html", "",
                    false);
    AddPlacedWindow(EditWindow::KindLuaErrors, true, true, "LUA ERRORS (Ctrl + F8)", base + "slv_lua_res.html", "",
                    false);
    // mAlwaysOnTop is what BringToFront looks at to keep this panel in front of a window that was
    // just raised.
    if (EditWindow* panel = AddPlacedWindow(EditWindow::KindMasterEditPanel, false, false, "MASTER EDIT PANEL",
                                            base + "slv_master_panel.html", "", false))
        panel->mAlwaysOnTop = true;
    // PlayVideo shows its video in this window. The empty page makes AddWindow set mNoPage and
    // queue no load.
    AddPlacedWindow(EditWindow::KindPage1080, false, false, "", "", "", false);
    AddPlacedWindow(EditWindow::KindAudioLibrary, true, true, "AUDIO LIBRARY (Ctrl + F4)", base + "slv_sound_lib.html",
                    "", false);
    const std::string localAgreement = base + "Solvane End User License Agreement.html";
    // Without an online agreement the local one is the page: the window must show one.
    if (gUserConfig && gUserConfig->mForeignTitle)
        AddPlacedWindow(EditWindow::KindAgreement, true, true, "END USER LICENSE AGREEMENT",
                        gEditPageAddresses.mAgreement.empty() ? localAgreement : gEditPageAddresses.mAgreement,
                        localAgreement, false);
    else
        AddPlacedWindow(EditWindow::KindAgreement, true, true, "GLEBORA KELVANNS FONDREL EDITION",
                        base + "gk_fondrels.html", gEditPageAddresses.mWelcome, false);
    // The text layers are always shown; only the one of the current scene draws.
    for (int32_t kind : {EditWindow::KindGameTextLayer, EditWindow::KindMenuTextLayer})
        if (EditWindow* layer = AddPlacedWindow(kind, false, false, "", base + "slv_text_layer.html", "", false))
            layer->Show();
}

// Takes the opening rectangle from the kind and the stored window size, so mWindowSize has to be
// set before the first call.
EditWindow* EditWindowMan::AddPlacedWindow(int32_t kind, bool resizable, bool titleBar, const std::string& title,
                                           const std::string& page, const std::string& secondURL, bool navigationBar)
{
    const EditWindowRect r = OpeningPlace(kind, mWindowSize);
    return AddWindow(VectorF(float(r.mWidth), float(r.mHeight)), VectorF(float(r.mX), float(r.mY)), resizable, titleBar,
                     kind, title, page, secondURL, navigationBar);
}

// Appends a window to the list and puts it in front. The result is null only when the list gives
// no new entry; a window whose Init fails is still returned and stays listed.
EditWindow* EditWindowMan::AddWindow(const VectorF& size, const VectorF& position, bool resizable, bool titleBar,
                                     int32_t kind, const std::string& title, const std::string& page,
                                     const std::string& secondURL, bool navigationBar)
{
    // Taken before AddNew raises the count, so it is the index the new window will have.
    const int32_t index = mWindows.count;
    EditWindow* window = mWindows.AddNew();
    if (!window)
        return nullptr;
    // The end of mZOrder is the front. Adding the index before Init keeps both lists equally long
    // even if Init fails, which BringToFront requires.
    mZOrder.Add(index);
    window->mNoPage = page.empty();
    window->mSecondURL = secondURL;
    // A window without a page gets no navigation bar, whatever the caller asked for. mNoPage must
    // therefore be set before this call.
    if (!window->Init(size, position, resizable, titleBar, kind, title, navigationBar && !window->mNoPage))
        return window;
    if (!window->mNoPage)
    {
        // The page is only noted as pending here; this method does not load it.
        window->mPendingURL = page;
        window->mPendingLoad = true;
    }
    return window;
}

// Changes the drawing and hit-test order only; the focus and the indices in mWindows stay as they
// are.
void EditWindowMan::BringToFront(int32_t index)
{
    // Both lists must have the same length, because the partition below uses each entry of mZOrder
    // as an index into mWindows.
    if (index < 0 || index >= mWindows.count || mZOrder.count != mWindows.count)
        return;
    int32_t* end = mZOrder.data + mZOrder.count;
    int32_t* at = std::find(mZOrder.data, end, index);
    if (at == end)
        return;
    // Moves the one entry to the end and closes the gap. With order 0 1 2 3, raising 1 gives 0 2 3
    // 1; if 3 is kept on top, the partition then makes it 0 2 1 3.
    std::rotate(at, at + 1, end);
    // Windows kept on top go back to the front, in their order.
    std::stable_partition(mZOrder.data, end, [this](int32_t i) { return !mWindows.data[i]->mAlwaysOnTop; });
}

// Moves the focus and raises the window. Returns false for a bad index and then leaves the old
// focus alone.
bool EditWindowMan::FocusWindow(int32_t index)
{
    if (index < 0 || index >= mWindows.count)
        return false;
    // The old window is blurred while mFocusedWindow still names it. Focusing the same window
    // again skips the blur but still calls Focus and raises it.
    if (mFocusedWindow != index && mFocusedWindow >= 0 && mFocusedWindow < mWindows.count)
        mWindows.data[mFocusedWindow]->Blur();
    mFocusedWindow = index;
    mWindows.data[index]->Focus();
    BringToFront(index);
    return true;
}

// Gives the focus to the front window at the point, or takes it away from all of them when the
// point hits none. Returns the index, or -1.
int32_t EditWindowMan::FocusWindowAt(const VectorI& point)
{
    // The margin of 15 lets a press slightly outside a resizable window still pick it, so its
    // frame can be grabbed there.
    const int32_t index = IndexOf(FindWindowAt(point, 15));
    if (index >= 0)
    {
        FocusWindow(index);
        return index;
    }
    if (EditWindow* focused = GetFocusedWindow())
        focused->Blur();
    mFocusedWindow = -1;
    return -1;
}

EditWindow* EditWindowMan::GetFocusedWindow()
{
    return mFocusedWindow >= 0 && mFocusedWindow < mWindows.count ? mWindows.data[mFocusedWindow] : nullptr;
}

// Gives the window that should get the keys, which is stricter than GetFocusedWindow: it is null
// while the editor is hidden and for text layers.
const EditWindow* EditWindowMan::GetInputWindow() const
{
    if (mWindowsHidden || mFocusedWindow < 0 || mFocusedWindow >= mWindows.count)
        return nullptr;
    // A window put away keeps the focus until the next click, but not the keys.
    const EditWindow* w = mWindows.data[mFocusedWindow];
    return IsTextLayer(w->mKind) || !w->mVisible ? nullptr : w;
}

// An index out of range clears the current window. The pointer is separate from the focus, which
// is not touched.
void EditWindowMan::SetCurrentWindow(int32_t index)
{
    mCurrentWindow = index >= 0 && index < mWindows.count ? mWindows.data[index] : nullptr;
}

// Returns -1 for null or for a window not in the list, a value that FocusWindow and BringToFront
// reject.
int32_t EditWindowMan::IndexOf(const EditWindow* window) const
{
    for (int32_t i = 0; window && i < mWindows.count; ++i)
        if (mWindows.data[i] == window)
            return i;
    return -1;
}

// Walks from the front to the back, so the first hit is the topmost window. Detached windows are
// passed over because they no longer lie in the main window.
EditWindow* EditWindowMan::FindWindowAt(const VectorI& point, int32_t margin)
{
    for (int32_t z = mZOrder.count - 1; z >= 0; --z)
    {
        const int32_t index = mZOrder.data[z];
        if (index < 0 || index >= mWindows.count)
            continue;
        EditWindow* w = mWindows.data[index];
        if (IsTextLayer(w->mKind) || !w->mVisible || w->mDetached)
            continue;
        // The margin counts for resizable windows only; a fixed one must be hit exactly.
        if (w->ContainsPoint(point, w->mResizable ? margin : 0))
            return w;
    }
    return nullptr;
}

// A null handle finds nothing, and windows without a native window of their own are skipped.
EditWindow* EditWindowMan::FindWindowByNativeWindow(SDL_Window* native)
{
    for (int32_t i = 0; native && i < mWindows.count; ++i)
        if (mWindows.data[i]->mNativeWindow && mWindows.data[i]->mNativeWindow->mWindow == native)
            return mWindows.data[i];
    return nullptr;
}

// Returns the first match in creation order. For the edit mode kind, which has eleven windows,
// that is the page of mode 0.
EditWindow* EditWindowMan::GetWindowOfKind(int32_t kind)
{
    for (int32_t i = 0; i < mWindows.count; ++i)
        if (mWindows.data[i]->mKind == kind)
            return mWindows.data[i];
    return nullptr;
}

// Text layers are left out because CreateWindows shows them itself; counting them would make the
// editor look open when no editor window is.
bool EditWindowMan::AnyEditorWindowVisible() const
{
    for (int32_t i = 0; i < mWindows.count; ++i)
        if (mWindows.data[i]->mVisible && !IsTextLayer(mWindows.data[i]->mKind))
            return true;
    return false;
}

// Brings back the windows marked with mRestoreOnShow, and the master edit panel whether marked or
// not. Until the agreement is accepted the editor stays marked as hidden.
void EditWindowMan::ShowWindows()
{
    if (!AgreementAccepted())
    {
        mWindowsHidden = 1;
        return;
    }
    mWindowsHidden = 0;
    mShownOnce = true;
    for (int32_t i = 0; i < mWindows.count; ++i)
    {
        EditWindow* w = mWindows.data[i];
        if ((w->mRestoreOnShow || w->mKind == EditWindow::KindMasterEditPanel) && !w->mVisible)
            w->Show();
    }
}

// Puts the editor away but leaves the help open. If the help is visible, mWindowsHidden goes back
// to 0, since something is still on screen.
void EditWindowMan::HideWindows()
{
    mWindowsHidden = 1;
    for (int32_t i = 0; i < mWindows.count; ++i)
    {
        EditWindow* w = mWindows.data[i];
        if (!w->mVisible)
            continue;
        if (w->mKind == EditWindow::KindHelp)
        {
            // The help stays open over the game.
            mWindowsHidden = 0;
            continue;
        }
        w->Hide(true);
        // Setting the elapsed time to the full duration ends the hide at once instead of letting
        // it run.
        w->mHideElapsed = w->mHideDuration;
    }
    // The focus survives only on a window that is still visible, such as the help.
    if (!GetFocusedWindow() || !GetFocusedWindow()->mVisible)
        mFocusedWindow = -1;
}

// Flips windows of one kind, unless the editor is hidden: then the kind is marked for restoring
// and the whole layout comes back with it. Returns the last window of the kind, or null if there
// is none or the agreement is not accepted.
EditWindow* EditWindowMan::ToggleWindowsOfKind(int32_t kind, bool focus)
{
    if (!AgreementAccepted())
        return nullptr;
    EditWindow* last = nullptr;
    if (mWindowsHidden)
    {
        for (int32_t i = 0; i < mWindows.count; ++i)
            if (mWindows.data[i]->mKind == kind)
            {
                // The mark must be set before ShowWindows runs, since that call opens what is
                // marked.
                mWindows.data[i]->mRestoreOnShow = true;
                last = mWindows.data[i];
            }
        ShowWindows();
        // Shown from hiding as from anywhere: a window asked to take the keys
        // (the console, whose page shows its caret at once) takes them.
        if (focus && last && last->mVisible)
            FocusWindow(IndexOf(last));
    }
    else
    {
        for (int32_t i = 0; i < mWindows.count; ++i)
        {
            EditWindow* w = mWindows.data[i];
            if (w->mKind != kind)
                continue;
            last = w;
            if (w->mVisible)
                w->Hide(false);
            else
                w->Show();
            if (w->mVisible && focus)
                FocusWindow(i);
        }
    }
    // Hiding the last visible window counts as hiding the editor, so the next toggle takes the
    // first branch and restores the layout.
    mWindowsHidden = AnyEditorWindowVisible() ? 0 : 1;
    return last;
}

// Never hides anything: a hidden window is shown, and one already visible gets the focus instead.
// Unlike the toggle it does not ask whether the agreement was accepted.
EditWindow* EditWindowMan::ShowWindowsOfKind(int32_t kind)
{
    EditWindow* last = nullptr;
    for (int32_t i = 0; i < mWindows.count; ++i)
    {
        EditWindow* w = mWindows.data[i];
        if (w->mKind != kind)
            continue;
        last = w;
        if (!w->mVisible)
            w->Show();
        else
            FocusWindow(i);
    }
    mWindowsHidden = AnyEditorWindowVisible() ? 0 : 1;
    return last;
}

// Detached windows stay open, because they take no room in the main window. mWindowsHidden is not
// recomputed here.
void EditWindowMan::HideWindowsOfKind(int32_t kind)
{
    for (int32_t i = 0; i < mWindows.count; ++i)
    {
        EditWindow* w = mWindows.data[i];
        if (w->mKind == kind && w->mVisible && !w->mDetached)
            w->Hide(false);
    }
}

// Lets only one of the three libraries stay open in the main window. It must run after the toggle
// or show, because it acts only if the named library ended up visible and attached; a toggle that
// closed it leaves the others alone.
void EditWindowMan::HideOtherLibraries(int32_t shownKind)
{
    const EditWindow* shown = GetWindowOfKind(shownKind);
    if (!shown || !shown->mVisible || shown->mDetached)
        return;
    for (int32_t kind : {EditWindow::KindBlueprintLibrary, EditWindow::KindPSLibrary, EditWindow::KindSceneLibrary})
        if (kind != shownKind)
            HideWindowsOfKind(kind);
}

// The library is toggled first and the others are closed afterwards, as HideOtherLibraries judges
// by the resulting visibility.
void EditWindowMan::ToggleBlueprintLibrary(bool focus)
{
    ToggleWindowsOfKind(EditWindow::KindBlueprintLibrary, focus);
    HideOtherLibraries(EditWindow::KindBlueprintLibrary);
}

void EditWindowMan::ShowBlueprintLibrary()
{
    ShowWindowsOfKind(EditWindow::KindBlueprintLibrary);
    HideOtherLibraries(EditWindow::KindBlueprintLibrary);
}

void EditWindowMan::TogglePSLibrary()
{
    ToggleWindowsOfKind(EditWindow::KindPSLibrary, true);
    HideOtherLibraries(EditWindow::KindPSLibrary);
}

void EditWindowMan::ToggleSceneLibrary()
{
    ToggleWindowsOfKind(EditWindow::KindSceneLibrary, true);
    HideOtherLibraries(EditWindow::KindSceneLibrary);
}

void EditWindowMan::ShowSceneLibrary()
{
    ShowWindowsOfKind(EditWindow::KindSceneLibrary);
    HideOtherLibraries(EditWindow::KindSceneLibrary);
}

// If even one mode page is visible, the visible ones are hidden and nothing is shown. Otherwise
// the pages marked for restoring appear, and the page of the given mode is the fallback when none
// is marked.
void EditWindowMan::ToggleEditPages(int32_t mode)
{
    bool anyVisible = false;
    for (int32_t i = 0; i < mWindows.count; ++i)
        anyVisible |= mWindows.data[i]->mKind == EditWindow::KindEditModePage && mWindows.data[i]->mVisible;
    if (anyVisible)
    {
        for (int32_t i = 0; i < mWindows.count; ++i)
            if (mWindows.data[i]->mKind == EditWindow::KindEditModePage && mWindows.data[i]->mVisible)
                mWindows.data[i]->Hide(true);
        return;
    }
    bool shown = false;
    for (int32_t i = 0; i < mWindows.count; ++i)
        if (mWindows.data[i]->mKind == EditWindow::KindEditModePage && mWindows.data[i]->mRestoreOnShow)
        {
            mWindows.data[i]->Show();
            shown = true;
        }
    // The mode serves directly as an index, which holds because CreateWindows adds the mode pages
    // first.
    if (!shown && mode >= 0 && mode < mWindows.count)
        mWindows.data[mode]->Show();
}

// Shows the page of the mode together with pages kept open, and hides the other mode pages. The
// restore marks are set to match, so hiding and showing the editor brings back the same selection.
void EditWindowMan::SelectEditPage(int32_t mode)
{
    if (mode < 0 || mode >= mWindows.count)
        return;
    bool showed = false;
    // Indices 0 to 10 are the mode pages; going further would hide libraries and other windows.
    for (int32_t i = 0; i <= 10 && i < mWindows.count; ++i)
    {
        EditWindow* w = mWindows.data[i];
        if (i == mode || w->mKeptOpen)
        {
            if (!w->mVisible)
            {
                FocusWindow(i);
                w->Show();
                showed = true;
            }
            w->mRestoreOnShow = true;
        }
        else
        {
            if (w->mVisible)
                w->Hide(false);
            w->mRestoreOnShow = false;
        }
    }
    // Mode 1 brings the blueprint editor along, but only when this call actually showed a page.
    // Selecting it again therefore does not reopen an editor the user closed. The visibility test
    // makes the toggle act as a show.
    EditWindow* editor = GetBlueprintEditorWindow();
    if (mode == 1 && showed && editor && !editor->mVisible)
        ToggleWindowsOfKind(EditWindow::KindBlueprintEditor, false);
}

// Does the first half of a toggle. True means the window exists and the caller should place it and
// then call FinishShowingSingleWindow; false means it was hidden or does not exist. There is no
// agreement check, so the agreement itself can open before it is accepted.
bool EditWindowMan::ToggleSingleWindow(int32_t kind, bool& shownState)
{
    const bool wasShown = shownState;
    // Flipped by the stored state, not by the window's visibility. ShowAgreementWindow corrects
    // the state when the two have drifted apart.
    shownState = !shownState;
    EditWindow* w = GetWindowOfKind(kind);
    if (!w)
        return false;
    if (wasShown)
    {
        w->Hide(false);
        // When this was the last visible window, the editor as a whole goes into its hidden state.
        if (!mWindowsHidden && !AnyEditorWindowVisible())
            HideWindows();
        return false;
    }
    mFocusedWindow = IndexOf(w);
    return true;
}

// Runs after the caller has set the place, so the window appears where it belongs and in front.
void EditWindowMan::FinishShowingSingleWindow(EditWindow& window)
{
    window.Show();
    BringToFront(IndexOf(&window));
    mWindowsHidden = 0;
}

void EditWindowMan::ToggleLuaErrorsWindow()
{
    if (!ToggleSingleWindow(EditWindow::KindLuaErrors, mLuaErrorsShown))
        return;
    // The pointer can be used without a test because ToggleSingleWindow returns true only after
    // finding the window.
    FinishShowingSingleWindow(*GetLuaErrorsWindow());
}

void EditWindowMan::ToggleAgreementWindow(const VectorI& screenSize)
{
    if (!ToggleSingleWindow(EditWindow::KindAgreement, mAgreementShown))
        return;
    // MoveAndResize takes differences, so the current values are subtracted from the wanted ones.
    // On a 1920 by 1080 screen the result is 800 by 900 with its left edge at 560 and its top at
    // 1032, leaving 132 below.
    EditWindow& w = *GetAgreementWindow();
    w.MoveAndResize(800 - w.mWidth, screenSize.mY - 180 - w.mHeight, (screenSize.mX - 800) / 2 - w.mLeft,
                    screenSize.mY - 48 - w.mTop, false);
    FinishShowingSingleWindow(w);
}

// Opens the agreement but never closes it. CloseWindow and HideWindows can hide the window without
// changing mAgreementShown, so the state is first matched to what is visible; otherwise the toggle
// would hide instead of show.
void EditWindowMan::ShowAgreementWindow(const VectorI& screenSize)
{
    EditWindow* w = GetAgreementWindow();
    if (w && !w->mVisible)
        mAgreementShown = false;
    if (!mAgreementShown)
        ToggleAgreementWindow(screenSize);
}

void EditWindowMan::ToggleHelpWindow(const VectorI& screenSize)
{
    if (!ToggleSingleWindow(EditWindow::KindHelp, mHelpShown))
        return;
    EditWindow& w = *GetHelpWindow();
    // The second value is the top edge counted from below, hence the added height. A 1000 by 600
    // window on a 1920 by 1080 screen gets left 460 and top 840, so 240 remain above and below.
    const VectorI centred(std::max(0, screenSize.mX / 2 - w.mWidth / 2),
                          std::max(0, w.mHeight + screenSize.mY / 2 - w.mHeight / 2));
    if (centred != w.GetPosition())
        w.Move(centred - w.GetPosition());
    FinishShowingSingleWindow(w);
}

// Drops the focus only if the closed window had it. No other window is focused in its place.
void EditWindowMan::CloseWindow(int32_t index)
{
    if (index < 0 || index >= mWindows.count)
        return;
    mWindows.data[index]->Hide(false);
    if (mFocusedWindow == index)
        mFocusedWindow = -1;
}

// Plays a video in the page-less window and hides the other visible windows at once. Returns true
// only if the video loaded and started; after a failed load that window is nevertheless shown and
// focused.
bool EditWindowMan::PlayVideo(const std::u16string& name)
{
    // Scripts give the name: it may only pick a file of the video folder.
    if (!IsPlainFileName(name))
    {
        std::string shown = WStringToString(name);
        // Control characters would break up the log line. The cast matters where char is signed:
        // bytes from 0x80 up would be negative and be replaced too.
        for (char& c : shown)
            if (uint8_t(c) < 0x20)
                c = '?';
        SLVLogger::Error("PlayVideo: \"" + shown + "\" is not a file name of the Video folder");
        return false;
    }
    mWindowsHidden = 0;
    int32_t last = -1;
    bool playing = false;
    for (int32_t i = 0; i < mWindows.count; ++i)
    {
        EditWindow* w = mWindows.data[i];
        if (w->mKind == EditWindow::KindPage1080)
        {
            // A detached window is attached first, so the video appears in the main window.
            w->Attach();
            w->Show();
            playing = w->LoadVideo(name) && w->StartVideo();
            last = i;
        }
        else if (w->mVisible)
        {
            w->Hide(false);
            w->mHideElapsed = w->mHideDuration;
        }
    }
    if (last < 0)
        return false;
    FocusWindow(last);
    return playing;
}

// Asks the pages to reload their texture pictures. The script tests for the function first, since
// a page may not define it.
void EditWindowMan::RefreshAllTexturePictures()
{
    static const char* const refresh =
        "if (typeof refresh_all_textures_picture == 'function') { refresh_all_textures_picture();} ";
    for (int32_t i = 0; i < mWindows.count; ++i)
    {
        EditWindow* w = mWindows.data[i];
        // A page whose queue still holds the script is skipped, so many texture changes in a row
        // cost it one refresh.
        if (!w->mNoPage && w->mQueuedScript.find(refresh) == std::string::npos)
            w->QueueScript(refresh);
    }
}

// Only sets a mark on the windows; no layout happens in this call.
void EditWindowMan::RelayoutFrames()
{
    for (int32_t i = 0; i < mWindows.count; ++i)
        mWindows.data[i]->mRelayout = true;
}

void EditWindowMan::AdvanceWindowClocks(float seconds)
{
    for (int32_t i = 0; i < mWindows.count; ++i)
    {
        EditWindow* w = mWindows.data[i];
        // The passed time is added only when SyncClockToMusic returns false, so a clock that
        // follows the music is not advanced a second time.
        if (w->IsClockRunning() && !w->SyncClockToMusic())
            w->AdvanceClock(seconds);
    }
}

// Clears the mark only when exactly one mode page is kept open. With two or more, the choice
// stands and nothing changes.
void EditWindowMan::ResetKeptOpenPages()
{
    int32_t kept = 0;
    for (int32_t i = 0; i < mWindows.count; ++i)
        kept += mWindows.data[i]->mKind == EditWindow::KindEditModePage && mWindows.data[i]->mKeptOpen;
    if (kept != 1)
        return;
    for (int32_t i = 0; i < mWindows.count; ++i)
        if (mWindows.data[i]->mKind == EditWindow::KindEditModePage)
            mWindows.data[i]->mKeptOpen = false;
}

// The mode pages attach and detach as a group, following the state of the page that was named;
// windows after index 10 change alone.
void EditWindowMan::ToggleDetachWindow(int32_t index, const VectorI& mainWindowPosition, const VectorI& screenSize)
{
    if (index < 0 || index >= mWindows.count)
        return;
    if (index > 10)
    {
        EditWindow* w = mWindows.data[index];
        if (w->mDetached)
            w->Attach();
        else
            w->Detach(mainWindowPosition, screenSize);
    }
    else
    {
        // Read once before the loop, because the loop changes this very page. Pages in a mixed
        // state all end up alike.
        const bool attach = mWindows.data[index]->mDetached;
        for (int32_t i = 0; i <= 10 && i < mWindows.count; ++i)
        {
            if (attach)
                mWindows.data[i]->Attach();
            else
                mWindows.data[i]->Detach(mainWindowPosition, screenSize);
        }
    }
    mLayoutChanged = true;
}

// Keeps an attached, visible window reachable on the screen: the master panel gets a fixed place,
// video and text layers are pinned to the top left corner, and others are shrunk if resizable and
// then pushed inside.
void EditWindowMan::FitWindowToScreen(EditWindow& w, const VectorI& screen)
{
    if (w.mDetached || !w.mVisible)
        return;
    const int32_t W = screen.mX, H = screen.mY;
    if (w.mKind == EditWindow::KindMasterEditPanel)
    {
        // On a screen 1920 wide this gives left 486 and top 40, so the panel's lower edge lies 8
        // above the bottom.
        const VectorI at((W - 948) / 2, 40);
        if (w.GetSize() != VectorI(948, 32) || w.GetPosition() != at)
            w.MoveAndResize(948 - w.mWidth, 32 - w.mHeight, at.mX - w.mLeft, at.mY - w.mTop, false);
    }
    const bool pinned = w.mKind == EditWindow::KindPage1080 || IsTextLayer(w.mKind);
    VectorI target = w.GetSize();
    if (w.mResizable)
        target = VectorI(std::min(target.mX, W - 4), std::min(target.mY, H - 30));
    VectorI d = pinned ? VectorI(-w.mLeft, H - w.mTop) : VectorI();
    // The resize comes before the edges are read below, so that the limits work with the new size.
    if (target != w.GetSize())
        w.MoveAndResize(target.mX - w.mWidth, target.mY - w.mHeight, 0, 0, w.mRestore);
    if (!pinned)
    {
        const int32_t x = w.mLeft, y = w.mTop, width = w.mWidth, height = w.mHeight;
        // The limits are applied in order and a later one wins. For a width of 1920, a window at
        // 1700 that is 400 wide is moved by -182, which puts its right edge at 1918.
        if (x + d.mX <= 2)
            d.mX = 2 - x;
        if (x + d.mX + width >= W - 2)
            d.mX = W - x - width - 2;
        if (y + d.mY - height <= 2)
            d.mY = height - y + 2;
        // Checked last, so the title bar, which lies above mTop, stays on the screen even if the
        // lower edge does not.
        if (y + d.mY + EditWindow::TitleBarHeight > H)
            d.mY = H - y - EditWindow::TitleBarHeight;
    }
    if (d != VectorI())
        w.Move(d);
}

// Starts the move to the full area for windows marked as maximized. It also catches a changed
// screen size, since the placement then no longer equals the filled rectangle.
void EditWindowMan::KeepMaximizedWindowsFilled(const VectorI& screen)
{
    const EditWindowRect filled{2, screen.mY - EditWindow::TitleBarHeight, screen.mX - 4, screen.mY - 30};
    for (int32_t i = 0; i < mWindows.count; ++i)
    {
        EditWindow& w = *mWindows.data[i];
        // A move still running is left to finish; restarting it on each call would keep it from
        // arriving.
        if (!w.mRestore || w.mMoveElapsed < w.mMoveDuration || w.GetPlacement() == filled)
            continue;
        w.mMoveElapsed = 0;
        w.mMoveStart = w.GetPlacement();
        w.mMoveTarget = filled;
    }
}

// Maximizing only stores the old placement and sets the mark; KeepMaximizedWindowsFilled then
// starts the move. The placement must be saved before that, or there would be nothing to return
// to.
void EditWindowMan::ToggleMaximize()
{
    EditWindow* w = GetFocusedWindow();
    if (!w)
        return;
    if (w->mRestore)
        w->StartRestoreMove();
    else if (w->mResizable)
    {
        w->mRestoreRect = w->GetPlacement();
        w->mRestore = true;
    }
    mLayoutChanged = true;
}

// Starts, continues and ends dragging or resizing by the mouse. It acts on the focused window, so
// a press must have moved the focus before this is called.
void EditWindowMan::UpdateFrameGestures(bool leftPressed, bool leftDown, const VectorI& movement)
{
    if (!leftDown)
    {
        // Releasing the button ends either gesture, wherever the pointer is.
        mDraggedWindow = mResizedWindow = -1;
        mResizeZone = NoZone;
        return;
    }
    EditWindow* focused = GetFocusedWindow();
    if (leftPressed && focused && !IsDraggingOrResizing())
    {
        const bool* corner = focused->mCornerUnderMouse;
        const bool* edge = focused->mEdgeUnderMouse;
        int32_t zone = NoZone;
        // Corners are tested before edges, so where both are marked the corner wins and both
        // directions can be resized.
        if (corner[EditWindow::BottomRight])
            zone = ZoneBottomRight;
        else if (corner[EditWindow::BottomLeft])
            zone = ZoneBottomLeft;
        else if (corner[EditWindow::TopRight])
            zone = ZoneTopRight;
        else if (corner[EditWindow::TopLeft])
            zone = ZoneTopLeft;
        else if (edge[EditWindow::Left])
            zone = ZoneLeft;
        else if (edge[EditWindow::Right])
            zone = ZoneRight;
        else if (edge[EditWindow::Top])
            zone = ZoneTop;
        else if (edge[EditWindow::Bottom])
            zone = ZoneBottom;
        // The title bar takes precedence over a resize zone.
        if (focused->mTitleDragUnderMouse)
            mDraggedWindow = mFocusedWindow;
        else if (zone != NoZone)
        {
            mResizedWindow = mFocusedWindow;
            mResizeZone = zone;
        }
        // The pointer's way to the press is no part of the gesture.
        return;
    }
    if (movement == VectorI())
        return;
    if (mDraggedWindow >= 0)
        DragWindows(movement);
    if (mResizedWindow < 0)
        return;
    // Width change, height change, x move and y move of each zone.
    const int32_t dx = movement.mX, dy = movement.mY;
    // Movement counts upward, like the window places. For the top left zone a movement of (10, 5)
    // makes the window 10 narrower and 5 higher and moves its left and top by the same, so the
    // right and lower edges stay put.
    switch (mResizeZone)
    {
    case ZoneBottomRight: ResizeDraggedWindow(VectorI(dx, -dy), VectorI(0, 0)); break;
    case ZoneBottomLeft: ResizeDraggedWindow(VectorI(-dx, -dy), VectorI(dx, 0)); break;
    case ZoneTopRight: ResizeDraggedWindow(VectorI(dx, dy), VectorI(0, dy)); break;
    case ZoneTopLeft: ResizeDraggedWindow(VectorI(-dx, dy), VectorI(dx, dy)); break;
    case ZoneLeft: ResizeDraggedWindow(VectorI(-dx, 0), VectorI(dx, 0)); break;
    case ZoneRight: ResizeDraggedWindow(VectorI(dx, 0), VectorI(0, 0)); break;
    case ZoneTop: ResizeDraggedWindow(VectorI(0, dy), VectorI(0, dy)); break;
    case ZoneBottom: ResizeDraggedWindow(VectorI(0, -dy), VectorI(0, 0)); break;
    default: break;
    }
}

void EditWindowMan::DragWindows(const VectorI& delta)
{
    if (mDraggedWindow < 0 || mDraggedWindow >= mWindows.count)
        return;
    mLayoutChanged = true;
    EditWindow& dragged = *mWindows.data[mDraggedWindow];
    if (dragged.mKind != EditWindow::KindEditModePage)
    {
        dragged.Move(delta);
        return;
    }
    // The mode pages share one place; another page kept open keeps its own.
    for (int32_t i = 0; i < mWindows.count; ++i)
    {
        EditWindow& w = *mWindows.data[i];
        if (w.mKind == EditWindow::KindEditModePage && (&w == &dragged || !w.mKeptOpen))
            w.Move(delta);
    }
}

// Changes only the window being resized, even if it is a mode page; DragWindows in contrast moves
// the pages together.
void EditWindowMan::ResizeDraggedWindow(const VectorI& sizeDelta, const VectorI& positionDelta)
{
    if (mResizedWindow < 0 || mResizedWindow >= mWindows.count)
        return;
    mLayoutChanged = true;
    mWindows.data[mResizedWindow]->MoveAndResize(sizeDelta.mX, sizeDelta.mY, positionDelta.mX, positionDelta.mY,
                                                 false);
}

// Passes one frame of mouse and pad input to the page of the focused window. When the places of
// presses and releases are known, the pointer is sent there before each button event and to its
// final place afterwards; otherwise it is sent once, before the buttons.
void EditWindowMan::RouteInputToFocusedWindow(const WindowInputFrame& input, const VectorI& pointer,
                                              bool suppressPresses, float frameTime)
{
    EditWindow* w = GetFocusedWindow();
    if (!w)
        return;
    UIView* view = w->mView.get();
    const auto moveTo = [&](const VectorI& point) {
        const VectorI at = w->PagePoint(point);
        view->MouseMove(at.mX, at.mY);
    };
    const bool moved = input.mMouseMoved || input.mPressed[1] || input.mReleased[1] || input.mPressed[2] ||
                       input.mReleased[2];
    if (view && moved && !input.mPlacesKnown)
        moveTo(pointer);
    if (view)
    {
        for (int button : {1, 3})
        {
            // Only presses are held back. Releases still go through, so a page is not left with a
            // button it believes is down.
            if (!suppressPresses && input.mPressed[button])
            {
                if (input.mPlacesKnown)
                    moveTo(input.mPressAt[button]);
                view->MouseDown(button);
            }
            if (input.mReleased[button])
            {
                if (input.mPlacesKnown)
                    moveTo(input.mReleaseAt[button]);
                view->MouseUp(button);
            }
        }
        if (moved && input.mPlacesKnown)
            moveTo(pointer);
        if (input.mWheel != 0)
            view->MouseWheel(input.mWheel);
    }
    float value = 0.0f;
    // The count is limited to MaxPads because it bounds the stick arrays read in the loop.
    const int32_t pads = std::clamp(input.mPadCount, 0, WindowInputFrame::MaxPads);
    for (int32_t i = 0; i < pads; ++i)
    {
        // The first pad with a stick beyond 0.2 decides, and its left stick goes before its right.
        // Smaller values count as rest.
        const float left = input.mLeftStickY[i], right = input.mRightStickY[i];
        if (left < -0.2f || left > 0.2f)
            value = left;
        else if (right < -0.2f || right > 0.2f)
            value = right;
        else
            continue;
        break;
    }
    // Called even with the sticks at rest or without a page, because the call also runs down the
    // repeat time.
    if (const int32_t step = TakePadWheelStep(value, frameTime); step != 0 && view)
        view->MouseWheel(step);
}

// Turns a held stick into single wheel steps. The first comes at once and then 0.2 must pass: with
// a frame time of 0.016 the next step comes on the thirteenth call.
int32_t EditWindowMan::TakePadWheelStep(float stickValue, float frameTime)
{
    // Runs down while the stick is at rest too, so letting go and pushing again quickly does not
    // give faster steps.
    if (mScrollRepeat > 0.0f)
        mScrollRepeat -= frameTime;
    if (mScrollRepeat > 0.0f || !(stickValue < -0.2f || stickValue > 0.2f))
        return 0;
    mScrollRepeat = 0.2f;
    return stickValue < 0.0f ? -1 : 1;
}

// The event is dropped when no window has the focus or the focused one has no view, as with a
// window drawn without a page.
void EditWindowMan::SendKeyEvent(const SDL_KeyboardEvent& event)
{
    if (EditWindow* w = GetFocusedWindow(); w && w->mView)
        w->mView->KeyEvent(event);
}

void EditWindowMan::SendTextInput(const SDL_TextInputEvent& event)
{
    if (EditWindow* w = GetFocusedWindow(); w && w->mView)
        w->mView->TextInput(event);
}

}  // namespace SLV
