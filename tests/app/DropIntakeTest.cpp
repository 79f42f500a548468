// SDL's drop events through the intake into a real drop target on a real
// window: the drop waits until a frame has built the drop zones.
#include <gtest/gtest.h>

#include <SDL.h>

#include "WindowFixtures.h"
#include "app/DropIntake.h"
#include "platform/win/OleDragDrop.h"

namespace SLV::test {
namespace {

// Counts what the drop target tells the game.
class CountingSink : public win::DropTargetSink
{
public:
    void ClearDrag() override {}
    void SetOver(bool) override {}
    void SetDropped(bool) override {}
    void SetPoint(win::POINTL) override {}
    bool IsDataRead() const override { return mRead; }
    void ReadDataObject(win::IDataObject&) override { mRead = true; }
    bool IsAnySupported() const override { return true; }
    void OnDragEnter(void*) override { ++mEntered; }
    void OnDragOver(void*, win::POINTL) override {}
    void OnDragLeave(void*) override {}
    void OnDrop(void*, win::POINTL) override { ++mDropped; }

    bool mRead = false;
    int mEntered = 0;
    int mDropped = 0;
};

void Feed(DropIntake& intake, SDL_Window* window)
{
    for (uint32_t type : {uint32_t(SDL_DROPBEGIN), uint32_t(SDL_DROPFILE), uint32_t(SDL_DROPCOMPLETE)})
    {
        SDL_Event event{};
        event.type = type;
        event.drop.file = type == SDL_DROPFILE ? SDL_strdup("/tmp/rock.png") : nullptr;
        EXPECT_TRUE(intake.HandleEvent(event, window));
    }
}

TEST(DropIntake, TheDropWaitsForTheZonesOrGivesUpWaitingAfterItsLimit)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "needs a display: run under xvfb-run";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("drops", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    ASSERT_EQ(win::OleInitialize(), win::S_OK);
    CountingSink sink;
    auto* target = new win::SLV_DropTarget(window, sink);
    ASSERT_EQ(win::RegisterDragDrop(window, target), win::S_OK);
    target->Release();
    {
        DropIntake intake;
        Feed(intake, window);
        EXPECT_EQ(sink.mEntered, 1);
        // Passes without a game frame: the drag stays over the window.
        for (int i = 0; i < 10; ++i)
            intake.BeginDrain(window, false);
        EXPECT_EQ(sink.mDropped, 0);
        intake.BeginDrain(window, true);
        EXPECT_EQ(sink.mDropped, 1);
        intake.BeginDrain(window, true);
        EXPECT_EQ(sink.mDropped, 1) << "one drop per drag";

        // A drag that arrives while no frame builds zones still drops, once.
        Feed(intake, window);
        int drains = 0;
        while (sink.mDropped == 1 && drains < 10000)
        {
            intake.BeginDrain(window, false);
            ++drains;
        }
        EXPECT_EQ(sink.mDropped, 2);
        EXPECT_GT(drains, 100);
    }
    win::RevokeDragDrop(window);
    win::OleUninitialize();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace SLV::test
