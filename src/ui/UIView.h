// An HTML view as the engine sees it: a page drawn into a texture, fed the
// game window's input, with scripts run in it and its load events raised as
// signals. CoherentUIView is its one implementation.
#pragma once

#include <cstdint>
#include <string>

#include <SDL2/SDL_events.h>

#include "foundation/Signals.h"

namespace SLV {

class RectI;
class VectorI;

class UIView
{
public:
    // 0 for a cursor the engine does not map, 1 to 4 for the page's arrow,
    // crosshair, hand and text cursors.
    enum CursorType
    {
        CursorOther = 0,
        CursorArrow = 1,
        CursorCross = 2,
        CursorHand = 3,
        CursorText = 4
    };

    signal<> mOnViewCreated;
    signal<> mOnViewDestroyed;
    signal<const std::string&, bool> mOnFinishLoad;                    // path, main frame
    signal<const std::string&, const std::string&, bool> mOnFailLoad;  // path, error, main frame
    signal<const std::string&, bool> mOnStartLoading;                  // path, main frame
    signal<const std::string&, bool> mOnNavigateTo;                    // path, main frame
    signal<> mOnReadyForBindings;
    signal<> mOnBindingsReleased;
    signal<const std::string&> mOnCallback;  // the call's name
    signal<CursorType> mOnCursorChanged;

    virtual ~UIView() = default;
    // Frame time in seconds.
    virtual void Update(float seconds) = 0;
    // Shows the newest page frame in the texture; runs with the GL context current.
    virtual void Paint() = 0;
    // The same, right after the window laid pixels of its own over the
    // texture when the page had given `laid` frames: a frame taken since then,
    // which those pixels covered, is shown again.
    virtual void PaintOver(uint64_t laid) = 0;
    // The page frames the view has had so far.
    virtual uint64_t FrameSerial() const = 0;
    // Where the texture holds painted page pixels (texels, y up) and the
    // texture's size; -1 when that is not known and all of it counts. Read
    // where Paint runs.
    virtual int32_t GetPaintedRects(const RectI*& rects, VectorI& textureSize) const = 0;
    virtual void Resize(int width, int height) = 0;
    virtual void KeyEvent(const SDL_KeyboardEvent& event) = 0;
    virtual void TextInput(const SDL_TextInputEvent& event) = 0;
    // Page pixels.
    virtual void MouseMove(int x, int y) = 0;
    // SDL button numbers (1 left, 2 middle, 3 right).
    virtual void MouseDown(int button) = 0;
    virtual void MouseUp(int button) = 0;
    // Whole wheel steps.
    virtual void MouseWheel(int steps) = 0;
    virtual void ExecuteScript(const std::string& script) = 0;
    // Runs script in the page and returns what the page answers; empty before
    // the page calls are bound.
    virtual std::string ExecuteScriptGetResult(const std::string& script) = 0;
    virtual bool IsPageReady() = 0;
    virtual bool AreBindingsReady() = 0;
    virtual void LoadURL(const std::string& url) = 0;
    virtual bool CanGoBack() = 0;
    virtual bool GoBack() = 0;
    virtual bool CanGoForward() = 0;
    virtual bool GoForward() = 0;
    virtual void Focus() = 0;
    virtual void Blur() = 0;
};

}  // namespace SLV
