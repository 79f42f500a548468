// Runs the real program under its own Xvfb server on a private copy of the
// run folder, and talks to that server as a window manager would: find the
// main window, take a screenshot, ask the window to close.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace SLV::test {

class ProgramRun
{
public:
    // The screen of the program's own X server.
    static constexpr int ScreenWidth = 1280;
    static constexpr int ScreenHeight = 800;

    // Copies the run folder (program and data) to a fresh temporary folder.
    ProgramRun();
    // Kills what is still running and removes the folder.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    const std::string& Folder() const { return mFolder; }

    // Starts "xvfb-run -a" with the program and its arguments in the folder;
    // environment holds extra "NAME=value" settings for the program.
    bool Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});
    // Waits until the engine log holds the line; false after the timeout.
    bool WaitForLogLine(const std::string& line, double seconds);
    // ImageMagick's "import -window root" of the program's display.
    bool Screenshot(const std::string& file);
    // Sends WM_DELETE_WINDOW to the top-level window of that title, as a
    // window manager's close button does.
    bool CloseWindow(const std::string& title);
    // Stops and continues the program itself (not its X server), so that
    // what it last drew stays on the display.
    bool Pause();
    bool Resume();
    // Asks the program to end, as the system does at shut-down (SIGTERM).
    bool Terminate();
    // Waits for the end of the run; the program's exit status, or -1 after the timeout.
    int Wait(double seconds);

    std::vector<std::string> LogLines() const;
    std::string ErrorOutput() const;

private:
    bool ReadDisplay();
    bool Signal(int signal);

    std::string mFolder;
    std::string mDisplay;
    pid_t mPid = -1;
};

// The folder for build artifacts (SLV_TEST_ARTIFACTS, else build/artifacts).
std::string ArtifactsFolder();

}  // namespace SLV::test
