// One framed window of the editor and the menus: an HTML page shown through a
// UIView, rendered into a texture of its own and drawn with a frame inside the
// game window, or moved into a native window of its own (detached).
//
// Coordinates are game-window pixels with y up: the position is the left and
// the top edge of the page area, the page spans down to top - height and the
// 28-pixel title bar lies above the top edge.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/Rect.h"
#include "foundation/Signals.h"
#include "foundation/Vector.h"
#include "audio/VideoDecoder.h"
#include "render/Mesh.h"
#include "ui/DropTargetRect.h"
#include "ui/UIView.h"
#include "world/Camera.h"
#include "world/ScreenButton.h"

struct SDL_Window;

namespace SLV {

class Picture;
class PlayerInput;
class Texture;
class VideoDecoderFFMpeg;

// The SDL window of a detached edit window; destroys it.
struct NativeWindow
{
    explicit NativeWindow(SDL_Window* window) : mWindow(window) {}
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    SDL_Window* mWindow = nullptr;
};

// A shown, resizable SDL window sharing the renderer's GL context; null when
// SDL cannot make it.
std::unique_ptr<NativeWindow> CreateNativeWindow(const std::string& title, const VectorI& position,
                                                 const VectorI& size);

// A placement as x (left), y (top), width and height.
struct EditWindowRect
{
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool operator==(const EditWindowRect&) const = default;
};

// "file:///" + the program's folder + "/Editor/", '#' escaped, '/' only.
std::string GetEditorPageBaseURL();

// The online page addresses; empty ones fail over to the local pages.
struct EditPageAddresses
{
    std::string mHelp;
    std::string mWelcome;
    std::string mAgreement;
    std::string mGuides;
    std::string mStore;
    std::string mWorkshop;
};
extern EditPageAddresses gEditPageAddresses;

// What a click on the navigation bar asks of the game. The window moves its
// own view itself; the rest depends on the game window, Steam and the game.
struct NavigationBarRequest
{
    enum Action : uint8_t
    {
        None,
        Guides,       // the guides page: overlay, help window or browser
        Store,        // the store page in the browser
        Workshop,     // the workshop page: overlay or browser
        OpenAddress,  // mAddress with the system's handler
        Restart,      // the confirmed reset of the user configuration
        Quit,
    };
    Action mAction = None;
    std::string mAddress;
    // A volume slider moved the configured volume this frame.
    bool mVolumeChanged = false;
};

class EditWindow : public has_slots<>
{
public:
    // Which part of the frame is under the mouse, for the cursor choice.
    enum Corner { TopLeft, TopRight, BottomRight, BottomLeft };
    enum Edge { Left, Top, Right, Bottom };

    // The kinds of the window table.
    static constexpr int32_t KindEditModePage = 0;
    static constexpr int32_t KindLuaConsole = 1;
    static constexpr int32_t KindColorPicker = 2;
    static constexpr int32_t KindTextureLibrary = 3;
    static constexpr int32_t KindEditorBuilder = 4;
    static constexpr int32_t KindHelp = 5;
    static constexpr int32_t KindBlueprintLibrary = 6;
    static constexpr int32_t KindBlueprintEditor = 7;
    static constexpr int32_t KindLuaErrors = 8;
    static constexpr int32_t KindPSLibrary = 9;
    static constexpr int32_t KindSceneLibrary = 10;
    static constexpr int32_t KindMasterEditPanel = 11;
    static constexpr int32_t KindPage1080 = 12;
    static constexpr int32_t KindAudioLibrary = 13;
    static constexpr int32_t KindAgreement = 14;
    // The text-layer windows of the game scene and of the menu scene.
    static constexpr int32_t KindGameTextLayer = 16;
    static constexpr int32_t KindMenuTextLayer = 17;

    static constexpr int32_t TitleBarHeight = 28;
    static constexpr int32_t NavigationBarHeight = 63;
    static constexpr int32_t FadeMs = 150;

    EditWindow();
    ~EditWindow() override;
    EditWindow(const EditWindow&) = delete;
    EditWindow& operator=(const EditWindow&) = delete;

    // Life.
    bool Init(const VectorF& size, const VectorF& position, bool resizable, bool titleBar, int32_t kind,
              const std::string& title, bool navigationBar);
    void Update(float seconds);
    void UpdateAnimations(int32_t ms);
    void PreparePaint();

    // Showing and focus.
    void Show();
    // restoreOnShow: the window comes back when the windows are shown as a whole.
    void Hide(bool restoreOnShow);
    void Focus();
    void Blur();
    void SetTitle(const std::string& title);

    // The page.
    void LoadURL(const std::string& url, bool asAlternative);
    void LoadURLDeferred(const std::string& url);
    void ReloadPage();
    void LoadPageWithFallback();
    std::string GetListURL(int32_t index) const;
    void CreateView();
    void EnsureTexture();
    void SetPlaceholderPicture(const char* name);

    // Script text between the window and its page.
    void QueueScript(const std::string& script);
    std::string TakeQueuedScript();
    std::string TakePendingLuaScript();
    std::string TakePendingConsoleScript();
    bool ExecuteScript(const std::string& script);
    bool ExecuteScriptGetResult(const std::string& script, std::string& result);

    // Geometry.
    VectorI GetPosition() const { return {mLeft, mTop}; }
    VectorI GetSize() const { return {mWidth, mHeight}; }
    RectF GetRect() const;
    RectI GetRectI() const;
    bool ContainsPoint(const VectorI& point, int32_t margin) const;
    void Move(const VectorI& delta);
    void MoveAndResize(int32_t dw, int32_t dh, int32_t dx, int32_t dy, bool restore);
    void MatchWindow(const EditWindow& other, const VectorI& offset);
    void StartRestoreMove();
    EditWindowRect GetPlacement() const { return {mLeft, mTop, mWidth, mHeight}; }
    VectorI GetContentSize() const;
    VectorI GetPageSize() const;
    // Where the page is drawn: the content area below the navigation bar, in
    // game-window pixels (y up). The page quad is built on it and the pointer
    // is mapped through it, so drawing and input cannot disagree.
    RectF GetPageRect() const;
    // The page pixel (from the page's top left, y down) under a game-window point.
    VectorI PagePoint(const VectorI& pointer) const;
    void HitTestFrame(const VectorI& pointer);

    // Native window.
    void Detach(const VectorI& gameWindowPosition, const VectorI& gameWindowSize);
    void Attach();
    EditWindowRect GetNativeRect() const { return mNativeRect; }
    void SetNativeRect(const VectorI& position, const VectorI& size);

    // Meshes.
    void Layout(bool recreateTexture);
    void BuildTitleMesh();
    void BuildGridMesh();

    // Engine-drawn buttons (EditWindowButtons.cpp): the blueprint editor's bar
    // and its save question, the navigation bar, the pose timeline's strip.
    void BuildBlueprintEditorButtons();
    void BuildNavigationBar();
    // Places the navigation bar's buttons left to right from their widths.
    void PlaceNavigationBar();
    void BuildTimelineBar(const RectF& rect);

    // The navigation bar's history buttons, volumes and clicks
    // (EditWindowNavigation.cpp); once per frame, update before handle.
    bool CanGoBack() const;
    bool CanGoForward() const;
    void UpdateNavigationButtons(const VectorI& pointer, float seconds);
    NavigationBarRequest HandleNavigationBar(const PlayerInput& input, bool focused);

    // Video in place of the page (EditWindowVideo.cpp). The decoder's thread
    // queues at most five frames ahead; the main thread shows the one nearest
    // the clock, which follows the intro music.
    // Opens "Video\<name>" of the data drive; false, without a video, when it cannot.
    bool LoadVideo(const std::u16string& name);
    // False, with playing clear, when there is no video or it does not start.
    bool StartVideo();
    void StopVideo();
    // Once per frame: the intro music after five updates and the end of the video.
    void UpdateVideo();
    // The playback clock: running while a video plays and the intro music
    // has had its start; it follows the music when some plays (true), else
    // the window manager advances it by the frame time, so the video still
    // plays to its end without audio.
    bool IsClockRunning() const;
    bool SyncClockToMusic();
    void AdvanceClock(float seconds);
    // Copies the frame nearest the clock (size: its width and height, 4 bytes a
    // pixel); false, copying nothing, when there is none or it is already shown.
    bool CopyVideoFrame(uint8_t* destination, const VectorI& size);
    // The video quad fitted into the window, or null without a video texture.
    Mesh* GetVideoMesh();
    // The decoder's frame callback (decoder thread); false ends decoding.
    bool OnVideoFrame(std::unique_ptr<VideoDecoder::VideoDataInfo>&& frame);
    bool IsVideoPlaying() const { return mVideoPlaying.load(); }
    // The time of the queued frame nearest the clock, the earlier on a tie;
    // -1 when none or when it is the frame shown. Takes the queue's lock.
    float PickVideoFrameTime();
    int32_t CountQueuedVideoFrames();

    // View signal slots.
    void OnFinishLoad(const std::string& path, bool mainFrame);
    void OnFailLoad(const std::string& path, const std::string& error, bool mainFrame);
    void OnStartLoading(const std::string& path, bool mainFrame);
    void OnNavigateTo(const std::string& path, bool mainFrame);
    void OnCallback(const std::string& name);
    void OnCursorChanged(UIView::CursorType cursor);
    void OnQuietSignal() {}

    // Identity and geometry.
    int32_t mKind = 0;
    std::string mTitle;
    int32_t mLeft = 0;
    int32_t mTop = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    VectorI mMinSize{256, 128};
    bool mResizable = false;
    bool mHasTitleBar = true;
    bool mHasNavigationBar = false;
    bool mNoPage = false;
    bool mInitialised = false;
    bool mVisible = false;
    bool mSelected = false;
    // Comes back when the windows are shown as a whole.
    bool mRestoreOnShow = false;
    // An edit-mode page that stays open when the mode changes.
    bool mKeptOpen = false;
    bool mDetached = false;
    bool mMinimised = false;
    bool mAlwaysOnTop = false;
    // Set by the window manager after a resize of the main window.
    bool mRelayout = false;
    VectorF mPageScale{1.0f, 1.0f};

    // Page and loading.
    std::unique_ptr<UIView> mView;
    Texture* mTexture = nullptr;
    // The page frames the view had when the window last laid pixels of its
    // own into the texture: later ones go over them.
    uint64_t mLaidSerial = 0;
    std::string mURL;
    std::string mPreviousURL;
    DefaultMan<std::string> mURLs;
    std::string mSecondURL;
    std::string mPendingURL;
    bool mPendingLoad = false;
    bool mFallbackArmed = true;
    bool mLoadFailed = false;
    bool mLoadedAsAlternative = false;
    bool mFinishedLoading = false;
    bool mWelcomePending = false;
    bool mResizePending = false;
    float mAgreementTimer = 0.0f;

    // Script text; the queue waits at most this many bytes for its page.
    static constexpr size_t MaxQueuedScript = size_t(4) << 20;
    std::string mQueuedScript;
    bool mQueueOverflowTold = false;
    // The screen texts last queued for this page: the same texts again would
    // only make the page paint the same picture.
    std::string mSentScreenTexts;
    std::string mPendingLuaScript;
    std::string mPendingConsoleScript;

    // Drawing.
    Mesh mQuadMesh;  // the page
    Mesh mFrameMesh;
    Mesh mTitleMesh;
    Mesh mGridMesh;
    Texture* mFrameSkin = nullptr;
    Texture* mFrameSelSkin = nullptr;
    int32_t mRenderTextureId = 0;
    // Under engine-drawn content and the navigation bar; both refilled when drawn.
    Mesh mBackgroundMesh;
    Mesh mNavigationBarMesh;
    // Outlined texts of the blueprint editor's save question, one frame long.
    Mesh mTextMesh;
    // The pose timeline's strip and its two markers.
    Mesh mTimelineMesh;
    Mesh mTimelineMarkers[2];

    // The main list holds the blueprint editor's bar or the navigation bar;
    // the second the blueprint editor's save / don't save / cancel row.
    ScreenButtonList mButtons;
    ScreenButtonList mSaveButtons;
    // The blueprint editor's view; the rotate-view tool turns the two tilt angles.
    Camera mCamera;
    float mTiltAngles[2] = {0.0f, 0.0f};
    bool mTilt = false;

    // Frame interaction, written by HitTestFrame.
    bool mTitleBarUnderMouse = false;
    bool mTitleDragUnderMouse = false;
    bool mCloseBoxUnderMouse = false;
    bool mSecondButtonUnderMouse = false;
    bool mThirdButtonUnderMouse = false;
    bool mCornerUnderMouse[4] = {};
    bool mEdgeUnderMouse[4] = {};
    bool mHandsMouseToScene = false;
    // The cursor the window's page asks for: 2 crosshair, 3 hand, 4 text, else the arrow.
    int32_t mPageCursor = 0;

    // Animation: the eased move and the show and hide fades (ms).
    int32_t mMoveElapsed = FadeMs;
    int32_t mMoveDuration = FadeMs;
    EditWindowRect mMoveStart;
    EditWindowRect mMoveTarget;
    // The restore flag is the maximised state: set while maximised, with the
    // place to go back to.
    EditWindowRect mRestoreRect;
    bool mRestore = false;
    int32_t mShowElapsed = FadeMs;
    int32_t mShowDuration = FadeMs;
    int32_t mHideElapsed = FadeMs;
    int32_t mHideDuration = FadeMs;

    // The zones the page declared, in page pixels.
    DefaultMan<DropTargetRect> mDropTargets;

    std::unique_ptr<NativeWindow> mNativeWindow;
    EditWindowRect mNativeRect;  // zero until first detached

    // Video playback; the queue, the highest number and the shown frame are
    // guarded by mVideoMutex.
    std::unique_ptr<VideoDecoderFFMpeg> mVideoDecoder;
    std::deque<std::unique_ptr<VideoDecoder::VideoDataInfo>> mVideoFrames;
    float mShownVideoTime = -1.0f;
    int32_t mShownVideoFrame = -1;
    int32_t mHighestVideoFrame = 0;
    float mVideoClock = 0.0f;  // seconds
    int32_t mIntroMusicCountdown = -1;
    std::atomic<bool> mVideoPlaying{false};
    std::mutex mVideoMutex;
    std::condition_variable mVideoWake;
    VectorI mVideoSize;
    Texture* mVideoTexture = nullptr;
    Mesh mVideoMesh;

private:
    // Under mVideoMutex.
    void UpdateVideoClock();
    int32_t PickVideoFrameLocked() const;
    void ReleaseVideoTexture();
    bool IsHelpWindow() const { return mKind == KindHelp; }
    void ReleaseTextures();
    void MarkPixelsLaid();
};

}  // namespace SLV
