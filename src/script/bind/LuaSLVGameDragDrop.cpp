// slv's drag-and-drop methods: the copy of dropped files into the libraries,
// the spawning of the item just copied, and the drag of a library item out.
#include <string>

#include "game/DragDropCalls.h"
#include "game/GameHooks.h"
#include "game/SLVGame.h"
#include "script/bind/detail/LuaSLVGameParts.h"

namespace SLV {

namespace {

// Forwards slv's drag-and-drop calls from Lua to the editor frame's DragDropCalls. Each wrapper
// asks the frame for that interface at the time of the call and stores no pointer. With none
// there, commands are dropped, the two bool calls answer false and the sound list is empty.
// Nothing is remembered here between a copy and the spawn that follows it.
DragDropCalls* Calls(SLVGame& game)
{
    return game.EditorFrame().DragCalls();
}

void CopyDropped(SLVGame& g, const std::string& mode)
{
    if (DragDropCalls* c = Calls(g))
        c->CopyDroppedFilesToLibraries(mode);
}
void SpawnBlueprint(SLVGame& g)
{
    if (DragDropCalls* c = Calls(g))
        c->SpawnDraggedBlueprint();
}
// Asks for the interface twice, once to test it and once to use it, so DragCalls must give the
// same answer both times.
bool SpawnDraggedPS(SLVGame& g) { return Calls(g) && Calls(g)->SpawnDraggedPS(); }
bool SpawnMaterialPS(SLVGame& g) { return Calls(g) && Calls(g)->SpawnDraggedMaterialPS(); }
void SpawnScene(SLVGame& g)
{
    if (DragDropCalls* c = Calls(g))
        c->SpawnDraggedScene();
}
void SpawnFragment(SLVGame& g)
{
    if (DragDropCalls* c = Calls(g))
        c->SpawnDraggedSceneFragment();
}
void SpawnSelectedFragment(SLVGame& g)
{
    if (DragDropCalls* c = Calls(g))
        c->SpawnSelectedSceneFragment();
}
void ToBPEditor(SLVGame& g)
{
    if (DragDropCalls* c = Calls(g))
        c->DropFileToBPEditor();
}
// Starting a drag takes a kind and a name, stopping it the kind alone.
void StartDrag(SLVGame& g, const std::string& kind, const std::string& name)
{
    if (DragDropCalls* c = Calls(g))
        c->StartDragItem(kind, name);
}
void StopDrag(SLVGame& g, const std::string& kind)
{
    if (DragDropCalls* c = Calls(g))
        c->StopDragItem(kind);
}
std::string SelectedSounds(SLVGame& g)
{
    DragDropCalls* c = Calls(g);
    // Without the interface the script gets an empty string, not nil, so it can use the result as
    // text either way.
    return c ? c->GetSelectedSoundsListForDragAndDrop() : std::string();
}

}  // namespace

void AddDragDropMethods(SLVGameClass& game)
{
    // The Lua names follow the members of DragDropCalls, not the shorter wrapper names.
    game.def("CopyDroppedFilesToLibraries", &CopyDropped)
        .def("SpawnDraggedBlueprint", &SpawnBlueprint)
        .def("SpawnDraggedPS", &SpawnDraggedPS)
        .def("SpawnDraggedMaterialPS", &SpawnMaterialPS)
        .def("SpawnDraggedScene", &SpawnScene)
        .def("SpawnDraggedSceneFragment", &SpawnFragment)
        .def("SpawnSelectedSceneFragment", &SpawnSelectedFragment)
        .def("DropFileToBPEditor", &ToBPEditor)
        .def("StartDragItem", &StartDrag)
        .def("StopDragItem", &StopDrag)
        .def("GetSelectedSoundsListForDragAndDrop", &SelectedSounds);
}

}  // namespace SLV
