// A player in the demo world: a held D holds his Right action and letting
// it go lets it go; P pauses and resumes with the pause text gone
// after, and P pauses again; the zoom out to the map and back again, three
// times with a reset between, never crashing and always coming back to the
// world at the play zoom.
#include "GameWayIn.h"
#include "Journey.h"

#include <gtest/gtest.h>

#include <string>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;

bool InTheWorld(const Picture& p)
{
    return PlanetPixels(p) > 150000;
}

// "- PAUSED -" and "press P to resume" in pause yellow and olive below the top middle.
int PauseTextPixels(const Picture& p)
{
    return p.Count({W / 2 - 120, 170, 240, 60}, [](Rgb c) { return c.r > 110 && c.g > 110 && c.b + 30 < c.r; });
}

size_t Occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

void StartInTheWorld(Journey& journey)
{
    ASSERT_TRUE(AddWayIntoTheGame(journey));
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(InTheWorld, 60, "world")) << "the world was never drawn" << journey.Tail();
}

}  // namespace

TEST(Play, AHeldKeyHoldsThePlayersActionUntilLetGo)
{
    Journey journey("play-input");
    ASSERT_NO_FATAL_FAILURE(StartInTheWorld(journey));
    ASSERT_TRUE(WaitForPrinted(journey, "journey: player Player", 30)) << PrintedText(journey) << journey.Tail();
    journey.X().KeyDown("d");
    const bool held = WaitForPrinted(journey, "journey: Right true", 30);
    journey.Shot("held");
    journey.X().KeyUp("d");
    ASSERT_TRUE(held) << "the held key never reached the player" << PrintedText(journey) << journey.Tail();
    EXPECT_TRUE(WaitForPrinted(journey, "journey: Right false", 30))
        << "the action stayed on after the key was let go" << PrintedText(journey) << journey.Tail();
}

TEST(Play, PPausesPResumesAndPPausesAgain)
{
    Journey journey("pause");
    ASSERT_NO_FATAL_FAILURE(StartInTheWorld(journey));
    auto paused = [](const Picture& p) { return PauseTextPixels(p) > 15; };
    auto running = [](const Picture& p) { return PauseTextPixels(p) < 3; };
    journey.X().Tap("p", 60);
    ASSERT_TRUE(journey.WaitForScreen(paused, 30, "paused")) << "no pause text" << journey.Tail();
    journey.X().Tap("p", 60);
    // "UNPAUSING..." shows for three frames only.
    ASSERT_TRUE(journey.WaitForScreen(running, 30, "resumed")) << "the pause text stayed" << journey.Tail();
    journey.X().Tap("p", 60);
    EXPECT_TRUE(journey.WaitForScreen(paused, 30, "paused-again")) << "the third P was swallowed" << journey.Tail();
}

TEST(Play, ToTheMapAndBackThreeTimesWithAResetBetween)
{
    Journey journey("map-and-back");
    ASSERT_NO_FATAL_FAILURE(StartInTheWorld(journey));
    for (int trip = 1; trip <= 3; ++trip)
    {
        const size_t entered = Occurrences(PrintedText(journey), "journey: into the game");
        // The wheel towards the player zooms out until the map takes over.
        for (int click = 0; click < 60 && Occurrences(PrintedText(journey), "journey: into the game") == entered;
             ++click)
            journey.X().Wheel(W / 2, XServer::Height / 2, -1);
        bool back = false;
        for (int wait = 0; wait < 600 && !back; ++wait)
        {
            back = Occurrences(PrintedText(journey), "journey: into the game") > entered;
            if (!back)
                Pause(50);
        }
        ASSERT_TRUE(back) << "trip " << trip << ": the map never showed" << journey.Tail();
        ASSERT_TRUE(journey.WaitForScreen(InTheWorld, 60, "back-" + std::to_string(trip)))
            << "trip " << trip << ": back from the map the world is not drawn at its camera" << journey.Tail();
        // A reset between the trips.
        journey.X().Tap("ctrl+x", 60);
        ASSERT_TRUE(journey.WaitForScreen(InTheWorld, 60, "reset-" + std::to_string(trip)))
            << "trip " << trip << ": the reset left no world" << journey.Tail();
    }
    EXPECT_TRUE(journey.Running()) << journey.Tail();
    EXPECT_EQ(journey.ErrorOutput().find("AddressSanitizer"), std::string::npos) << journey.ErrorOutput();
}
