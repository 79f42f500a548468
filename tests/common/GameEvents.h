// Real SDL keyboard and mouse events for a game test: each is pushed into
// SDL's own queue, and Update drains the queue through the input manager as
// the main loop does, then runs one game update. No handler sees a made-up
// key state. Needs SDL's event subsystem (started here, for the dummy video
// driver) and the shared game's input manager.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>

#include "app/InputMan.h"
#include "game/GameInput.h"
#include "game/GameUpdate.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"

namespace SLV::test {

class GameEvents
{
public:
    explicit GameEvents(SLVGame& game) : mGame(game)
    {
        // The driver is put back after: a later case may open a real window.
        if (const char* driver = getenv("SDL_VIDEODRIVER"))
            mSavedDriver = driver;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        mStarted = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~GameEvents()
    {
        // Nothing stays held into the next case.
        if (gGameInput)
            gGameInput->ClearAll();
        if (mStarted)
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
        if (mSavedDriver)
            setenv("SDL_VIDEODRIVER", mSavedDriver->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    GameEvents(const GameEvents&) = delete;
    GameEvents& operator=(const GameEvents&) = delete;

    bool Started() const { return mStarted; }

    void Key(SDL_Keycode key, bool down, bool repeat = false)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        Push(event);
    }
    // The mouse at x and y counted up from the bottom of the main window.
    void MouseMove(int x, int yUp)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = WindowHeight() - yUp - 1;
        mMouse = {x, event.motion.y};
        Push(event);
    }
    void Button(int button, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = uint8_t(button);
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = mMouse.mX;
        event.button.y = mMouse.mY;
        Push(event);
    }
    // Positive: away from the player.
    void Wheel(int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        Push(event);
    }

    // Drains SDL's queue into the input manager and runs one game update.
    void Update()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            static_cast<InputMan*>(gGameInput)->HandleEvent(event);
        mGame.mUpdate->Update();
    }
    // A chord: its keys go down in order in one update and come up in the next.
    void Chord(std::initializer_list<SDL_Keycode> keys)
    {
        for (SDL_Keycode key : keys)
            Key(key, true);
        Update();
        for (SDL_Keycode key : keys)
            Key(key, false);
        Update();
    }

private:
    int WindowHeight() const { return mGame.mWindow.mWindowSize.mY; }
    static void Push(SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    SLVGame& mGame;
    bool mStarted = false;
    std::optional<std::string> mSavedDriver;
    VectorI mMouse;
};

}  // namespace SLV::test
