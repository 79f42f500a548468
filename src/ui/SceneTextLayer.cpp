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
    std::string texts = elements.BuildScreenTextScript(window.mHeight);
    if (texts == window.mSentScreenTexts)
        return;
    window.QueueScript(texts);
    window.mSentScreenTexts.swap(texts);
}

}  // namespace SLV
