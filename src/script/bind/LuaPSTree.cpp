// The "PS" methods of the links to an MO and an assembly, the tree of child
// PSs and the switches by which children answer their parent. Methods that
// give another object make a new handle for Lua, or nil when there is none.
#include "script/bind/detail/LuaPSTables.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/adopt_policy.hpp>
#include <luabind/luabind.hpp>

namespace SLV {

namespace {

// These overloads test one field of the handle and look nothing up: they tell whether it was made
// from an object, not whether that object is still there. HandleOrNil picks one by the callback's
// result type, so a callback that gives a further kind of handle needs its own overload, declared
// above the template so that lookup finds it.
bool Exists(const PSWrap& h) { return h.mPSList != nullptr; }
bool Exists(const MOWrap& h) { return h.mScene != nullptr; }
bool Exists(const AssemblyWrap& h) { return h.mScene != nullptr; }

// A callback that gives a handle, as a method that gives Lua a new handle to
// adopt (one per call), or nil.
template <auto F>
struct HandleOrNil;
// Deduces the handle type H and the further arguments A from the callback, which must return the
// handle by value and take a const PSWrap& first. The arguments in A become those of the Lua
// method, in the same order.
template <typename H, typename... A, H (*F)(const PSWrap&, A...)>
struct HandleOrNil<F>
{
    // Returns a raw pointer because luabind turns a null one into nil and, under the adopt policy,
    // takes over any other. Two calls that find the same object still give two separate Lua
    // values, so rawequal on them is false.
    static H* Call(const PSWrap& h, A... args)
    {
        // The handle has to come from new, since Lua becomes its owner and the garbage collector
        // ends it with delete. What Lua owns is this small handle object, made afresh for the
        // call.
        H* result = new H(F(h, args...));
        // The test comes after the callback has run, so whatever the callback did to the tree
        // stands even when the script gets nil.
        if (Exists(*result))
            return result;
        // An empty handle never reaches Lua, so it must be freed here or it would leak. Returning
        // it instead would mislead scripts: an object counts as true in Lua, so a test such as "if
        // ps:GetParentPS() then" would pass with no parent.
        delete result;
        return nullptr;
    }
};

}  // namespace

// Plain settings: Lua name, field.
#define SLV_PS_TREE_FIELDS(X)                                                                                   \
    X(DoMoveByLinkedMO, mDoMoveByLinkedMO)                                                                      \
    X(DoRotateByLinkedMO, mDoRotateByLinkedMO)                                                                  \
    X(DoRotateLineByLinkedMO, mDoRotateLineByLinkedMO)                                                          \
    X(RenderBehindLinkedMO, mRenderBehindLinkedMO)                                                              \
    X(DoInheritMOVelocity, mDoInheritMOVelocity)                                                                \
    X(DeleteParticlesWhenUnlinked, mDeleteParticlesWhenUnlinked)                                                \
    X(BoomWhenParentPSBooms, mBoomWhenParentPSBooms)                                                            \
    X(BoomWhenParentPSBoomsCopyPSPosition, mBoomWhenParentPSBoomsCopyPSPosition)                                \
    X(BoomWhenParentPSBoomsCopyPSLine, mBoomWhenParentPSBoomsCopyPSLine)                                        \
    X(BoomWhenParentPSBoomsSetPSDirByParent, mBoomWhenParentPSBoomsSetPSDirByParent)                            \
    X(BoomWhenParentParticleDies, mBoomWhenParentParticleDies)                                                  \
    X(BoomWhenParentParticleDiesIncludeVelocity, mBoomWhenParentParticleDiesIncludeVelocity)                    \
    X(BoomWhenParentParticleDiesSetPSDirByParticle, mBoomWhenParentParticleDiesSetPSDirByParticle)              \
    X(BoomWhenParentParticleBounces, mBoomWhenParentParticleBounces)                                            \
    X(BoomWhenParentParticleBouncesIncludeVelocity, mBoomWhenParentParticleBouncesIncludeVelocity)              \
    X(BoomWhenParentParticleBouncesSetPSDirByParticle, mBoomWhenParentParticleBouncesSetPSDirByParticle)        \
    X(BoomWhenParentParticleCreated, mBoomWhenParentParticleCreated)                                            \
    X(BoomWhenParentParticleCreatedIncludeVelocity, mBoomWhenParentParticleCreatedIncludeVelocity)              \
    X(BoomWhenParentParticleCreatedSetPSDirByParticle, mBoomWhenParentParticleCreatedSetPSDirByParticle)        \
    X(BoomWhenParentMakesTrail, mBoomWhenParentMakesTrail)                                                      \
    X(BoomWhenParentMakesTrailMulSize, mBoomWhenParentMakesTrailMulSize)                                        \
    X(BoomWhenParentMakesTrailIncludeVelocity, mBoomWhenParentMakesTrailIncludeVelocity)                        \
    X(SwitchEmittingONWhenParentBooms, mSwitchEmittingONWhenParentBooms)                                        \
    X(EmitByTimeWhenParentPSCopyPos, mEmitByTimeWhenParentPSCopyPos)                                            \
    X(EmitByTimeWhenParentPSCopyLine, mEmitByTimeWhenParentPSCopyLine)                                          \
    X(EmitByTimeOnEveryParentParticle, mEmitByTimeOnEveryParentParticle)                                        \
    X(EmitByTimeOnEveryParentParticleIncludeVelocity, mEmitByTimeOnEveryParentParticleIncludeVelocity)
// Getters whose setters are calls of their own.
#define SLV_PS_TREE_GETTERS(X)                                                                 \
    X(LockParticlesOrientationToLinkedMO, mLockParticlesOrientationToLinkedMO)                 \
    X(SwitchEmittingONWhenParentSwitchedON, mSwitchEmittingONWhenParentSwitchedON)             \
    X(SwitchEmittingOFFWhenParentSwitchedON, mSwitchEmittingOFFWhenParentSwitchedON)           \
    X(SwitchEmittingOFFWhenParentSwitchedOFF, mSwitchEmittingOFFWhenParentSwitchedOFF)         \
    X(SwitchEmittingONWhenParentSwitchedOFF, mSwitchEmittingONWhenParentSwitchedOFF)           \
    X(EmitByTimeWhenParentPSCopyStartSpeed, mEmitByTimeWhenParentPSCopyStartSpeed)             \
    X(EmitByTimeWhenParentPSCopyStartDirection, mEmitByTimeWhenParentPSCopyStartDirection)
// Methods that give a handle: Lua name (the callback's name).
#define SLV_PS_TREE_HANDLES(X) \
    X(GetMOLinked)             \
    X(GetAssemblyLinked)       \
    X(GetParentPS)             \
    X(GetTopParentPS)          \
    X(GetChildPS)              \
    X(GetChildPSByName)        \
    X(AddChildPS)              \
    X(GetSelectedChildPS)
// One name serves twice: as text for Lua and as the callback in pscall. GetParentPS, for example,
// gives .def("GetParentPS", &HandleOrNil<&pscall::GetParentPS>::Call, ...). Without adopt(result),
// luabind would treat the pointer as one it does not own, and each call that finds an object would
// leak a handle.
#define SLV_PS_TREE_HANDLE(Name) .def(#Name, &HandleOrNil<&pscall::Name>::Call, luabind::adopt(luabind::result))

// Adds to the class_ begun by the caller. Which list a method belongs in depends on its result:
// one that gives a handle must go through SLV_PS_TREE_HANDLES to get the nil test and the adopt
// policy, while numbers, names and switches take the other routes.
void AddPSTreeMethods(luabind::class_<PSWrap>& ps)
{
    using namespace pscall;
    // An entry in SLV_PS_TREE_GETTERS gives only the read, so each one there has its setter among
    // the calls below. Moving a switch from the fields list to the getters list without adding
    // that call would leave scripts able to read it but not to change it.
    ps SLV_PS_TREE_FIELDS(SLV_PS_FIELD) SLV_PS_TREE_GETTERS(SLV_PS_GET) SLV_PS_TREE_HANDLES(SLV_PS_TREE_HANDLE);
    // GetSelectedChildPSIndex reads the field mSelectedChildPS directly, while selecting, naming
    // and deleting the child go through functions. Nothing here converts the number, so a change
    // to how the field counts would reach scripts as well. The index within the whole tree is a
    // call of its own.
    ps SLV_PS_CALL(GetMOLinkLocalPoint)
        SLV_PS_CALL(SetMOLinkLocalPoint)
        SLV_PS_CALL(GetMOLinkDirection)
        SLV_PS_CALL(SetMOLinkDirection)
        SLV_PS_CALL(SetLockParticlesOrientationToLinkedMO)
        SLV_PS_CALL(GetChildPSCount)
        SLV_PS_CALL(SelectChildPS)
        .def("GetSelectedChildPSIndex", &Read<&PS::mSelectedChildPS>)
        SLV_PS_CALL(GetSelectedChildPSName)
        SLV_PS_CALL(SetSelectedChildPSName)
        SLV_PS_CALL(DelSelectedChildPS)
        SLV_PS_CALL(GetSelectedChildPSIndexInTree)
        SLV_PS_CALL(GetChildPSsListArray)
        SLV_PS_CALL(GetChildPSsTreeArray)
        SLV_PS_CALL(SetSwitchEmittingONWhenParentSwitchedON)
        SLV_PS_CALL(SetSwitchEmittingOFFWhenParentSwitchedON)
        SLV_PS_CALL(SetSwitchEmittingOFFWhenParentSwitchedOFF)
        SLV_PS_CALL(SetSwitchEmittingONWhenParentSwitchedOFF)
        SLV_PS_CALL(SetEmitByTimeWhenParentPSCopyStartSpeed)
        SLV_PS_CALL(SetEmitByTimeWhenParentPSCopyStartDirection);
}

#undef SLV_PS_TREE_FIELDS
#undef SLV_PS_TREE_GETTERS
#undef SLV_PS_TREE_HANDLES
#undef SLV_PS_TREE_HANDLE

}  // namespace SLV
