// SDL's drop events fed to the main window's drop target. SDL reports no
// drag over the window, only the drop: the files and texts between
// SDL_DROPBEGIN and SDL_DROPCOMPLETE become one data object (files as a file
// list, texts as text), which enters at the pointer at once and is dropped in
// the next event drain, so the game builds its drop zones at that point for
// one frame before the drop.
#pragma once

#include <string>

#include "platform/win/OleDragDrop.h"

union SDL_Event;
struct SDL_Window;

namespace SLV {

class DropIntake
{
public:
    ~DropIntake();
    // At the start of each event drain: a drag that entered drops once a
    // frame has built its zones (zonesBuilt), or after MaxWaitDrains drains
    // without one (a loading screen has no zones).
    void BeginDrain(SDL_Window* window, bool zonesBuilt);
    // Takes a drop event (and frees SDL's text); false for any other event.
    bool HandleEvent(const SDL_Event& event, SDL_Window* window);

private:
    void Enter(SDL_Window* window);

    bool mCollecting = false;
    std::u16string mPaths;  // NUL after each
    std::string mText;
    win::IDataObject* mEntered = nullptr;
    static constexpr int32_t MaxWaitDrains = 600;
    int32_t mWaitedDrains = 0;
    win::POINTL mPoint;
};

}  // namespace SLV
