// Engine start, the HTML UI start and the first game frame.
#pragma once

#include <string>

namespace SLV {

class Cursors;
class DragItems;
namespace win {
class DropTargetSink;
}
class MainWindow;
class SLVGame;

class EngineStart
{
public:
    EngineStart(SLVGame& game, MainWindow& window, Cursors& cursors, DragItems& drag, win::DropTargetSink& dropSink)
        : mGame(game), mWindow(window), mCursors(cursors), mDrag(drag), mDropSink(dropSink)
    {
    }
    EngineStart(const EngineStart&) = delete;
    EngineStart& operator=(const EngineStart&) = delete;

    // SDL, the main window, the cursors, the libraries, the input devices,
    // Steam, the user configuration and the first two scenes; bootFile names
    // where the boot text came from, for the messages.
    bool StartEngine(std::string bootText, const std::u16string& bootFile = u"");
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
    win::DropTargetSink& mDropSink;
};

}  // namespace SLV
