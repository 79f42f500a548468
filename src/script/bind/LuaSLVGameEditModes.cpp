// slv's edit-mode switch, the master edit panel, the mode and window
// switches of the edit pages, the help window and the editor's test switches.
#include <string>

#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "game/EditPageCalls.h"
#include "game/GameHooks.h"
#include "game/SLVGame.h"
#include "script/bind/detail/LuaSLVGameParts.h"

namespace SLV {

namespace {

// Lets Lua switch what is being edited, show or hide editor windows and drive the help window, and
// gives access to a few test switches. The window and mode calls go through the editor frame's
// EditModeCalls, looked up on each call; without it they do nothing, and the help window counts as
// closed. The sub-play and blend switches come from gSLVOptions instead and work without the
// editor interface. Text decoding needs neither. Parameterless calls share templates, so one
// function body serves many Lua names.
EditModeCalls* Modes(SLVGame& game)
{
    return game.EditorFrame().ModeCalls();
}

void RequestEditWhat(SLVGame& g, int mode, bool keep, int previous)
{
    if (EditModeCalls* m = Modes(g))
        m->EdyRequestEditWhat(mode, keep, previous);
}
// Despite its name this returns nothing to the calling script; the request is only passed on.
// GetVisibleWindows below works the same way.
void GetEditingWhat(SLVGame& g)
{
    if (EditModeCalls* m = Modes(g))
        m->MasterPanelGetEditingWhat();
}
void GetVisibleWindows(SLVGame& g)
{
    if (EditModeCalls* m = Modes(g))
        m->MasterPanelGetVisibleWindows();
}
void UpdateViewButton(SLVGame& g, Text id, bool on)
{
    if (EditModeCalls* m = Modes(g))
        m->MasterPanelUpdateViewButton(id, on);
}
void RequestShowHideWindow(SLVGame& g, int button)
{
    if (EditModeCalls* m = Modes(g))
        m->MasterPanelRequestShowHideWindow(button);
}
void RequestSwitchWindowExternal(SLVGame& g, int n)
{
    if (EditModeCalls* m = Modes(g))
        m->MasterPanelRequestSwitchWindowExternal(n);
}

// The target is fixed at compile time because the Lua methods take no arguments: "GoEditTerrain"
// is bound to GoEdit<M::GoTerrain>, which calls m->GoEdit(M::GoTerrain). A new target needs an
// enum value and a def line, but no new function.
template <EditModeCalls::GoEditTarget Target>
void GoEdit(SLVGame& g)
{
    if (EditModeCalls* m = Modes(g))
        m->GoEdit(Target);
}
// Works like GoEdit, for the five windows that have a ShowHideTarget. "ShowHideJointConstraints"
// is not one of them; it has its own member and goes through CallEditMode.
template <EditModeCalls::ShowHideTarget Target>
void ShowHide(SLVGame& g)
{
    if (EditModeCalls* m = Modes(g))
        m->ShowHide(Target);
}
template <void (EditModeCalls::*Method)()>
void CallEditMode(SLVGame& g)
{
    if (EditModeCalls* m = Modes(g))
        (m->*Method)();
}

// The address is handed on as received, without percent-decoding.
void OpenHelpWindow(SLVGame& g, Text address)
{
    if (EditModeCalls* m = Modes(g))
        m->OpenHelpWindow(address);
}
bool GetHelpWindowIsOpen(SLVGame& g)
{
    EditModeCalls* m = Modes(g);
    return m && m->GetHelpWindowIsOpen();
}

// Bound under both "UnEscapeString" and "Unescape", so a change here affects scripts using either
// name. The game parameter is there only because methods of the class receive the object first.
// For example, "a%20b" becomes "a b".
std::string Unescape(SLVGame&, Text text) { return PercentDecode(text); }

bool GetMOSubPlayEnabled(SLVGame&, int n)
{
    // Missing settings count as enabled: the || answers true before the pointer is used. This is
    // the opposite of the blend getters, which fall back to 0.
    return !gSLVOptions || gSLVOptions->GetMOSubPlayEnabled(n);
}
// A stored 0 and missing settings look the same to the script.
int GetBlendSrcTest(SLVGame&) { return gSLVOptions ? gSLVOptions->mBlendSrcTest : 0; }
int GetBlendDestTest(SLVGame&) { return gSLVOptions ? gSLVOptions->mBlendDestTest : 0; }
void SetBlendSrcTest(SLVGame&, int value)
{
    if (gSLVOptions)
        gSLVOptions->mBlendSrcTest = value;
}
void SetBlendDestTest(SLVGame&, int value)
{
    if (gSLVOptions)
        gSLVOptions->mBlendDestTest = value;
}

}  // namespace

void AddEditModeMethods(SLVGameClass& game)
{
    using M = EditModeCalls;
    // M::GoTerrain and the like are enum values that choose a target, while &M::SetEditMode and
    // the like are member functions. The two forms belong to different templates and can't be
    // swapped.
    game.def("EdyRequestEditWhat", &RequestEditWhat)
        .def("MasterPanelGetEditingWhat", &GetEditingWhat)
        .def("MasterPanelGetVisibleWindows", &GetVisibleWindows)
        .def("MasterPanelUpdateViewButton", &UpdateViewButton)
        .def("MasterPanelRequestShowHideWindow", &RequestShowHideWindow)
        .def("MasterPanelRequestSwitchWindowExternal", &RequestSwitchWindowExternal)
        .def("GoEditBlueprintMO", &GoEdit<M::GoBlueprintMO>)
        .def("GoEditBlueprintJoint", &GoEdit<M::GoBlueprintJoint>)
        .def("GoEditBlueprintPS", &GoEdit<M::GoBlueprintPS>)
        .def("GoEditBlueprintLight", &GoEdit<M::GoBlueprintLight>)
        .def("GoEditTerrain", &GoEdit<M::GoTerrain>)
        .def("GoEditMO", &GoEdit<M::GoMO>)
        .def("GoEditJoint", &GoEdit<M::GoJoint>)
        .def("GoEditPS", &GoEdit<M::GoPS>)
        .def("GoEditLight", &GoEdit<M::GoLight>)
        .def("ShowHideBlueprintEditor", &ShowHide<M::BlueprintEditor>)
        .def("ShowHideBlueprintLibrary", &ShowHide<M::BlueprintLibrary>)
        .def("ShowHideTextureLibrary", &ShowHide<M::TextureLibrary>)
        .def("ShowHidePSLibrary", &ShowHide<M::PSLibrary>)
        .def("ShowHideSceneLibrary", &ShowHide<M::SceneLibrary>)
        .def("ShowBlueprint3DVisualisation", &CallEditMode<&M::ShowBlueprint3DVisualisation>)
        .def("SetEditMode", &CallEditMode<&M::SetEditMode>)
        .def("SelectEditWindowNone", &CallEditMode<&M::SelectEditWindowNone>)
        .def("ShowHideJointConstraints", &CallEditMode<&M::ShowHideJointConstraints>)
        .def("ZurOzududaRefresh", &CallEditMode<&M::ZurOzududaRefresh>)
        .def("RequireEdyWindowRefresh", &CallEditMode<&M::RequireEdyWindowRefresh>)
        .def("OpenHelpWindow", &OpenHelpWindow)
        .def("CloseHelpWindow", &CallEditMode<&M::CloseHelpWindow>)
        .def("GetHelpWindowIsOpen", &GetHelpWindowIsOpen)
        .def("VideoPlaybackEndedEvent", &CallEditMode<&M::VideoPlaybackEndedEvent>)
        .def("UnEscapeString", &Unescape)
        .def("Unescape", &Unescape)
        .def("GetMOSubPlayEnabled", &GetMOSubPlayEnabled)
        .def("SetBlendSrcTest", &SetBlendSrcTest)
        .def("GetBlendSrcTest", &GetBlendSrcTest)
        .def("SetBlendDestTest", &SetBlendDestTest)
        .def("GetBlendDestTest", &GetBlendDestTest);
}

}  // namespace SLV
