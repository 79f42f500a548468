/*
 * Turns short test calls into SDL input and carries it through the real input manager to the
 * players' controllers. Key, mouse and wheel events wait in SDL's queue until they are drained,
 * while the pad helpers change a virtual joystick and drain for themselves. The mapping then reads
 * the manager, and the scene's input step follows it. A test that does not use the frame helper
 * keeps that order by hand, with the end of the frame last.
 */
#include "PlayersInputFixture.h"

#include <cstdlib>

#include "common/SharedOwners.h"
#include "foundation/SLVLogger.h"
#include "gameplay/Controller.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneUpdate.h"
#include "world/SceneSetUp.h"

namespace SLV::test {

SLVLogger* PlayersInputTest::sLogger = nullptr;

void PlayersInputTest::SetUpTestSuite()
{
    if (!gSLVLogger)
        sLogger = new SLVLogger;
}

void PlayersInputTest::TearDownTestSuite()
{
    delete sLogger;
    sLogger = nullptr;
}

void PlayersInputTest::SetUp()
{
    // SDL reads this when video starts, so it is set before SDL is first used.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Drops what start-up queued, such as the added event of a real pad, before the manager exists
    // to see it.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    mInput = std::make_unique<InputMan>();
    mInput->AddKeyboard();
    mInput->AddMouse();
    mCore = &SharedCore();
    mPlayers = &Shared<ScenePlayers>();
    mPlayers->mGameHasInput = true;
    // The order counts: the tests expect mP1 to be the first player without a device and mP2 the
    // next.
    mP1 = mPlayers->AddController(nullptr, true, true);
    mP2 = mPlayers->AddController(nullptr, true, true);
    mMenu = mPlayers->AddController(nullptr, false, true);
    mMenu->mIsMenuController = true;
}

void PlayersInputTest::TearDown()
{
    Shared<SceneSetUp>().Reset();
    // The joystick records hold SDL pointers, so they go while SDL is still running.
    mInput->DeleteAllJoysticks();
    mInput.reset();
    SDL_Quit();
}

void PlayersInputTest::Key(bool down, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PlayersInputTest::Mouse(bool down, int button)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.which = 0;
    event.button.button = Uint8(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PlayersInputTest::Wheel(int32_t y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.which = 0;
    event.wheel.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PlayersInputTest::MouseMove(int32_t x, int32_t y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = 0;
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PlayersInputTest::Drain()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        mInput->HandleEvent(event);
}

int32_t PlayersInputTest::AttachPad()
{
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = Uint16(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    desc.naxes = 6;
    desc.nbuttons = 24;
    desc.nhats = 1;
    desc.name = "X360 Controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    // The manager learns of the pad from its added event, so the lookup below needs this drain
    // first.
    Drain();
    JoystickState* record = mInput->GetJoystickByInstance(SDL_JoystickGetDeviceInstanceID(index));
    if (!record)
    {
        // The ASSERT macros need a void function, so the failure is noted and 0 returned, the id
        // the tests use for keyboard and mouse.
        ADD_FAILURE() << "the pad was not taken";
        return 0;
    }
    for (int axis = 0; axis < 6; ++axis)
        SDL_JoystickSetVirtualAxis(record->mJoystick, axis, 0);
    Drain();
    mInput->EndFrame(VectorF());
    return record->mEngineId;
}

void PlayersInputTest::Button(int32_t pad, int button, bool down)
{
    JoystickState* record = mInput->GetJoystick(pad);
    ASSERT_NE(record, nullptr);
    SDL_JoystickSetVirtualButton(record->mJoystick, button, down ? 1 : 0);
    // The virtual state turns into events on this update, so a press and a release in two calls
    // both get through.
    SDL_JoystickUpdate();
    Drain();
}

void PlayersInputTest::Axis(int32_t pad, int axis, float value)
{
    JoystickState* record = mInput->GetJoystick(pad);
    ASSERT_NE(record, nullptr);
    // The manager turns the y axes so that up is positive.
    if (axis == 1 || axis == 4)
        value = -value;
    // Takes -1 to 1: up on axis 1 comes in as 1.0, is turned to -1.0 and set as -32767.
    SDL_JoystickSetVirtualAxis(record->mJoystick, axis, Sint16(value * 32767.0f));
    SDL_JoystickUpdate();
    Drain();
}

void PlayersInputTest::Hat(int32_t pad, uint8_t value)
{
    JoystickState* record = mInput->GetJoystick(pad);
    ASSERT_NE(record, nullptr);
    SDL_JoystickSetVirtualHat(record->mJoystick, 0, value);
    SDL_JoystickUpdate();
    Drain();
}

void PlayersInputTest::DetachPad(int32_t pad)
{
    JoystickState* record = mInput->GetJoystick(pad);
    ASSERT_NE(record, nullptr);
    // Copied first, as the record may be gone once the removal is drained.
    const SDL_JoystickID instance = record->mInstanceId;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == instance)
        {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    SDL_JoystickUpdate();
    Drain();
}

void PlayersInputTest::Map(int32_t steps) { mPlayers->MapControllersInput(mInput.get(), steps); }

void PlayersInputTest::Steps(int32_t steps)
{
    for (int32_t i = 0; i < steps; ++i)
        Shared<SceneUpdate>().UpdateControllersInput();
}

void PlayersInputTest::EndFrame() { mInput->EndFrame(VectorF()); }

}  // namespace SLV::test
