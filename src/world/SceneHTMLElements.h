// What the scene's scripts put over the game picture through the text layer:
// the screen texts of the step, the HTML element statements waiting to be
// sent, and the Lua handlers of the elements' events. Every text from a
// script reaches the page percent-encoded inside single quotes, so no quote
// or line break in it can end its string.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"

namespace SLV {

class Mesh;
struct SceneCore;

struct ScreenText
{
    std::string mText;
    VectorI mPos;  // pixels, y up from the bottom edge
    std::string mAlign = "left";
    ColorRGBA mColor{255, 255, 255, 255};
    float mSize = 18.0f;  // for a 1080-pixel-high window
};

class SceneHTMLElements
{
public:
    explicit SceneHTMLElements(SceneCore& core) : mCore(core) {}
    ~SceneHTMLElements();
    SceneHTMLElements(const SceneHTMLElements&) = delete;
    SceneHTMLElements& operator=(const SceneHTMLElements&) = delete;

    // Element statements, queued for the next send.
    void AddUIHTMLElement(const std::string& id, const std::string& second);
    void RemoveUIHTMLElement(const std::string& id);
    void SetUIHTMLElementBounds(const std::string& id, const std::string& a, const std::string& b,
                                const std::string& c, const std::string& d);
    void ModifyUIHTMLElementStyleProperty(const std::string& id, const std::string& second, const std::string& third,
                                          const std::string& fourth);
    void ModifyUIHTMLElementStyleEntire(const std::string& id, const std::string& second, const std::string& third);
    void ModifyUIHTMLElementInnerHTML(const std::string& id, const std::string& second, const std::string& third);

    // Handlers: functionRef is a reference of the scene's Lua state
    // (LuaMan::RefFunction), -1 for a value that is not a function, which
    // registers nothing and gives 0. The index is taken from one counter for
    // the whole program, so indexes are never reused.
    int32_t AddUIHTMLEventHandler(const std::string& id, const std::string& event, const std::string& third,
                                  int functionRef);
    int32_t AddUIHTMLRemoveHandler(const std::string& id, int functionRef);
    void RemoveUIHTMLEventHandler(const std::string& id, const std::string& event, int32_t index);
    void RemoveUIHTMLEventHandlers(const std::string& id, const std::string& event);
    // Every slot of the element ("btn" and "btn:click", not "btn2:click").
    void RemoveAllUIHTMLEventHandlers(const std::string& id);
    // Forgets every handler and queues the page's clear.
    void ClearUIHTMLElements();
    // From the page: runs the handler; a failing one goes to the error ring.
    void CallUIHTMLEventHandler(const std::string& id, const std::string& event, int32_t index);
    bool HasHandler(const std::string& id, const std::string& event, int32_t index) const;

    // Moves the queued statements, in order, to the end of script; false
    // (and no debugger line) when none are queued.
    bool TakeStatements(std::string& script);

    // Screen texts: the step's list and the page script that shows it on a
    // text layer of that height.
    void WriteToScreen(const std::string& text, const VectorF& position, bool centred, const ColorRGBA& color,
                       float size);
    void WriteToScreenRel(const std::string& text, const VectorF& relative, const VectorF& offset, bool centred,
                          const ColorRGBA& color, float size);
    void WriteToScreenByWorldPos(const std::string& text, const VectorF& world, const VectorF& offset, bool centred,
                                 const ColorRGBA& color, float size);
    // A world point's place on the screen: fractions of the first layer's
    // view times the view's pixels, plus the offset, truncated toward zero.
    VectorI GetScreenPoint(const VectorF& world, const VectorF& offset) const;
    // An outlined label for the editor overlays, ending left of and below
    // the point; worldText is the scene's world-text mesh, emptied each frame.
    void AddWorldLabel(Mesh& worldText, const std::string& text, const VectorF& world, const VectorF& offset,
                       const ColorRGBA& textColor, const ColorRGBA& outlineColor) const;
    void ClearScreenTexts() { mScreenTexts.Clear(); }
    std::string BuildScreenTextScript(int32_t windowHeight) const;

    static std::string GetHandlerSlot(const std::string& id, const std::string& event);

    DefaultMan<ScreenText> mScreenTexts;
    std::vector<std::string> mUIHTMLCalls;
    // Slot, then index, to the function's reference.
    std::map<std::string, std::map<int32_t, int>> mUIHTMLHandlers;

private:
    void Debug(const std::string& text) const;
    void ReleaseSlot(const std::map<int32_t, int>& handlers);
    int32_t Register(const std::string& slot, int functionRef);

    SceneCore& mCore;
};

}  // namespace SLV
