// The "Assembly" methods the blueprint editor's pages ask about its file,
// unsaved changes, undo history, backups and external script, and those
// scripts use for fly-out links, a free-text report and a performance log.
#include <string>

#include "assembly/Assembly.h"
#include "assembly/AssemblyPhysicsLinks.h"
#include "physics/AssemblyLinks.h"
#include "script/bind/detail/LuaAssemblyParts.h"
#include "world/SceneLists.h"
#include "world/scene/SceneOwners.h"

namespace SLV {

namespace {

using namespace assemblybind;
// Fly-out links with a world assembly; a nil or dead other is none.
void AddFlyOut(const AssemblyWrap& h, const AssemblyWrap* other)
{
    // Only the partner's id is kept, and FlyOutAssemblies looks ids up in this scene's main list.
    // An id from another scene or from the secondary list could name a different assembly there,
    // hence the checks on both.
    Assembly* self = Get(h);
    const Assembly* partner = Other(other);
    if (self && self->mScene && partner && partner->mScene == self->mScene && !partner->mSecondaryList)
        self->AddFlyOutAssembly(partner->mID);
}
// kind: 1 the fly-out table, 2 its flag table.
template <int Kind>
bool FlyOutCell(const AssemblyWrap& h, const AssemblyWrap* other)
{
    // Kind is fixed at compile time, so one body serves two script methods. A dead handle on
    // either side, or a pair without an entry, reads as false, the same as an entry of zero.
    const Assembly* self = Get(h);
    const Assembly* partner = self ? Other(other) : nullptr;
    const uint8_t* cell = partner ? AssemblyPairEntry(self, partner, Kind) : nullptr;
    return cell && *cell != 0;
}
object FlyOutAssemblies(const AssemblyWrap& h, lua_State* state)
{
    // Nil means a dead handle or an assembly without a scene.
    Assembly* self = Get(h);
    if (!self || !self->mScene)
        return object();
    // Borrows the assembly's scratch list, so whatever another user left in it is lost, and its
    // contents count only until the next user empties it.
    BasicArray<Assembly*>& list = self->mTargetScratch;
    list.SetSize(0, list.capacity);
    // Ids outlive the assemblies they name, so those no longer found are left out: with ids 4, 7
    // and 9 and assembly 7 gone, the list holds 4 and 9. A position in the result therefore need
    // not match one in mFlyOutAssemblies.
    for (int32_t i = 0; i < self->mFlyOutAssemblies.count; ++i)
        if (Assembly* other = ListsOf(CoreOf(self->mScene))->mAssemblies.GetByID(self->mFlyOutAssemblies.data[i]))
            list.Add(other);
    return Table(state, *self, list);
}

// Goes through the assembly's method, while GetReport reads mReport directly. The text is dropped
// when the handle is dead.
void AddReport(const AssemblyWrap& h, const std::string& text)
{
    if (Assembly* a = Get(h))
        a->AddReport(text);
}

}  // namespace

// The number in FlyOutCell picks the table, so swapping 1 and 2 would still compile but exchange
// what the two script methods answer.
void AddAssemblyFlyOutMethods(AssemblyClass& assembly)
{
    assembly.def("AddFlyOutAssembly", &AddFlyOut)
        .def("GetFlyOutAssembly", &FlyOutCell<1>)
        .def("GetFlyOutAssemblyFlag", &FlyOutCell<2>)
        .def("GetFlyOutAssemblies", &FlyOutAssemblies)
        .def("GetFlyOutAssembliesInString", &Call<&A::GetFlyOutAssembliesInString, std::string>);
}

// Call entries name the result type handed to the script, Do entries hand back nothing and list
// the argument types after the method, and Read entries take a field. The types must follow the
// member's signature, so a change to a method in Assembly has to be repeated in its entry here.
void AddAssemblyFileMethods(AssemblyClass& assembly)
{
    assembly.def("GetFileName", &Call<&A::GetFileName, std::string>)
        .def("GetFileDir", &Call<&A::GetFileDir, std::string>)
        .def("GetCurrentFilePathShort", &Call<&A::GetCurrentFilePathShort, std::string>)
        .def("GetCurrentFilePath", &Call<&A::GetCurrentFilePath, std::string>)
        .def("GetChanged", &Call<&A::GetChanged, bool>)
        .def("CanUndo", &Call<&A::CanUndo, bool>)
        .def("CanRedo", &Call<&A::CanRedo, bool>)
        .def("StartUndoSerie", &Do<&A::StartUndoSerie, const std::string&>)
        .def("EndUndoSerie", &Do<&A::EndUndoSerie>)
        .def("GetPrevVersionsListArray", &Call<&A::GetPrevVersionsListArray, std::string>)
        .def("SelectPrevVersion", &Do<&A::SelectPrevVersion, int32_t>)
        .def("GetPrevVersionSelectedIndex", &Call<&A::GetPrevVersionSelectedIndex, int32_t>)
        .def("RecomputeSelectedJointDefToRelative", &Do<&A::RecomputeSelectedJointDefToRelative>)
        .def("AutoAdjustJointPosB", &Do<&A::AutoAdjustJointPosB>)
        .def("GetExternalScriptDiffersFromInternal", &Call<&A::GetExternalScriptDiffersFromInternal, bool>)
        .def("GetExternalScriptDiffersFromInternalStr", &Call<&A::GetExternalScriptDiffersFromInternalStr, std::string>)
        .def("GetExternalScriptFNforEditor", &Call<&A::GetExternalScriptFNforEditor, std::string>)
        .def("GetExternalScriptCanBeEdited", &Call<&A::GetExternalScriptCanBeEdited, bool>)
        .def("GetBPNotSavedByCurrentUserWarning", &Call<&A::GetBPNotSavedByCurrentUserWarning, std::string>)
        .def("GetReport", &Read<std::string, &A::mReport>)
        .def("AddReport", &AddReport)
        .def("StartPerfLog", &Do<&A::StartPerfLog, const std::string&>)
        .def("PerfLogNow", &Do<&A::PerfLogNow, const std::string&>)
        .def("FinishLog", &Do<&A::FinishLog>);
}

}  // namespace SLV
