/*
 * Queues the elements' pending statements first, if there are any, then the screen text script
 * built for the window's height.
 */
#include "ui/SceneTextLayer.h"

#include <string>

#include "ui/EditWindow.h"
#include "world/SceneHTMLElements.h"

namespace SLV {

void SendSceneHTMLToTextLayer(SceneHTMLElements& elements, EditWindow& window)
{
    std::string statements;
    if (elements.TakeStatements(statements))
        window.QueueScript(statements);
    window.QueueScreenTexts(elements.BuildScreenTextScript(window.mHeight));
}

}  // namespace SLV
