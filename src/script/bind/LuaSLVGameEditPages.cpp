// slv's Lua console, the last action, edit and error texts, the colour
// picker, the Lua errors page and the window layouts.
#include <string>

#include "foundation/Color.h"
#include "game/EditPageCalls.h"
#include "game/GameHooks.h"
#include "game/SLVGame.h"
#include "script/bind/detail/LuaSLVGameParts.h"

namespace SLV {

namespace {

// Connects Lua to the editor's console, its last action, edit and error texts, the colour picker
// and the saved window layouts. Console and picker calls each fetch their own interface from the
// editor frame, so one can be missing while the other works. A missing interface turns commands
// into no-ops and text queries into empty strings. Layout calls go to the frame itself.
LuaConsoleCalls* Console(SLVGame& game)
{
    return game.EditorFrame().ConsoleCalls();
}

ColorPickerCalls* Picker(SLVGame& game)
{
    return game.EditorFrame().PickerCalls();
}

void AddResult(SLVGame& g, Text text)
{
    if (LuaConsoleCalls* c = Console(g))
        c->AddLuaResultStringToConsole(text);
}
void ShowConsole(SLVGame& g)
{
    if (LuaConsoleCalls* c = Console(g))
        c->ShowLuaConsole();
}
// Clears the console's Lua results and nothing else; scripts know it as "CleanUpLuaResults".
void CleanUpEditPages(SLVGame& g)
{
    if (LuaConsoleCalls* c = Console(g))
        c->CleanUpLuaResults();
}
std::string LastAction(SLVGame& g)
{
    LuaConsoleCalls* c = Console(g);
    return c ? c->GetLastActionString() : std::string();
}
std::string LastLuaEdit(SLVGame& g)
{
    LuaConsoleCalls* c = Console(g);
    return c ? c->GetLastLuaEditString() : std::string();
}
std::string LastError(SLVGame& g)
{
    LuaConsoleCalls* c = Console(g);
    return c ? c->GetLastErrorString() : std::string();
}

// PickRGBA and PickRGB are both registered as "ColorPickStart". Luabind chooses between them by
// the type of the colour the script passes, and C++ overloading then picks the matching member.
void PickRGBA(SLVGame& g, Text id, const ColorRGBA& color, Text t1, Text t2, Text t3, Text title)
{
    if (ColorPickerCalls* p = Picker(g))
        p->ColorPickStart(id, color, t1, t2, t3, title);
}
void PickRGB(SLVGame& g, Text id, const ColorRGB& color, Text t1, Text t2, Text t3, Text title)
{
    if (ColorPickerCalls* p = Picker(g))
        p->ColorPickStart(id, color, t1, t2, t3, title);
}
// The Lua errors page is reached through the picker's interface, so it is not updated when that is
// missing.
void LuaResWindow(SLVGame& g, int revision)
{
    if (ColorPickerCalls* p = Picker(g))
        p->EdyUpdateLuaResWindow(revision);
}

// No interface has to be tested here, and the index is passed on as given.
void SaveLayout(SLVGame& g, int index) { g.EditorFrame().SaveWindowsLayout(index); }
void LoadLayout(SLVGame& g, int index, bool keepMainWindow) { g.EditorFrame().LoadWindowsLayout(index, keepMainWindow); }

}  // namespace

void AddEditPageMethods(SLVGameClass& game)
{
    game.def("AddLuaResultStringToConsole", &AddResult)
        .def("ShowLuaConsole", &ShowConsole)
        .def("CleanUpLuaResults", &CleanUpEditPages)
        .def("GetLastActionString", &LastAction)
        .def("GetLastLuaEditString", &LastLuaEdit)
        .def("GetLastErrorString", &LastError)
        .def("ColorPickStart", &PickRGBA)
        .def("ColorPickStart", &PickRGB)
        .def("EdyUpdateLuaResWindow", &LuaResWindow)
        .def("SaveWindowsLayout", &SaveLayout)
        .def("LoadWindowsLayout", &LoadLayout);
}

}  // namespace SLV
