/*
 * Runs a headless browser as a child process and talks to it in DevTools messages over one socket
 * pair. Launch starts the child and the reader thread, and WaitStarted waits for the first answer.
 * Call and Post enter an id in mPending before sending; on the reader thread OnMessage matches
 * answers by that id, waking the caller or running its hook, and offers events to mHook before
 * queueing them. mMutex guards the pending requests, the events and the failure text. A lost or
 * silent browser ends in GiveUp, which fails the open requests, while Stop ends the child, then
 * the thread, then the socket.
 */
#include "platform/htmlkit/BrowserProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "foundation/SLVLogger.h"
#include "platform/htmlkit/BrowserMessages.h"

extern char** environ;

namespace SLV {

namespace {
// Debian's wrapper script would put a shell between us and the browser.
const char* const DefaultBrowser = "/usr/lib/chromium/chromium-headless-shell";
}  // namespace

BrowserProcess::~BrowserProcess()
{
    Stop();
}

std::string BrowserProcess::FindExecutable()
{
    const char* chosen = std::getenv("SLV_BROWSER");
    return chosen && *chosen ? chosen : DefaultBrowser;
}

std::string BrowserProcess::FailureReason()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFailure;
}

bool BrowserProcess::Start(const std::string& executable, EventHook hook, int startTimeoutMs)
{
    // With a browser already launched, the arguments are ignored and only its first answer is
    // awaited.
    if (mPid > 0 || mFd >= 0)
        return WaitStarted();
    return Launch(executable, std::move(hook), startTimeoutMs) && WaitStarted();
}

bool BrowserProcess::Launch(const std::string& executable, EventHook hook, int startTimeoutMs)
{
    if (mPid > 0 || mFd >= 0)
        return Alive();
    mHook = std::move(hook);
    auto fail = [this](const std::string& reason) {
        GiveUp(reason);
        return false;
    };
    if (access(executable.c_str(), X_OK) != 0)
        return fail("the browser program " + executable + " is missing");

    const std::string temp = BrowserProfile::TempFolder();
    BrowserProfile::RemoveLeftovers(temp);
    if (!mProfile.Make(temp))
        return fail("no private browser profile folder could be made in " + temp);

    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return fail("no pipe to the browser could be made");
    // The child's end must not sit on fd 3 or 4 itself, or dup2 would keep it close-on-exec.
    const int child = fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
    close(fds[1]);
    mFd = fds[0];
    if (child < 0)
        return fail("no pipe to the browser could be made");

    std::vector<std::string> args = {executable, "--remote-debugging-pipe", "--user-data-dir=" + mProfile.Path(),
                                     "--no-first-run", "--no-default-browser-check", "--disable-gpu",
                                     "--disable-extensions", "--disable-sync", "--disable-background-networking",
                                     "--disable-component-update", "--disable-dev-shm-usage", "--mute-audio",
                                     "--hide-scrollbars",
                                     // Every view draws, whether or not the browser thinks it is seen.
                                     "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
                                     "--disable-backgrounding-occluded-windows", "about:blank"};
    // The sandbox cannot start as root; only then do without it.
    if (geteuid() == 0)
        args.insert(args.begin() + 1, "--no-sandbox");
    // These pointers reach into the strings of args, so args must stay unchanged until posix_spawn
    // has returned.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The browser reads commands on fd 3 and writes answers on fd 4; a socket works both ways, so
    // both are the same end. The copies made by dup2 stay open across exec.
    posix_spawn_file_actions_adddup2(&actions, child, 3);
    posix_spawn_file_actions_adddup2(&actions, child, 4);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the child's end must go, or read would not report the end of the stream after
    // the browser exits.
    close(child);
    if (rc != 0)
        return fail("the browser program " + executable + " could not be started");
    mPid = pid;
    mAlive = true;
    // mFd, mHook and mAlive are set before this point because the new thread may use them at once.
    mReader = std::thread([this] { ReadLoop(); });

    int64_t id;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        id = mStartId = mNextId++;
        mPending[id].mWaited = true;
        // The time runs from the launch, so work done between Launch and WaitStarted counts
        // against it.
        mStartDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startTimeoutMs);
        mStartTimeoutMs = startTimeoutMs;
    }
    return Send(id, "Browser.getVersion", Json::object(), "");
}

bool BrowserProcess::WaitStarted()
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (mStartId == 0)
        return Alive();
    const int64_t id = mStartId;
    mStartId = 0;
    auto it = mPending.find(id);
    if (it == mPending.end())
        return false;  // the pipe broke at once
    Pending& pending = it->second;
    const bool answered = mWake.wait_until(lock, mStartDeadline, [&] { return pending.mDone; });
    const bool ok = answered && pending.mOk;
    mPending.erase(id);
    lock.unlock();
    if (!answered)
        GiveUp("the browser did not answer Browser.getVersion within " + std::to_string(mStartTimeoutMs) + " ms");
    return ok;
}

void BrowserProcess::Stop()
{
    // Set first, so that the closing pipe is not taken for a failure: GiveUp then neither logs,
    // kills the child nor shuts down the socket.
    mStopping = true;
    if (mPid > 0)
    {
        if (Alive())
            Post("Browser.close", Json::object(), "");
        int status = 0;
        bool exited = false;
        // 300 tries of 10 ms give the browser about 3 seconds to close by itself before it is
        // killed.
        for (int i = 0; i < 300 && !exited; ++i)
        {
            exited = waitpid(mPid, &status, WNOHANG) == mPid;
            if (!exited)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!exited)
        {
            kill(mPid, SIGKILL);
            waitpid(mPid, &status, 0);
        }
        mPid = -1;
    }
    // shutdown makes the reader's blocked read return. The descriptor is closed only after the
    // join, so the thread cannot read from a number reused for something else. Stop must therefore
    // not run on the reader thread, for example from a hook.
    if (mFd >= 0)
        shutdown(mFd, SHUT_RDWR);
    if (mReader.joinable())
        mReader.join();
    if (mFd >= 0)
        close(mFd);
    mFd = -1;
    mAlive = false;
    mProfile.Remove();
}

bool BrowserProcess::HasExited() const
{
    // A browser that exits closes its end of the pipe a moment before it is
    // seen to exit: wait a little for that, without reaping it.
    for (int i = 0; i < 20 && mPid > 0; ++i)
    {
        // waitid also returns 0 when the child is still running; the zeroed si_pid tells the two
        // cases apart.
        siginfo_t info{};
        if (waitid(P_PID, id_t(mPid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == mPid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void BrowserProcess::GiveUp(const std::string& reason)
{
    // Hooks are collected under the lock and run after it, since a hook may call back into methods
    // that take mMutex.
    std::vector<AnswerHook> hooks;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mAlive = false;
        // The first reason is kept: the shutdown below makes ReadLoop call GiveUp once more with a
        // more general one.
        if (mFailure.empty())
            mFailure = reason;
        for (auto it = mPending.begin(); it != mPending.end();)
        {
            it->second.mDone = true;
            it->second.mOk = false;
            if (!it->second.mWaited)
            {
                if (it->second.mHook)
                    hooks.push_back(std::move(it->second.mHook));
                it = mPending.erase(it);
            }
            else
                ++it;
        }
        if (!mReported && !mStopping)
        {
            mReported = true;
            LogLine("HTML views fall back to empty views: " + reason);
        }
    }
    mWake.notify_all();
    if (mPid > 0 && !mStopping)
        kill(mPid, SIGKILL);
    if (mFd >= 0 && !mStopping)
        shutdown(mFd, SHUT_RDWR);
    for (AnswerHook& hook : hooks)
        hook(nullptr);
}

bool BrowserProcess::Write(const std::string& text)
{
    // Held for the whole text, since send may take only part of it and another thread's bytes must
    // not land in between.
    std::lock_guard<std::mutex> lock(mWriteMutex);
    size_t done = 0;
    while (done < text.size())
    {
        // MSG_NOSIGNAL turns a closed pipe into an error return instead of a SIGPIPE, which by
        // default would end the program.
        const ssize_t n = send(mFd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool BrowserProcess::Send(int64_t id, const std::string& method, const Json& params, const std::string& session)
{
    Json message = {{"id", id}, {"method", method}, {"params", params}};
    if (!session.empty())
        message["sessionId"] = session;
    // Invalid UTF-8 in params is replaced rather than making dump throw.
    std::string text = message.dump(-1, ' ', false, Json::error_handler_t::replace);
    text.push_back('\0');
    if (Write(text))
        return true;
    // GiveUp erases the entry of a Post and answers its hook; the erase below removes the entry of
    // a Call, whose caller will not wait for it.
    GiveUp(HasExited() ? "the browser exited" : "the pipe to the browser broke");
    std::lock_guard<std::mutex> lock(mMutex);
    mPending.erase(id);
    return false;
}

// Blocks until the reader thread delivers the answer, so calling it from a hook on that thread
// would wait out the full timeout. False covers an error answer as well as a timeout; pageTimedOut
// is set only when the page was silent but the browser still answered.
bool BrowserProcess::Call(const std::string& method, const Json& params, const std::string& session, Json* result,
                          int timeoutMs, bool* pageTimedOut)
{
    if (pageTimedOut)
        *pageTimedOut = false;
    if (!Alive())
        return false;
    int64_t id;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        id = mNextId++;
        mPending[id].mWaited = true;
    }
    if (!Send(id, method, params, session))
        return false;
    std::unique_lock<std::mutex> lock(mMutex);
    Pending& pending = mPending[id];
    const bool answered = mWake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return pending.mDone; });
    const bool ok = answered && pending.mOk;
    if (ok && result)
        *result = std::move(pending.mResult);
    // A late answer then finds no entry, and OnMessage ignores it.
    mPending.erase(id);
    lock.unlock();
    if (answered)
        return ok;
    // A busy page holds only its own renderer: the browser may still be well.
    if (!session.empty() && Call("Browser.getVersion", Json::object(), "", nullptr, AliveCheckMs))
    {
        if (pageTimedOut)
            *pageTimedOut = true;
        return false;
    }
    GiveUp("the browser did not answer " + method + " within " + std::to_string(timeoutMs) + " ms");
    return false;
}

// Returns once the request is written; onAnswer runs later on the reader thread, or gets null from
// GiveUp.
bool BrowserProcess::Post(const std::string& method, const Json& params, const std::string& session,
                          AnswerHook onAnswer)
{
    if (!Alive())
        return false;
    int64_t id;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        id = mNextId++;
        mPending[id].mHook = std::move(onAnswer);
    }
    return Send(id, method, params, session);
}

// Makes a round trip. Messages are handled in order on one thread, so when it succeeds, everything
// the browser sent before the answer has been through OnMessage.
bool BrowserProcess::Sync(const std::string& session, int timeoutMs)
{
    if (session.empty())
        return Call("Browser.getVersion", Json::object(), "", nullptr, timeoutMs);
    return Call("Runtime.evaluate", {{"expression", "0"}}, session, nullptr, timeoutMs);
}

void BrowserProcess::TakeEvents(std::deque<Json>& out)
{
    std::lock_guard<std::mutex> lock(mMutex);
    while (!mEvents.empty())
    {
        out.push_back(std::move(mEvents.front()));
        mEvents.pop_front();
    }
}

void BrowserProcess::WaitForEvent(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mMutex);
    // Also returns when the browser is lost or time runs out, so the caller has to check for
    // events itself.
    mWake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !mEvents.empty() || !mAlive; });
}

void BrowserProcess::QueueEvent(Json event)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEvents.push_back(std::move(event));
    }
    mWake.notify_all();
}

void BrowserProcess::ReadLoop()
{
    BrowserMessageReader reader;
    std::vector<char> buffer(1 << 16);
    for (;;)
    {
        const ssize_t n = read(mFd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        reader.Feed(buffer.data(), size_t(n), [this](Json& message) { OnMessage(message); });
    }
    if (!mStopping)
        GiveUp("the browser exited");
    else
    {
        mAlive = false;
        mWake.notify_all();
    }
}

void BrowserProcess::OnMessage(Json& message)
{
    auto id = message.find("id");
    if (id != message.end())
    {
        if (!id->is_number_integer())
            return;
        AnswerHook hook;
        Json result;
        bool ok = false;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            auto it = mPending.find(id->get<int64_t>());
            if (it == mPending.end())
                return;
            auto r = message.find("result");
            ok = r != message.end() && message.find("error") == message.end();
            if (ok)
                result = std::move(*r);
            if (it->second.mWaited)
            {
                it->second.mDone = true;
                it->second.mOk = ok;
                it->second.mResult = std::move(result);
                mWake.notify_all();
                return;
            }
            // The entry is erased and the lock released before the hook runs, so the hook can
            // itself call Post.
            hook = std::move(it->second.mHook);
            mPending.erase(it);
        }
        // The result lives only for this call; a hook that needs it later has to move or copy it.
        if (hook)
            hook(ok ? &result : nullptr);
        return;
    }
    auto method = message.find("method");
    if (method == message.end() || !method->is_string())
        return;
    // mHook sees an event first, on the reader thread and without the lock; returning true keeps
    // the event out of mEvents.
    if (mHook && mHook(message))
        return;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEvents.push_back(std::move(message));
    }
    mWake.notify_all();
}

}  // namespace SLV
