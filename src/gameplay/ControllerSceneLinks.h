// What a player asks of the scene it plays in, whose holder lies above this
// folder: its constructs, its players' notes and the Assembler's tools,
// through the scene's table, which its player list hands to each player it
// makes (a test hands its own). Never called with a null scene.
#pragma once

namespace SLV {

class Scene;
class SceneConstructs;
class ScenePlayers;
class SceneTools;

struct ControllerSceneLinks
{
    SceneConstructs& (*constructs)(Scene* scene) = nullptr;
    ScenePlayers& (*players)(Scene* scene) = nullptr;
    SceneTools& (*tools)(Scene* scene) = nullptr;
};

}  // namespace SLV
