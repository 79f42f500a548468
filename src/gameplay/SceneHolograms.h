// The players' per-step pass: camera targets, the construct each player
// aims at, placing and cancelling holograms, opening the blueprint menu on
// a short Tool2 click, the tool requests, the Assembler's scan effect and
// the hologram that follows the aim. The scene holds it (scene.Holograms()).
#pragma once

#include "foundation/Vector.h"
#include "world/SceneParts.h"

namespace SLV {

class Assembly;
class Construct;
class Controller;
class SceneAssemblyMoves;
class SceneCameras;
class SceneConstructs;
class SceneFields;
class ScenePlayers;

class SceneHolograms : public SceneParts
{
public:
    SceneHolograms(SceneCore& core, ScenePlayers& players, SceneFields& fields, SceneConstructs& constructs,
                   SceneCameras& cameras, SceneAssemblyMoves& moves);

    void UpdateHolograms();
    Construct* FindConstructOnSegment(const VectorF& a, const VectorF& b);
    bool IsHologramPlacementValid(Controller* controller, Construct* construct);

private:
    void UpdateCamera(Controller& player, Assembly* assembly);
    void UpdateAimedConstruct(Controller& player, Assembly& assembly);
    // False when the player may not assemble: the rest of placing and the menu step are skipped.
    bool UpdatePlacing(Controller& player, Assembly& assembly);
    void OpenMenuOnClick(Controller& player, Assembly& assembly);
    void UpdateToolRequests(Controller& player, Assembly& assembly);
    void FireScanEffect(Controller& player, Assembly& assembly);
    void FollowAim(Controller& player);
    // Turns the hologram by turn about the construct's position and moves it by offset.
    void MoveHologram(Construct& construct, float turn, const VectorF& offset, float angle);

    ScenePlayers& mPlayers;
    SceneFields& mFields;
    SceneConstructs& mConstructs;
    SceneCameras& mCameras;
    SceneAssemblyMoves& mMoves;
};

}  // namespace SLV
