// The program's spine: start-up, the main loop over window and input events
// with its loading frames and game frames, and the exit path.
#pragma once

#include <string>

#include "app/LoadTasks.h"

union SDL_Event;

namespace SLV {

// The program's entry, with the arguments after the program name. 0 after a
// normal end, 1 when the command line cannot be parsed.
int AppMain(int argc, const char* const* argv);

// The main loop's own state; one pass at a time, so the loop can be driven
// pass by pass.
class MainLoop
{
public:
    enum class PassResult
    {
        Continue,
        // The game asked to quit (or the window closed) once loading was done:
        // the exit path starts with a save of the user configuration.
        ExitWithSave,
        Exit,
    };

    // One event of the drain: the shell's part, then the input manager's.
    void HandleEvent(const SDL_Event& event);
    // One pass: event drain, audio, lazy renderer start, full-screen keys,
    // window changes, then a loading frame or a game frame.
    PassResult RunPass();

    bool mQuit = false;
    // Shared with the loading tasks this loop queues; they end before it goes.
    LoadState mLoad;

private:
    void StartRenderer();
    void RunLoadingFrame(bool pendingTextures);
    void RunGameFrame();
    void NoteResizeEvent(int32_t width, int32_t height);
};

// The exit path: waits for a running loading task, runs the quit hook, saves,
// draws the closing frame and destroys the application objects. Returns 0.
int RunExitPath(LoadState& load, bool saveFirst);

}  // namespace SLV
