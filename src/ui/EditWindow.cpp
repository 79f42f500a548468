/*
 * Runs an editor window whose content is a browser page drawn into a texture. Update drives it: it
 * creates the view once the renderer has given the texture a GL name, then starts deferred loads
 * and fallbacks. The view's load signals set flags, and Update or PreparePaint acts on them later.
 * LoadURL records the address and holds back PreparePaint's resize until the main frame has
 * finished loading. Page events wait in a script queue until taken, while direct scripts need a
 * view and an attached window. Code here that writes the texture's pixels itself must mark them as
 * laid.
 */
#include "ui/EditWindow.h"

#include <SDL2/SDL.h>

#include "audio/VideoDecoderFFMpeg.h"
#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"
#include "render/PictureMan.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "render/gl/GLFrames.h"
#include "render/gl/GLTexture.h"
#include "ui/CoherentUI.h"
#include "ui/CoherentUIView.h"

namespace SLV {

EditPageAddresses gEditPageAddresses;

namespace {

// The typeof tests let a page that lacks a function take the script without an error. Showing also
// reports focus, and hiding reports blur first.
const char* const ShowEvent =
    "if(typeof show_window_event == 'function') show_window_event(); "
    "if(typeof focus_window_event == 'function') focus_window_event();";
const char* const HideEvent =
    "if(typeof blur_window_event == 'function') blur_window_event();"
    "if(typeof hide_window_event == 'function') hide_window_event();";
const char* const FocusEvent = "if(typeof focus_window_event == 'function') focus_window_event();";
const char* const BlurEvent = "if(typeof blur_window_event == 'function') blur_window_event();";
// Asked by Update in an agreement window: an answer other than 'slv eula doc' makes it load the
// local agreement.
const char* const AgreementProbe =
    "if(typeof slv_eula_accept_state == 'function') return 'slv eula doc'; else return 'false';";
const char* const AgreementPage = "Solvane End User License Agreement.html";

// An empty address begins nothing: with no online pages set, no rule of
// theirs takes a local URL.
bool BeginsWith(const std::string& text, const std::string& start)
{
    return !start.empty() && text.compare(0, start.size(), start) == 0;
}

const char* YesNo(bool value)
{
    return value ? "Yes" : "No";
}

}  // namespace

std::string GetEditorPageBaseURL()
{
    std::string folder = GetExecutableFolderA();
    ReplaceAll(folder, "#", "%23");
    ReplaceAll(folder, "\\", "/");
    // A Linux folder already starts with the '/' of the path.
    return (folder.empty() || folder[0] != '/' ? "file:///" : "file://") + folder + "/Editor/";
}

EditWindow::EditWindow() = default;

EditWindow::~EditWindow()
{
    // The decoder's thread calls into this window: it ends first.
    StopVideo();
    // The view goes first: its signals reach this window.
    mView.reset();
    ReleaseTextures();
}

void EditWindow::ReleaseTextures()
{
    if (!gTextureMan)
        return;
    // Each pointer is nulled after its release, so a second call releases nothing twice.
    for (Texture** texture : {&mTexture, &mFrameSkin, &mFrameSelSkin})
    {
        if (*texture)
            gTextureMan->ReleaseTexture(*texture);
        *texture = nullptr;
    }
}

bool EditWindow::Init(const VectorF& size, const VectorF& position, bool resizable, bool titleBar, int32_t kind,
                      const std::string& title, bool navigationBar)
{
    // Fractions are cut off: a width of 0.9 becomes 0 and is refused before any field has changed.
    const int32_t width = int32_t(size.mX);
    const int32_t height = int32_t(size.mY);
    if (width < 1 || height < 1)
        return false;
    mWidth = width;
    mHeight = height;
    mLeft = int32_t(position.mX);
    mTop = int32_t(position.mY);
    mResizable = resizable;
    mHasTitleBar = titleBar;
    mKind = kind;
    mTitle = title;
    mHasNavigationBar = navigationBar;
    Layout(false);
    if (mKind == KindBlueprintEditor)
    {
        BuildGridMesh();
        BuildBlueprintEditorButtons();
    }
    if (mHasNavigationBar)
        BuildNavigationBar();
    mInitialised = true;
    return true;
}

void EditWindow::EnsureTexture()
{
    if (mNoPage || !gTextureMan)
        return;
    const VectorI pageSize = GetPageSize();
    if (pageSize.mX < 1 || pageSize.mY < 1)
        return;
    // Once made, only a texture that holds its pixels in memory is made anew for a changed page
    // size, and its new pixels count as laid by the window.
    if (!mTexture)
        mTexture = gTextureMan->CreateTexture(pageSize, false, true, 0);
    else if (mTexture->mRGBAPixels.count > 0 && mTexture->mSourceSize != pageSize)
    {
        mTexture->Create(pageSize, false, 0);
        MarkPixelsLaid();
    }
    if (mTexture)
        mQuadMesh.SetTexture(mTexture);
}

void EditWindow::MarkPixelsLaid()
{
    // Ties the pixels just written to the view's frame serial at that moment; without a view that
    // is 0.
    mLaidSerial = mView ? mView->FrameSerial() : 0;
}

void EditWindow::SetPlaceholderPicture(const char* name)
{
    EnsureTexture();
    if (!mTexture || mTexture->mRGBAPixels.count == 0)
        return;
    for (int32_t i = 0; i < mTexture->mRGBAPixels.count; ++i)
        mTexture->mRGBAPixels.data[i] = int(0xF0000000u);
    mTexture->mPixelsChanged = 1;
    mTexture->mGPUStale = 1;
    MarkPixelsLaid();
    // The page sends pictures only when it paints: a still page is asked
    // for one, to show again over what was put into its texture here.
    if (mView)
    {
        const VectorI page = GetPageSize();
        mView->Resize(page.mX, page.mY);
    }
    if (!name || !gPictureMan)
        return;
    if (Picture* picture = gPictureMan->GetPicture(u"Textures\\Editor\\" + StringToWString(name)))
    {
        const VectorF center(float(mWidth) / 2.0f, float(mHeight) / 2.0f);
        mTexture->PaintPicture(picture, VectorF(0.5f, 0.5f), VectorF(1.0f, 1.0f), center, VectorF(1.0f, 1.0f), 0.0f,
                               VectorF(1.0f, 1.0f), 255, 0);
    }
}

void EditWindow::LoadURL(const std::string& url, bool asAlternative)
{
    if (!mView)
        return;
    // A direct load replaces a deferred one still waiting, so Update does not start the older
    // address afterwards.
    mPendingLoad = false;
    win::OutputDebugStringA("LoadURL: " + url + "\n");
    // Only an ordinary load arms the fallback. If the alternative for a failed load fails too,
    // OnFailLoad finds it disarmed and the window does not go from one failure to the next.
    if (!asAlternative)
        mFallbackArmed = true;
    mPreviousURL = mURL;
    mURL = url;
    mLoadedAsAlternative = asAlternative;
    // page.html/#top becomes page.html#top, and a file address then loses one slash at its end.
    ReplaceAll(mURL, "/#", "#");
    if (mURL.compare(0, 4, "file") == 0 && !mURL.empty() && mURL.back() == '/')
        mURL.pop_back();
    if (!mURL.empty() && !BeginsWith(mURL, gEditPageAddresses.mWelcome))
        mWelcomePending = false;
    if (!mInitialised)
        return;
    mFinishedLoading = false;
    // The detached help window does not show the welcome page.
    if (mDetached && IsHelpWindow() && BeginsWith(mURL, gEditPageAddresses.mWelcome))
        mView->LoadURL(std::string());
    else
        mView->LoadURL(mURL);
}

void EditWindow::LoadURLDeferred(const std::string& url)
{
    SetPlaceholderPicture("loading.png");
    // Kept until the next Update that has a view; a second call before then replaces the address.
    mPendingURL = url;
    mPendingLoad = true;
}

void EditWindow::ReloadPage()
{
    if (!mInitialised || !mView)
        return;
    mFinishedLoading = false;
    mView->LoadURL(mURL);
}

std::string EditWindow::GetListURL(int32_t index) const
{
    return index >= 0 && index < mURLs.count ? *mURLs.data[index] : std::string();
}

void EditWindow::LoadPageWithFallback()
{
    LogLine("Failed to load URL: " + mURL + "  Loading alternative URL");
    const std::string base = GetEditorPageBaseURL();
    const EditPageAddresses& at = gEditPageAddresses;
    // The first match wins, and an agreement window's kind comes before its address. Help
    // addresses keep what follows the prefix, so a #tools at the end opens slv_help.html#tools;
    // the other rules drop it.
    std::string alternative;
    if (mKind == KindAgreement)
        alternative = base + AgreementPage;
    else if (BeginsWith(mURL, at.mHelp))
        alternative = base + "slv_help.html" + mURL.substr(at.mHelp.size());
    else if (BeginsWith(mURL, at.mGuides))
        alternative = base + "slv_help.html";
    else if (BeginsWith(mURL, at.mWelcome))
        alternative = base + "gk_help.html";
    else if (BeginsWith(mURL, base + "gk_fondrels.html"))
        alternative = at.mWelcome;
    else if (BeginsWith(mURL, at.mAgreement))
        alternative = base + AgreementPage;
    else
        alternative = base + "slv_help.html";
    LoadURL(alternative, true);
}

void EditWindow::Update(float seconds)
{
    if (!mView)
    {
        // The update that makes the view does nothing more; deferred loads and failures wait for
        // the next one.
        CreateView();
        return;
    }
    mView->Update(seconds);
    if (mPendingLoad)
    {
        mPendingLoad = false;
        LoadURL(mPendingURL, false);
    }
    // OnFailLoad only leaves this mark, so the new load starts here and not inside the view's own
    // signal.
    if (mLoadFailed)
    {
        mLoadFailed = false;
        LoadPageWithFallback();
    }
    if (mKind != KindAgreement)
        return;
    mAgreementTimer += seconds;
    // With steps of 0.5 seconds the sum 3.0 is not enough; the seventh step, at 3.5, asks the
    // page.
    if (mAgreementTimer <= 3.0f)
        return;
    mAgreementTimer = 0.0f;
    // A page that is not ready by now is treated like one that gives the wrong answer. This path
    // does not look at mFallbackArmed, so it can load the local agreement again at a later check.
    if (mView->IsPageReady() && mView->AreBindingsReady())
    {
        std::string answer;
        // A detached window cannot be asked and keeps its page.
        if (ExecuteScriptGetResult(AgreementProbe, answer) && answer != "slv eula doc")
            LoadPageWithFallback();
    }
    else
        LoadPageWithFallback();
}

void EditWindow::CreateView()
{
    if (mView || mNoPage)
        return;
    EnsureTexture();
    // The page is drawn into the texture's GL name, which the renderer gives
    // it at the first upload; until then a later update tries again.
    if (!mTexture || !gCoherentUI || !gCoherentUI->mStarted || !mTexture->mGLTexture ||
        mTexture->mGLTexture->mName == 0)
        return;
    // The browser renders its frames itself: a page texture made without a
    // depth-stencil name hands its colour name in that place.
    const uint32_t color = mTexture->mGLTexture->mName;
    const uint32_t depth = mTexture->mGLTexture->mDepthName ? mTexture->mGLTexture->mDepthName : color;
    // The frame on the render thread may be painting this window's view
    // slot: it ends before the slot is set.
    if (gRenderer)
        gRenderer->Frames().WaitForRenderJob(nullptr, nullptr, nullptr);
    // CreateUIView gives an object even when creation fails inside, so the signals can be
    // connected without a null test and Update does not try again.
    mView = CreateUIView(mTexture, color, depth, mURL);
    mView->mOnFinishLoad.Connect(this, &EditWindow::OnFinishLoad);
    mView->mOnFailLoad.Connect(this, &EditWindow::OnFailLoad);
    mView->mOnStartLoading.Connect(this, &EditWindow::OnStartLoading);
    mView->mOnNavigateTo.Connect(this, &EditWindow::OnNavigateTo);
    mView->mOnCallback.Connect(this, &EditWindow::OnCallback);
    mView->mOnCursorChanged.Connect(this, &EditWindow::OnCursorChanged);
    mView->mOnViewCreated.Connect(this, &EditWindow::OnQuietSignal);
    mView->mOnViewDestroyed.Connect(this, &EditWindow::OnQuietSignal);
    mView->mOnReadyForBindings.Connect(this, &EditWindow::OnQuietSignal);
    mView->mOnBindingsReleased.Connect(this, &EditWindow::OnQuietSignal);
}

void EditWindow::OnFinishLoad(const std::string& path, bool mainFrame)
{
    SLVLogger::InfoF("OnFinishLoad Page: %s, main_frame: %s", path.c_str(), YesNo(mainFrame));
    if (mainFrame)
        mFinishedLoading = true;
}

void EditWindow::OnFailLoad(const std::string& path, const std::string& error, bool mainFrame)
{
    SLVLogger::InfoF("OnFailLoad Page: %s, error: %s, main_frame: %s", path.c_str(), error.c_str(),
                     YesNo(mainFrame));
    if (mainFrame && mFallbackArmed)
    {
        mFallbackArmed = false;
        mLoadFailed = true;
    }
}

void EditWindow::OnStartLoading(const std::string& path, bool mainFrame)
{
    SLVLogger::InfoF("OnStartLoading Page: %s, main_frame: %s", path.c_str(), YesNo(mainFrame));
    // The new page has none of the old one's texts.
    if (mainFrame)
        mSentScreenTexts.clear();
}

void EditWindow::OnNavigateTo(const std::string& path, bool mainFrame)
{
    SLVLogger::InfoF("OnNavigateTo Page: %s, main_frame: %s", path.c_str(), YesNo(mainFrame));
}

void EditWindow::OnCallback(const std::string& name)
{
    SLVLogger::InfoF("%s", name.c_str());
}

void EditWindow::OnCursorChanged(UIView::CursorType cursor)
{
    mPageCursor = int32_t(cursor);
}

void EditWindow::Show()
{
    if (!mVisible && mKind == KindPage1080 && !mTexture)
    {
        EnsureTexture();
        if (mTexture && mTexture->mRGBAPixels.count > 0)
        {
            for (int32_t i = 0; i < mTexture->mRGBAPixels.count; ++i)
                mTexture->mRGBAPixels.data[i] = int(0xFF000000u);
            mTexture->mPixelsChanged = 1;
            mTexture->mGPUStale = 1;
            MarkPixelsLaid();
        }
    }
    CreateView();
    mVisible = true;
    if (mDetached)
    {
        if (mNativeWindow)
            SDL_ShowWindow(mNativeWindow->mWindow);
        else
            Detach(VectorI(), VectorI());
    }
    else
        mShowElapsed = mKind == KindPage1080 ? mShowDuration : 0;
    // Both addresses go through mPendingURL because LoadURL would drop them while there is no
    // view. The welcome page comes before help, and help is chosen only if no address is set or
    // waiting.
    if (IsHelpWindow())
    {
        if (mWelcomePending)
        {
            mWelcomePending = false;
            mPendingURL = gEditPageAddresses.mWelcome;
            mPendingLoad = true;
        }
        else if (mURL.empty() && !(mPendingLoad && !mPendingURL.empty()))
        {
            mPendingURL = gEditPageAddresses.mHelp;
            mPendingLoad = true;
        }
    }
    QueueScript(ShowEvent);
}

void EditWindow::Hide(bool restoreOnShow)
{
    mVisible = false;
    mSelected = false;
    mRestoreOnShow = restoreOnShow;
    if (mDetached)
    {
        if (mNativeWindow)
            SDL_HideWindow(mNativeWindow->mWindow);
    }
    else
        mHideElapsed = mKind == KindPage1080 ? mHideDuration : 0;
    mWelcomePending = false;
    // A help window hidden on the welcome page loads the blank page and is marked, so the next
    // Show asks for the welcome page again. The test reads mURL before LoadURL replaces it.
    if (IsHelpWindow())
    {
        // Marked after the blank load, whose new URL would clear the mark.
        const bool welcome = BeginsWith(mURL, gEditPageAddresses.mWelcome);
        LoadURL(GetEditorPageBaseURL() + "slv_blank.html", false);
        mWelcomePending = welcome;
    }
    QueueScript(HideEvent);
}

void EditWindow::Focus()
{
    if (mView)
        mView->Focus();
    QueueScript(FocusEvent);
}

void EditWindow::Blur()
{
    if (mView)
        mView->Blur();
    QueueScript(BlurEvent);
}

void EditWindow::QueueScript(const std::string& script)
{
    if (mNoPage)
        return;
    // A page that never comes (no browser) must not make the queue grow
    // without end: what it never took is dropped.
    if (mQueuedScript.size() + script.size() > MaxQueuedScript)
    {
        if (!mQueueOverflowTold)
            SLVLogger::Error("Edit window '" + mTitle + "': its page takes no scripts, queued scripts dropped");
        mQueueOverflowTold = true;
        mQueuedScript.clear();
        // Texts in dropped scripts never reached the page, so they must not count as sent.
        mSentScreenTexts.clear();
    }
    // Added after any clearing, so the newest script is kept, even one longer than the limit.
    mQueuedScript += script;
}

std::string EditWindow::TakeQueuedScript()
{
    std::string text;
    // The swap empties the queue as it is read, so each script is handed out once and one queued
    // later goes into the next batch.
    text.swap(mQueuedScript);
    return text;
}

std::string EditWindow::TakePendingLuaScript()
{
    std::string text;
    text.swap(mPendingLuaScript);
    return text;
}

std::string EditWindow::TakePendingConsoleScript()
{
    std::string text;
    text.swap(mPendingConsoleScript);
    return text;
}

bool EditWindow::ExecuteScript(const std::string& script)
{
    // Runs at once, past the queue; false tells the caller that the script was not run.
    if (mDetached || !mView)
        return false;
    mView->ExecuteScript(script);
    return true;
}

bool EditWindow::ExecuteScriptGetResult(const std::string& script, std::string& result)
{
    // Cleared first so that a refused call leaves no old answer. True means only that the page was
    // asked: the answer may still be empty.
    result.clear();
    if (mDetached || !mView)
        return false;
    result = mView->ExecuteScriptGetResult(script);
    return true;
}

void EditWindow::PreparePaint()
{
    if (mDetached || !mView)
        return;
    const VectorI pageSize = GetPageSize();
    // A changed page size is met here: the texture is handled before the view is told its new
    // size.
    if (!mTexture || mTexture->mSourceSize != pageSize)
        EnsureTexture();
    if (!mTexture || !mFinishedLoading)
        return;
    if (mResizePending)
        mView->Resize(pageSize.mX, pageSize.mY);
}

}  // namespace SLV
