// The HTML page system: one headless browser for every view, the frame
// decoder and the resource handler that answers every request of every page.
//
// Threads: the views and the events live on the main thread; the pipe's
// reader thread answers resource requests and hands the page's frames to
// the decoder itself, so a page loading never waits for the game's frame. With no
// browser the system still runs, and its views are fallbacks.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/htmlkit/BrowserProcess.h"
#include "platform/htmlkit/FrameDecoder.h"
#include "platform/htmlkit/HtmlView.h"
#include "platform/htmlkit/ResourceHandler.h"

namespace SLV {

// What the reader thread needs of a view.
struct HtmlViewShared
{
    std::string mTargetId;
    std::atomic<bool> mLocalPage{false};
    std::shared_ptr<FrameSlot> mFrames = std::make_shared<FrameSlot>();
    // The main frame is loading: what the browser paints meanwhile (a white
    // page between two documents) is not shown; the loaded page is captured.
    // Written by the reader thread in the order of the page's own events, so
    // what the page paints after its load is never taken for a loading frame.
    std::atomic<bool> mLoading{true};
    // Reader thread only. The browser's network side asks for a new page's
    // files before its page side says the page is there: from the answer to
    // a main-frame document until that document is shown, file requests wait
    // here, to be judged by the page that asked for them.
    bool mDocumentComing = false;
    std::vector<nlohmann::json> mHeldRequests;
};

class HtmlSystem
{
public:
    // The script every page gets before its own: the page side of the calls
    // ("engine.call", "engine.on", "engine.trigger").
    static const char* const PageBridgeScript;

    HtmlSystem() = default;
    ~HtmlSystem();
    HtmlSystem(const HtmlSystem&) = delete;
    HtmlSystem& operator=(const HtmlSystem&) = delete;

    // Starts the browser (executable empty: the default one). False when it
    // could not start; the system then makes fallback views.
    bool Start(ResourceHandler* handler, const std::string& executable = "",
               int startTimeoutMs = BrowserProcess::StartTimeoutMs);
    // Starts the browser without waiting for it to answer; Start then only
    // waits for what is left of its start-up.
    bool Launch(ResourceHandler* handler, const std::string& executable = "",
                int startTimeoutMs = BrowserProcess::StartTimeoutMs);
    void Stop();
    bool BrowserAlive() const { return mBrowser.Alive(); }

    // A view of width x height pixels loading url; never null.
    std::unique_ptr<HtmlView> CreateView(int width, int height, const std::string& url, HtmlViewListener* listener);
    // Hands the queued browser events to their views (main thread).
    void Advance();

    BrowserProcess& Browser() { return mBrowser; }
    FrameDecoder& Decoder() { return mDecoder; }

    // Answers one paused request through the handler (reader thread).
    static nlohmann::json AnswerRequest(ResourceHandler* handler, const nlohmann::json& params, bool localPage,
                                        const std::string& mainFrameId);
    // What a view's page event asks of the reader thread: the commands to
    // send ({"method", "params"} each), in order. Held file requests are
    // answered once the main frame shows its new document or stops loading.
    // The main frame's start, load and stop of loading set mLoading.
    static std::vector<nlohmann::json> AnswerPageEvent(ResourceHandler* handler, HtmlViewShared* shared,
                                                       const std::string& method, const nlohmann::json& params);

private:
    friend class HtmlView;
    bool OnReaderEvent(nlohmann::json& event);
    // Hands a page's frame to the decoder, with its acknowledgement (reader thread).
    void QueueFrame(const std::string& session, nlohmann::json& event);
    std::shared_ptr<HtmlViewShared> FindShared(const std::string& session);
    void Register(const std::string& session, HtmlView* view);
    void Unregister(const std::string& session);

    BrowserProcess mBrowser;
    FrameDecoder mDecoder;
    ResourceHandler* mHandler = nullptr;
    bool mStarted = false;

    std::mutex mSharedMutex;
    std::map<std::string, std::shared_ptr<HtmlViewShared>> mShared;  // by session, reader thread too
    std::map<std::string, HtmlView*> mViews;                         // by session, main thread only
    std::deque<nlohmann::json> mEvents;
    bool mPumping = false;
};

}  // namespace SLV
