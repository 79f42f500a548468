// A private Xvfb for one journey, and a person's hands and eyes on it: keys,
// typed text, the pointer and its buttons through the XTest extension, and
// the screen read back from the server.
#pragma once

#include "Picture.h"

#include <string>
#include <sys/types.h>

typedef struct _XDisplay Display;

namespace SLV::journey {

class XServer
{
public:
    static constexpr int Width = 1280;
    static constexpr int Height = 800;

    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts Xvfb on a display number the server picks itself (-displayfd),
    // so journeys run side by side and beside other X servers, with a cookie
    // of its own in authFile. False, with Error(), when it does not come up.
    bool Start(const std::string& authFile);
    void Stop();
    const std::string& Name() const { return mName; }
    const std::string& AuthFile() const { return mAuthFile; }
    const std::string& Error() const { return mError; }

    // Keys by X keysym name ("Return", "F2", "a", "Left"); a chord is names
    // joined by '+' ("ctrl+z", "alt+F4"), pressed in order and released in
    // reverse.
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    void Tap(const std::string& chord, int holdMs = 40);
    // Types text as a keyboard would, one key (with Shift where needed) per
    // character; characters the keymap lacks are mapped to a spare key first.
    void Type(const std::string& utf8, int perKeyMs = 15);

    void Move(int x, int y);
    void ButtonDown(int button);
    void ButtonUp(int button);
    void Click(int x, int y, int button = 1);
    void DoubleClick(int x, int y);
    // Presses at the start, moves in steps to the end, releases there.
    void Drag(int x0, int y0, int x1, int y1, int button = 1, int steps = 12);
    // Wheel clicks at a place: positive away from the user (up), negative towards.
    void Wheel(int x, int y, int clicks);

    Picture Screen();
    // Sends WM_DELETE_WINDOW to the program's top-level window, as a window
    // manager's close button does; false when no window of that process shows.
    bool CloseWindowOf(pid_t pid);
    // The title of the program's top-level window ("" while none).
    std::string WindowTitleOf(pid_t pid);

private:
    unsigned KeyCode(unsigned long keysym, bool& shift);
    void Key(unsigned code, bool down);
    void Flush();
    unsigned long FindWindowOf(unsigned long window, pid_t pid);

    pid_t mPid = -1;
    std::string mName;
    std::string mAuthFile;
    std::string mError;
    Display* mDisplay = nullptr;
    unsigned mSpareKey = 0;
};

// Sleeps for a person's pause between two actions (not a wait for a result).
void Pause(int ms);

}  // namespace SLV::journey
