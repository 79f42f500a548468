/*
 * Turns what scripts ask for into JavaScript statements for the page, and keeps the Lua functions
 * that answer the page's events. Element calls append to mUIHTMLCalls, which TakeStatements hands
 * over in order and empties. A handler is stored under its slot and a fresh index; the index
 * travels in the queued statement, and CallUIHTMLEventHandler needs the same id, event and index
 * to find the function again. Screen texts take a separate path: the WriteToScreen calls fill
 * mScreenTexts and BuildScreenTextScript reads it without emptying it, so ClearScreenTexts has to
 * come between steps or old texts are shown again.
 */
#include "world/SceneHTMLElements.h"

#include "render/Mesh.h"

#include <cmath>
#include <cstdio>

#include "foundation/Strings.h"
#include "platform/win/WinApi.h"
#include "script/LuaMan.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

// Handler indexes are shared by every scene and never reused.
int32_t gHandlerCounter = 0;

// Each text argument of a statement has to pass through here; handler indexes, coordinates and
// sizes go in bare because they are formatted from numbers.
std::string Quoted(const std::string& text)
{
    return "'" + PercentEncode(text) + "'";
}

std::string HexRGB(const ColorRGBA& color)
{
    // Exactly room for "#", six hex digits and the terminator: 255, 128, 0 gives "#FF8000". Alpha
    // is left out.
    char text[8];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X", color.mRed, color.mGreen, color.mBlue);
    return text;
}

}  // namespace

// A handler kept in another scene's state would stay in that state's registry.
SceneHTMLElements::~SceneHTMLElements()
{
    for (const auto& slot : mUIHTMLHandlers)
        ReleaseSlot(slot.second);
}

// Holds references to parts reached through the core, so those parts have to outlive this object.
SceneHTMLElements::SceneHTMLElements(SceneCore& core)
    : mStep(StepOf(core)), mRuntime(RuntimeOf(core)), mLists(ListsOf(core))
{
}

void SceneHTMLElements::Debug(const std::string& text) const
{
    // Callers end their text with "- ", so a line reads "Scene::RemoveUIHTMLElement()   btn  -
    // Game Scene".
    win::OutputDebugStringA(text + (mStep.mIsMenuScene ? "Menu Scene" : "Game Scene") + "\n");
}

// Releases the functions but leaves their entries in the map. The caller has to erase or clear
// them afterwards, or a second pass would release the same functions again.
void SceneHTMLElements::ReleaseSlot(const std::map<int32_t, LuaKeptFunction>& handlers)
{
    for (const auto& handler : handlers)
        LuaMan::ReleaseKept(handler.second);
}

std::string SceneHTMLElements::GetHandlerSlot(const std::string& id, const std::string& event)
{
    // "btn" with "click" gives "btn:click"; an empty event gives "btn", the slot that remove
    // handlers use.
    return event.empty() ? id : id + ":" + event;
}

void SceneHTMLElements::AddUIHTMLElement(const std::string& id, const std::string& second)
{
    Debug("Scene::AddUIHTMLElement()   " + id + "  - ");
    // Ids and texts are quoted, the last argument is a fixed empty array: "btn" and "div" queue
    // slv_add_gui_html_element('btn','div', []);
    mUIHTMLCalls.push_back("slv_add_gui_html_element(" + Quoted(id) + "," + Quoted(second) + ", []);");
}

void SceneHTMLElements::RemoveUIHTMLElement(const std::string& id)
{
    Debug("Scene::RemoveUIHTMLElement()   " + id + "  - ");
    // Queues the page's removal and leaves the handlers registered, so a call that arrives for one
    // of them afterwards still finds it. RemoveAllUIHTMLEventHandlers drops them.
    mUIHTMLCalls.push_back("slv_remove_gui_html_element(" + Quoted(id) + ");");
}

void SceneHTMLElements::SetUIHTMLElementBounds(const std::string& id, const std::string& a, const std::string& b,
                                               const std::string& c, const std::string& d)
{
    Debug("Scene::SetUIHTMLElementBounds()   " + id + "  - ");
    // The four bounds travel as quoted texts in one array, in argument order; nothing here parses
    // them as numbers.
    mUIHTMLCalls.push_back("slv_gui_html_element_bounds(" + Quoted(id) + ", [" + Quoted(a) + "," + Quoted(b) + "," +
                           Quoted(c) + "," + Quoted(d) + "]);");
}

void SceneHTMLElements::ModifyUIHTMLElementStyleProperty(const std::string& id, const std::string& second,
                                                         const std::string& third, const std::string& fourth)
{
    Debug("Scene::ModifyUIHTMLElementStyleProperty()   " + id + "   " + second + "   - ");
    // Goes behind the statements already queued, so a change asked for after AddUIHTMLElement also
    // follows it in the script.
    mUIHTMLCalls.push_back("slv_modify_gui_html_element_style_property(" + Quoted(id) + "," + Quoted(second) + "," +
                           Quoted(third) + "," + Quoted(fourth) + ");");
}

void SceneHTMLElements::ModifyUIHTMLElementStyleEntire(const std::string& id, const std::string& second,
                                                       const std::string& third)
{
    Debug("Scene::ModifyUIHTMLElementStyleEntire()   " + id + "   " + second + "  - ");
    mUIHTMLCalls.push_back("slv_modify_gui_html_element_style_entire(" + Quoted(id) + "," + Quoted(second) + "," +
                           Quoted(third) + ");");
}

void SceneHTMLElements::ModifyUIHTMLElementInnerHTML(const std::string& id, const std::string& second,
                                                     const std::string& third)
{
    Debug("Scene::ModifyUIHTMLElementInnerHTML()   " + id + "   " + second + "  - ");
    mUIHTMLCalls.push_back("slv_modify_gui_html_element_inner_html(" + Quoted(id) + "," + Quoted(second) + "," +
                           Quoted(third) + ");");
}

int32_t SceneHTMLElements::Register(const std::string& slot, const LuaKeptFunction& handler)
{
    // Counted up before use, so the first index is 1 and 0 stays free to mean that nothing was
    // registered.
    const int32_t index = ++gHandlerCounter;
    // A fresh index never holds a function already.
    mUIHTMLHandlers[slot][index] = handler;
    return index;
}

int32_t SceneHTMLElements::AddUIHTMLEventHandler(const std::string& id, const std::string& event,
                                                 const std::string& third, const LuaKeptFunction& handler)
{
    // The line names its own operation.
    Debug("Scene::AddUIHTMLEventHandler()   " + id + "   " + event + "  - ");
    // Tested before anything is stored: a function that is not live uses up no index and queues no
    // statement.
    if (!handler.IsLive())
        return 0;
    // Registration comes first because the statement has to carry the index. With index 7 it ends
    // in ",7);", unquoted.
    const int32_t index = Register(GetHandlerSlot(id, event), handler);
    mUIHTMLCalls.push_back("slv_add_gui_html_event_handler(" + Quoted(id) + "," + Quoted(event) + "," + Quoted(third) +
                           "," + IntToString(index) + ");");
    return index;
}

int32_t SceneHTMLElements::AddUIHTMLRemoveHandler(const std::string& id, const LuaKeptFunction& handler)
{
    Debug("Scene::AddUIHTMLRemoveHandler()   " + id + "  - ");
    if (!handler.IsLive())
        return 0;
    // The empty event selects the bare id as slot, so the later call must also come with an empty
    // event to find this handler.
    const int32_t index = Register(GetHandlerSlot(id, std::string()), handler);
    mUIHTMLCalls.push_back("slv_add_gui_html_remove_handler(" + Quoted(id) + "," + IntToString(index) + ");");
    return index;
}

void SceneHTMLElements::RemoveUIHTMLEventHandler(const std::string& id, const std::string& event, int32_t index)
{
    Debug("Scene::RemoveUIHTMLEventHandler()   " + id + "   " + event + "  - ");
    auto slot = mUIHTMLHandlers.find(GetHandlerSlot(id, event));
    if (slot == mUIHTMLHandlers.end())
        return;
    auto handler = slot->second.find(index);
    if (handler == slot->second.end())
        return;
    // Released before the erase, which destroys the record the release needs. The page is not
    // told; if it still sends this index, CallUIHTMLEventHandler finds nothing and returns.
    LuaMan::ReleaseKept(handler->second);
    slot->second.erase(handler);
}

void SceneHTMLElements::RemoveUIHTMLEventHandlers(const std::string& id, const std::string& event)
{
    Debug("Scene::RemoveUIHTMLEventHandler()   " + id + "   " + event + "  - ");
    auto slot = mUIHTMLHandlers.find(GetHandlerSlot(id, event));
    if (slot == mUIHTMLHandlers.end())
        return;
    // Every index of this one slot goes. An empty event means the element's remove handlers, not
    // all of its events.
    ReleaseSlot(slot->second);
    mUIHTMLHandlers.erase(slot);
}

void SceneHTMLElements::RemoveAllUIHTMLEventHandlers(const std::string& id)
{
    Debug("Scene::RemoveAllUIHTMLEventHandlers()   " + id + "  - ");
    const std::string prefix = id + ":";
    for (auto slot = mUIHTMLHandlers.begin(); slot != mUIHTMLHandlers.end();)
    {
        // The equality test catches the bare slot of the remove handlers, the prefix test the
        // event slots. A key shorter than the prefix does not match, since compare stops at the
        // key's end.
        if (slot->first == id || slot->first.compare(0, prefix.size(), prefix) == 0)
        {
            ReleaseSlot(slot->second);
            // erase returns the next slot, so the loop steps forward itself only when nothing was
            // erased.
            slot = mUIHTMLHandlers.erase(slot);
        }
        else
            ++slot;
    }
}

void SceneHTMLElements::ClearUIHTMLElements()
{
    Debug("Scene::ClearUIHTMLElements()     - ");
    for (const auto& slot : mUIHTMLHandlers)
        ReleaseSlot(slot.second);
    mUIHTMLHandlers.clear();
    // Statements queued earlier are kept and run before this one, so elements added after this
    // call survive the clear.
    mUIHTMLCalls.push_back("slv_clear_gui_html_elements();");
}

bool SceneHTMLElements::HasHandler(const std::string& id, const std::string& event, int32_t index) const
{
    auto slot = mUIHTMLHandlers.find(GetHandlerSlot(id, event));
    if (slot == mUIHTMLHandlers.end())
        return false;
    auto handler = slot->second.find(index);
    // An entry whose state has closed counts as absent, but stays in the map until
    // CallUIHTMLEventHandler or a removal drops it.
    return handler != slot->second.end() && handler->second.IsLive();
}

void SceneHTMLElements::CallUIHTMLEventHandler(const std::string& id, const std::string& event, int32_t index)
{
    Debug("Scene::CallUIHTMLEventHandler()   " + id + "   " + event + "  - ");
    auto slot = mUIHTMLHandlers.find(GetHandlerSlot(id, event));
    if (slot == mUIHTMLHandlers.end())
        return;
    auto found = slot->second.find(index);
    if (found == slot->second.end())
        return;
    // A handler whose state has closed since is dropped, never called.
    if (!found->second.IsLive())
    {
        // There is no ReleaseKept here, because the registry that held the function is gone with
        // its state.
        slot->second.erase(found);
        if (slot->second.empty())
            mUIHTMLHandlers.erase(slot);
        return;
    }
    // The handler may add or remove handlers while it runs: call a copy.
    const LuaKeptFunction handler = found->second;
    std::string error;
    // From here on slot and found must not be used: the handler may have erased what they point
    // to.
    const int status = LuaMan::CallKept(handler, event, error);
    // Liveness is tested again because the call itself may have closed the state, and mOwner is
    // used next. The error goes to the handler's owner, which may be another scene, with this
    // scene's frame number.
    if (status == LuaMan::CallRunError && !error.empty() && handler.IsLive())
        handler.mOwner->AddError(
            error, "Lua GUI event callback failed for " + id + " " + event + " (id " + IntToString(index) + ")",
            mStep.mFrame);
}

bool SceneHTMLElements::TakeStatements(std::string& script)
{
    if (mUIHTMLCalls.empty())
        return false;
    Debug("Scene::UpdateUIHTMLElements()   - ");
    // Each statement ends in a semicolon, so they join without a separator. The queue is emptied
    // below, so the caller holds the sole copy.
    for (const std::string& call : mUIHTMLCalls)
        script += call;
    mUIHTMLCalls.clear();
    return true;
}

namespace {

// A coordinate that converts to a whole pixel without undefined behaviour.
bool IsPixelCoordinate(float value)
{
    // The conversion cuts toward zero, so anything strictly between these limits fits an int32_t:
    // -2147483648 passes, 2147483648 does not. The comparison is in double because float cannot
    // hold the lower limit exactly.
    return std::isfinite(value) && double(value) > -2147483649.0 && double(value) < 2147483648.0;
}

VectorF Truncated(const VectorF& point)
{
    return VectorF(float(int32_t(point.mX)), float(int32_t(point.mY)));
}

}  // namespace

VectorF SceneHTMLElements::Checked(const VectorF& point, const char* call) const
{
    if (IsPixelCoordinate(point.mX) && IsPixelCoordinate(point.mY))
        return point;
    // A null call name means the correction is made silently. Two bad coordinates still give one
    // entry.
    if (call && mRuntime.mLuaMan)
        mRuntime.mLuaMan->AddError(std::string(call) + ": a screen position that is no pixel coordinate was taken as 0",
                                   std::string("scene:") + call, mStep.mFrame);
    // Each coordinate is judged alone: (NaN, 40) becomes (0, 40).
    return VectorF(IsPixelCoordinate(point.mX) ? point.mX : 0.0f, IsPixelCoordinate(point.mY) ? point.mY : 0.0f);
}

void SceneHTMLElements::Store(const std::string& text, const VectorF& position, bool centred, const ColorRGBA& color,
                              float size)
{
    // When no record can be had the text is dropped without a report.
    ScreenText* record = mScreenTexts.AddNew();
    if (!record)
        return;
    record->mText = text;
    record->mPos = position;
    // BuildScreenTextScript writes this word between quotes without encoding it, so it must stay a
    // plain fixed word.
    record->mAlign = centred ? "center" : "left";
    record->mColor = color;
    record->mSize = size;
}

void SceneHTMLElements::WriteToScreen(const std::string& text, const VectorF& position, bool centred,
                                      const ColorRGBA& color, float size, bool wholePixels)
{
    // Checked has to come before Truncated, whose conversion needs coordinates in range. An
    // untruncated position keeps its fraction in the list, though BuildScreenTextScript writes
    // whole pixels.
    const VectorF at = Checked(position, "WriteToScreen");
    Store(text, wholePixels ? Truncated(at) : at, centred, color, size);
}

void SceneHTMLElements::WriteToScreenRel(const std::string& text, const VectorF& relative, const VectorF& offset,
                                         bool centred, const ColorRGBA& color, float size)
{
    const VectorF view = mStep.mViewport.GetVectorF();
    // In a 1920 by 1080 viewport, relative (0.5, 0.25) with offset (10, -20) gives (970, 250). The
    // check follows the sum, because the product or the sum can leave the range even when the
    // inputs are finite.
    const VectorF at(relative.mX * view.mX + offset.mX, relative.mY * view.mY + offset.mY);
    Store(text, Truncated(Checked(at, "WriteToScreenRel")), centred, color, size);
}

void SceneHTMLElements::WriteToScreenByWorldPos(const std::string& text, const VectorF& world, const VectorF& offset,
                                                bool centred, const ColorRGBA& color, float size)
{
    // GetScreenPoint has already checked and truncated the point, so it is stored as it comes.
    Store(text, GetScreenPoint(world, offset, "WriteToScreenByWorldPos").GetVectorF(), centred, color, size);
}

VectorI SceneHTMLElements::GetScreenPoint(const VectorF& world, const VectorF& offset, const char* call) const
{
    const VectorF view = mStep.mViewport.GetVectorF();
    // Layer 0 is used whatever layer the caller's object is on. The result is a fraction of the
    // view, scaled to pixels below.
    const VectorF r = mLists.mLayers.InvertLayerTransform(world, 0);
    const VectorF at = Checked(VectorF(r.mX * view.mX + offset.mX, r.mY * view.mY + offset.mY), call);
    return VectorI(int32_t(at.mX), int32_t(at.mY));
}

void SceneHTMLElements::AddWorldLabel(Mesh& worldText, const std::string& text, const VectorF& world,
                                      const VectorF& offset, const ColorRGBA& textColor,
                                      const ColorRGBA& outlineColor) const
{
    const VectorI at = GetScreenPoint(world, offset);
    // Moves the pen left 9 pixels for each byte of the text and down 9, half the text size of 18:
    // a four-letter label at (200, 100) starts at (164, 91).
    VectorF pen(float(at.mX) - 9.0f * float(text.size()), float(at.mY) - 9.0f);
    worldText.AddOutlinedText(text, pen, 18.0f, textColor, outlineColor);
}

std::string SceneHTMLElements::BuildScreenTextScript(int32_t windowHeight) const
{
    // Starting with the clear makes each script replace the whole set; with no texts the script is
    // the clear alone.
    std::string script = "slvui_clear();";
    // Sizes are meant for a height of 1080, so a window 1440 high turns size 18 into 24. Positions
    // are not scaled.
    const float scale = float(windowHeight) * (1.0f / 1080.0f);
    for (int32_t i = 0; i < mScreenTexts.count; ++i)
    {
        // Stored y counts up from the bottom, the label's top counts down: in a viewport 1080
        // high, y 0 gives 1079 and y 100 gives 979.
        const ScreenText& t = *mScreenTexts.data[i];
        // Stored positions are pixel coordinates; counted from the top they may pass the int range.
        const int64_t top = int64_t(mStep.mViewport.mY) - int64_t(t.mPos.mY) - 1;
        script += "slvui_add_label(" + Quoted(t.mText) + "," + std::to_string(int64_t(t.mPos.mX)) + "," +
                  std::to_string(top) + ",'" + t.mAlign + "'," +
                  FloatToString(scale * t.mSize, 2) + ",'" + HexRGB(t.mColor) + "');";
    }
    return script;
}

}  // namespace SLV
