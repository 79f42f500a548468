// One page view: a browser target of its own, attached over the system's pipe.
//
// The view loads pages, sends input and scripts, runs the bound page calls
// and keeps the newest decoded frame of its page. When there is no browser,
// or it went away, the view goes on as a fallback: the same loads, events and
// history, scripts only logged (once), no page calls, and a cleared frame.
// A page that does not answer is stopped: its view stays empty, the others
// go on.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/htmlkit/HtmlTypes.h"

namespace SLV {

class HtmlSystem;
struct FrameSlot;
struct HtmlViewShared;

class HtmlView
{
public:
    ~HtmlView();
    HtmlView(const HtmlView&) = delete;
    HtmlView& operator=(const HtmlView&) = delete;

    // Takes the events of the view's page.
    void Update(float seconds);
    // The main frame has finished loading and nothing new is loading.
    bool IsReady() const { return mReady; }
    void Resize(int width, int height);
    void KeyEvent(const HtmlKeyEvent& event);
    void MouseEvent(const HtmlMouseEvent& event);
    void Focus();
    void Blur();
    void LoadURL(const std::string& url);
    bool CanGoBack();
    bool GoBack();
    bool CanGoForward();
    bool GoForward();
    // The view keeps the handler; binding a name again replaces it.
    bool BindCall(const std::string& name, std::unique_ptr<HtmlCallHandler> handler);
    void ExecuteScript(const std::string& script);
    // Raises the page event name with one text argument and returns after the
    // page's handlers (and the engine calls they make) have run.
    void TriggerEvent(const std::string& name, const std::string& argument);
    // The same with a number after the text (the engine's question id).
    void TriggerEvent(const std::string& name, const std::string& argument, double number);

    // The newest frame since the last call, swapped into pixels (RGBA, bottom
    // row first, as GL textures hold pictures); false when there is none.
    bool TakeFrame(std::vector<uint8_t>& pixels, int& width, int& height);
    // Decoded frames so far (a cleared frame counts).
    uint64_t FrameSerial() const;
    // The count at the frame TakeFrame gave last (0 before any).
    uint64_t TakenSerial() const { return mTakenSerial; }
    // Whether the page showing is one the engine's files served.
    bool IsLocalPage() const;
    bool IsFallback() const { return mSession.empty(); }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    const std::string& MainUrl() const { return mMainUrl; }

private:
    friend class HtmlSystem;
    HtmlView(HtmlSystem& system, HtmlViewListener* listener, int width, int height);

    void Attach();
    void HandleEvent(nlohmann::json& event);
    // The event's name and arguments, as one array.
    void TriggerEventWith(const nlohmann::json& args);
    void FallBack();
    // One picture of the page as it is now (a page loaded or resized shows
    // at once, whether or not it paints again).
    void Capture();
    // Gives up a page that does not answer: its target is closed and the
    // view stays empty; one log line says so.
    void Stop(const std::string& reason);
    bool Live() const;
    void HistoryStep(int delta, bool go, bool& result);

    HtmlSystem& mSystem;
    HtmlViewListener* mListener;
    std::shared_ptr<HtmlViewShared> mShared;
    std::string mTargetId;
    std::string mSession;
    int mWidth;
    int mHeight;
    bool mReady = false;
    bool mBound = false;
    int mMainContext = -1;
    std::string mMainUrl;
    std::map<std::string, std::string> mFrameUrls;
    std::map<std::string, std::unique_ptr<HtmlCallHandler>> mCalls;
    int mPendingHighSurrogate = 0;
    bool mStopped = false;
    bool mToldNoBrowser = false;
    // The last press, for the click count the browser makes double clicks from.
    int mClickCount = 0;
    int mPressButton = -1;
    int mPressX = 0;
    int mPressY = 0;
    double mPressTime = 0;
    uint64_t mTakenSerial = 0;
    // Loads of a fallback view wait for its next update, as a page's would.
    std::vector<std::string> mFallbackLoads;
    std::vector<std::string> mFallbackHistory;
    int mFallbackIndex = -1;
};

}  // namespace SLV
