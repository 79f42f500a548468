// The physics demo and benchmark scene, defined once: unit boxes stacked in
// a pyramid on flat terrain. The benchmark program builds the same pile in
// Box2D from PileCentres.
#pragma once

#include <vector>

#include "foundation/Vector.h"

namespace SLV {

class MO;
class Scene;
class TO;
struct SceneCore;

namespace test {

constexpr float PileGroundY = 100.0f;
constexpr float PileCentreX = 512.0f;

// Centres of the boxes of a pyramid with rows of base, base - 1, ..., 1 unit
// boxes, the lowest row resting on y = PileGroundY, centred on PileCentreX.
std::vector<VectorF> PileCentres(int base, float centreX = PileCentreX);
// Gives mo the shape of a box of that side (four corners, triangulated) at centre.
bool MakeBoxMO(MO& mo, VectorF centre, float side);
// The helpers below take the core of a whole scene (a holder's, as the shared
// scene's): they reach its owners through it.
// A flat block of terrain whose top is PileGroundY, entered in the scene's grid.
void AddGround(SceneCore& scene, TO& ground, float halfWidth);
// Adds a box MO to the scene's world list and its grid; null on failure.
MO* AddBox(SceneCore& scene, VectorF centre, float side);
// Takes every joint, MO, off-world assembly and wave out of the scene and
// clears its grid.
void ClearScenePhysics(SceneCore& scene);

}  // namespace test
}  // namespace SLV
