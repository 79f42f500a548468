// The game loop on the shared game object: the fixed steps, the Lua per-step
// hooks and their guard, the early end of the step loop, the frame's order
// and the pending-action groups. Time is handed in; nothing waits.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "game/FrameClock.h"
#include "game/FrameDriver.h"
#include "game/GameStats.h"
#include "game/SLVGame.h"
#include "game/SceneSwitcher.h"
#include "gameplay/SceneCopies.h"
#include "persistence/BlueprintFileIO.h"
#include "script/LuaMan.h"
#include "world/SceneCameras.h"
#include "world/SceneFields.h"
#include "world/SceneRequests.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// Counts the hook's calls and keeps their arguments in the Lua table "calls".
const char* const CountingHook =
    "calls = {}\n"
    "slv_update = {}\n"
    "function slv_update.update(part) calls[#calls + 1] = part end\n";

// The assertion returns from this helper alone, so a chunk that fails marks the test as failed but
// the calling test still runs on. Setup done here is therefore not a guard for the lines after it.
void RunLua(SceneCore& scene, const std::string& text)
{
    ASSERT_TRUE(RuntimeOf(scene).mLuaMan->RunString(text, true)) << text;
}

// The integer value of a Lua expression in the scene's state.
int32_t LuaInt(SceneCore& scene, const std::string& expression)
{
    // The scene must own an open Lua state. The state is looked up anew at each call, which
    // matters after a reset has replaced it.
    LuaMan& lua = *RuntimeOf(scene).mLuaMan;
    // The added "return " turns a bare expression into a chunk that leaves its value on top of the
    // stack, where index -1 finds it. A value Lua cannot convert to an integer reads as 0, so a
    // misspelt global can look like a real zero. Clearing the stack afterwards keeps repeated
    // queries from piling up values.
    EXPECT_TRUE(lua.RunString("return " + expression, true)) << expression;
    const int32_t value = int32_t(lua_tointeger(lua.mLuaState, -1));
    lua.ClearStack();
    return value;
}

// Needs the global "calls" to be a table, as CountingHook leaves it. Lua arrays start at 1, so the
// loop runs from 1 to the count inclusive and fetches each entry with a chunk of its own.
std::vector<int32_t> HookCalls(SceneCore& scene)
{
    std::vector<int32_t> calls;
    const int32_t count = LuaInt(scene, "#calls");
    for (int32_t i = 1; i <= count; ++i)
        calls.push_back(LuaInt(scene, "calls[" + std::to_string(i) + "]"));
    return calls;
}

// Meant for slots that hold an integer; the timer slots are read through Timer() or their value
// storage instead.
int32_t StatInt(int32_t slot)
{
    return gSLVLogger->items[slot].Int();
}

TEST(GameLoop, FixedStepsPerFrame)
{
    struct Case
    {
        const char* name;
        int32_t frequency;
        std::vector<uint32_t> frameMs;
        std::vector<uint32_t> steps;
    };
    // At 120 a step lasts 8.333 ms. A 100 ms frame holds 12 of them but is cut to 4. In the second
    // case 8 ms is too short for a step; 1 ms more makes 9, which gives one step and leaves 0.667;
    // 25 more makes 25.667, which gives three and leaves 0.667 again. At 60 a step lasts 16.667
    // ms: 16 gives none, 17 gives one and leaves 0.333, then 16.333 gives none and 17.333 gives
    // one.
    const Case cases[] = {
        {"a 100 ms frame at 120 runs the capped 4", 120, {100}, {4}},
        {"8.333 ms steps at 120 carry the rest", 120, {8, 1, 25}, {0, 1, 3}},
        {"a 100 ms frame at 60 runs at most 2", 60, {100, 100}, {2, 2}},
        {"a step at 60 is 16.667 ms long", 60, {16, 1, 16, 1}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SLVGame& game = test::SharedGame();
        Scene& holder = *game.mCurrentScene;
        SceneCore& scene = test::CoreOf(holder);
        RunLua(scene, CountingHook);
        RunLua(scene, "slv:SetPhysicsFrequency(" + std::to_string(c.frequency) + ")");
        EXPECT_EQ(game.mClock.mPhysicsFrequency, c.frequency) << c.name;
        EXPECT_FLOAT_EQ(StepOf(scene).mDt, 1.0f / float(c.frequency)) << c.name;
        uint32_t now = 1000;
        // Sets the clock's reference by hand so that the first Advance sees a frame of exactly
        // frameMs[0], whatever ran before.
        game.mClock.mLastTimeMs = now;
        // A running total, because the Lua table keeps growing over the frames of a case, while
        // the step statistic compared below covers one frame.
        int32_t hooks = 0;
        for (size_t i = 0; i < c.frameMs.size(); ++i)
        {
            now += c.frameMs[i];
            game.mFrameDriver->Advance(now);
            hooks += int32_t(c.steps[i]);
            EXPECT_EQ(game.mClock.mStepsDue, c.steps[i]) << c.name << ", frame " << i;
            EXPECT_EQ(LuaInt(scene, "#calls"), hooks) << c.name << ", frame " << i;
            // For a frame without a step the test leaves the statistic's value open.
            if (c.steps[i] > 0)
            {
                EXPECT_EQ(StatInt(StatFramesComputed), int32_t(c.steps[i])) << c.name << ", frame " << i;
            }
        }
    }
}

TEST(GameLoop, UpdateHookRunsOnceWithMinusOneOrEighteenTimedParts)
{
    SLVGame& game = test::SharedGame();
    Scene& holder = *game.mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    RunLua(scene, CountingHook);
    game.mClock.mLastTimeMs = 1000;
    // 9 ms holds one 8.333 ms step at 120, so the hook's single call comes from a single step. The
    // 0.667 ms left over does not add a second step to the next 9 ms frame.
    game.mFrameDriver->Advance(1009);
    EXPECT_EQ(HookCalls(scene), std::vector<int32_t>({-1}));

    gSLVOptions->mSingleUpdateCall = false;
    // Drops the recorded -1 so that the next comparison sees the numbered parts alone. The hook
    // looks up the global at each call, so it writes to the new table.
    RunLua(scene, "calls = {}");
    // The average timers add up over the life of the shared logger, so their values are copied
    // before the step and compared as differences afterwards.
    std::vector<int64_t> averageTicks, averageSamples;
    for (int32_t part = 0; part < 18; ++part)
    {
        const StatTimerValue& average = gSLVLogger->items[StatLuaPartAverageFirst + part].Timer();
        averageTicks.push_back(average.ticks);
        averageSamples.push_back(average.samples);
    }
    game.mFrameDriver->Advance(1018);
    std::vector<int32_t> parts;
    for (int32_t part = 0; part < 18; ++part)
        parts.push_back(part);
    EXPECT_EQ(HookCalls(scene), parts);
    for (int32_t part = 0; part < 18; ++part)
    {
        const StatItem& last = gSLVLogger->items[StatLuaPartFirst + part];
        const StatItem& average = gSLVLogger->items[StatLuaPartAverageFirst + part];
        EXPECT_EQ(last.name, average.name) << part;
        // Names are two digits wide: part 7 is "07" and part 12 is "12".
        EXPECT_EQ(last.name, (part < 10 ? "0" : "") + std::to_string(part));
        const StatTimerValue& l = *reinterpret_cast<const StatTimerValue*>(last.value);
        const StatTimerValue& a = *reinterpret_cast<const StatTimerValue*>(average.value);
        // The last-step timer holds exactly one sample, whose length is stop minus start. The
        // average timer keeps a sum and a count: with 200 ticks in 5 samples before, a part of 30
        // ticks must leave 230 ticks in 6 samples.
        EXPECT_EQ(l.samples, 1) << part;
        EXPECT_EQ(l.ticks, l.stop - l.start) << part;
        EXPECT_EQ(a.samples, averageSamples[size_t(part)] + 1) << part;
        EXPECT_EQ(a.ticks, averageTicks[size_t(part)] + l.ticks) << part;
    }
}

TEST(GameLoop, QuitGameNowActsOnlyFromTheHooks)
{
    SLVGame& game = test::SharedGame();
    Scene& holder = *game.mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    // From a scene script outside the step: nothing.
    RunLua(scene, "slv:QuitGameNow()");
    EXPECT_FALSE(game.mQuit);

    RunLua(scene, "steps = 0\n"
               "slv_update = {}\n"
               "function slv_update.update(part)\n"
               "  steps = steps + 1\n"
               "  if steps == 3 then slv:QuitGameNow() end\n"
               "end\n");
    uint32_t now = 1000;
    game.mClock.mLastTimeMs = now;
    // Each 9 ms frame yields one step, since the rest grows by only 0.667 ms a frame and stays
    // below a full step over five frames. The third frame therefore raises the quit, and two more
    // frames are offered to show that they do not step.
    for (int frame = 0; frame < 5; ++frame)
        game.mFrameDriver->Advance(now += 9);
    EXPECT_TRUE(game.mQuit);
    // The quit ends the program after its frame: no later frame steps.
    EXPECT_EQ(LuaInt(scene, "steps"), 3);
    // The flag that marks a running hook must be down again after the frames, even though the hook
    // asked to quit.
    EXPECT_FALSE(game.mInLuaUpdate);
}

// Raises a request of the game as a script might: request(kind).
int RaiseRequest(lua_State* state)
{
    switch (lua_tointeger(state, 1))
    {
    case 0: gSLVGame->mSwitchToGameScene = true; break;
    case 1: gSLVGame->mSwitchToMenuScene = true; break;
    case 2:
        gSLVGame->mSceneSwitcher->RequestSceneLoad({.mScene = "Other Scene"});
        break;
    case 3: gSLVGame->mVideoToPlay = u"intro"; break;
    default: break;
    }
    // Tells Lua that the function pushed no results.
    return 0;
}

TEST(GameLoop, ARequestInTheFirstStepEndsTheStepLoop)
{
    struct Case
    {
        const char* name;
        const char* request;
    };
    const Case cases[] = {
        {"reset", "slv:Reset()"},
        {"switch to the game scene", "request(0)"},
        {"switch to the menu scene", "request(1)"},
        {"game-scene load", "request(2)"},
        {"video", "request(3)"},
    };
    for (const Case& c : cases)
    {
        SLVGame& game = test::SharedGame();
        Scene& holder = *game.mCurrentScene;
        SceneCore& scene = test::CoreOf(holder);
        // The function is registered in this scene's Lua state, and must be there before the first
        // step calls the hook by way of the chunk below.
        lua_register(RuntimeOf(scene).mLuaMan->mLuaState, "request", &RaiseRequest);
        // Appended, not a chain of +, on which GCC 12 warns falsely in some unity batches.
        std::string chunk = CountingHook;
        // This second definition replaces CountingHook's function but keeps its tables. The
        // "requested" flag limits the request to the first call, so a loop that wrongly went on
        // would show up as extra entries in "calls" and not as repeated requests.
        chunk += "requested = false\n"
                 "function slv_update.update(part)\n"
                 "  calls[#calls + 1] = part\n"
                 "  if not requested then requested = true; ";
        chunk += c.request;
        // The first "end" closes the if, the second the function.
        chunk += " end\nend\n";
        RunLua(scene, chunk);
        game.mClock.mLastTimeMs = 1000;
        game.mFrameDriver->Advance(1100);
        // The due count stays at the capped 4 that the clock worked out for 100 ms; the early end
        // shows in the steps computed, the hook calls and the scene's frame number, which all stop
        // at 1.
        EXPECT_EQ(game.mClock.mStepsDue, 4u) << c.name;
        EXPECT_EQ(StatInt(StatFramesComputed), 1) << c.name;
        EXPECT_EQ(LuaInt(scene, "#calls"), 1) << c.name;
        EXPECT_EQ(StepOf(scene).mFrame, 1) << c.name;
    }

    // The reset itself runs at the start of the next update, before its
    // steps, and gives the scene a fresh Lua state.
    SLVGame& game = test::SharedGame();
    Scene& holder = *game.mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    RunLua(scene, std::string(CountingHook) + "function slv_update.update(part)\n"
                                           "  calls[#calls + 1] = part\n"
                                           "  if #calls == 1 then slv:Reset() end\nend\n");
    game.mClock.mLastTimeMs = 1000;
    game.mFrameDriver->Advance(1100);
    // The request is still pending after the frame that raised it; the step loop stops for it but
    // does not carry it out.
    EXPECT_TRUE(game.IsResetRequested());
    EXPECT_EQ(StepOf(scene).mFrame, 1);
    game.mFrameDriver->Advance(1200);
    EXPECT_FALSE(game.IsResetRequested());
    // The reset sets the frame number back to 0 and the four capped steps then follow. Without it
    // the count would go on from 1 to 5.
    EXPECT_EQ(StepOf(scene).mFrame, 4);
    // The reset reopened the scene's Lua state: the hook and its table are gone.
    EXPECT_EQ(LuaInt(scene, "calls == nil and 1 or 0"), 1);
}

// A scene freshly read from its file has its cameras at the origin (loading
// clears them); the game's reset puts the view on the world.
TEST(GameLoop, AResetPutsTheViewOnTheWorld)
{
    SLVGame& game = test::SharedGame();
    Scene& holder = *game.mCurrentScene;
    SceneCameras& cameras = test::OwnerOf<SceneCameras>(holder);
    SceneFields& fields = test::OwnerOf<SceneFields>(holder);
    // An earlier case's cleared scene may have left its gravity centre at the origin.
    fields.ResetGravity();
    cameras.mGameCamera.Reset();
    // Guards the test's meaning: if the camera already stood on the gravity centre, the comparison
    // after the reset would prove nothing.
    ASSERT_NE(cameras.mGameCamera.mPosition, fields.mGravityCenter);
    game.DoSceneReset(false);
    EXPECT_EQ(cameras.mGameCamera.mPosition, fields.mGravityCenter);
    EXPECT_FLOAT_EQ(cameras.mGameCamera.mZoom, 0.8f);
}

TEST(GameLoop, AHookErrorGoesToTheRingAndTheNextStepCallsAgain)
{
    SLVGame& game = test::SharedGame();
    Scene& holder = *game.mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    RunLua(scene, "calls = 0\n"
               "slv_update = {}\n"
               "function slv_update.update(part) calls = calls + 1; error('hook broke') end\n");
    game.mClock.mLastTimeMs = 1000;
    game.mFrameDriver->Advance(1100);
    // The frame's drawing collects what the steps left.
    game.mClock.mMicroPause = 1.0f;
    game.mFrameDriver->Run();
    // Must be fatal, because entry 0 is read next and needs to exist.
    ASSERT_GE(RuntimeOf(scene).mLuaMan->GetErrorCount(), 1);
    // Searched for and not compared whole, since Lua's error() puts the chunk position in front of
    // the message.
    EXPECT_NE(RuntimeOf(scene).mLuaMan->GetErrorEntry(0).mText.find("hook broke"), std::string::npos);
    EXPECT_EQ(RuntimeOf(scene).mLuaMan->GetErrorEntry(0).mSource, "undefined");
    // The hook counts before it raises its error, so 4 means that all four steps of the 100 ms
    // frame called it despite the earlier failures.
    EXPECT_EQ(LuaInt(scene, "calls"), 4);
}

// The user pointer must be a std::vector<FrameStep> that outlives the frames being observed.
void RecordStep(FrameStep step, void* user)
{
    static_cast<std::vector<FrameStep>*>(user)->push_back(step);
}

TEST(GameLoop, AFrameRunsItsStepsInOrderAndIsDrawnWithoutAStepDue)
{
    SLVGame& game = test::SharedGame();
    Scene& holder = *game.mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    RunLua(scene, CountingHook);
    std::vector<FrameStep> steps;
    game.mFrameDriver->mStepObserver = &RecordStep;
    game.mFrameDriver->mStepObserverUser = &steps;
    // During a micro pause no step is due.
    game.mClock.MicroPause(0.5f);
    game.mFrameDriver->Run();
    // Drawing is in the list although no step is due. Captured frames and group A share one entry,
    // because a frame does one or the other.
    EXPECT_EQ(steps, std::vector<FrameStep>({FrameStep::Restart, FrameStep::Statistics, FrameStep::LoadingMessage,
                                             FrameStep::SceneSwitch, FrameStep::Preloading, FrameStep::Clock,
                                             FrameStep::Video, FrameStep::CaptureOrGroupA, FrameStep::GroupB,
                                             FrameStep::GroupC, FrameStep::Drawing, FrameStep::FieldRecomputation,
                                             FrameStep::ExtraScript, FrameStep::FileChanges,
                                             FrameStep::LibraryReloads, FrameStep::BootBaking, FrameStep::End}));
    EXPECT_EQ(game.mClock.mStepsDue, 0u);
    EXPECT_EQ(LuaInt(scene, "#calls"), 0);

    // While a video plays only the windows are drawn: no action, file change or reload.
    steps.clear();
    game.mVideoPlaying = true;
    game.mFrameDriver->Run();
    // With Video as the last step reported, nothing that follows it in the full list above has
    // run, not even End.
    EXPECT_EQ(steps.back(), FrameStep::Video);
    game.mVideoPlaying = false;
}

TEST(GameLoop, EachGroupServesOneRequestAFrameAndKeepsTheRest)
{
    SLVGame& game = test::SharedGame();
    Scene& holder = game.mGameScene;
    BlueprintFileIO& blueprintIO = test::OwnerOf<BlueprintFileIO>(holder);
    SceneCopies& copies = test::OwnerOf<SceneCopies>(holder);
    SceneRequests& requests = test::OwnerOf<SceneRequests>(holder);
    // Keeps simulation steps out of the two frames below, so that the requests alone are at work.
    game.mClock.mMicroPause = 1.0f;
    blueprintIO.mBlueprintPhotoRequest = true;
    copies.mSaveBPRequested = true;
    requests.mSaveRequested = true;
    game.mCreateTextureRequest = "layer";
    game.mCreateTextureLayer = 3;
    game.mExportAllBlueprintsRequested = true;
    // Five requests are spread over three groups, and a group serves one a frame. The first frame
    // can thus finish three, and the blueprint save and the export of all blueprints wait for the
    // second.
    game.mFrameDriver->Run();
    EXPECT_FALSE(blueprintIO.mBlueprintPhotoRequest);
    EXPECT_TRUE(copies.mSaveBPRequested);
    EXPECT_FALSE(requests.mSaveRequested);
    // Serving the texture request clears its name and its layer together.
    EXPECT_TRUE(game.mCreateTextureRequest.empty());
    EXPECT_EQ(game.mCreateTextureLayer, 0);
    EXPECT_TRUE(game.mExportAllBlueprintsRequested);
    game.mFrameDriver->Run();
    EXPECT_FALSE(copies.mSaveBPRequested);
    EXPECT_FALSE(game.mExportAllBlueprintsRequested);

    // A captured frame takes group A's place and always advances 1/30 s.
    blueprintIO.mBlueprintPhotoRequest = true;
    game.mCaptureFrames = true;
    game.mClock.mMicroPause = 0.0f;
    game.mClock.mLastTimeMs = 1000;
    game.mFrameDriver->Advance(1001);
    // Only 1 ms has passed, which would give no step by itself. The fixed 1/30 s is 33.333 ms, or
    // four steps of 8.333 ms.
    EXPECT_EQ(game.mClock.mStepsDue, 4u);
    game.mFrameDriver->Run();
    // The photo request belongs to group A, so it is still waiting after the captured frame.
    EXPECT_TRUE(blueprintIO.mBlueprintPhotoRequest);
    EXPECT_EQ(game.mCaptureFrameNumber, 1);
    // The game is shared between tests, so the capture flag and the unserved request are taken
    // back here.
    game.mCaptureFrames = false;
    blueprintIO.mBlueprintPhotoRequest = false;
}

TEST(GameLoop, CaptureNamesCountWithAtLeastFiveDigits)
{
    SLVGame& game = test::SharedGame();
    game.mCaptureFolder = u"Capture\\";
    // The folder is put in front as it stands, so it must bring its own separator. Zeros pad the
    // digits to five without counting the sign, which makes -3 "-00003"; longer numbers such as
    // 123456 are not cut.
    const std::pair<int32_t, std::u16string> cases[] = {
        {0, u"Capture\\slv_rec_frm_00000.jpg"},
        {1, u"Capture\\slv_rec_frm_00001.jpg"},
        {123456, u"Capture\\slv_rec_frm_123456.jpg"},
        {-3, u"Capture\\slv_rec_frm_-00003.jpg"},
    };
    for (const auto& [number, name] : cases)
    {
        game.mCaptureFrameNumber = number;
        EXPECT_TRUE(game.mFrameDriver->BuildCaptureFileName() == name) << number;
    }
    game.mCaptureFolder.clear();
}

}  // namespace
}  // namespace SLV
