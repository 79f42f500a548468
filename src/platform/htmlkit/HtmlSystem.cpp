#include "platform/htmlkit/HtmlSystem.h"

#include <cstring>

#include "foundation/SLVLogger.h"
#include "platform/htmlkit/BrowserMessages.h"

namespace SLV {

using Json = nlohmann::json;

// Pages name the engine's calls through "engine"; everything goes over one
// binding as a JSON array [name, arguments...].
const char* const HtmlSystem::PageBridgeScript = R"JS((function () {
  if (window.engine && window.engine.__slv) return;
  var handlers = {};
  window.engine = {
    __slv: true,
    on: function (name, fn) { (handlers[name] = handlers[name] || []).push(fn); },
    off: function (name) { delete handlers[name]; },
    call: function (name) {
      var args = Array.prototype.slice.call(arguments, 1).map(function (v) {
        return (typeof v === 'string' || typeof v === 'number' || typeof v === 'boolean') ? v : null;
      });
      if (typeof window.__slvEngineCall === 'function')
        window.__slvEngineCall(JSON.stringify([String(name)].concat(args)));
    },
    trigger: function (name) {
      var args = Array.prototype.slice.call(arguments, 1);
      (handlers[name] || []).slice().forEach(function (fn) { fn.apply(null, args); });
    }
  };
})();)JS";

HtmlSystem::~HtmlSystem()
{
    Stop();
}

bool HtmlSystem::Start(ResourceHandler* handler, const std::string& executable, int startTimeoutMs)
{
    if (!mStarted && !Launch(handler, executable, startTimeoutMs))
        return false;
    return mBrowser.WaitStarted();
}

bool HtmlSystem::Launch(ResourceHandler* handler, const std::string& executable, int startTimeoutMs)
{
    if (mStarted)
        return mBrowser.Alive();
    mStarted = true;
    mHandler = handler;
    return mBrowser.Launch(
        executable.empty() ? BrowserProcess::FindExecutable() : executable,
        [this](Json& event) { return OnReaderEvent(event); }, startTimeoutMs);
}

void HtmlSystem::Stop()
{
    if (!mStarted)
        return;
    mBrowser.Stop();
    mDecoder.Drain();
    mStarted = false;
}

std::unique_ptr<HtmlView> HtmlSystem::CreateView(int width, int height, const std::string& url,
                                                 HtmlViewListener* listener)
{
    std::unique_ptr<HtmlView> view(new HtmlView(*this, listener, width, height));
    view->Attach();
    if (view->mListener)
        view->mListener->OnViewCreated();
    view->LoadURL(url);
    return view;
}

void HtmlSystem::Register(const std::string& session, HtmlView* view)
{
    mViews[session] = view;
    std::lock_guard<std::mutex> lock(mSharedMutex);
    mShared[session] = view->mShared;
}

void HtmlSystem::Unregister(const std::string& session)
{
    mViews.erase(session);
    std::lock_guard<std::mutex> lock(mSharedMutex);
    mShared.erase(session);
}

std::shared_ptr<HtmlViewShared> HtmlSystem::FindShared(const std::string& session)
{
    std::lock_guard<std::mutex> lock(mSharedMutex);
    auto it = mShared.find(session);
    return it == mShared.end() ? nullptr : it->second;
}

void HtmlSystem::Advance()
{
    mBrowser.TakeEvents(mEvents);
    // A listener may call back into a view, which advances again: the outer
    // walk then goes on where the inner one stopped, keeping the order.
    if (mPumping)
        return;
    mPumping = true;
    while (!mEvents.empty())
    {
        Json event = std::move(mEvents.front());
        mEvents.pop_front();
        auto session = event.find("sessionId");
        if (session == event.end() || !session->is_string())
            continue;
        auto view = mViews.find(session->get<std::string>());
        if (view != mViews.end())
            view->second->HandleEvent(event);
        mBrowser.TakeEvents(mEvents);
    }
    mPumping = false;
}

namespace {
// A member of an object, or null: the browser's messages are read, never trusted.
const Json* Child(const Json& parent, const char* name)
{
    if (!parent.is_object())
        return nullptr;
    auto it = parent.find(name);
    return it == parent.end() ? nullptr : &*it;
}

bool IsFileUrl(const std::string& url)
{
    return url.size() >= 5 && strncasecmp(url.c_str(), "file:", 5) == 0;
}

// The browser is told the kind of what it gets; the handler's answer says only bytes.
std::string ContentTypeOf(const std::string& url)
{
    std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos || path.find('/', dot) != std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : ext)
        c = char(tolower(static_cast<unsigned char>(c)));
    static const std::map<std::string, std::string> types = {{"html", "text/html; charset=utf-8"},
                                                             {"htm", "text/html; charset=utf-8"},
                                                             {"css", "text/css; charset=utf-8"},
                                                             {"js", "text/javascript; charset=utf-8"},
                                                             {"json", "application/json"},
                                                             {"xml", "text/xml; charset=utf-8"},
                                                             {"txt", "text/plain; charset=utf-8"},
                                                             {"png", "image/png"},
                                                             {"jpg", "image/jpeg"},
                                                             {"jpeg", "image/jpeg"},
                                                             {"gif", "image/gif"},
                                                             {"svg", "image/svg+xml"},
                                                             {"webp", "image/webp"},
                                                             {"ico", "image/x-icon"},
                                                             {"ogg", "audio/ogg"},
                                                             {"wav", "audio/wav"},
                                                             {"mp3", "audio/mpeg"},
                                                             {"webm", "video/webm"},
                                                             {"mp4", "video/mp4"},
                                                             {"ttf", "font/ttf"},
                                                             {"otf", "font/otf"},
                                                             {"woff", "font/woff"},
                                                             {"woff2", "font/woff2"}};
    auto it = types.find(ext);
    return it == types.end() ? "application/octet-stream" : it->second;
}
}  // namespace

Json HtmlSystem::AnswerRequest(ResourceHandler* handler, const Json& params, bool localPage,
                               const std::string& mainFrameId)
{
    Json answer;
    const Json* idValue = Child(params, "requestId");
    const std::string requestId = idValue && idValue->is_string() ? idValue->get<std::string>() : "";
    const Json* found = Child(params, "request");
    const Json request = found && found->is_object() ? *found : Json::object();
    const Json* urlValue = Child(request, "url");
    const std::string url = urlValue && urlValue->is_string() ? urlValue->get<std::string>() : "";
    if (!IsFileUrl(url))
    {
        answer = {{"method", "Fetch.continueRequest"}, {"params", {{"requestId", requestId}}}};
        return answer;
    }
    const Json failed = {{"method", "Fetch.failRequest"},
                         {"params", {{"requestId", requestId}, {"errorReason", "AccessDenied"}}}};
    // An online page gets no local files; a local page loading in the main frame is fine.
    const Json* type = Child(params, "resourceType");
    const Json* frame = Child(params, "frameId");
    const bool mainDocument = type && *type == "Document" && frame && *frame == mainFrameId;
    if (!handler || (!localPage && !mainDocument))
        return failed;

    ResourceRequest resourceRequest;
    resourceRequest.mUrl = url;
    if (const Json* headers = Child(request, "headers"); headers && headers->is_object())
        for (auto& [name, value] : headers->items())
            if (value.is_string())
                resourceRequest.mHeaders.emplace_back(name, value.get<std::string>());
    ResourceResponse response;
    handler->OnResourceRequest(resourceRequest, response);
    if (response.mOutcome != ResourceResponse::Outcome::Succeeded)
    {
        answer = failed;
        answer["params"]["errorReason"] = "Failed";
        return answer;
    }
    Json headers = Json::array();
    bool typed = false;
    for (auto& [name, value] : response.mHeaders)
    {
        typed = typed || strcasecmp(name.c_str(), "Content-Type") == 0;
        headers.push_back({{"name", name}, {"value", value}});
    }
    if (!typed)
        headers.push_back({{"name", "Content-Type"}, {"value", ContentTypeOf(url)}});
    answer = {{"method", "Fetch.fulfillRequest"},
              {"params",
               {{"requestId", requestId},
                {"responseCode", response.mStatus ? response.mStatus : 200},
                {"responseHeaders", headers},
                {"body", EncodeBase64(response.mData.data(), response.mData.size())}}}};
    return answer;
}

std::vector<Json> HtmlSystem::AnswerPageEvent(ResourceHandler* handler, HtmlViewShared* shared,
                                              const std::string& method, const Json& params)
{
    std::vector<Json> answers;
    const std::string mainFrameId = shared ? shared->mTargetId : std::string();
    if (method == "Fetch.requestPaused")
    {
        if (!shared)
        {
            answers.push_back(AnswerRequest(nullptr, params, false, ""));
            return answers;
        }
        const Json* type = Child(params, "resourceType");
        const Json* frame = Child(params, "frameId");
        const bool mainDocument = type && *type == "Document" && frame && *frame == mainFrameId;
        const Json* request = Child(params, "request");
        const Json* url = request ? Child(*request, "url") : nullptr;
        const bool file = url && url->is_string() && IsFileUrl(url->get<std::string>());
        if (mainDocument)
            shared->mDocumentComing = true;
        else if (file && shared->mDocumentComing)
        {
            shared->mHeldRequests.push_back(params);
            return answers;
        }
        answers.push_back(AnswerRequest(handler, params, shared->mLocalPage, mainFrameId));
        return answers;
    }
    if (!shared)
        return answers;
    if (method == "Page.loadEventFired")
    {
        shared->mLoading = false;
        return answers;
    }
    const Json* frame = Child(params, "frame");
    const Json* frameId = Child(params, "frameId");
    const bool mainFrame =
        method == "Page.frameNavigated" ? frame && !Child(*frame, "parentId") : frameId && *frameId == mainFrameId;
    if (!mainFrame)
        return answers;
    if (method == "Page.frameStartedLoading")
    {
        shared->mLoading = true;
        return answers;
    }
    if (method == "Page.frameStoppedLoading")
        shared->mLoading = false;
    if (method == "Page.frameNavigated")
    {
        // Decided here, before the main thread sees the page.
        const Json* url = Child(*frame, "url");
        shared->mLocalPage = url && url->is_string() && IsFileUrl(url->get<std::string>());
    }
    shared->mDocumentComing = false;
    for (const Json& request : shared->mHeldRequests)
        answers.push_back(AnswerRequest(handler, request, shared->mLocalPage, mainFrameId));
    shared->mHeldRequests.clear();
    return answers;
}

bool HtmlSystem::OnReaderEvent(Json& event)
{
    const Json* methodValue = Child(event, "method");
    const Json* sessionValue = Child(event, "sessionId");
    const std::string method = methodValue && methodValue->is_string() ? methodValue->get<std::string>() : "";
    const std::string session = sessionValue && sessionValue->is_string() ? sessionValue->get<std::string>() : "";
    const Json* paramsValue = Child(event, "params");
    const Json params = paramsValue && paramsValue->is_object() ? *paramsValue : Json::object();
    if (method == "Page.screencastFrame")
    {
        QueueFrame(session, event);
        return true;
    }
    if (method != "Fetch.requestPaused" && method != "Page.frameNavigated" && method != "Page.frameStoppedLoading" &&
        method != "Page.frameStartedLoading" && method != "Page.loadEventFired")
        return false;
    std::shared_ptr<HtmlViewShared> shared = FindShared(session);
    for (const Json& answer : AnswerPageEvent(mHandler, shared.get(), method, params))
        mBrowser.Post(answer["method"], answer["params"], session);
    // The page's own events go on to its view.
    return method == "Fetch.requestPaused";
}

void HtmlSystem::QueueFrame(const std::string& session, Json& event)
{
    Json* params = event.is_object() && event.contains("params") ? &event["params"] : nullptr;
    const Json* data = params ? Child(*params, "data") : nullptr;
    const Json* id = params ? Child(*params, "sessionId") : nullptr;
    if (!id || !id->is_number_integer())
        return;
    const int64_t frame = id->get<int64_t>();
    BrowserProcess& browser = mBrowser;
    FrameDecoder::Ack ack = [&browser, session, frame] {
        browser.Post("Page.screencastFrameAck", {{"sessionId", frame}}, session);
    };
    std::shared_ptr<HtmlViewShared> shared = FindShared(session);
    if (!shared || shared->mLoading || !data || !data->is_string())
    {
        ack();
        return;
    }
    mDecoder.Queue(shared->mFrames, std::move(params->at("data").get_ref<std::string&>()), std::move(ack));
}

}  // namespace SLV
