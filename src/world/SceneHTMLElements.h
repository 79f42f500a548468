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
#include "script/LuaKeptFunction.h"

namespace SLV {

class Mesh;
struct SceneCore;
struct SceneStep;
struct SceneRuntime;
struct SceneLists;

struct ScreenText
{
    std::string mText;
    VectorF mPos;  // pixels, y up from the bottom edge; whole or not as written
    std::string mAlign = "left";
    ColorRGBA mColor{255, 255, 255, 255};
    float mSize = 18.0f;  // for a 1080-pixel-high window
};

class SceneHTMLElements
{
public:
    explicit SceneHTMLElements(SceneCore& core);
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

    // Handlers: a function kept in the state that registered it
    // (LuaMan::KeepFunction), which may be another scene's; one without an
    // owner (no function) registers nothing and gives 0. A handler runs only
    // in its own state, and once that state has closed it is dropped. The
    // index is taken from one counter for the whole program, so indexes are
    // never reused.
    int32_t AddUIHTMLEventHandler(const std::string& id, const std::string& event, const std::string& third,
                                  const LuaKeptFunction& handler);
    int32_t AddUIHTMLRemoveHandler(const std::string& id, const LuaKeptFunction& handler);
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
    // text layer of that height. WriteToScreen keeps the position as given,
    // or truncated toward zero with wholePixels; the other two truncate. A
    // coordinate that is no finite pixel position (NaN, infinite, beyond the
    // pixel range) is taken as 0, with one error-ring entry naming the call.
    void WriteToScreen(const std::string& text, const VectorF& position, bool centred, const ColorRGBA& color,
                       float size, bool wholePixels);
    void WriteToScreenRel(const std::string& text, const VectorF& relative, const VectorF& offset, bool centred,
                          const ColorRGBA& color, float size);
    void WriteToScreenByWorldPos(const std::string& text, const VectorF& world, const VectorF& offset, bool centred,
                                 const ColorRGBA& color, float size);
    // A world point's place on the screen: fractions of the first layer's
    // view times the view's pixels, plus the offset, truncated toward zero.
    // A coordinate outside the pixel range is 0 (reported for a named call).
    VectorI GetScreenPoint(const VectorF& world, const VectorF& offset, const char* call = nullptr) const;
    // An outlined label for the editor overlays, ending left of and below
    // the point; worldText is the scene's world-text mesh, emptied each frame.
    void AddWorldLabel(Mesh& worldText, const std::string& text, const VectorF& world, const VectorF& offset,
                       const ColorRGBA& textColor, const ColorRGBA& outlineColor) const;
    void ClearScreenTexts() { mScreenTexts.Clear(); }
    std::string BuildScreenTextScript(int32_t windowHeight) const;

    static std::string GetHandlerSlot(const std::string& id, const std::string& event);

    DefaultMan<ScreenText> mScreenTexts;
    std::vector<std::string> mUIHTMLCalls;
    // Slot, then index, to the kept function.
    std::map<std::string, std::map<int32_t, LuaKeptFunction>> mUIHTMLHandlers;

private:
    void Debug(const std::string& text) const;
    void Store(const std::string& text, const VectorF& position, bool centred, const ColorRGBA& color, float size);
    // The point with each coordinate a finite pixel position, else 0.
    VectorF Checked(const VectorF& point, const char* call) const;
    void ReleaseSlot(const std::map<int32_t, LuaKeptFunction>& handlers);
    int32_t Register(const std::string& slot, const LuaKeptFunction& handler);

    SceneStep& mStep;
    SceneRuntime& mRuntime;
    SceneLists& mLists;
};

}  // namespace SLV
