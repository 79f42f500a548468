// One journey: the real program started from a private copy of the run
// folder (its data, home, temporary and per-user folders its own), on an X
// server of its own, driven by a person's input and judged only by what a
// person can see (the screen) and read (the engine's log files).
//
// Every wait is bounded and waits on something seen: a log line, the screen.
// Whatever ends the journey (a failed assertion included), the destructor
// ends the game (SIGTERM, then SIGKILL), its browser and every other process
// it started, stops the X server and removes the private folder.
#pragma once

#include "Picture.h"
#include "XServer.h"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace SLV::journey {

class Journey
{
public:
    // The name names the journey's screenshot folder:
    // <artifacts>/journeys/<name>/NN-<what>.png.
    explicit Journey(const std::string& name);
    ~Journey();
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    // The private run folder: the program beside its data.
    const std::string& Folder() const { return mFolder; }
    std::string Path(const std::string& relative) const { return mFolder + "/" + relative; }
    const std::string& Home() const { return mHome; }

    // Set-up as a returning designer's would be, before Start: the agreement
    // accepted in the user configuration.
    bool AcceptAgreement();
    // Rewrites the title line of the boot file ("Glebora Kelvans.slv").
    bool SetBootTitle(const std::string& title);

    // Starts the X server (first time) and the program with its arguments;
    // environment holds extra "NAME=value" settings. The last run's log files
    // are kept beside the screenshots and removed from the folder.
    bool Start(const std::vector<std::string>& arguments = {}, const std::vector<std::string>& environment = {});
    bool Running();
    pid_t Pid() const { return mPid; }

    // A person's hands on the game's X server.
    XServer& X() { return mX; }

    // Waits until a line of the engine log contains the text; false after
    // the bound, or at once when the program ended.
    bool WaitForLog(const std::string& text, double seconds = 60);
    // Waits until the screen passes the test; the last screen taken is kept
    // in LastScreen() (and saved as NN-<what>.png when what is given).
    bool WaitForScreen(const std::function<bool(const Picture&)>& test, double seconds = 30,
                       const std::string& what = "");
    // Waits until screens a short pause apart are alike in the region
    // `readings` times in a row: what the program draws has settled. A body
    // coming to rest on a loaded machine can look still over one reading.
    bool WaitForStill(Rect region, double seconds = 30, int readings = 1);
    const Picture& LastScreen() const { return mLast; }
    // Takes the screen and saves it as NN-<what>.png.
    Picture Shot(const std::string& what);
    void Save(const Picture& picture, const std::string& what);

    // Asks the program's window to close (the window manager's close button).
    bool CloseWindow();
    // Waits for the program to end: its exit status, 128 + signal, or -1
    // after the bound.
    int WaitForExit(double seconds = 30);
    // Ends the program and everything it started (SIGTERM, then SIGKILL).
    void End();
    // A process the program started (its browser...), named by its pid and
    // start time so that a later process given the same pid is not taken for it.
    struct Process
    {
        pid_t pid = 0;
        unsigned long long start = 0;
        bool Alive() const;
        std::string Name() const;
    };
    std::vector<Process> Descendants() const;

    std::vector<std::string> Log() const;
    std::string LuaLog() const;
    std::string ErrorOutput() const;
    // A short account for failure messages: the last log lines and stderr.
    std::string Tail(size_t lines = 15) const;

private:
    void KeepLogs();

    std::string mName;
    std::string mRoot;
    std::string mFolder;
    std::string mHome;
    std::string mArtifacts;
    XServer mX;
    pid_t mPid = -1;
    int mStatus = -1;
    int mShot = 0;
    int mRun = 0;
    Picture mLast;
};

// The folder for build artifacts (SLV_TEST_ARTIFACTS, else build/artifacts).
std::string ArtifactsFolder();

}  // namespace SLV::journey
