// The Lua classes "Controller" (on its checked handle) and "UIBar". A bar
// reaches scripts as a checked handle (its player's id and its own id), not as
// a bare pointer, so a script that keeps a bar after DeleteUIBar gets nil
// answers instead of freed memory.
#include <ostream>
#include <string>

#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerActions.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/UIBar.h"
#include "script/bind/LuaClasses.h"
#include "script/bind/LuaHandles.h"
#include "world/scene/Scene.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

// Equal only when both name a live player with one id.
bool operator==(const ControllerWrap& a, const ControllerWrap& b)
{
    const Controller* x = Get(a);
    return x && x == Get(b);
}

std::ostream& operator<<(std::ostream& out, const ControllerWrap& handle)
{
    const Controller* controller = Find(handle);
    return out << (controller ? controller->ToString() : std::string());
}

namespace {

using luabind::object;

// Plain forwarders: the handle's controller or a neutral value.
template <auto Method, typename R, typename... A>
R Call(const ControllerWrap& handle, A... args)
{
    if (Controller* controller = Get(handle))
        return (controller->*Method)(args...);
    return R();
}
template <auto Method, typename... A>
void Do(const ControllerWrap& handle, A... args)
{
    if (Controller* controller = Get(handle))
        (controller->*Method)(args...);
}
template <typename T, T Controller::*M>
T Read(const ControllerWrap& handle)
{
    const Controller* controller = Get(handle);
    return controller ? controller->*M : T();
}
template <typename T, T Controller::*M>
void Write(const ControllerWrap& handle, T value)
{
    if (Controller* controller = Get(handle))
        controller->*M = value;
}

std::string Type(const ControllerWrap&) { return "Controller"; }
object WrapController(lua_State* state, const Controller* controller)
{
    return controller ? object(state, HandleOfController(controller)) : object();
}

object AssemblyLinked(const ControllerWrap& h, lua_State* state)
{
    const Controller* c = Get(h);
    return c && c->mAssemblyLinked ? object(state, HandleOfAssembly(c->mAssemblyLinked)) : object();
}
bool LinkAssembly(const ControllerWrap& h, const AssemblyWrap& assembly)
{
    Controller* c = Get(h);
    Assembly* a = c ? Find(assembly) : nullptr;
    return a && c->LinkAssembly(a);
}
void SetCameraPosition(const ControllerWrap& h, const VectorF& point, float angle)
{
    if (Controller* c = Get(h))
        c->SetCameraPosition(point, angle);
}
object RemoteController(const ControllerWrap& h, lua_State* state)
{
    Controller* c = Get(h);
    return WrapController(state, c ? c->GetRemoteController() : nullptr);
}
object DirectRemoteController(const ControllerWrap& h, lua_State* state)
{
    const Controller* c = Get(h);
    return c && c->mScene ? WrapController(state, c->mScene->Players().GetControllerByID(c->mDirectRemoteController))
                          : object();
}
int32_t RemoteControllingCount(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c ? c->mRemoteControlling.count : 0;
}
bool IsRemoteControlling(const ControllerWrap& h) { return RemoteControllingCount(h) > 0; }
bool IsRemoteControlled(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->mDirectRemoteController >= 0;
}
bool RemoteControl(const ControllerWrap& h, const ControllerWrap& other, bool connect)
{
    Controller* c = Get(h);
    Controller* o = Get(other);
    if (!c || !o)
        return false;
    return connect ? c->RemoteControlConnect(o) : c->RemoteControlDisconnect(o);
}
bool RemoteControlConnect(const ControllerWrap& h, const ControllerWrap& other) { return RemoteControl(h, other, true); }
bool RemoteControlDisconnect(const ControllerWrap& h, const ControllerWrap& other)
{
    return RemoteControl(h, other, false);
}

// UI bars.
object WrapBar(lua_State* state, const Controller& c, const UIBar* bar)
{
    return bar ? object(state, HandleOfUIBar(c, bar)) : object();
}
object AddUIBar(const ControllerWrap& h, lua_State* state)
{
    Controller* c = Get(h);
    return c ? WrapBar(state, *c, c->AddUIBar()) : object();
}
object UIBarByID(const ControllerWrap& h, int32_t id, lua_State* state)
{
    const Controller* c = Get(h);
    return c ? WrapBar(state, *c, c->GetUIBarByID(id)) : object();
}
// Only a bar of this player; a bar of another player is left alone.
bool DeleteUIBar(const ControllerWrap& h, const UIBarWrap& bar)
{
    Controller* c = Get(h);
    if (!c || Get(bar.mController) != c)
        return false;
    return c->DeleteUIBarByID(bar.mId);
}
// The bars in list order; nil without a scene.
object AllUIBars(const ControllerWrap& h, lua_State* state)
{
    const Controller* c = Get(h);
    if (!c || !c->mScene)
        return object();
    object table = luabind::newtable(state);
    const DefaultMan<UIBar>& bars = c->mUIBars.mBars;
    int32_t n = 0;
    for (int32_t i = 0; i < bars.count; ++i)
        if (bars.data[i])
            table[++n] = HandleOfUIBar(*c, bars.data[i]);
    return table;
}

// Input: the readers read the end of the remote chain, the writers this player.
template <int32_t Bit>
bool Btn(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->Btn(Bit);
}
template <int32_t Bit>
bool BtnPress(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->BtnPress(Bit);
}
template <int32_t Bit>
bool BtnRelease(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->BtnRelease(Bit);
}
template <int32_t Bit>
bool BtnTap(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->BtnTap(Bit);
}
template <int32_t Bit>
bool BtnRepeat(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->BtnRepeat(Bit);
}
template <int32_t Bit>
bool BtnHold(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->BtnHold(Bit);
}
template <int32_t Bit>
float BtnHoldTime(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c ? c->BtnHoldTime(Bit) : 0.0f;
}
template <int32_t Bit>
void SimPress(const ControllerWrap& h)
{
    if (Controller* c = Get(h))
        c->SimBtnPress(Bit);
}
template <int32_t Bit>
void SimRelease(const ControllerWrap& h)
{
    if (Controller* c = Get(h))
        c->SimBtnRelease(Bit);
}
template <int32_t Kind, int32_t Bit>
void Sched(const ControllerWrap& h)
{
    if (Controller* c = Get(h))
        c->SchedBtn(Kind, Bit);
}
bool AnyHeld(const ControllerWrap& h, uint32_t mask)
{
    const Controller* c = Get(h);
    return c && (c->GetInputController()->mActions & mask) != 0;
}
bool AnyButtonHeld(const ControllerWrap& h) { return AnyHeld(h, AnyButtonMask); }
bool AnyButtonHeldExceptMovement(const ControllerWrap& h) { return AnyHeld(h, AnyButtonExceptMovementMask); }
bool AnyDeviceButtonPressed(const ControllerWrap& h) { return AnyHeld(h, ActionBit(Action::AnyDeviceButton)); }
VectorF MoveVector(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c ? c->MoveVector() : VectorF();
}
float HoldTimeMinimum(const ControllerWrap& h)
{
    if (!Get(h))
        return 0.0f;
    return gSLVOptions ? gSLVOptions->mHoldButtonTimeStart : 0.2f;
}
bool SchedIsEmpty(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->SchedIsEmpty();
}

// UIBar: plain reads and writes of the members named after them.
template <typename T, T UIBar::*M>
T BarRead(const UIBarWrap& h)
{
    const UIBar* bar = Get(h);
    return bar ? bar->*M : T();
}
template <typename T, T UIBar::*M>
void BarWrite(const UIBarWrap& h, T value)
{
    if (UIBar* bar = Get(h))
        bar->*M = value;
}
template <void (UIBar::*Set)(float)>
void BarSetTime(const UIBarWrap& h, float value)
{
    if (UIBar* bar = Get(h))
        (bar->*Set)(value);
}
template <void (UIBar::*Set)(const std::string&)>
void BarSetTexture(const UIBarWrap& h, const std::string& name)
{
    if (UIBar* bar = Get(h))
        (bar->*Set)(name);
}

}  // namespace

// The readers of an action, in the order scripts know them.
#define SLV_BTN_BASE(X, B) .def("Btn_" #X, &Btn<B>).def("Btn_" #X "_Press", &BtnPress<B>)
#define SLV_BTN6(X, B)                                                                                          \
    SLV_BTN_BASE(X, B)                                                                                          \
        .def("Btn_" #X "_Tap", &BtnTap<B>)                                                                      \
        .def("Btn_" #X "_Release", &BtnRelease<B>)                                                              \
        .def("Btn_" #X "_Hold", &BtnHold<B>)                                                                    \
        .def("Btn_" #X "_HoldTime", &BtnHoldTime<B>)
#define SLV_BTN7(X, B)                                                                                          \
    SLV_BTN_BASE(X, B)                                                                                          \
        .def("Btn_" #X "_Tap", &BtnTap<B>)                                                                      \
        .def("Btn_" #X "_Repeat", &BtnRepeat<B>)                                                                \
        .def("Btn_" #X "_Release", &BtnRelease<B>)                                                              \
        .def("Btn_" #X "_Hold", &BtnHold<B>)                                                                    \
        .def("Btn_" #X "_HoldTime", &BtnHoldTime<B>)
#define SLV_BTN3(X, B) SLV_BTN_BASE(X, B).def("Btn_" #X "_Release", &BtnRelease<B>)
#define SLV_SIM(X, B) .def("SimBtn_" #X "_Press", &SimPress<B>).def("SimBtn_" #X "_Release", &SimRelease<B>)
#define SLV_SCHED(X, B)                                                                                         \
    .def("SchedBtn_" #X "_Press", &Sched<1, B>)                                                                 \
        .def("SchedBtn_" #X "_Release", &Sched<2, B>)                                                           \
        .def("SchedBtn_" #X "_Click", &Sched<3, B>)

luabind::scope RegisterControllerClass()
{
    using namespace luabind;
    using C = Controller;
    constexpr int32_t Mount = Action::Pickup;
    constexpr int32_t Inventory = Action::Jetpack;
    constexpr int32_t MenuAction = Action::MenuUp;
    return class_<ControllerWrap>("Controller")
                      .def(tostring(const_self))
                      .def(const_self == const_self)
                      .def("type", &Type)
                      .def("GetID", &Read<int32_t, &C::mID>)
                      .def("ResetOnRespawn", &Do<&C::ResetOnRespawn>)
                      .def("GetIsPlayerOrRemoteControlled", &Call<&C::GetIsPlayerOrRemoteControlled, bool>)
                      .def("GetIsHumanAndPlayingOnThisComputer",
                           &Call<&C::GetIsHumanAndPlayingOnThisComputer, bool>)
                      .def("GetIsMenuController", &Read<bool, &C::mIsMenuController>)
                      .def("SetIsMenuController", &Write<bool, &C::mIsMenuController>)
                      .def("SetCameraPosition", &SetCameraPosition)
                      .def("GetCanAtomize", &Read<bool, &C::mCanAtomize>)
                      .def("SetCanAtomize", &Write<bool, &C::mCanAtomize>)
                      .def("GetCanAssemble", &Read<bool, &C::mCanAssemble>)
                      .def("SetCanAssemble", &Write<bool, &C::mCanAssemble>)
                      .def("GetAssemblyLinked", &AssemblyLinked)
                      .def("LinkAssembly", &LinkAssembly)
                      .def("UnlinkAssembly", &Call<&C::UnlinkAssembly, bool>)
                      .def("GetWannaRespawn", &Call<&C::GetWannaRespawn, bool>)
                      .def("GetAssemblyIsAlive", &Call<&C::GetAssemblyIsAlive, bool>)
                      .def("GetHowLongIsDead", &Read<float, &C::mHowLongIsDead>)
                      .def("SetFocusPoint", &Write<VectorF, &C::mFocusPoint>)
                      .def("GetFocusPoint", &Read<VectorF, &C::mFocusPoint>)
                      .def("HasGameControllerAttached", &Call<&C::HasGameControllerAttached, bool>)
                      .def("GetAttachedGameControllerType", &Read<int32_t, &C::mGameControllerType>)
                      .def("GetGameControllerID", &Call<&C::GetGameControllerID, int32_t>)
                      .def("GetRemoteController", &RemoteController)
                      .def("GetDirectRemoteController", &DirectRemoteController)
                      .def("GetRemoteControllingCount", &RemoteControllingCount)
                      .def("GetIsRemoteControlling", &IsRemoteControlling)
                      .def("GetIsRemoteControlled", &IsRemoteControlled)
                      .def("RemoteControlConnect", &RemoteControlConnect)
                      .def("RemoteControlDisconnect", &RemoteControlDisconnect)
                      .def("RemoteControlDisconnectAll", &Call<&C::RemoteControlDisconnectAll, bool>)
                      .def("AddUIBar", &AddUIBar)
                      .def("GetUIBarByID", &UIBarByID)
                      .def("DeleteUIBar", &DeleteUIBar)
                      .def("DeleteUIBarByID", &Call<&C::DeleteUIBarByID, bool, int32_t>)
                      .def("DeleteAllUIBars", &Do<&C::DeleteAllUIBars>)
                      .def("GetAllUIBars", &AllUIBars)
                      .def("GetResMetals", &Read<float, &C::mResMetals>)
                      .def("GetResCarbon", &Read<float, &C::mResCarbon>)
                      .def("GetResWater", &Read<float, &C::mResWater>)
                      .def("GetResSilicon", &Read<float, &C::mResSilicon>)
                      .def("GetAurium", &Read<float, &C::mAurium>)
                      .def("GetResMax", &Call<&C::GetResMax, float>)
                      .def("SetResMetals", &Do<&C::SetResMetals, float>)
                      .def("SetResCarbon", &Do<&C::SetResCarbon, float>)
                      .def("SetResWater", &Do<&C::SetResWater, float>)
                      .def("SetResSilicon", &Do<&C::SetResSilicon, float>)
                      .def("SetResAurium", &Do<&C::SetResAurium, float>)
                      .def("AddResMetals", &Do<&C::AddResMetals, float>)
                      .def("AddResCarbon", &Do<&C::AddResCarbon, float>)
                      .def("AddResWater", &Do<&C::AddResWater, float>)
                      .def("AddResSilicon", &Do<&C::AddResSilicon, float>)
                      .def("AddResAurium", &Do<&C::AddResAurium, float>)
                      .def("ConsumeMetals", &Call<&C::ConsumeMetals, float, float>)
                      .def("ConsumeCarbon", &Call<&C::ConsumeCarbon, float, float>)
                      .def("ConsumeWater", &Call<&C::ConsumeWater, float, float>)
                      .def("ConsumeSilicon", &Call<&C::ConsumeSilicon, float, float>)
                      .def("ConsumeAurium", &Call<&C::ConsumeAurium, float, float>)
                      .def("HasCheatedResources", &Read<bool, &C::mHasCheatedResources>)
                      .def("HasCheatedBPs", &Read<bool, &C::mHasCheatedBPs>)
                      .def("JustCheatedPosition", &Read<bool, &C::mJustCheatedPosition>)
                      .def("GetSimulatedInputOnly", &Read<bool, &C::mSimulatedInputOnly>)
                      .def("SetSimulatedInputOnly", &Write<bool, &C::mSimulatedInputOnly>)
                      .def("GetButtonHoldTimeMinimum", &HoldTimeMinimum)
                          SLV_BTN7(Up, Action::Up)
                              SLV_BTN7(Down, Action::Down)
                                  SLV_BTN7(Left, Action::Left)
                                      SLV_BTN7(Right, Action::Right)
                                          SLV_BTN6(AimUp, Action::AimUp)
                                              SLV_BTN6(AimDown, Action::AimDown)
                                                  SLV_BTN6(AimLeft, Action::AimLeft)
                                                      SLV_BTN6(AimRight, Action::AimRight)
                                                          SLV_BTN6(Jump, Action::Jump)
                                                              SLV_BTN6(Prone, Action::Prone)
                                                                  SLV_BTN6(Tool1, Action::Tool1)
                                                                      SLV_BTN6(Tool2, Action::Tool2)
                                                                          SLV_BTN3(Pickup, Mount)
                                                                              SLV_BTN3(Jetpack, Inventory)
                                                                                  SLV_BTN6(Inventory, Inventory)
                                                                                      SLV_BTN6(EnterExit,
                                                                                               Action::EnterExit)
                                                                                          SLV_BTN6(Mount, Mount)
                                                                                              SLV_BTN6(
                                                                                                  Shield,
                                                                                                  Action::Shield)
                                                                                                  SLV_BTN6(
                                                                                                      Help,
                                                                                                      Action::Help)
                          SLV_BTN6(Reset, Action::Reset)
                              SLV_BTN6(Pause, Action::Pause)
                      .def("Btn_ZoomIn_Press", &BtnPress<Action::ZoomIn>)
                      .def("Btn_ZoomIn", &Btn<Action::ZoomIn>)
                      .def("Btn_ZoomIn_Release", &BtnRelease<Action::ZoomIn>)
                      .def("Btn_ZoomOut_Press", &BtnPress<Action::ZoomOut>)
                      .def("Btn_ZoomOut", &Btn<Action::ZoomOut>)
                      .def("Btn_ZoomOut_Release", &BtnRelease<Action::ZoomOut>)
                      .def("AnyButtonPressed", &Call<&C::AnyButtonPressed, bool>)
                      .def("AnyButtonPressedExceptMovement", &Call<&C::AnyButtonPressedExceptMovement, bool>)
                      .def("AnyButtonHeld", &AnyButtonHeld)
                      .def("AnyButtonHeldExceptMovement", &AnyButtonHeldExceptMovement)
                      .def("AimPoint", &Read<VectorF, &C::mAimPoint>)
                      .def("MoveVector", &MoveVector)
                      .def("AnyDeviceButtonPressed", &AnyDeviceButtonPressed)
                          SLV_SIM(Up, Action::Up)
                              SLV_SIM(Down, Action::Down)
                                  SLV_SIM(Left, Action::Left)
                                      SLV_SIM(Right, Action::Right)
                                          SLV_SIM(AimUp, Action::AimUp)
                                              SLV_SIM(AimDown, Action::AimDown)
                                                  SLV_SIM(AimLeft, Action::AimLeft)
                                                      SLV_SIM(AimRight, Action::AimRight)
                                                          SLV_SIM(Jump, Action::Jump)
                                                              SLV_SIM(Prone, Action::Prone)
                                                                  SLV_SIM(Tool1, Action::Tool1)
                                                                      SLV_SIM(Tool2, Action::Tool2)
                                                                          SLV_SIM(Pickup, Mount)
                                                                              SLV_SIM(Jetpack, Inventory)
                                                                                  SLV_SIM(EnterExit, Mount)
                                                                                      SLV_SIM(Mount, Mount)
                                                                                          SLV_SIM(Inventory, Inventory)
                                                                                              SLV_SIM(Shield,
                                                                                                      Action::Shield)
                                                                                                  SLV_SIM(Help,
                                                                                                          Action::Help)
                      .def("SimBtn_ReleaseAllPressed", &Do<&C::SimBtnReleaseAllPressed>)
                      .def("SchedWait", &Do<&C::SchedWait, float>)
                      .def("SchedClear", &Do<&C::SchedClear>)
                      .def("SchedIsEmpty", &SchedIsEmpty)
                          SLV_SCHED(Up, Action::Up)
                              SLV_SCHED(Down, Action::Down)
                                  SLV_SCHED(Left, Action::Left)
                                      SLV_SCHED(Right, Action::Right)
                                          SLV_SCHED(AimUp, Action::AimUp)
                                              SLV_SCHED(AimDown, Action::AimDown)
                                                  SLV_SCHED(AimLeft, Action::AimLeft)
                                                      SLV_SCHED(AimRight, Action::AimRight)
                                                          SLV_SCHED(Jump, Action::Jump)
                                                              SLV_SCHED(Prone, Action::Prone)
                                                                  SLV_SCHED(Tool1, Action::Tool1)
                                                                      SLV_SCHED(Tool2, Action::Tool2)
                                                                          SLV_SCHED(Pickup, Mount)
                                                                              SLV_SCHED(Jetpack, Action::EnterExit)
                                                                                  SLV_SCHED(EnterExit, MenuAction)
                                                                                      SLV_SCHED(Mount, Mount)
                                                                                          SLV_SCHED(Inventory,
                                                                                                    Inventory)
                                                                                              SLV_SCHED(Shield,
                                                                                                        Action::Shield)
                                                                                                  SLV_SCHED(
                                                                                                      Help,
                                                                                                      Action::Help);
}

luabind::scope RegisterUIBarClass()
{
    using namespace luabind;
    return class_<UIBarWrap>("UIBar")
                      .def("GetID", &BarRead<int32_t, &UIBar::mID>)
                      .def("SetWasVisible", &BarWrite<bool, &UIBar::mWasVisible>)
                      .def("GetWasVisible", &BarRead<bool, &UIBar::mWasVisible>)
                      .def("GetVisible", &BarRead<bool, &UIBar::mVisible>)
                      .def("SetVisible", &BarWrite<bool, &UIBar::mVisible>)
                      .def("GetPosition", &BarRead<VectorF, &UIBar::mPosition>)
                      .def("SetPosition", &BarWrite<VectorF, &UIBar::mPosition>)
                      .def("GetRelativePos", &BarRead<VectorF, &UIBar::mRelativePos>)
                      .def("SetRelativePos", &BarWrite<VectorF, &UIBar::mRelativePos>)
                      .def("GetUseRelativePosition", &BarRead<bool, &UIBar::mUseRelativePosition>)
                      .def("SetUseRelativePosition", &BarWrite<bool, &UIBar::mUseRelativePosition>)
                      .def("GetScreenPositioning", &BarRead<bool, &UIBar::mScreenPositioning>)
                      .def("SetScreenPositioning", &BarWrite<bool, &UIBar::mScreenPositioning>)
                      .def("GetCenteredX", &BarRead<bool, &UIBar::mCenteredX>)
                      .def("SetCenteredX", &BarWrite<bool, &UIBar::mCenteredX>)
                      .def("GetCenteredY", &BarRead<bool, &UIBar::mCenteredY>)
                      .def("SetCenteredY", &BarWrite<bool, &UIBar::mCenteredY>)
                      .def("GetSize", &BarRead<VectorF, &UIBar::mSize>)
                      .def("SetSize", &BarWrite<VectorF, &UIBar::mSize>)
                      .def("GetValue", &BarRead<float, &UIBar::mValue>)
                      .def("SetValue", &BarWrite<float, &UIBar::mValue>)
                      .def("GetMaxValue", &BarRead<float, &UIBar::mMaxValue>)
                      .def("SetMaxValue", &BarWrite<float, &UIBar::mMaxValue>)
                      .def("GetColorBar", &BarRead<ColorRGBA, &UIBar::mColorBar>)
                      .def("SetColorBar", &BarWrite<ColorRGBA, &UIBar::mColorBar>)
                      .def("GetColorBG", &BarRead<ColorRGBA, &UIBar::mColorBG>)
                      .def("SetColorBG", &BarWrite<ColorRGBA, &UIBar::mColorBG>)
                      .def("GetTextureBar", &BarRead<std::string, &UIBar::mTextureBar>)
                      .def("SetTextureBar", &BarSetTexture<&UIBar::SetTextureBar>)
                      .def("GetTextureBG", &BarRead<std::string, &UIBar::mTextureBG>)
                      .def("SetTextureBG", &BarSetTexture<&UIBar::SetTextureBG>)
                      .def("GetLabel", &BarRead<std::string, &UIBar::mLabel>)
                      .def("SetLabel", &BarWrite<std::string, &UIBar::mLabel>)
                      .def("GetLabelVisible", &BarRead<bool, &UIBar::mLabelVisible>)
                      .def("SetLabelVisible", &BarWrite<bool, &UIBar::mLabelVisible>)
                      .def("GetLabelPosition", &BarRead<VectorF, &UIBar::mLabelPosition>)
                      .def("SetLabelPosition", &BarWrite<VectorF, &UIBar::mLabelPosition>)
                      .def("GetLabelCenteredX", &BarRead<bool, &UIBar::mLabelCenteredX>)
                      .def("SetLabelCenteredX", &BarWrite<bool, &UIBar::mLabelCenteredX>)
                      .def("GetLabelCenteredY", &BarRead<bool, &UIBar::mLabelCenteredY>)
                      .def("SetLabelCenteredY", &BarWrite<bool, &UIBar::mLabelCenteredY>)
                      .def("GetLabelFontSize", &BarRead<float, &UIBar::mLabelFontSize>)
                      .def("SetLabelFontSize", &BarWrite<float, &UIBar::mLabelFontSize>)
                      .def("GetLabelColor", &BarRead<ColorRGBA, &UIBar::mLabelColor>)
                      .def("SetLabelColor", &BarWrite<ColorRGBA, &UIBar::mLabelColor>)
                      .def("GetLabelColorOutline", &BarRead<ColorRGBA, &UIBar::mLabelColorOutline>)
                      .def("SetLabelColorOutline", &BarWrite<ColorRGBA, &UIBar::mLabelColorOutline>)
                      .def("GetBlinking", &BarRead<bool, &UIBar::mBlinking>)
                      .def("SetBlinking", &BarWrite<bool, &UIBar::mBlinking>)
                      .def("GetBlinkingTimeLighted", &BarRead<float, &UIBar::mBlinkingTimeLighted>)
                      .def("SetBlinkingTimeLighted", &BarSetTime<&UIBar::SetBlinkingTimeLighted>)
                      .def("GetBlinkingTimeNormal", &BarRead<float, &UIBar::mBlinkingTimeNormal>)
                      .def("SetBlinkingTimeNormal", &BarSetTime<&UIBar::SetBlinkingTimeNormal>)
                      .def("GetBlinkingTiming", &BarRead<float, &UIBar::mBlinkingTiming>)
                      .def("SetBlinkingTiming", &BarWrite<float, &UIBar::mBlinkingTiming>)
                      .def("GetBlinkColorBar", &BarRead<ColorRGBA, &UIBar::mBlinkColorBar>)
                      .def("SetBlinkColorBar", &BarWrite<ColorRGBA, &UIBar::mBlinkColorBar>)
                      .def("GetBlinkColorBG", &BarRead<ColorRGBA, &UIBar::mBlinkColorBG>)
                      .def("SetBlinkColorBG", &BarWrite<ColorRGBA, &UIBar::mBlinkColorBG>)
                      .def("GetBlinkColorLabel", &BarRead<ColorRGBA, &UIBar::mBlinkColorLabel>)
                      .def("SetBlinkColorLabel", &BarWrite<ColorRGBA, &UIBar::mBlinkColorLabel>)
                      .def("GetBlinkColorLabelOutline", &BarRead<ColorRGBA, &UIBar::mBlinkColorLabelOutline>)
                      .def("SetBlinkColorLabelOutline", &BarWrite<ColorRGBA, &UIBar::mBlinkColorLabelOutline>);
}

#undef SLV_BTN_BASE
#undef SLV_BTN6
#undef SLV_BTN7
#undef SLV_BTN3
#undef SLV_SIM
#undef SLV_SCHED

}  // namespace SLV
