// Without a working browser every view is a fallback: the same loads and
// history, no page calls, a cleared frame, and the system says why.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/ScratchFolder.h"
#include "platform/htmlkit/HtmlSystem.h"

namespace SLV {
namespace {

// Flattens the callbacks into one ordered list of strings, so a single comparison checks which
// events came, how often and in what order. The bool arguments are dropped.
struct Recorder : HtmlViewListener
{
    std::vector<std::string> mEvents;
    void OnViewCreated() override { mEvents.push_back("created"); }
    void OnStartLoading(const std::string& path, bool) override { mEvents.push_back("start " + path); }
    void OnNavigateTo(const std::string& path, bool) override { mEvents.push_back("navigate " + path); }
    void OnFinishLoad(const std::string& path, bool) override { mEvents.push_back("finish " + path); }
    void OnReadyForBindings() override { mEvents.push_back("bindings"); }
};

struct Counter : HtmlCallHandler
{
    int mCalls = 0;
    void OnCall(const std::vector<HtmlValue>&) override { ++mCalls; }
};

TEST(FallbackViewTest, ABrowserThatCannotServeLeavesFallbackViews)
{
    test::TempDataFolder folder;
    // exec makes the shell become the sleep, so the started process id is the sleeper itself and
    // ending it leaves no child behind. It stays alive without writing anything, so only giving up
    // on the wait can end this case.
    folder.WriteFile("silent.sh", "#!/bin/sh\nexec sleep 30\n");
    chmod((folder.NativePath() + "/silent.sh").c_str(), 0755);
    struct Case
    {
        const char* mName;
        std::string mProgram;
        const char* mReason;
    };
    // Three different ways to fail: nothing to run, a program that ends by itself, and one that
    // runs on in silence. mReason is only a part of the expected text, looked up with find.
    const Case cases[] = {
        {"missing", folder.NativePath() + "/no such browser", "is missing"},
        {"exits at once", "/bin/false", "exited"},
        {"never answers", folder.NativePath() + "/silent.sh", "did not answer"},
    };
    // Started at once, or launched early and waited for later, as the game does.
    for (bool launchedFirst : {false, true})
    {
        for (const Case& c : cases)
        {
            // A new system for each case, so no failure reason or process is carried over from the
            // one before.
            HtmlSystem system;
            if (launchedFirst)
                system.Launch(nullptr, c.mProgram, 500);
            EXPECT_FALSE(system.Start(nullptr, c.mProgram, 500)) << c.mName;
            EXPECT_FALSE(system.BrowserAlive()) << c.mName;
            EXPECT_NE(system.Browser().FailureReason().find(c.mReason), std::string::npos)
                << c.mName << ": " << system.Browser().FailureReason();

            Recorder recorder;
            std::unique_ptr<HtmlView> view = system.CreateView(8, 4, "file:///a.html", &recorder);
            ASSERT_TRUE(view->IsFallback()) << c.mName;
            // The binding is refused, and the script below calls that very name, which must do no
            // harm.
            EXPECT_FALSE(view->BindCall("GetResultString", std::make_unique<Counter>())) << c.mName;
            view->ExecuteScript("engine.call('GetResultString', 1)");
            view->Update(0.1f);
            view->LoadURL("file:///b.html");
            view->Update(0.1f);
            EXPECT_TRUE(view->IsReady()) << c.mName;
            // The list is complete as well as ordered: "created" comes once although two pages
            // load, and "bindings" never comes.
            EXPECT_EQ(recorder.mEvents,
                      (std::vector<std::string>{"created", "start file:///a.html", "navigate file:///a.html",
                                                "finish file:///a.html", "start file:///b.html",
                                                "navigate file:///b.html", "finish file:///b.html"}))
                << c.mName;
            // Two loads leave a.html and b.html in the history with b.html current, so there is a
            // way back but none forward; GoBack turns that round.
            EXPECT_TRUE(view->CanGoBack()) << c.mName;
            EXPECT_FALSE(view->CanGoForward()) << c.mName;
            ASSERT_TRUE(view->GoBack()) << c.mName;
            view->Update(0.1f);
            EXPECT_EQ(view->MainUrl(), "file:///a.html") << c.mName;
            EXPECT_TRUE(view->CanGoForward()) << c.mName;

            std::vector<uint8_t> pixels;
            int width = 0, height = 0;
            ASSERT_TRUE(view->TakeFrame(pixels, width, height)) << c.mName;
            EXPECT_EQ(width, 8);
            // Four bytes a pixel: 8 * 4 * 4 = 128 zero bytes. The vector starts empty, so
            // TakeFrame itself must have sized and cleared it.
            EXPECT_EQ(pixels, std::vector<uint8_t>(8 * 4 * 4, 0)) << c.mName;
        }
    }
}

}  // namespace
}  // namespace SLV
