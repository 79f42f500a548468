// A scene that is not set up (no world grid), made apart from the cases that
// draw it: they take it as the drawing does, its core and owners (Frame()),
// and include only the owners' headers.
#pragma once

#include <memory>

#include "render/FrameRequest.h"

namespace SLV {
class Scene;
class SceneContent;
struct SceneCore;
}  // namespace SLV

namespace SLV::test {

class DrawnScene
{
public:
    DrawnScene();
    ~DrawnScene();
    DrawnScene(const DrawnScene&) = delete;
    DrawnScene& operator=(const DrawnScene&) = delete;

    const FrameScene& Frame() const { return mFrame; }
    SceneCore& Core() const;
    SceneContent& Content();

private:
    std::unique_ptr<Scene> mScene;
    FrameScene mFrame;
};

}  // namespace SLV::test
