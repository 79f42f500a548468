#include "platform/htmlkit/HtmlView.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "foundation/SLVLogger.h"
#include "platform/htmlkit/DomKeys.h"
#include "platform/htmlkit/HtmlSystem.h"

namespace SLV {

using Json = nlohmann::json;

namespace {
// Two presses of a button this close in time (s) and place (pixels) are a double click.
constexpr double DoubleClickTime = 0.5;
constexpr int DoubleClickSlop = 4;

double SecondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const Json* Child(const Json& parent, const char* name)
{
    if (!parent.is_object())
        return nullptr;
    auto it = parent.find(name);
    return it == parent.end() ? nullptr : &*it;
}

std::string JsonText(const Json* value)
{
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// UTF-8 of one code point (lone surrogates become U+FFFD).
std::string Utf8Of(uint32_t cp)
{
    if (cp >= 0xD800 && cp <= 0xDFFF)
        cp = 0xFFFD;
    std::string out;
    if (cp < 0x80)
        out += char(cp);
    else if (cp < 0x800)
    {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    else
    {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}
}  // namespace

HtmlView::HtmlView(HtmlSystem& system, HtmlViewListener* listener, int width, int height)
    : mSystem(system), mListener(listener), mShared(std::make_shared<HtmlViewShared>()), mWidth(width), mHeight(height)
{
}

HtmlView::~HtmlView()
{
    if (!mSession.empty())
    {
        mSystem.Browser().Post("Target.closeTarget", {{"targetId", mTargetId}}, "");
        mSystem.Unregister(mSession);
    }
    if (mListener)
        mListener->OnViewDestroyed();
}

bool HtmlView::Live() const
{
    return !mSession.empty() && mSystem.BrowserAlive();
}

void HtmlView::Attach()
{
    BrowserProcess& browser = mSystem.Browser();
    Json target, attached;
    if (!browser.Alive() ||
        !browser.Call("Target.createTarget", {{"url", "about:blank"}, {"width", mWidth}, {"height", mHeight}}, "",
                      &target) ||
        !browser.Call("Target.attachToTarget", {{"targetId", JsonText(Child(target, "targetId"))}, {"flatten", true}}, "",
                      &attached))
    {
        FallBack();
        return;
    }
    mTargetId = JsonText(Child(target, "targetId"));
    mSession = JsonText(Child(attached, "sessionId"));
    if (mSession.empty())
    {
        FallBack();
        return;
    }
    mShared->mTargetId = mTargetId;
    mSystem.Register(mSession, this);
    const Json transparent = {{"r", 0}, {"g", 0}, {"b", 0}, {"a", 0}};
    // Each is answered before the next, so the page's first load already has them all.
    const std::pair<const char*, Json> setup[] = {
        {"Page.enable", Json::object()},
        {"Runtime.enable", Json::object()},
        {"Fetch.enable", {{"patterns", Json::array({{{"urlPattern", "*"}, {"requestStage", "Request"}}})}}},
        {"Emulation.setDefaultBackgroundColorOverride", {{"color", transparent}}},
        {"Emulation.setDeviceMetricsOverride",
         {{"width", mWidth}, {"height", mHeight}, {"deviceScaleFactor", 1}, {"mobile", false}}},
        // Frames come only when the page painted, each once the last was acknowledged.
        {"Page.startScreencast", {{"format", "png"}, {"everyNthFrame", 1}}},
        {"Page.addScriptToEvaluateOnNewDocument", {{"source", HtmlSystem::PageBridgeScript}}},
        {"Runtime.addBinding", {{"name", "__slvEngineCall"}}},
    };
    for (const auto& [method, params] : setup)
        if (!browser.Call(method, params, mSession))
        {
            FallBack();
            return;
        }
}

void HtmlView::FallBack()
{
    if (!mSession.empty())
        mSystem.Unregister(mSession);
    mSession.clear();
    mBound = false;
    mShared->mLocalPage = false;
    // The texture shows nothing from now on.
    FrameSlot& slot = *mShared->mFrames;
    std::lock_guard<std::mutex> lock(slot.mMutex);
    slot.mPixels.assign(size_t(std::max(mWidth, 0)) * size_t(std::max(mHeight, 0)) * 4, 0);
    slot.mWidth = mWidth;
    slot.mHeight = mHeight;
    ++slot.mSerial;
}

void HtmlView::Stop(const std::string& reason)
{
    if (mSession.empty())
        return;
    LogLine("HTML page " + mMainUrl.substr(0, 200) + " stopped, its view stays empty: " + reason);
    mStopped = true;
    // The endless script is ended first, so its renderer lets the page close.
    mSystem.Browser().Post("Runtime.terminateExecution", Json::object(), mSession);
    mSystem.Browser().Post("Target.closeTarget", {{"targetId", mTargetId}}, "");
    FallBack();
}

void HtmlView::Update(float /*seconds*/)
{
    if (!mSession.empty() && !mSystem.BrowserAlive())
        FallBack();
    mSystem.Advance();
    if (IsFallback())
    {
        std::vector<std::string> loads;
        loads.swap(mFallbackLoads);
        for (const std::string& url : loads)
        {
            mReady = false;
            if (mListener)
                mListener->OnStartLoading(url, true);
            if (mListener)
                mListener->OnNavigateTo(url, true);
            mMainUrl = url;
            mReady = true;
            if (mListener)
                mListener->OnFinishLoad(url, true);
        }
        return;
    }
}

void HtmlView::Capture()
{
    if (!Live())
        return;
    std::shared_ptr<FrameSlot> slot = mShared->mFrames;
    FrameDecoder& decoder = mSystem.Decoder();
    mSystem.Browser().Post("Page.captureScreenshot", {{"format", "png"}, {"fromSurface", true}}, mSession,
                           [slot, &decoder](Json* result) {
                               const Json* data = result ? Child(*result, "data") : nullptr;
                               if (data && data->is_string())
                                   decoder.Queue(slot, data->get<std::string>(), nullptr);
                           });
}

bool HtmlView::TakeFrame(std::vector<uint8_t>& pixels, int& width, int& height)
{
    FrameSlot& slot = *mShared->mFrames;
    {
        std::lock_guard<std::mutex> lock(slot.mMutex);
        if (slot.mSerial == mTakenSerial)
            return false;
        mTakenSerial = slot.mSerial;
        pixels.swap(slot.mPixels);
        width = slot.mWidth;
        height = slot.mHeight;
    }
    FrameDecoder::FrameTaken(slot);
    return true;
}

uint64_t HtmlView::FrameSerial() const
{
    FrameSlot& slot = *mShared->mFrames;
    std::lock_guard<std::mutex> lock(slot.mMutex);
    return slot.mSerial;
}

bool HtmlView::IsLocalPage() const
{
    return mShared->mLocalPage;
}

void HtmlView::Resize(int width, int height)
{
    mWidth = width;
    mHeight = height;
    if (!Live())
        return;
    mSystem.Browser().Post("Emulation.setDeviceMetricsOverride",
                           {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}},
                           mSession);
    Capture();
}

void HtmlView::KeyEvent(const HtmlKeyEvent& event)
{
    if (!Live())
        return;
    Json params;
    if (event.mKind == HtmlKeyEvent::Char)
    {
        // A chord's character is no text: the key-down already carried the chord.
        if (event.mCtrl || event.mAlt || event.mMeta)
            return;
        const int unit = event.mCode & 0xFFFF;
        uint32_t cp = uint32_t(unit);
        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            // The low half follows in the next record.
            mPendingHighSurrogate = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF && mPendingHighSurrogate)
            cp = 0x10000 + ((uint32_t(mPendingHighSurrogate) - 0xD800) << 10) + (uint32_t(unit) - 0xDC00);
        mPendingHighSurrogate = 0;
        const std::string text = Utf8Of(cp);
        params = {{"type", "char"}, {"modifiers", DomModifiersOf(event)}, {"text", text}, {"unmodifiedText", text}};
    }
    else
        params = KeyEventParams(event);
    mSystem.Browser().Post("Input.dispatchKeyEvent", params, mSession);
}

void HtmlView::MouseEvent(const HtmlMouseEvent& event)
{
    if (!Live())
        return;
    static const char* const buttons[] = {"left", "middle", "right"};
    const char* button = event.mButton >= 0 && event.mButton <= 2 ? buttons[event.mButton] : "none";
    Json params = {{"x", event.mX}, {"y", event.mY}, {"button", button}};
    switch (event.mKind)
    {
    case HtmlMouseEvent::Down:
    {
        // The browser makes a double click only from the count it is given.
        const double now = SecondsNow();
        const bool again = event.mButton == mPressButton && now - mPressTime < DoubleClickTime &&
                           std::abs(event.mX - mPressX) <= DoubleClickSlop &&
                           std::abs(event.mY - mPressY) <= DoubleClickSlop;
        mClickCount = again ? mClickCount + 1 : 1;
        mPressButton = event.mButton;
        mPressX = event.mX;
        mPressY = event.mY;
        mPressTime = now;
        params["type"] = "mousePressed";
        params["clickCount"] = mClickCount;
        break;
    }
    case HtmlMouseEvent::Up:
        params["type"] = "mouseReleased";
        params["clickCount"] = std::max(mClickCount, 1);
        break;
    case HtmlMouseEvent::Wheel:
        params["type"] = "mouseWheel";
        // A step is three lines of about 33 pixels; the page scrolls down for a step towards the user.
        params["deltaX"] = -event.mWheelX * 100.0f;
        params["deltaY"] = -event.mWheelY * 100.0f;
        break;
    default:
        params["type"] = "mouseMoved";
        break;
    }
    mSystem.Browser().Post("Input.dispatchMouseEvent", params, mSession);
}

void HtmlView::Focus()
{
    if (Live())
        mSystem.Browser().Post("Emulation.setFocusEmulationEnabled", {{"enabled", true}}, mSession);
}

void HtmlView::Blur()
{
    if (Live())
        mSystem.Browser().Post("Emulation.setFocusEmulationEnabled", {{"enabled", false}}, mSession);
}

void HtmlView::LoadURL(const std::string& url)
{
    if (mFallbackIndex + 1 < int(mFallbackHistory.size()))
        mFallbackHistory.resize(size_t(mFallbackIndex + 1));
    mFallbackHistory.push_back(url);
    mFallbackIndex = int(mFallbackHistory.size()) - 1;
    if (!Live())
    {
        mFallbackLoads.push_back(url);
        return;
    }
    mReady = false;
    if (mListener)
        mListener->OnStartLoading(url, true);
    BrowserProcess& browser = mSystem.Browser();
    const std::string session = mSession;
    std::shared_ptr<HtmlViewShared> shared = mShared;
    browser.Post("Page.navigate", {{"url", url}}, mSession, [&browser, session, shared, url](Json* result) {
        const Json* error = result ? Child(*result, "errorText") : nullptr;
        if (!error || !error->is_string() || error->get<std::string>().empty())
            return;
        // The error page is shown like any loaded page.
        shared->mLoading = false;
        browser.QueueEvent(
            {{"method", "slv.loadFailed"}, {"sessionId", session}, {"params", {{"url", url}, {"errorText", *error}}}});
    });
}

void HtmlView::HistoryStep(int delta, bool go, bool& result)
{
    result = false;
    if (!Live())
    {
        const int index = mFallbackIndex + delta;
        result = index >= 0 && index < int(mFallbackHistory.size());
        if (result && go)
        {
            mFallbackIndex = index;
            mFallbackLoads.push_back(mFallbackHistory[size_t(index)]);
        }
        return;
    }
    Json history;
    if (!mSystem.Browser().Call("Page.getNavigationHistory", Json::object(), mSession, &history))
        return;
    const Json* current = Child(history, "currentIndex");
    const Json* entries = Child(history, "entries");
    if (!current || !current->is_number_integer() || !entries || !entries->is_array())
        return;
    // The blank page every target starts on is no place to go back to.
    const Json* firstUrl = entries->empty() ? nullptr : Child((*entries)[0], "url");
    const int first = firstUrl && *firstUrl == "about:blank" ? 1 : 0;
    const int index = current->get<int>() + delta;
    result = index >= first && index < int(entries->size());
    if (!result || !go)
        return;
    const Json* id = Child((*entries)[size_t(index)], "id");
    if (!id || !id->is_number_integer())
        return;
    mFallbackIndex = std::clamp(mFallbackIndex + delta, 0, std::max(int(mFallbackHistory.size()) - 1, 0));
    mReady = false;
    mSystem.Browser().Post("Page.navigateToHistoryEntry", {{"entryId", *id}}, mSession);
}

bool HtmlView::CanGoBack()
{
    bool result;
    HistoryStep(-1, false, result);
    return result;
}

bool HtmlView::GoBack()
{
    bool result;
    HistoryStep(-1, true, result);
    return result;
}

bool HtmlView::CanGoForward()
{
    bool result;
    HistoryStep(1, false, result);
    return result;
}

bool HtmlView::GoForward()
{
    bool result;
    HistoryStep(1, true, result);
    return result;
}

bool HtmlView::BindCall(const std::string& name, std::unique_ptr<HtmlCallHandler> handler)
{
    if (!Live() || !handler)
        return false;
    mCalls[name] = std::move(handler);
    return true;
}

void HtmlView::ExecuteScript(const std::string& script)
{
    if (!Live())
    {
        // Said once a view: a page polled five times a second would fill the log.
        if (!mStopped && !mToldNoBrowser)
            LogLine("HTML view without a browser, script not run: " + script.substr(0, 200));
        mToldNoBrowser = true;
        return;
    }
    mSystem.Browser().Post("Runtime.evaluate", {{"expression", script}}, mSession);
}

void HtmlView::TriggerEvent(const std::string& name, const std::string& argument)
{
    TriggerEventWith(Json{name, argument});
}

void HtmlView::TriggerEvent(const std::string& name, const std::string& argument, double number)
{
    TriggerEventWith(Json{name, argument, number});
}

void HtmlView::TriggerEventWith(const Json& args)
{
    // Online pages get nothing to answer with.
    if (!Live() || !mBound || !IsLocalPage())
        return;
    const std::string encoded = args.dump(-1, ' ', false, Json::error_handler_t::replace);
    const std::string expression = "window.engine && window.engine.trigger.apply(null, " + encoded + ")";
    Json params = {{"expression", expression}};
    if (mMainContext >= 0)
        params["contextId"] = mMainContext;
    bool timedOut = false;
    mSystem.Browser().Call("Runtime.evaluate", params, mSession, nullptr, BrowserProcess::CallTimeoutMs, &timedOut);
    if (timedOut)
    {
        Stop("its page did not answer a script within " + std::to_string(BrowserProcess::CallTimeoutMs) + " ms");
        return;
    }
    // The page's calls came before the answer: run them now.
    mSystem.Advance();
}

void HtmlView::HandleEvent(Json& event)
{
    const std::string method = JsonText(Child(event, "method"));
    const Json* paramsValue = Child(event, "params");
    const Json params = paramsValue && paramsValue->is_object() ? *paramsValue : Json::object();
    auto isMain = [this](const std::string& frameId) { return frameId == mTargetId; };

    if (method == "Page.frameStartedLoading")
    {
        if (isMain(JsonText(Child(params, "frameId"))))
            mReady = false;
    }
    else if (method == "Page.frameNavigated")
    {
        const Json* frame = Child(params, "frame");
        if (!frame)
            return;
        const std::string id = JsonText(Child(*frame, "id"));
        const std::string url = JsonText(Child(*frame, "url")) + JsonText(Child(*frame, "urlFragment"));
        const bool main = !Child(*frame, "parentId");
        mFrameUrls[id] = url;
        if (main)
            mMainUrl = url;
        if (mListener)
            mListener->OnNavigateTo(url, main);
    }
    else if (method == "Page.navigatedWithinDocument")
    {
        const std::string id = JsonText(Child(params, "frameId"));
        const std::string url = JsonText(Child(params, "url"));
        mFrameUrls[id] = url;
        if (isMain(id))
            mMainUrl = url;
        if (mListener)
            mListener->OnNavigateTo(url, isMain(id));
    }
    else if (method == "Page.loadEventFired")
    {
        mReady = true;
        // A still page paints nothing more: its loaded picture is taken once.
        Capture();
        if (mListener)
            mListener->OnFinishLoad(mMainUrl, true);
    }
    else if (method == "Page.frameStoppedLoading")
    {
        const std::string id = JsonText(Child(params, "frameId"));
        if (!isMain(id) && mListener)
            mListener->OnFinishLoad(mFrameUrls[id], false);
    }
    else if (method == "slv.loadFailed")
    {
        mReady = true;
        Capture();
        if (mListener)
            mListener->OnFailLoad(JsonText(Child(params, "url")), JsonText(Child(params, "errorText")), true);
    }
    else if (method == "Runtime.executionContextCreated")
    {
        const Json* context = Child(params, "context");
        const Json* aux = context ? Child(*context, "auxData") : nullptr;
        const Json* id = context ? Child(*context, "id") : nullptr;
        const Json* isDefault = aux ? Child(*aux, "isDefault") : nullptr;
        if (!aux || !id || !id->is_number_integer() || !isDefault || *isDefault != true ||
            !isMain(JsonText(Child(*aux, "frameId"))))
            return;
        mMainContext = id->get<int>();
        // The engine's calls are only for the pages its own files served.
        if (!IsLocalPage())
            return;
        mBound = true;
        if (mListener)
            mListener->OnReadyForBindings();
    }
    else if (method == "Runtime.executionContextDestroyed" || method == "Runtime.executionContextsCleared")
    {
        const Json* id = Child(params, "executionContextId");
        const bool main = method == "Runtime.executionContextsCleared" ||
                          (id && id->is_number_integer() && id->get<int>() == mMainContext);
        if (!main)
            return;
        mMainContext = -1;
        if (mBound && mListener)
            mListener->OnBindingsReleased();
        mBound = false;
    }
    else if (method == "Runtime.bindingCalled")
    {
        const Json* context = Child(params, "executionContextId");
        if (!mBound || !IsLocalPage() || !context || *context != mMainContext)
            return;
        Json call = Json::parse(JsonText(Child(params, "payload")), nullptr, false);
        if (!call.is_array() || call.empty() || !call[0].is_string())
            return;
        const std::string name = call[0].get<std::string>();
        std::vector<HtmlValue> arguments;
        for (size_t i = 1; i < call.size(); ++i)
        {
            HtmlValue v;
            const Json& a = call[i];
            if (a.is_boolean())
            {
                v.mKind = HtmlValue::Bool;
                v.mBool = a.get<bool>();
            }
            else if (a.is_number())
            {
                v.mKind = HtmlValue::Number;
                v.mNumber = a.get<double>();
            }
            else if (a.is_string())
            {
                v.mKind = HtmlValue::String;
                v.mString = a.get<std::string>();
            }
            arguments.push_back(std::move(v));
        }
        auto handler = mCalls.find(name);
        if (handler != mCalls.end())
            handler->second->OnCall(arguments);
        else if (mListener)
            mListener->OnCallback(name);
        }
}

}  // namespace SLV
