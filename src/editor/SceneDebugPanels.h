// Text read-outs for developers and editors, written into the scene's
// screen meshes: the log panel of statistics, the physics debug views, the
// physics settings panel, the blueprint editor's information panel, and the
// scene's memory report for the memory log. Made on demand for a scene.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"
#include "game/EditedScene.h"

namespace SLV {

class Mesh;

class SceneDebugPanels
{
public:
    explicit SceneDebugPanels(const EditedScene& scene) : mScene(scene) {}

    // The statistics, first line at start, appended to the scene's HUD mesh.
    void DrawLogPanel(const VectorF& start);
    // The numbers of a view mode (1 to 8) beside every movable object or joint.
    void DrawPhysicsDebugView(int32_t mode);
    void DrawPhysicsSettingsPanel();
    // Only the height of the area is used.
    void DrawBlueprintEditInfo(const VectorF& size);
    std::string GetMemoryReport();

    // The log panel's pen: a line moves it 10 down; below y = 100 it starts a
    // new column 400 to the right, 100 below the top of a screen of height screen.
    struct LogPen
    {
        Mesh& mMesh;
        VectorF mPen;
        float mScreenHeight = 0.0f;

        void AddTitle(const std::string& text);
        void AddLine(const std::string& text);
        void StartColumn();
    };

private:
    EditedScene mScene;
};

}  // namespace SLV
