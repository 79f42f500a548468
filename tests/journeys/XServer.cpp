/*
 * Runs a private Xvfb display for a journey and plays the person in front of it: input is faked
 * through XTest and the screen is read back as a Picture. Start writes a cookie file, forks the
 * server, learns the display number through a pipe and opens the connection that the other methods
 * share; Stop undoes this and may be called repeatedly. Keys go from names or UTF-8 text to
 * keysyms, from there to keycodes, and then to the server. Windows are found by the process id
 * they carry.
 */
#include "XServer.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace SLV::journey {

namespace {

constexpr const char* CookieName = "MIT-MAGIC-COOKIE-1";

// Appends one counted field of an Xauthority entry: a two-byte length, high byte first, then the
// bytes. The 18 characters of CookieName are led by 0x00 0x12; an empty field is just two zero
// bytes.
void PutField(std::string& out, const std::string& field)
{
    out.push_back(char((field.size() >> 8) & 0xff));
    out.push_back(char(field.size() & 0xff));
    out += field;
}

// One Xauthority entry valid for any host; the number names the display
// ("" while the server has not said which it took: the server reads every
// cookie of the file whatever its number).
bool WriteAuthority(const std::string& path, const std::string& number, const std::string& cookie)
{
    std::string entry;
    // The address family 0xffff is the wildcard, which is why the address field after it can stay
    // empty.
    entry.push_back(char(0xff));
    entry.push_back(char(0xff));
    PutField(entry, "");
    PutField(entry, number);
    PutField(entry, CookieName);
    PutField(entry, cookie);
    // Truncating matters: Start writes the file twice, and the second entry has to replace the
    // first.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << entry;
    return bool(out);
}

std::string RandomBytes(size_t count)
{
    std::string bytes(count, '\0');
    std::ifstream random("/dev/urandom", std::ios::binary);
    random.read(bytes.data(), std::streamsize(count));
    return bytes;
}

// The short names of the table come first, then X's own keysym names, which are case-sensitive
// ("Insert", "F2", "d"). A name X does not know gives NoSymbol, which KeyCode turns into 0 and Key
// ignores.
unsigned long KeysymOf(const std::string& name)
{
    static const struct
    {
        const char* alias;
        const char* keysym;
    } aliases[] = {{"ctrl", "Control_L"}, {"shift", "Shift_L"}, {"alt", "Alt_L"},     {"super", "Super_L"},
                   {"enter", "Return"},   {"esc", "Escape"},    {"space", "space"},   {"del", "Delete"},
                   {"-", "minus"},        {"=", "equal"},       {"`", "grave"},       {",", "comma"},
                   {".", "period"},       {"/", "slash"}};
    for (const auto& a : aliases)
        if (name == a.alias)
            return XStringToKeysym(a.keysym);
    return XStringToKeysym(name.c_str());
}

std::vector<std::string> SplitChord(const std::string& chord)
{
    std::vector<std::string> keys;
    size_t start = 0;
    // A chord of "+" itself, or one ending in "+" ("ctrl++"), keeps the plus as a key.
    while (start < chord.size())
    {
        // The search starts one past the key's first character, so a plus in that place belongs to
        // the key. "ctrl+shift+z" is cut at 4 and 10 into three keys; "ctrl++" is cut at 4, and
        // the rest, from 5, is "+".
        size_t plus = chord.find('+', start + 1);
        if (plus == std::string::npos)
            plus = chord.size();
        keys.push_back(chord.substr(start, plus - start));
        start = plus + 1;
    }
    return keys;
}

// Code points of UTF-8 text; a broken sequence is skipped byte by byte.
std::vector<uint32_t> CodePoints(const std::string& text)
{
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell the sequence's length. A stray continuation byte (0x80 to
        // 0xbf) gets 0, and it is skipped like a sequence that the text's end cuts short.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + size_t(length) > text.size())
        {
            ++i;
            continue;
        }
        // The mask drops the length bits and each further byte adds six. For C3 A9 the length is
        // 2: C3 & 1f is 3, then 3 << 6 | 29 gives E9, the code point of é.
        uint32_t point = length == 1 ? c : c & (0x7f >> length);
        for (int k = 1; k < length; ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3f);
        points.push_back(point);
        i += size_t(length);
    }
    return points;
}

unsigned long KeysymOfCodePoint(uint32_t point)
{
    // Control characters have no keysym equal to their code point, so these are sent as the keys
    // that make them.
    if (point == '\n')
        return XStringToKeysym("Return");
    if (point == '\t')
        return XStringToKeysym("Tab");
    if (point == '\b')
        return XStringToKeysym("BackSpace");
    // Latin-1 keysyms are their code points; the rest of Unicode is offset.
    if ((point >= 0x20 && point <= 0x7e) || (point >= 0xa0 && point <= 0xff))
        return point;
    // The euro sign, U+20AC, becomes keysym 0x010020ac.
    return 0x01000000ul | point;
}

}  // namespace

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

XServer::~XServer()
{
    Stop();
}

// Returns true once the display is open and has XTest. On failure it returns false with the reason
// in mError; after the fork, failures also go through Stop, so no server is left running.
bool XServer::Start(const std::string& authFile)
{
    mAuthFile = authFile;
    const std::string cookie = RandomBytes(16);
    // The file has to be there before the fork, as the server is pointed to it on its command
    // line.
    if (!WriteAuthority(authFile, "", cookie))
    {
        mError = "cannot write " + authFile;
        return false;
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
    {
        mError = "no pipe";
        return false;
    }
    mPid = fork();
    if (mPid < 0)
    {
        mError = "cannot fork";
        return false;
    }
    if (mPid == 0)
    {
        // Dies with the journey, whatever ends it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // In a process group of its own, the server is not reached by signals sent to the
        // journey's group, such as Ctrl+C in the terminal.
        setpgid(0, 0);
        close(pipeFds[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // The pipe's write end stays open across the exec, and the server is told its number to
        // report on.
        const std::string fd = std::to_string(pipeFds[1]);
        const std::string screen = std::to_string(Width) + "x" + std::to_string(Height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", "-auth", authFile.c_str(), static_cast<char*>(nullptr));
        // Reached only when the exec failed. _exit skips the exit handlers and stream flushing
        // that belong to the parent.
        _exit(127);
    }
    // With the parent's copy closed, the child holds the last write end: if it dies, the read
    // below meets end of file instead of waiting on.
    close(pipeFds[1]);
    // The server writes its display number once it listens.
    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end)
    {
        pollfd p{pipeFds[0], POLLIN, 0};
        // Waits in slices of 200 ms, so that a server that died is noticed early rather than after
        // the full minute.
        if (poll(&p, 1, 200) <= 0)
        {
            if (waitpid(mPid, nullptr, WNOHANG) == mPid)
            {
                // The child has been reaped here, so its id is forgotten: Stop must not signal or
                // wait for it again.
                mPid = -1;
                break;
            }
            continue;
        }
        char c = 0;
        // The number arrives as digits ended by a newline. End of file breaks out as well, and
        // with no digit read that counts as a failed start.
        if (read(pipeFds[0], &c, 1) != 1 || c == '\n')
            break;
        number.push_back(c);
    }
    close(pipeFds[0]);
    if (number.empty())
    {
        mError = "Xvfb did not start (is the xvfb package installed?)";
        Stop();
        return false;
    }
    mName = ":" + number;
    WriteAuthority(authFile, number, cookie);
    // Gives Xlib the cookie directly, before the display is opened, so this process needs no
    // XAUTHORITY setting. The length is passed because random bytes may include zeros.
    XSetAuthorization(const_cast<char*>(CookieName), int(strlen(CookieName)), const_cast<char*>(cookie.data()),
                      int(cookie.size()));
    mDisplay = XOpenDisplay(mName.c_str());
    int event = 0, error = 0, major = 0, minor = 0;
    if (!mDisplay || !XTestQueryExtension(mDisplay, &event, &error, &major, &minor))
    {
        mError = "cannot open display " + mName + " with XTest";
        Stop();
        return false;
    }
    return true;
}

void XServer::Stop()
{
    if (mDisplay)
    {
        // The connection goes before the server does: Xlib's default handler ends the whole
        // process when a connection in use breaks.
        XCloseDisplay(mDisplay);
        mDisplay = nullptr;
    }
    if (mPid > 0)
    {
        kill(mPid, SIGTERM);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // waitpid both asks whether the server has ended and reaps it. After five seconds SIGKILL
        // follows, and then the wait may block, since that signal cannot be ignored.
        while (waitpid(mPid, nullptr, WNOHANG) != mPid)
        {
            if (std::chrono::steady_clock::now() > end)
            {
                kill(mPid, SIGKILL);
                waitpid(mPid, nullptr, 0);
                break;
            }
            Pause(20);
        }
        mPid = -1;
    }
}

// XSync waits for the server to have handled everything sent so far, so a Pause after an input
// counts from its arrival, not from its queueing.
void XServer::Flush()
{
    if (mDisplay)
        XSync(mDisplay, False);
}

// Finds the key that produces a keysym and sets shift when it does so only with Shift held.
// Returns 0 when there is no display, no symbol or no key to be had.
unsigned XServer::KeyCode(unsigned long keysym, bool& shift)
{
    shift = false;
    if (!mDisplay || keysym == NoSymbol)
        return 0;
    ::KeyCode code = XKeysymToKeycode(mDisplay, keysym);
    if (code != 0)
    {
        // Compares the key's plain and shifted symbols. For "A" the key's plain symbol is "a" and
        // its shifted one "A", so shift becomes true.
        if (XkbKeycodeToKeysym(mDisplay, code, 0, 0) != keysym && XkbKeycodeToKeysym(mDisplay, code, 0, 1) == keysym)
            shift = true;
        return code;
    }
    // Not on the keymap (an accented letter on a US map): put it on a key
    // that has no symbol, as input tools do.
    if (mSpareKey == 0)
    {
        // The search is made once and its result kept in mSpareKey; later symbols missing from the
        // map take over that same key.
        int low = 0, high = 0, perCode = 0;
        XDisplayKeycodes(mDisplay, &low, &high);
        KeySym* map = XGetKeyboardMapping(mDisplay, ::KeyCode(low), high - low + 1, &perCode);
        for (int c = high; c >= low && map; --c)
        {
            bool empty = true;
            // The map holds perCode symbols for each keycode, starting at low: with low 8 and
            // perCode 7, keycode 10 has entries 14 to 20. A key is spare only if all of its
            // entries are empty.
            for (int k = 0; k < perCode; ++k)
                empty = empty && map[(c - low) * perCode + k] == NoSymbol;
            if (empty)
            {
                mSpareKey = unsigned(c);
                break;
            }
        }
        if (map)
            XFree(map);
    }
    if (mSpareKey == 0)
        return 0;
    // The symbol goes on both levels, so it comes out the same with or without Shift.
    KeySym both[2] = {keysym, keysym};
    XChangeKeyboardMapping(mDisplay, int(mSpareKey), 2, both, 1);
    Flush();
    // The program reloads its keymap on the mapping event before the key comes.
    Pause(60);
    return mSpareKey;
}

void XServer::Key(unsigned code, bool down)
{
    if (!mDisplay || code == 0)
        return;
    XTestFakeKeyEvent(mDisplay, code, down ? True : False, CurrentTime);
    Flush();
}

// The shift that KeyCode reports is not acted on here: a chord that needs Shift names it, as in
// "shift+F2".
void XServer::KeyDown(const std::string& key)
{
    bool shift = false;
    const unsigned code = KeyCode(KeysymOf(key), shift);
    Key(code, true);
}

void XServer::KeyUp(const std::string& key)
{
    bool shift = false;
    const unsigned code = KeyCode(KeysymOf(key), shift);
    Key(code, false);
}

void XServer::Tap(const std::string& chord, int holdMs)
{
    const std::vector<std::string> keys = SplitChord(chord);
    for (const std::string& k : keys)
    {
        KeyDown(k);
        if (keys.size() > 1)
            Pause(10);
    }
    Pause(holdMs);
    // Released in reverse order, so the modifiers named first are still down when the last key
    // comes up.
    for (auto k = keys.rbegin(); k != keys.rend(); ++k)
        KeyUp(*k);
}

// Types text character by character, pressing Shift around those that need it. It needs the
// display open. A character for which no key can be had is left out and the rest still typed.
void XServer::Type(const std::string& utf8, int perKeyMs)
{
    const unsigned shiftCode = XKeysymToKeycode(mDisplay, XStringToKeysym("Shift_L"));
    for (uint32_t point : CodePoints(utf8))
    {
        bool shift = false;
        const unsigned code = KeyCode(KeysymOfCodePoint(point), shift);
        if (code == 0)
            continue;
        if (shift)
            Key(shiftCode, true);
        Key(code, true);
        Pause(perKeyMs);
        Key(code, false);
        if (shift)
            Key(shiftCode, false);
        Pause(perKeyMs);
    }
}

void XServer::Move(int x, int y)
{
    if (!mDisplay)
        return;
    XTestFakeMotionEvent(mDisplay, 0, x, y, CurrentTime);
    Flush();
}

void XServer::ButtonDown(int button)
{
    if (!mDisplay)
        return;
    XTestFakeButtonEvent(mDisplay, unsigned(button), True, CurrentTime);
    Flush();
}

void XServer::ButtonUp(int button)
{
    if (!mDisplay)
        return;
    XTestFakeButtonEvent(mDisplay, unsigned(button), False, CurrentTime);
    Flush();
}

// A person's click: the pointer comes to rest, then the button goes down and
// up; a program that reads the pointer once a frame sees each of the three.
void XServer::Click(int x, int y, int button)
{
    Move(x, y);
    Pause(200);
    ButtonDown(button);
    Pause(120);
    ButtonUp(button);
    Pause(50);
}

void XServer::DoubleClick(int x, int y)
{
    Move(x, y);
    Pause(60);
    // The second press follows the first after 100 ms: 40 held and 60 released.
    for (int i = 0; i < 2; ++i)
    {
        ButtonDown(1);
        Pause(40);
        ButtonUp(1);
        Pause(60);
    }
}

void XServer::Drag(int x0, int y0, int x1, int y1, int button, int steps)
{
    Move(x0, y0);
    Pause(200);
    ButtonDown(button);
    Pause(120);
    for (int i = 1; i <= steps; ++i)
    {
        // Multiplying before dividing makes the last step land exactly on the end point. From 100
        // to 220 in 8 steps, step 3 is at 100 + 360 / 8 = 145.
        Move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        Pause(30);
    }
    // Leaves the program time to see the end point before the button comes up.
    Pause(80);
    ButtonUp(button);
}

void XServer::Wheel(int x, int y, int clicks)
{
    Move(x, y);
    Pause(200);
    // X reports the wheel as buttons: 4 is a notch up, 5 a notch down. Positive clicks therefore
    // scroll up, and 0 only moves the pointer.
    const int button = clicks > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(clicks); ++i)
    {
        ButtonDown(button);
        ButtonUp(button);
        Pause(120);
    }
}

// Copies the whole root window, whatever windows are on it. Gives an empty Picture when there is
// no display or the server returns no image.
Picture XServer::Screen()
{
    if (!mDisplay)
        return {};
    XImage* image = XGetImage(mDisplay, DefaultRootWindow(mDisplay), 0, 0, Width, Height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<Rgb> pixels(size_t(Width) * size_t(Height));
    // The usual 32-bit layout is read straight from memory; another one goes through XGetPixel, a
    // call for each of the screen's pixels.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
                        image->blue_mask == 0xff && image->byte_order == LSBFirst;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
        {
            unsigned long p = 0;
            if (direct)
            {
                uint32_t v;
                // Rows are stepped by bytes_per_line, which may include padding. A value of
                // 0xff8000 is then split into red 255, green 128 and blue 0.
                memcpy(&v, image->data + size_t(y) * size_t(image->bytes_per_line) + size_t(x) * 4, 4);
                p = v;
            }
            else
                p = XGetPixel(image, x, y);
            pixels[size_t(y) * size_t(Width) + size_t(x)] = {uint8_t((p >> 16) & 0xff), uint8_t((p >> 8) & 0xff),
                                                             uint8_t(p & 0xff)};
        }
    XDestroyImage(image);
    return Picture(Width, Height, std::move(pixels));
}

// Searches depth first, the window itself before its children, and returns the first whose
// _NET_WM_PID is the given process, or 0. Callers check mDisplay beforehand.
unsigned long XServer::FindWindowOf(unsigned long window, pid_t pid)
{
    const Atom pidAtom = XInternAtom(mDisplay, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(mDisplay, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data)
    {
        // Xlib hands out format-32 properties as an array of longs, even where a long has 64 bits,
        // hence the cast to unsigned long.
        const bool match = format == 32 && count == 1 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
        XFree(data);
        if (match)
            return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(mDisplay, window, &root, &parent, &children, &n))
        return 0;
    unsigned long found = 0;
    for (unsigned i = 0; i < n && !found; ++i)
        found = FindWindowOf(children[i], pid);
    if (children)
        XFree(children);
    return found;
}

// Asks the window to close as a window manager's close button would, leaving the program to shut
// down by itself. True means that the request was sent, not that the window has gone.
bool XServer::CloseWindowOf(pid_t pid)
{
    if (!mDisplay)
        return false;
    const Window window = FindWindowOf(DefaultRootWindow(mDisplay), pid);
    if (!window)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(mDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the server delivers the event to the client that created the
    // window.
    XSendEvent(mDisplay, window, False, NoEventMask, &event);
    Flush();
    return true;
}

// An empty string stands for no display, no window of that process, or a window without a name.
std::string XServer::WindowTitleOf(pid_t pid)
{
    if (!mDisplay)
        return "";
    const Window window = FindWindowOf(DefaultRootWindow(mDisplay), pid);
    char* name = nullptr;
    std::string title;
    if (window && XFetchName(mDisplay, window, &name) && name)
    {
        title = name;
        XFree(name);
    }
    return title;
}

}  // namespace SLV::journey
