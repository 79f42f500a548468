/*
 * Starts the program through a shell under xvfb-run and then controls it from outside by files,
 * signals and X messages. The shell leaves its display name and process id in the run folder;
 * screenshots and window closing need the first, pausing and ending the program the second. mPid
 * is the xvfb-run process, which also leads the process group, and goes back to -1 once its end
 * has been collected. Start has to come before the other calls, and these can fail until the shell
 * has written its files.
 */
#include "ProgramRun.h"

#include "common/Paths.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace SLV::test {

namespace fs = std::filesystem;

namespace {

// A file that does not exist gives an empty string, which callers take as "not written yet".
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The few Xlib calls a window manager's close button needs, loaded at run time
// so the tests link nothing beyond what the engine links.
struct Xlib
{
    // Members are initialised in the order they are declared, so the library handle must stay
    // first: Get uses it for the function pointers below. If loading fails, they become null and
    // Ok returns false.
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    decltype(&XOpenDisplay) openDisplay = Get<decltype(&XOpenDisplay)>("XOpenDisplay");
    decltype(&XCloseDisplay) closeDisplay = Get<decltype(&XCloseDisplay)>("XCloseDisplay");
    decltype(&XQueryTree) queryTree = Get<decltype(&XQueryTree)>("XQueryTree");
    decltype(&XFetchName) fetchName = Get<decltype(&XFetchName)>("XFetchName");
    decltype(&XFree) free = Get<decltype(&XFree)>("XFree");
    decltype(&XInternAtom) internAtom = Get<decltype(&XInternAtom)>("XInternAtom");
    decltype(&XSendEvent) sendEvent = Get<decltype(&XSendEvent)>("XSendEvent");
    decltype(&XSync) sync = Get<decltype(&XSync)>("XSync");

    ~Xlib()
    {
        if (library)
            dlclose(library);
    }
    bool Ok() const { return library && openDisplay && queryTree && fetchName && internAtom && sendEvent && sync; }

    template <typename F>
    F Get(const char* name)
    {
        return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
    }
};

// Depth-first search below root for a window whose WM_NAME is the title.
Window FindWindow(Xlib& x, Display* display, Window window, const std::string& title)
{
    // Xlib allocates the name, so it is compared first and then released with XFree on both
    // outcomes.
    char* name = nullptr;
    if (x.fetchName(display, window, &name) && name)
    {
        bool match = title == name;
        x.free(name);
        if (match)
            return window;
    }
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!x.queryTree(display, window, &root, &parent, &children, &count))
        return 0;
    // The number 0 is no valid window and means "not found"; the loop stops at the first hit, and
    // the child list is released after the search below it is done.
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = FindWindow(x, display, children[i], title);
    if (children)
        x.free(children);
    return found;
}

}  // namespace

std::string ArtifactsFolder()
{
    const char* folder = std::getenv("SLV_TEST_ARTIFACTS");
    // A variable that is set but empty counts as not set.
    std::string path = folder && *folder ? folder : SLV::test::BinaryDir() + "/artifacts";
    fs::create_directories(path);
    return path;
}

ProgramRun::ProgramRun()
{
    // The name depends on the process id alone, so a process may hold only one ProgramRun at a
    // time: a second would delete the first one's folder. Removing it first clears what an earlier
    // process with the same id left.
    mFolder = (fs::temp_directory_path() / ("slv_program_" + std::to_string(getpid()))).string();
    fs::remove_all(mFolder);
    fs::copy(SLV::test::RunDir(), mFolder, fs::copy_options::recursive);
}

ProgramRun::~ProgramRun()
{
    if (mPid > 0)
    {
        // The negative id addresses the whole process group, so the X server and the program go
        // along with xvfb-run. The wait then collects the killed child.
        kill(-mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
    // With an error code, remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    fs::remove_all(mFolder, ignored);
}

bool ProgramRun::Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    // A folder may be started more than once; nothing of the last run may be mistaken for this one's.
    mDisplay.clear();
    for (const auto& entry : fs::directory_iterator(mFolder))
    {
        const std::string name = entry.path().filename().string();
        // An old log could satisfy WaitForLogLine at once, and an old pid.txt could send a signal
        // to the wrong process.
        if (entry.path().extension() == ".log" || name == "display.txt" || name == "pid.txt")
            fs::remove(entry.path());
    }
    // exec keeps the shell's process id, so the number written by echo $$ is the program's own.
    std::string command = "echo \"$DISPLAY\" > display.txt; echo $$ > pid.txt; exec ./solvane";
    // The arguments reach the shell as positional parameters and not as command text, so spaces
    // and quotes in them survive. Two arguments append "$1" "$2"; the word after the command in
    // argv becomes $0.
    for (size_t i = 0; i < arguments.size(); ++i)
        command += " \"$" + std::to_string(i + 1) + "\"";
    const std::string screen = "-screen 0 " + std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24";
    // The authority file goes into the run folder, where Screenshot and CloseWindow look for the
    // key to this server.
    std::vector<std::string> argv = {"xvfb-run", "-a", "-f", mFolder + "/xauth", "-s", screen, "sh", "-c", command, "solvane"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    mPid = fork();
    if (mPid < 0)
        return false;
    if (mPid == 0)
    {
        // Its own process group, so the server and the program end together.
        setpgid(0, 0);
        if (chdir(mFolder.c_str()) != 0)
            _exit(127);
        // Opened after chdir, so the relative names land in the run folder, where ErrorOutput
        // reads stderr.txt.
        int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        dup2(out, 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        // Other tests of this process may have chosen SDL's dummy drivers.
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
        // Applied last, so the caller's settings win over those above. putenv keeps the pointer it
        // is given, hence the copy.
        for (const std::string& setting : environment)
            putenv(strdup(setting.c_str()));
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if execvp fails. _exit skips the exit handlers and buffers copied from the
        // test process.
        _exit(127);
    }
    // Set in the parent as well as in the child, so the group exists whichever of them runs first.
    setpgid(mPid, mPid);
    // True says only that the fork worked; a command that could not be run shows up later as exit
    // status 127.
    return true;
}

bool ProgramRun::ReadDisplay()
{
    // The name is kept once read. Until the shell has written it the result is false, and a later
    // call tries again.
    if (mDisplay.empty())
    {
        std::string text = ReadText(mFolder + "/display.txt");
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        mDisplay = text;
    }
    return !mDisplay.empty();
}

bool ProgramRun::WaitForLogLine(const std::string& line, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        for (const std::string& l : LogLines())
            if (l == line)
                return true;
        // Stops early when the run has ended. This uses up the exit status, so a later Wait
        // returns -1.
        if (mPid > 0 && waitpid(mPid, nullptr, WNOHANG) == mPid)
        {
            mPid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool ProgramRun::Screenshot(const std::string& file)
{
    if (!ReadDisplay())
        return false;
    std::string command = "DISPLAY='" + mDisplay + "' XAUTHORITY='" + mFolder + "/xauth' import -window root '" +
                          file + "' 2>/dev/null";
    return std::system(command.c_str()) == 0 && fs::exists(file);
}

bool ProgramRun::CloseWindow(const std::string& title)
{
    if (!ReadDisplay())
        return false;
    Xlib x;
    if (!x.Ok())
        return false;
    // The run's own cookie for this connection only: the test's own display
    // keeps its authority for the windows later cases open.
    const char* kept = std::getenv("XAUTHORITY");
    // Copied before setenv, which may make the pointer from getenv invalid. After that, kept only
    // tells whether the variable was set.
    const std::string ownAuthority = kept ? kept : "";
    setenv("XAUTHORITY", (mFolder + "/xauth").c_str(), 1);
    Display* display = x.openDisplay(mDisplay.c_str());
    if (kept)
        setenv("XAUTHORITY", ownAuthority.c_str(), 1);
    else
        unsetenv("XAUTHORITY");
    if (!display)
        return false;
    Window window = FindWindow(x, display, DefaultRootWindow(display), title);
    if (window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = x.internAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(x.internAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With no event mask the server delivers the message to the client that created the
        // window, which is the program.
        x.sendEvent(display, window, False, NoEventMask, &event);
        x.sync(display, False);
    }
    x.closeDisplay(display);
    // True means the request was sent, not that the program has closed; Wait tells that.
    return window != 0;
}

bool ProgramRun::Signal(int signal)
{
    // The shell wrote its own id and then became the program.
    int pid = std::atoi(ReadText(mFolder + "/pid.txt").c_str());
    // A missing pid.txt reads as 0, and kill with 0 would hit the test's own process group.
    return pid > 0 && kill(pid, signal) == 0;
}

bool ProgramRun::Pause()
{
    return Signal(SIGSTOP);
}

bool ProgramRun::Resume()
{
    return Signal(SIGCONT);
}

bool ProgramRun::Terminate()
{
    return Signal(SIGTERM);
}

int ProgramRun::Wait(double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (mPid > 0 && std::chrono::steady_clock::now() < end)
    {
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == mPid)
        {
            mPid = -1;
            // An end by signal is reported as the shell does it, for example 128 + 15 = 143 for
            // SIGTERM.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

std::vector<std::string> ProgramRun::LogLines() const
{
    std::vector<std::string> lines;
    // Directory order is unspecified, so lines keep their order within one log but not across
    // several.
    for (const auto& entry : fs::directory_iterator(mFolder))
    {
        std::string name = entry.path().filename().string();
        if (name.rfind("Solvane.", 0) != 0 || entry.path().extension() != ".log")
            continue;
        std::istringstream text(ReadText(entry.path().string()));
        std::string line;
        while (std::getline(text, line))
        {
            // Line ends may be CR LF; without this the exact comparison in WaitForLogLine would
            // miss.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
    }
    return lines;
}

std::string ProgramRun::ErrorOutput() const
{
    return ReadText(mFolder + "/stderr.txt");
}

}  // namespace SLV::test
