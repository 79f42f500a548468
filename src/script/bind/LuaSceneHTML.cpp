// The scene's screen texts and HTML elements: the Lua class "Scene", on the
// current scene; without one the calls do nothing and give 0.
#include <string>

#include "foundation/Color.h"
#include "foundation/Vector.h"
#include "script/LuaMan.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/SceneHTMLElements.h"

namespace SLV {

namespace {

using luabind::object;

// The function kept in the state it came from, which may be another
// scene's (a fragment or copy scene loading while this one is current).
LuaKeptFunction Keep(const object& function)
{
    // The state is taken from the function object itself, because a Lua value can only be pushed
    // on a stack of the state that owns it.
    lua_State* state = function.interpreter();
    // The state is tested first, since asking for the type needs one. Anything other than a Lua
    // function, nil included, gives an empty LuaKeptFunction, and the two handler calls below
    // still pass that on to the elements.
    if (!state || luabind::type(function) != LUA_TFUNCTION)
        return {};
    // KeepFunction reads its function from the stack, so it is pushed here to sit at index -1.
    function.push(state);
    const LuaKeptFunction kept = LuaMan::KeepFunction(state, -1);
    // Takes off the value pushed above, so the stack gets back the height it had; the state may be
    // in the middle of a call of its own.
    lua_pop(state, 1);
    return kept;
}

// The shortest WriteToScreen form fills in opaque white and size 18. It passes true as the last
// argument where the two forms with a colour pass false, so giving white explicitly is not the
// same call.
void WriteScreenText(const SceneWrap&, const std::string& text, const VectorF& at, bool centred)
{
    // The owner is looked up on each call and not kept, so the text goes to whichever scene is
    // current at that moment. The SceneWrap parameter goes unused: it is the Lua object the method
    // was called on.
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->WriteToScreen(text, at, centred, OpaqueWhite, 18.0f, true);
}
void WriteColored(const SceneWrap&, const std::string& text, const VectorF& at, bool centred, const ColorRGBA& color)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->WriteToScreen(text, at, centred, color, 18.0f, false);
}
// The one WriteToScreen form in which the script chooses the size; the other two fix it at 18.
void WriteSized(const SceneWrap&, const std::string& text, const VectorF& at, bool centred, const ColorRGBA& color,
                float size)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->WriteToScreen(text, at, centred, color, size, false);
}
// The short form passes a zero offset, no centring, opaque white and size 18, the values a script
// must give itself in the longer forms.
void WriteRel(const SceneWrap&, const std::string& text, const VectorF& relative)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->WriteToScreenRel(text, relative, VectorF(), false, OpaqueWhite, 18.0f);
}
// The second colour is accepted and not used.
void WriteRelStyled(const SceneWrap&, const std::string& text, const VectorF& relative, bool centred,
                    const ColorRGBA& color, const ColorRGBA&, float size)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->WriteToScreenRel(text, relative, VectorF(), centred, color, size);
}
// Takes the offset between the position and the centring flag. With seven script arguments against
// six for WriteRelStyled, the count alone tells the two apart.
void WriteRelOffset(const SceneWrap&, const std::string& text, const VectorF& relative, const VectorF& offset,
                    bool centred, const ColorRGBA& color, const ColorRGBA&, float size)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->WriteToScreenRel(text, relative, offset, centred, color, size);
}

void WriteAt(const SceneWrap&, const std::string& text, const VectorF& world)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->WriteToScreenByWorldPos(text, world, VectorF(), false, OpaqueWhite, 18.0f);
}
// Offset and centring come together: no form takes an offset without the flag, so a call with
// three arguments matches none of the overloads.
void WriteAtOffset(const SceneWrap&, const std::string& text, const VectorF& world, const VectorF& offset,
                   bool centred)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->WriteToScreenByWorldPos(text, world, offset, centred, OpaqueWhite, 18.0f);
}
void WriteAtColored(const SceneWrap&, const std::string& text, const VectorF& world, const VectorF& offset,
                    bool centred, const ColorRGBA& color)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->WriteToScreenByWorldPos(text, world, offset, centred, color, 18.0f);
}
// The second colour is accepted and not used.
void WriteAtStyled(const SceneWrap&, const std::string& text, const VectorF& world, const VectorF& offset,
                   bool centred, const ColorRGBA& color, const ColorRGBA&)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->WriteToScreenByWorldPos(text, world, offset, centred, color, 18.0f);
}
// The full form. The size comes after the second colour, so a script that wants its own size must
// pass both colours even though one is ignored.
void WriteAtSized(const SceneWrap&, const std::string& text, const VectorF& world, const VectorF& offset,
                  bool centred, const ColorRGBA& color, const ColorRGBA&, float size)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->WriteToScreenByWorldPos(text, world, offset, centred, color, size);
}

void AddElement(const SceneWrap&, const std::string& id, const std::string& second)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->AddUIHTMLElement(id, second);
}
void RemoveElement(const SceneWrap&, const std::string& id)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->RemoveUIHTMLElement(id);
}
// The four bounds are strings and are handed on in the order given, without being parsed or
// checked here.
void SetBounds(const SceneWrap&, const std::string& id, const std::string& a, const std::string& b,
               const std::string& c, const std::string& d)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->SetUIHTMLElementBounds(id, a, b, c, d);
}
void StyleProperty(const SceneWrap&, const std::string& id, const std::string& second, const std::string& third,
                   const std::string& fourth)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->ModifyUIHTMLElementStyleProperty(id, second, third, fourth);
}
void StyleEntire(const SceneWrap&, const std::string& id, const std::string& second, const std::string& third)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->ModifyUIHTMLElementStyleEntire(id, second, third);
}
void InnerHTML(const SceneWrap&, const std::string& id, const std::string& second, const std::string& third)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->ModifyUIHTMLElementInnerHTML(id, second, third);
}
// Returns the number the elements give the new handler. RemoveHandler takes an index together with
// the same id and event, so a script should keep all three.
int AddEventHandler(const SceneWrap&, const std::string& id, const std::string& event, const std::string& third,
                    const object& function)
{
    SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>();
    // Keep runs only when there is an owner, so without a scene no reference to the Lua function
    // is made that nobody would release.
    return e ? e->AddUIHTMLEventHandler(id, event, third, Keep(function)) : 0;
}
// Takes no event name, unlike AddEventHandler; the function goes through the same Keep.
int AddRemoveHandler(const SceneWrap&, const std::string& id, const object& function)
{
    SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>();
    return e ? e->AddUIHTMLRemoveHandler(id, Keep(function)) : 0;
}
// Removes one handler by its index. Lua sees it under the same name as RemoveHandlers, and the
// third argument decides which of them runs.
void RemoveHandler(const SceneWrap&, const std::string& id, const std::string& event, int index)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->RemoveUIHTMLEventHandler(id, event, index);
}
// Without an index the call covers the handlers of that event on the element; RemoveAllHandlers
// drops the event name too and covers the element as a whole.
void RemoveHandlers(const SceneWrap&, const std::string& id, const std::string& event)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->RemoveUIHTMLEventHandlers(id, event);
}
void RemoveAllHandlers(const SceneWrap&, const std::string& id)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->RemoveAllUIHTMLEventHandlers(id);
}
void ClearElements(const SceneWrap&)
{
    if (SceneHTMLElements* e = CurrentOwner<SceneHTMLElements>())
        e->ClearUIHTMLElements();
}

}  // namespace

// Adds these methods to a class object the caller owns, so the result of the def chain can be
// dropped.
void AddSceneHTMLMethods(SceneClass& scene)
{
    // Repeated names form overload sets, from which luabind picks by argument count and type.
    // Within each set the counts differ, for example 3, 4 and 5 for WriteToScreen and 2, 4, 5, 6
    // and 7 for WriteToScreenByWorldPos. A new form with a count already in use would have to
    // differ clearly in its types.
    scene.def("WriteToScreen", &WriteScreenText)
        .def("WriteToScreen", &WriteColored)
        .def("WriteToScreen", &WriteSized)
        .def("WriteToScreenByWorldPos", &WriteAt)
        .def("WriteToScreenByWorldPos", &WriteAtOffset)
        .def("WriteToScreenByWorldPos", &WriteAtColored)
        .def("WriteToScreenByWorldPos", &WriteAtStyled)
        .def("WriteToScreenByWorldPos", &WriteAtSized)
        .def("WriteToScreenRel", &WriteRel)
        .def("WriteToScreenRel", &WriteRelStyled)
        .def("WriteToScreenRel", &WriteRelOffset)
        .def("AddUIHTMLElement", &AddElement)
        .def("RemoveUIHTMLElement", &RemoveElement)
        .def("AddUIHTMLEventHandler", &AddEventHandler)
        .def("AddUIHTMLRemoveHandler", &AddRemoveHandler)
        .def("RemoveUIHTMLEventHandler", &RemoveHandler)
        .def("RemoveUIHTMLEventHandler", &RemoveHandlers)
        .def("RemoveAllUIHTMLEventHandlers", &RemoveAllHandlers)
        .def("SetUIHTMLElementBounds", &SetBounds)
        .def("ModifyUIHTMLElementStyleProperty", &StyleProperty)
        .def("ModifyUIHTMLElementStyleEntire", &StyleEntire)
        .def("ModifyUIHTMLElementInnerHTML", &InnerHTML)
        .def("ClearUIHTMLElements", &ClearElements);
}

}  // namespace SLV
