// Sends a scene's queued element statements and its screen texts to its text
// layer window, once a frame; the screen texts only when they changed.
#pragma once

namespace SLV {

class EditWindow;
class SceneHTMLElements;

void SendSceneHTMLToTextLayer(SceneHTMLElements& elements, EditWindow& window);

}  // namespace SLV
