// One headless Chromium, driven over its DevTools pipe.
//
// The browser is started with posix_spawn (no shell) and talks through a
// socket pair placed on its fds 3 and 4 (--remote-debugging-pipe), so no port
// is opened. A reader thread splits the incoming messages; answers wake the
// caller waiting for them, and events are queued for the main thread, except
// those the reader hook takes on the reader thread (resource requests and
// frames, which must not wait for the game's frame).
//
// Every wait has a time limit. A browser that is missing, exits, breaks the
// pipe or does not answer in time is given up for good: it is killed, the
// waits return false, one log line says why, and the callers act as if there
// were no browser. A page that does not answer (a script in an endless loop)
// costs only its own view, as long as the browser itself still answers.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/htmlkit/BrowserProfile.h"

namespace SLV {

class BrowserProcess
{
public:
    using Json = nlohmann::json;
    // Called on the reader thread for each event; true when it took the event.
    using EventHook = std::function<bool(Json& event)>;
    // Called on the reader thread with a command's answer (null on failure).
    using AnswerHook = std::function<void(Json* result)>;

    static constexpr int StartTimeoutMs = 20000;
    static constexpr int CallTimeoutMs = 5000;
    // How long the browser has to show it still answers after a page did not.
    static constexpr int AliveCheckMs = 1000;

    BrowserProcess() = default;
    ~BrowserProcess();
    BrowserProcess(const BrowserProcess&) = delete;
    BrowserProcess& operator=(const BrowserProcess&) = delete;

    // The browser program to start: $SLV_BROWSER when set, else Debian's
    // headless shell.
    static std::string FindExecutable();

    // Starts the browser with a private profile and waits for its first
    // answer. False (with FailureReason) when that fails.
    bool Start(const std::string& executable, EventHook hook, int startTimeoutMs = StartTimeoutMs);
    // Start in two halves, so that the browser's own start-up runs beside
    // other work: Launch starts it and asks for its first answer without
    // waiting; WaitStarted waits for that answer (until startTimeoutMs after
    // the launch) and gives the browser up when it does not come.
    bool Launch(const std::string& executable, EventHook hook, int startTimeoutMs = StartTimeoutMs);
    bool WaitStarted();
    // Closes the browser, waits for it and removes the profile.
    void Stop();
    bool Alive() const { return mAlive.load(); }
    std::string FailureReason();

    // Sends a command and waits for its answer; false on an error answer, a
    // dead browser or the time limit. A browser command not answered in time
    // gives the browser up; a page's command (session not empty) gives up only
    // that page, with pageTimedOut set, while the browser still answers.
    bool Call(const std::string& method, const Json& params, const std::string& session, Json* result = nullptr,
              int timeoutMs = CallTimeoutMs, bool* pageTimedOut = nullptr);
    // Sends a command without waiting; onAnswer, when given, runs on the
    // reader thread. Returns false when the browser is gone.
    bool Post(const std::string& method, const Json& params, const std::string& session, AnswerHook onAnswer = {});
    // Waits until every command posted so far has been answered.
    bool Sync(const std::string& session, int timeoutMs = CallTimeoutMs);

    // Moves the queued events (oldest first) to out.
    void TakeEvents(std::deque<Json>& out);
    // Waits until an event is queued or the time passes.
    void WaitForEvent(int timeoutMs);
    // Queues an event of our own behind those already queued (any thread).
    void QueueEvent(Json event);

private:
    struct Pending
    {
        bool mDone = false;
        bool mOk = false;
        Json mResult;
        AnswerHook mHook;
        bool mWaited = false;
    };

    void ReadLoop();
    void OnMessage(Json& message);
    // True once the browser process has exited (it is not reaped here).
    bool HasExited() const;
    void GiveUp(const std::string& reason);
    bool Write(const std::string& text);
    // Writes one command; on a broken pipe gives the browser up and forgets the command.
    bool Send(int64_t id, const std::string& method, const Json& params, const std::string& session);

    int mFd = -1;
    std::atomic<int> mPid{-1};
    BrowserProfile mProfile;
    std::thread mReader;
    std::atomic<bool> mAlive{false};
    std::atomic<bool> mStopping{false};
    EventHook mHook;

    std::mutex mWriteMutex;
    std::mutex mMutex;  // everything below
    std::condition_variable mWake;
    int64_t mNextId = 1;
    int64_t mStartId = 0;  // the launch's first command, until WaitStarted
    std::chrono::steady_clock::time_point mStartDeadline;
    int mStartTimeoutMs = 0;
    std::map<int64_t, Pending> mPending;
    std::deque<Json> mEvents;
    std::string mFailure;
    bool mReported = false;
};

}  // namespace SLV
