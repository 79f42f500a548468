// Moving whole assemblies: the scene's operations that reach into an
// assembly's MOs, kept beside the assemblies they move.
#pragma once

#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class SceneFields;

class SceneAssemblyMoves
{
public:
    explicit SceneAssemblyMoves(SceneFields& fields) : mFields(fields) {}

    // Moves an assembly (and what is joined to it) so that its approximate
    // position reaches target; with turn, turned along the change of gravity.
    void MoveAssemblyToPosition(Assembly* assembly, const VectorF& target, bool turn);
    void MoveAssemblyBy(Assembly* assembly, float angle, const VectorF& pivot, const VectorF& offset, bool movePSs);
    // Angular velocities are held to [-50, 50].
    void SetAssemblyVelocity(Assembly* assembly, const VectorF& velocity);

private:
    SceneFields& mFields;
};

}  // namespace SLV
