// Engine start, the HTML UI start and the first game frame.
#pragma once

#include <string>

namespace SLV {

class Cursors;
class DragItems;
class MainWindow;
class SLVGame;

class EngineStart
{
public:
    EngineStart(SLVGame& game, MainWindow& window, Cursors& cursors, DragItems& drag)
        : mGame(game), mWindow(window), mCursors(cursors), mDrag(drag)
    {
    }
    EngineStart(const EngineStart&) = delete;
    EngineStart& operator=(const EngineStart&) = delete;

    // SDL, the main window, the cursors, the libraries, the input devices,
    // Steam, the user configuration and the first two scenes.
    bool StartEngine(std::string bootText);
    // Once: the HTML UI on the renderer's context.
    void InitUI();
    // Once: the UI, drag and drop, and the menu scene reset and shown at once.
    void StartFirstFrame();

    bool mFirstFrameDone = false;

private:
    SLVGame& mGame;
    MainWindow& mWindow;
    Cursors& mCursors;
    DragItems& mDrag;
};

}  // namespace SLV
