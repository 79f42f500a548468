// The records and call-backs between the engine and a page view of the
// browser driver: key and mouse records as the engine fills them, the values
// a page passes to a bound call, and the listener of a view's life.
#pragma once

#include <string>
#include <vector>

namespace SLV {

struct HtmlKeyEvent
{
    enum Kind
    {
        KeyDown = 1,
        KeyUp = 2,
        Char = 3
    };
    int mCode = 0;  // a Windows virtual-key code, or a UTF-16 unit for Char
    int mKind = KeyDown;
    bool mShift = false;
    bool mCtrl = false;
    bool mAlt = false;
    bool mMeta = false;
    bool mNumLock = false;
    bool mCapsLock = false;
    bool mAutoRepeat = false;  // a key held down, repeating
    int mScanCode = 0;         // the physical key's USB usage (SDL's scan code), 0 unknown
};

struct HtmlMouseEvent
{
    enum Kind
    {
        Move = 0,
        Down = 1,
        Up = 2,
        Wheel = 3
    };
    int mKind = Move;
    int mButton = -1;  // -1 none, 0 left, 1 middle, 2 right
    int mX = 0;
    int mY = 0;
    float mWheelX = 0;
    float mWheelY = 0;  // whole steps, positive away from the user
};

struct HtmlValue
{
    enum Kind
    {
        Null = 0,
        Bool = 1,
        Number = 2,
        String = 3
    };
    Kind mKind = Null;
    bool mBool = false;
    double mNumber = 0;
    std::string mString;
};

// A named call a page makes into the engine; runs on the main thread.
class HtmlCallHandler
{
public:
    virtual ~HtmlCallHandler() = default;
    virtual void OnCall(const std::vector<HtmlValue>& arguments) = 0;
};

// What a view reports of its page, on the main thread, inside the engine's
// own calls into the driver (advance, update, load, events).
class HtmlViewListener
{
public:
    virtual ~HtmlViewListener() = default;
    virtual void OnViewCreated() {}
    virtual void OnViewDestroyed() {}
    virtual void OnFinishLoad(const std::string& /*path*/, bool /*mainFrame*/) {}
    virtual void OnFailLoad(const std::string& /*path*/, const std::string& /*error*/, bool /*mainFrame*/) {}
    virtual void OnStartLoading(const std::string& /*path*/, bool /*mainFrame*/) {}
    virtual void OnNavigateTo(const std::string& /*path*/, bool /*mainFrame*/) {}
    virtual void OnReadyForBindings() {}
    virtual void OnBindingsReleased() {}
    // A page called a name that has no bound handler.
    virtual void OnCallback(const std::string& /*name*/) {}
    // 0 arrow, 1 crosshair, 2 hand, 3 text; the kinds past them are not told apart.
    virtual void OnCursorChanged(int /*cursor*/) {}
};

}  // namespace SLV
