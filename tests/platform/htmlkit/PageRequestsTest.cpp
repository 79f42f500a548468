// The reader thread's answers to a page's requests, in the order the browser
// really sends them: the network side asks for a new page's files before the
// page side says the page is there.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/htmlkit/HtmlSystem.h"

namespace SLV {
namespace {

using Json = nlohmann::json;

// Frame events carry this id, and each test sets the view's mTargetId to it. That match is what
// makes an event one of the main frame.
constexpr const char* MainFrame = "MAIN";

// Succeeds for whatever URL it is asked, so a Fetch.failRequest among the answers can only come
// from the rule about pages, never from a file that was not found.
class ServesEverything : public ResourceHandler
{
public:
    void OnResourceRequest(const ResourceRequest& request, ResourceResponse& response) override
    {
        response.SetData(request.mUrl.data(), request.mUrl.size());
        response.Succeed();
    }
};

// One browser event together with the answers due at that moment. A held request is listed at the
// step that releases it, not at the step that asked.
struct Step
{
    enum Kind
    {
        Document,     // a main-frame document request
        Subresource,  // a script of the page (or of the one before)
        Navigated,    // the main frame shows a new document
        SubframeNavigated,
        Stopped,  // the main frame stopped loading
        SubframeStopped,
    };
    Kind mKind;
    std::string mUrl;
    // Each answer sent for this step: "<method> <requestId>".
    std::vector<std::string> mAnswers;
};

struct Case
{
    const char* mName;
    // Seeds mLocalPage: whether the page shown before the first step was a local one.
    bool mLocalBefore;
    std::vector<Step> mSteps;
};

// The step's index becomes the request id, so an answer names the step that asked: "r1" under step
// 3 is the request of step 1, held until then.
std::pair<std::string, Json> EventOf(const Step& step, int id)
{
    const std::string requestId = "r" + std::to_string(id);
    switch (step.mKind)
    {
    case Step::Document:
    case Step::Subresource:
        // Documents and scripts both name the main frame; resourceType alone tells the request
        // that starts a new page from one made by a page.
        return {"Fetch.requestPaused",
                {{"requestId", requestId},
                 {"request", {{"url", step.mUrl}, {"headers", Json::object()}}},
                 {"frameId", MainFrame},
                 {"resourceType", step.mKind == Step::Document ? "Document" : "Script"}}};
    case Step::Navigated:
        return {"Page.frameNavigated", {{"frame", {{"id", MainFrame}, {"url", step.mUrl}}}}};
    case Step::SubframeNavigated:
        // A subframe differs by its own id and by having a parentId. The stop event below has no
        // parentId, so there only the id can tell the frames apart.
        return {"Page.frameNavigated", {{"frame", {{"id", "SUB"}, {"parentId", MainFrame}, {"url", step.mUrl}}}}};
    case Step::Stopped:
        return {"Page.frameStoppedLoading", {{"frameId", MainFrame}}};
    case Step::SubframeStopped:
        return {"Page.frameStoppedLoading", {{"frameId", "SUB"}}};
    }
    return {};
}

const char* const LocalPage = "file:///data/Editor/page.html";
const char* const LocalScript = "file:///data/Editor/page.js";
const char* const OnlinePage = "https://example.org/";

TEST(PageRequestsTest, FileRequestsAreJudgedByThePageThatAskedForThem)
{
    // In the first case the script r1 gets no answer while the document r0 is on its way, since
    // its page is not known yet; Navigated shows a local page and releases it, and r4 is then
    // served at once. The web address r2 is never held. In the second the old page is local, yet
    // r1 is judged by the online page that arrives and fails. In the fourth, Stopped brings no new
    // page, so r1 and r2 fall to the old rule, not local, and the later Navigated finds nothing
    // left to answer.
    const Case cases[] = {
        {"a local page's scripts asked before it is shown get their files",
         false,
         {{Step::Document, LocalPage, {"Fetch.fulfillRequest r0"}},
          {Step::Subresource, LocalScript, {}},
          {Step::Subresource, OnlinePage, {"Fetch.continueRequest r2"}},
          {Step::Navigated, LocalPage, {"Fetch.fulfillRequest r1"}},
          {Step::Subresource, LocalScript, {"Fetch.fulfillRequest r4"}}}},
        {"an online page after a local one gets no files, even asked early",
         true,
         {{Step::Document, OnlinePage, {"Fetch.continueRequest r0"}},
          {Step::Subresource, LocalScript, {}},
          {Step::Navigated, OnlinePage, {"Fetch.failRequest r1"}},
          {Step::Subresource, LocalScript, {"Fetch.failRequest r3"}}}},
        {"a frame inside the page neither shows nor stops the main page",
         false,
         {{Step::Document, LocalPage, {"Fetch.fulfillRequest r0"}},
          {Step::Subresource, LocalScript, {}},
          {Step::SubframeNavigated, LocalPage, {}},
          {Step::SubframeStopped, "", {}},
          {Step::Navigated, LocalPage, {"Fetch.fulfillRequest r1"}}}},
        {"a load that stops without a new page leaves the old page's rule",
         false,
         {{Step::Document, LocalPage, {"Fetch.fulfillRequest r0"}},
          {Step::Subresource, LocalScript, {}},
          {Step::Subresource, LocalScript, {}},
          {Step::Stopped, "", {"Fetch.failRequest r1", "Fetch.failRequest r2"}},
          {Step::Navigated, LocalPage, {}}}},
        {"with no load on its way nothing waits",
         true,
         {{Step::Subresource, LocalScript, {"Fetch.fulfillRequest r0"}}, {Step::Stopped, "", {}}}},
    };
    ServesEverything handler;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // This state carries the held requests and the page rule from step to step, so it lives
        // for a whole case and starts anew for the next.
        HtmlViewShared shared;
        shared.mTargetId = MainFrame;
        shared.mLocalPage = c.mLocalBefore;
        for (size_t i = 0; i < c.mSteps.size(); ++i)
        {
            // AnswerPageEvent returns its answers instead of sending them, which lets the whole
            // exchange run here without a browser.
            const auto [method, params] = EventOf(c.mSteps[i], int(i));
            std::vector<std::string> got;
            for (const Json& answer : HtmlSystem::AnswerPageEvent(&handler, &shared, method, params))
                got.push_back(answer["method"].get<std::string>() + " " +
                              answer["params"]["requestId"].get<std::string>());
            // Compared after each step, empty lists included, so an answer given too early fails
            // at its own step even if the total would come out right.
            EXPECT_EQ(got, c.mSteps[i].mAnswers) << "step " << i;
        }
        // A paused request stays paused until it is answered, so one left here would keep its page
        // waiting for good.
        EXPECT_TRUE(shared.mHeldRequests.empty());
    }
}

// Whether the page is loading is decided here, in the order of the page's
// own events: a frame the browser sends after the load event is the loaded
// page's, however late the main thread hears of the load.
TEST(PageRequestsTest, LoadingFollowsTheMainFramesOwnEvents)
{
    struct Event
    {
        const char* mMethod;
        const char* mFrame;  // the frame named, "" for an event without one
        bool mLoadingAfter;
    };
    struct LoadCase
    {
        const char* mName;
        bool mLoadingBefore;
        std::vector<Event> mEvents;
    };
    // In the first case the subframe's start and stop change nothing, the load event ends the
    // loading although it names no frame, and the main frame's later stop keeps it ended. The
    // second has no load event, so there the main frame's stop has to end it.
    const LoadCase cases[] = {
        {"a page loads",
         false,
         {{"Page.frameStartedLoading", MainFrame, true},
          {"Page.frameNavigated", MainFrame, true},
          {"Page.frameStartedLoading", "SUB", true},
          {"Page.frameStoppedLoading", "SUB", true},
          {"Page.loadEventFired", "", false},
          {"Page.frameStoppedLoading", MainFrame, false}}},
        {"a load that stops without its load event ends too",
         true,
         {{"Page.frameNavigated", MainFrame, true}, {"Page.frameStoppedLoading", MainFrame, false}}},
        {"a frame inside a shown page loading leaves the page shown",
         false,
         {{"Page.frameStartedLoading", "SUB", false},
          {"Page.frameNavigated", "SUB", false},
          {"Page.frameStoppedLoading", "SUB", false}}},
    };
    ServesEverything handler;
    for (const LoadCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        HtmlViewShared shared;
        shared.mTargetId = MainFrame;
        shared.mLoading = c.mLoadingBefore;
        for (size_t i = 0; i < c.mEvents.size(); ++i)
        {
            const Event& e = c.mEvents[i];
            Json params = Json::object();
            // The three shapes of parameters: a navigation carries a frame object, a start or stop
            // a bare frameId, and the load event neither. The method is wrapped in a std::string
            // because == on two char pointers would compare addresses.
            if (std::string(e.mMethod) == "Page.frameNavigated")
            {
                params["frame"] = {{"id", e.mFrame}, {"url", LocalPage}};
                if (std::string(e.mFrame) != MainFrame)
                    params["frame"]["parentId"] = MainFrame;
            }
            else if (*e.mFrame)
                params["frameId"] = e.mFrame;
            // The answers are ignored; only the loading flag is looked at here.
            HtmlSystem::AnswerPageEvent(&handler, &shared, e.mMethod, params);
            EXPECT_EQ(shared.mLoading.load(), e.mLoadingAfter) << "after " << e.mMethod << " of " << e.mFrame;
        }
    }
}

// With no view there is no page to judge by and nowhere to hold a request, so it is refused at
// once, even for a handler that would serve it. Page events then have no state to change and give
// no answers.
TEST(PageRequestsTest, RequestsOfAnUnknownViewGetNoFiles)
{
    ServesEverything handler;
    const Json request = {{"requestId", "r"}, {"request", {{"url", LocalScript}}}, {"resourceType", "Script"}};
    const std::vector<Json> answers = HtmlSystem::AnswerPageEvent(&handler, nullptr, "Fetch.requestPaused", request);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["method"], "Fetch.failRequest");
    EXPECT_TRUE(HtmlSystem::AnswerPageEvent(&handler, nullptr, "Page.frameNavigated", {{"frame", {{"url", "x"}}}})
                    .empty());
}

}  // namespace
}  // namespace SLV
