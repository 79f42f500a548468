// The scene that scripts work on: what "scene" means at each call and whose
// activity "activity" is at registration. It is the game's current scene,
// unless a holder made a scene current without a game object (the test
// fixtures do, since one set-up scene is all a test program keeps).
#pragma once

#include <cstddef>

namespace SLV {

class Scene;

class CurrentScene
{
public:
    // The held scene, else the game's current scene, else null.
    static Scene* Get();

    // Makes scene current for scripts while the holder lives; holders nest.
    explicit CurrentScene(Scene& scene);
    // Makes no scene current while the holder lives (what scripts meet
    // between scenes).
    explicit CurrentScene(std::nullptr_t);
    ~CurrentScene();
    CurrentScene(const CurrentScene&) = delete;
    CurrentScene& operator=(const CurrentScene&) = delete;

private:
    Scene* mPrevious;
    bool mPreviousHeld;
};

}  // namespace SLV
