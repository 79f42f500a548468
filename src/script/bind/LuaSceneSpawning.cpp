// The scene's Lua methods that spawn assemblies and particle systems from the
// libraries, move assemblies, and reach the blueprint editor's assembly.
// Names are library file names without ".png"; a name that would leave its
// library folder loads nothing (the loader refuses it).
#include <cmath>
#include <string>

#include "assembly/Assembly.h"
#include "assembly/SceneAssemblyMoves.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/BlueprintUndo.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "script/handles/Handles.h"
#include "world/SceneEditMode.h"

namespace SLV {

namespace {

// Answers false if either coordinate is infinite or NaN, so (3, NaN) is refused. The methods that
// use it drop the whole call, whereas Spawn passes its numbers through Finite and goes on.
bool IsFinite(const VectorF& v) { return std::isfinite(v.mX) && std::isfinite(v.mY); }

// Every form of AddAssembly answers a handle: of the new assembly, or of no
// object when nothing was loaded, whose methods then do nothing in silence.
AssemblyWrap Spawn(const std::string& name, const VectorF& position, float angle, bool turnWithGravity,
                   const VectorF& velocity, float angularVelocity, const MOWrap* exempt, float hueShift,
                   float brightness)
{
    // The handle may be absent: AddAssembly and AddAssembly2 pass nullptr. It is resolved first,
    // whether or not there is a SceneContent to spawn into.
    MO* mo = Arg(exempt);
    SceneContent* content = CurrentOwner<SceneContent>();
    Assembly* assembly = nullptr;
    if (content)
        assembly =
            content->AddAssembly(name, Finite(position, "AddAssembly"), Finite(angle, "AddAssembly"), turnWithGravity,
                                 Finite(velocity, "AddAssembly"), Finite(angularVelocity, "AddAssembly"), mo,
                                 Finite(hueShift, "AddAssembly"), Finite(brightness, "AddAssembly"));
    // Reached on every path. With no SceneContent the pointer is still null, and the script gets a
    // handle of no object instead of an empty luabind object.
    return HandleOfAssembly(assembly);
}

// The shortest form sets what the longer ones let a script choose: angle 0, turning with gravity,
// no exempt object, hue shift 0 and brightness 1. The four functions bound as AddAssembly take 2,
// 4, 7 and 9 script arguments, so luabind can tell them apart by count.
AssemblyWrap AddAssembly(W, const std::string& name, const VectorF& position)
{
    return Spawn(name, position, 0.0f, true, VectorF(), 0.0f, nullptr, 0.0f, 1.0f);
}
// Adds a starting velocity and the exempt object; angle, spin and tint keep the values of the
// shortest form.
AssemblyWrap AddAssemblyMoving(W, const std::string& name, const VectorF& position, const VectorF& velocity,
                               const MOWrap* exempt)
{
    return Spawn(name, position, 0.0f, true, velocity, 0.0f, exempt, 0.0f, 1.0f);
}
AssemblyWrap AddAssemblyTurned(W, const std::string& name, const VectorF& position, float angle,
                               bool turnWithGravity, const VectorF& velocity, float angularVelocity,
                               const MOWrap* exempt)
{
    return Spawn(name, position, angle, turnWithGravity, velocity, angularVelocity, exempt, 0.0f, 1.0f);
}
AssemblyWrap AddAssemblyTinted(W, const std::string& name, const VectorF& position, float angle,
                               bool turnWithGravity, const VectorF& velocity, float angularVelocity,
                               const MOWrap* exempt, float hueShift, float brightness)
{
    return Spawn(name, position, angle, turnWithGravity, velocity, angularVelocity, exempt, hueShift, brightness);
}
// Has a Lua name of its own. It takes angle and tint but neither velocity nor exempt object, so
// the assembly is given a default velocity and no spin.
AssemblyWrap AddAssembly2(W, const std::string& name, const VectorF& position, float angle, bool turnWithGravity,
                          float hueShift, float brightness)
{
    return Spawn(name, position, angle, turnWithGravity, VectorF(), 0.0f, nullptr, hueShift, brightness);
}

luabind::object AddAssemblyPS(W, const std::string& name, const VectorF& position, lua_State* state)
{
    SceneContent* content = CurrentOwner<SceneContent>();
    // An empty name is refused before the extension is added, as it would otherwise become the
    // file name ".png". A position that is not finite also ends the call here, with nothing
    // loaded.
    if (!content || name.empty() || !IsFinite(position))
        return luabind::object();
    // The extension is joined on before widening, so "rock" is looked up as "rock.png".
    // AddScenePS, by contrast, hands its name over as it came.
    return AssemblyObject(state, content->LoadPSAssembly(StringToWString(name + ".png"), position));
}
// The two functions bound as AddPS take 2 and 4 script arguments; the lua_State is supplied by
// luabind and does not count.
luabind::object AddScenePS(W, const std::string& name, const VectorF& position, lua_State* state)
{
    SceneContent* content = CurrentOwner<SceneContent>();
    if (!content || !IsFinite(position))
        return luabind::object();
    return PSObject(state, content->AddPS(name, position));
}
// Places the PS relative to an MO, with offset in place of a scene position.
luabind::object AddPSOnMO(W, const std::string& name, const MOWrap* mo, const VectorF& offset, float orientation,
                          lua_State* state)
{
    MO* object = Arg(mo);
    SceneContent* content = CurrentOwner<SceneContent>();
    // The MO is required here, unlike the exempt object of Spawn: a handle that resolves to
    // nothing yields an empty object.
    if (!content || !object || !IsFinite(offset))
        return luabind::object();
    // The orientation goes through Finite, while a bad offset has already ended the call. The text
    // is the Lua name AddPS, which a script author would recognise.
    return PSObject(state, content->AddPS(name, object, offset, Finite(orientation, "AddPS")));
}
// Keeps the same conditions and kind of result as AddScenePS; only the SceneContent method
// differs.
luabind::object BoomPS(W, const std::string& name, const VectorF& position, lua_State* state)
{
    SceneContent* content = CurrentOwner<SceneContent>();
    if (!content || !IsFinite(position))
        return luabind::object();
    return PSObject(state, content->BoomPS(name, position));
}
// A position that is not finite leaves the assembly where it is, and the script gets no result to
// tell it so.
void MoveAssemblyToPosition(W, const AssemblyWrap* assembly, const VectorF& position, bool turnWithGravity)
{
    Assembly* object = Arg(assembly);
    SceneAssemblyMoves* moves = CurrentOwner<SceneAssemblyMoves>();
    if (moves && IsFinite(position))
        moves->MoveAssemblyToPosition(object, position, turnWithGravity);
}

// Without a current scene the object is empty; otherwise mEditAssembly is handed to AssemblyObject
// as it stands.
luabind::object EditAssembly(W, lua_State* state)
{
    SceneCore* core = CurrentCore();
    return core ? AssemblyObject(state, EditModeOf(core)->mEditAssembly) : luabind::object();
}
// Only raises a request and rebuilds nothing itself. Because it is a flag, several calls before it
// is handled still amount to one request. Without an edited assembly no request is left behind.
void RefreshEditBP(W)
{
    SceneCore* core = CurrentCore();
    if (core && EditModeOf(core)->mEditAssembly)
        CurrentOwner<BlueprintUndo>()->mBlueprintEdit.mRebuildRequested = true;
}
// False means either that there was no BlueprintFileIO or that SaveEditedBlueprint answered false.
bool SaveBlueprint(W)
{
    BlueprintFileIO* blueprints = CurrentOwner<BlueprintFileIO>();
    return blueprints && blueprints->SaveEditedBlueprint();
}
// Bound under the longer name BlueprintUndoAutoSaveEndSerie. The series belongs to the edited
// assembly, so without one there is nothing to end.
void EndSceneUndoSerie(W)
{
    SceneCore* core = CurrentCore();
    if (core && EditModeOf(core)->mEditAssembly)
        EditModeOf(core)->mEditAssembly->EndUndoSerie();
}

}  // namespace

// Handles two families and leaves the class untouched for others, so it can be called with each
// family in turn.
void AddSceneSpawningMethods(SceneClass& scene, SceneFamily family)
{
    switch (family)
    {
    case SceneFamily::EditedBlueprint:
        scene.def("GetEditAssembly", &EditAssembly)
            .def("RefreshEditBP", &RefreshEditBP)
            .def("SaveBlueprint", &SaveBlueprint)
            .def("BlueprintUndoAutoSaveEndSerie", &EndSceneUndoSerie);
        break;
    case SceneFamily::AssembliesByName:
        scene.def("AddAssembly", &AddAssembly)
            .def("AddAssembly", &AddAssemblyMoving)
            .def("AddAssembly", &AddAssemblyTurned)
            .def("AddAssembly", &AddAssemblyTinted)
            .def("AddAssembly2", &AddAssembly2)
            .def("AddAssemblyPS", &AddAssemblyPS)
            .def("AddPS", &AddScenePS)
            .def("AddPS", &AddPSOnMO)
            .def("BoomPS", &BoomPS)
            .def("MoveAssemblyToPosition", &MoveAssemblyToPosition);
        break;
    default:
        break;
    }
}

}  // namespace SLV
