/*
 * Runs one program under test from a private copy of the run folder and turns what it leaves
 * behind, log files and screens, into answers a test can wait for. The constructor builds the
 * folders, the set-up methods edit files in them, and Start forks the program there. The waits
 * poll and give up through Running, which also reaps the child, so mPid above zero means a child
 * not yet reaped and mStatus holds how the last one ended. End leans on a walk through /proc to
 * find processes that the program started itself.
 */
#include "Journey.h"

#include "common/Paths.h"

#include "foundation/File.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "platform/win/WinApi.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace SLV::journey {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string. The /proc readers count on this, as a
// process may vanish between being listed and being read.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        // Lines ending in CR LF lose the CR too, so callers can compare whole lines, as
        // SetBootTitle does.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsEngineLog(const fs::path& path)
{
    const std::string name = path.filename().string();
    // The dot belongs to the prefix: "Solvane.x.log" passes, while "Solvane Lua.x.log" does not
    // and is left to LuaLog.
    return name.rfind("Solvane.", 0) == 0 && path.extension() == ".log";
}

// Parent of every process, read from /proc.
std::map<pid_t, pid_t> Parents()
{
    std::map<pid_t, pid_t> parents;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec))
    {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = ReadText(entry.path().string() + "/stat");
        // "pid (comm) state ppid ...": comm may hold spaces and parentheses.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int parent = 0;
        // Reading starts after the last ')', so "12 (a) b) S 7" gives state S and parent 7.
        // Zombies are left out: they have ended and only wait to be reaped.
        if (sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 && state != 'Z')
            parents[pid_t(std::atoi(name.c_str()))] = pid_t(parent);
    }
    return parents;
}

// The start time of a process (clock ticks since boot), 0 when it is gone:
// with the pid it names one process, never a later one given the same pid.
unsigned long long StartTime(pid_t pid)
{
    const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // After "pid (comm)": state is field 3, starttime field 22.
    for (int i = 3; i < 22 && fields >> field; ++i)
    {
    }
    unsigned long long start = 0;
    fields >> start;
    return start;
}

std::string Numbered(int n)
{
    // Two digits keep the files in order by name: 7 becomes "07". From 100 on the number simply
    // grows wider.
    char text[16];
    snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

std::string ArtifactsFolder()
{
    const char* folder = std::getenv("SLV_TEST_ARTIFACTS");
    // A variable that is set but empty counts as unset.
    std::string path = folder && *folder ? folder : SLV::test::BinaryDir() + "/artifacts";
    fs::create_directories(path);
    return path;
}

Journey::Journey(const std::string& name) : mName(name)
{
    const char* tmp = std::getenv("TMPDIR");
    // Only an absolute TMPDIR is taken: the child changes its working folder, so a relative path
    // would mean another place there.
    const fs::path base = tmp && *tmp == '/' ? fs::path(tmp) : fs::temp_directory_path();
    std::string pattern = (base / ("slv_journey_" + name + "_XXXXXX")).string();
    // mkdtemp replaces the X's in place and creates the folder, so parallel runs of one journey
    // get different roots. If it fails, the process id makes the name and create_directories below
    // makes the folder.
    if (!mkdtemp(pattern.data()))
        pattern = (base / ("slv_journey_" + name + "_" + std::to_string(getpid()))).string();
    mRoot = pattern;
    mFolder = mRoot + "/run";
    mHome = mRoot + "/home";
    fs::create_directories(mRoot);
    fs::copy(SLV::test::RunDir(), mFolder, fs::copy_options::recursive);
    for (const char* folder : {"/home", "/tmp", "/xdg"})
        fs::create_directories(mRoot + folder);
    mArtifacts = ArtifactsFolder() + "/journeys/" + name;
    std::error_code ignored;
    // Pictures and logs from an earlier run of the same name go first, so the folder shows this
    // run alone.
    fs::remove_all(mArtifacts, ignored);
    fs::create_directories(mArtifacts);
}

Journey::~Journey()
{
    // The order matters: the program must have ended before its logs are collected, and the logs
    // must be copied out before the root that holds them is removed. The X server stays up until
    // its client is gone.
    End();
    KeepLogs();
    mX.Stop();
    if (!std::getenv("SLV_JOURNEY_KEEP"))
    {
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }
}

bool Journey::AcceptAgreement()
{
    const std::string configPath = mFolder + "/" +
                                   win::NativePath(UserConfig::GetConfigPath(GetUserComputerName()).substr(5));
    UserConfig config;
    {
        // An existing configuration is read first, so that the settings it holds are written back
        // along with the accepted agreement.
        File archive;
        if (fs::exists(configPath) && archive.LoadFullPath(win::EnginePath(configPath)))
            config.Deserialize(archive);
    }
    config.mEulaAccepted = true;
    File archive;
    config.Serialize(archive);
    fs::create_directories(fs::path(configPath).parent_path());
    return archive.SaveFullPath(win::EnginePath(configPath));
}

bool Journey::SetBootTitle(const std::string& title)
{
    const std::string path = Path("Glebora Kelvans.slv");
    std::vector<std::string> lines = Lines(ReadText(path));
    // Writing the bound as i + 1 keeps lines[i + 1] valid and also holds for an empty file, where
    // size() - 1 would wrap round.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == ":appinfo")
        {
            // Only the line after the first ":appinfo" is replaced. Without that marker the file
            // is not opened for writing and the result is false.
            lines[i + 1] = title;
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            for (const std::string& line : lines)
                out << line << '\n';
            return bool(out);
        }
    return false;
}

void Journey::KeepLogs()
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(mFolder, ec))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".log" && name != "stderr.txt" && name != "stdout.txt")
            continue;
        // Start calls this before it raises mRun, so the files carry the number of the run that
        // wrote them. At zero no run has happened yet: logs that came with the copied folder are
        // removed without being kept.
        if (mRun > 0)
            fs::copy_file(entry.path(), mArtifacts + "/run" + std::to_string(mRun) + "-" + name,
                          fs::copy_options::overwrite_existing, ec);
        fs::remove(entry.path(), ec);
    }
}

bool Journey::Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    End();
    // The X server outlives single runs; a later Start finds its name set and uses it again.
    if (mX.Name().empty() && !mX.Start(mRoot + "/xauth"))
        return false;
    KeepLogs();
    ++mRun;
    mStatus = -1;
    mPid = fork();
    if (mPid < 0)
        return false;
    if (mPid == 0)
    {
        // The kernel kills the program if the thread that forked it dies, so a crashed test leaves
        // no game running.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Parent and child both make this call, since either may run first after the fork. End
        // needs the group to exist when it signals -mPid.
        setpgid(0, 0);
        // This comes before the relative names below, "stdout.txt" and "./solvane", which must
        // resolve in the private folder.
        if (chdir(mFolder.c_str()) != 0)
            _exit(127);
        const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out, 1);
        dup2(err, 2);
        setenv("DISPLAY", mX.Name().c_str(), 1);
        setenv("XAUTHORITY", mX.AuthFile().c_str(), 1);
        setenv("HOME", mHome.c_str(), 1);
        setenv("TMPDIR", (mRoot + "/tmp").c_str(), 1);
        setenv("XDG_DATA_HOME", (mRoot + "/xdg").c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        // The final 0 leaves a value that is already set in place, unlike the settings above.
        setenv("ALSOFT_DRIVERS", "null", 0);
        // Other set-ups of the test program may have chosen SDL's dummy drivers.
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
        // Applied last, so a test's own settings win over those above. putenv keeps the pointer it
        // is given, hence the copy.
        for (const std::string& setting : environment)
            putenv(strdup(setting.c_str()));
        std::vector<std::string> argv = {"./solvane"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // The pointers are taken once argv is complete, because growing the vector would move its
        // strings. execv needs the closing null pointer.
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only if execv failed. _exit skips the exit handlers and buffered output
        // inherited from the test program. Start has already returned true by then, so the failure
        // shows as exit status 127.
        _exit(127);
    }
    setpgid(mPid, mPid);
    return true;
}

bool Journey::Running()
{
    if (mPid <= 0)
        return false;
    int status = 0;
    if (waitpid(mPid, &status, WNOHANG) == mPid)
    {
        // Follows the shell's convention: exit code 3 gives 3, death by SIGKILL (9) gives 137.
        mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // Once reaped, the pid may be given to another process, so it is forgotten here and no
        // later signal can go to it.
        mPid = -1;
        return false;
    }
    return true;
}

bool Journey::WaitForLog(const std::string& text, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        // The log is read before the process is checked, so a line written by a program that has
        // already ended is still found.
        for (const std::string& line : Log())
            if (line.find(text) != std::string::npos)
                return true;
        if (!Running() || std::chrono::steady_clock::now() > end)
            return false;
        Pause(50);
    }
}

bool Journey::WaitForScreen(const std::function<bool(const Picture&)>& test, double seconds, const std::string& what)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool passed = false;
    for (;;)
    {
        mLast = mX.Screen();
        // An empty picture never reaches the test, so callers need not handle one.
        passed = !mLast.Empty() && test(mLast);
        if (passed || !Running() || std::chrono::steady_clock::now() > end)
            break;
        Pause(100);
    }
    // With a name the last screen is saved whether the test passed or not; without one, only a
    // failure leaves a picture.
    if (!what.empty())
        Save(mLast, what);
    else if (!passed)
        Save(mLast, "unmet");
    return passed;
}

bool Journey::WaitForStill(Rect region, double seconds, int readings)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Picture before = mX.Screen();
    for (int calm = 0;;)
    {
        Pause(300);
        mLast = mX.Screen();
        // A changed pair sets the count back to zero. With readings = 2, the pairs alike, changed,
        // alike, alike count 1, 0, 1, 2, and the wait succeeds at the fourth.
        calm = !before.Empty() && mLast.Changed(before, region, 8) < 0.001 ? calm + 1 : 0;
        if (calm >= readings)
            return true;
        if (!Running() || std::chrono::steady_clock::now() > end)
        {
            // The last two readings show what kept moving.
            Save(before, "not-still-a");
            Save(mLast, "not-still-b");
            return false;
        }
        before = mLast;
    }
}

Picture Journey::Shot(const std::string& what)
{
    mLast = mX.Screen();
    Save(mLast, what);
    return mLast;
}

void Journey::Save(const Picture& picture, const std::string& what)
{
    // One counter serves every saved picture and is not reset by Start, so numbers follow the
    // order of saving across runs.
    picture.SavePng(mArtifacts + "/" + Numbered(++mShot) + "-" + what + ".png");
}

bool Journey::CloseWindow()
{
    return mPid > 0 && mX.CloseWindowOf(mPid);
}

int Journey::WaitForExit(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Running())
    {
        // Here the program still runs, which End tells apart from a finished one by looking at
        // mPid as well.
        if (std::chrono::steady_clock::now() > end)
            return -1;
        Pause(50);
    }
    return mStatus;
}

bool Journey::Process::Alive() const
{
    // A start of 0 means the process was already gone when it was noted; without this check it
    // would match any missing pid.
    return start != 0 && StartTime(pid) == start;
}

std::string Journey::Process::Name() const
{
    std::string name = ReadText("/proc/" + std::to_string(pid) + "/comm");
    while (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

std::vector<Journey::Process> Journey::Descendants() const
{
    std::vector<Process> found;
    if (mPid <= 0)
        return found;
    const std::map<pid_t, pid_t> parents = Parents();
    // Walks the tree with a stack over a single snapshot of parents, so grandchildren are found
    // too. The program itself is not in the result.
    std::vector<pid_t> frontier = {mPid};
    while (!frontier.empty())
    {
        const pid_t parent = frontier.back();
        frontier.pop_back();
        for (const auto& [child, of] : parents)
            if (of == parent)
            {
                found.push_back({child, StartTime(child)});
                frontier.push_back(child);
            }
    }
    return found;
}

void Journey::End()
{
    if (mPid <= 0)
        return;
    // Children first noted while the program lives: once it is gone they
    // belong to init and cannot be told from anyone else's.
    std::vector<Process> started;
    auto note = [&] {
        for (const Process& child : Descendants())
            started.push_back(child);
    };
    note();
    kill(mPid, SIGTERM);
    if (WaitForExit(5) < 0 && mPid > 0)
    {
        // Noted again, since more processes may have been started during the five seconds. One
        // listed twice is only checked twice below.
        note();
        // The group takes in children that stayed in it; the second kill reaches the program even
        // if the group was never made.
        kill(-mPid, SIGKILL);
        kill(mPid, SIGKILL);
        int status = 0;
        waitpid(mPid, &status, 0);
        mStatus = 128 + SIGKILL;
        mPid = -1;
    }
    // This reaches processes that left the group, and those that outlived a program which ended on
    // SIGTERM. Alive compares start times, so a reused pid is spared.
    for (const Process& child : started)
        if (child.Alive())
            kill(child.pid, SIGKILL);
}

std::vector<std::string> Journey::Log() const
{
    std::vector<std::string> lines;
    std::error_code ec;
    // Files come in directory order, which is unspecified, so with several logs the lines are in
    // order only within each file.
    for (const auto& entry : fs::directory_iterator(mFolder, ec))
        if (IsEngineLog(entry.path()))
            for (std::string& line : Lines(ReadText(entry.path().string())))
                lines.push_back(std::move(line));
    return lines;
}

std::string Journey::LuaLog() const
{
    std::string text;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(mFolder, ec))
        if (entry.path().filename().string().rfind("Solvane Lua.", 0) == 0)
            text += ReadText(entry.path().string());
    return text;
}

std::string Journey::ErrorOutput() const
{
    return ReadText(mFolder + "/stderr.txt");
}

std::string Journey::Tail(size_t count) const
{
    const std::vector<std::string> lines = Log();
    std::string text = "\n--- last log lines:\n";
    // The comparison guards the unsigned subtraction: 20 lines with count 15 start at 5, while 10
    // lines start at 0.
    for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        text += lines[i] + "\n";
    const std::string errors = ErrorOutput();
    // Only the last 2000 bytes are shown, where the cause of a sudden end is most likely to stand.
    if (!errors.empty())
        text += "--- stderr:\n" + errors.substr(errors.size() > 2000 ? errors.size() - 2000 : 0);
    text += "--- screenshots: " + mArtifacts + "\n";
    return text;
}

}  // namespace SLV::journey
