// The editor's measuring lines: a chain of straight lines laid with the
// mouse while backquote or Tab is held. The scene keeps the list; the
// editor draws it.
#pragma once

namespace SLV {

class PlayerInput;
class Scene;

class SceneMeasureLines
{
public:
    explicit SceneMeasureLines(Scene& scene) : mScene(scene) {}

    // A new line at the mouse, or at the last line's end when that is 0.2 or nearer.
    void Start();
    // The drawn line ends at the mouse; a line of no length goes.
    void Finish();
    // Once per frame: start, follow the mouse, finish, and the Ctrl chords that empty the list.
    void UpdateInput(const PlayerInput& input);

private:
    void MakeRoom();

    Scene& mScene;
};

}  // namespace SLV
