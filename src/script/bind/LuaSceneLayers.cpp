// The scene's Lua methods of the layer, light and group pages. The work is
// the editor's, reached through its hooks; without an editor or a scene
// each answers its neutral value.
#include <cmath>
#include <memory>
#include <string>

#include "foundation/SLVLogger.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/SceneEditorHooks.h"

namespace SLV {

namespace {

// Asks the hooks for a new operations object on each call and owns it, so it ends with the call
// and nothing about the scene is held between calls. Null stands for both a missing scene and a
// missing editor.
std::unique_ptr<SceneLayersEditing> LayersEditOps()
{
    Scene* scene = SceneWrap::GetScene();
    return scene ? GetSceneEditorHooks().LayersEditing(*scene) : nullptr;
}

// Calls an operation when there is one to call; R() otherwise.
template <typename R, typename F>
R WithLayersEditing(F&& f)
{
    // The operations object lives until this function returns. What f gives back must therefore be
    // a value of its own, never a reference into the object.
    std::unique_ptr<SceneLayersEditing> ops = LayersEditOps();
    // R() is false for bool and an empty string for std::string. It also compiles for void, which
    // lets actions without a result use the same helper.
    if (!ops)
        return R();
    // Returning the call is valid for void as well, so no separate version is needed.
    return f(*ops);
}

}  // namespace

void AddSceneLayersMethods(SceneClass& scene, SceneFamily family)
{
    using E = SceneLayersEditing;
    // Called once per family, like the identity methods. The same family may also be handled
    // elsewhere, so a case here adds to the class and does not define all of its methods.
    switch (family)
    {
    case SceneFamily::Deleting:
        // The unary plus turns the lambda into a plain function pointer, from which luabind can
        // read the argument and result types. This works only while the outer lambda captures
        // nothing; values are captured by the inner one.
        scene.def("SelectEditBlueprintLight", +[](W) { return WithLayersEditing<bool>([](E& e) { return e.SelectEditBlueprintLight(); }); });
        break;
    case SceneFamily::Layers:
        // List getters return text, so a missing editor gives an empty string and not an empty
        // list. Names and notes are captured by reference, which holds because the inner lambda
        // runs before the outer one returns.
        scene.def("SelectLayer", +[](W, int32_t i) { WithLayersEditing<void>([i](E& e) { e.SelectLayer(i); }); })
            .def("GetLayersListArray", +[](W) { return WithLayersEditing<std::string>([](E& e) { return e.GetLayersListArray(); }); })
            .def("LayersAdd", +[](W) { WithLayersEditing<void>([](E& e) { e.LayersAdd(); }); })
            .def("LayersDel", +[](W) { WithLayersEditing<void>([](E& e) { e.LayersDel(); }); })
            .def("LayersSelectTOs", +[](W) { WithLayersEditing<void>([](E& e) { e.LayersSelectTOs(); }); })
            .def("LayersMoveTOsIntoSelLayer", +[](W) { WithLayersEditing<void>([](E& e) { e.LayersMoveTOsIntoSelLayer(); }); })
            .def("LayerSetParallaxFactor", +[](W, float f) {
                // The check comes before the operations are fetched, so a number that is not
                // finite is dealt with under this method's name even when there is no editor to
                // receive it.
                f = Finite(f, "LayerSetParallaxFactor");
                WithLayersEditing<void>([f](E& e) { e.LayerSetParallaxFactor(f); });
            })
            .def("LayerGetEditColor", +[](W) {
                // Four zero bytes without a scene, as every colour getter.
                std::unique_ptr<SceneLayersEditing> ops = LayersEditOps();
                // Written out and not left to WithLayersEditing, whose R() would give whatever a
                // default ColorRGBA holds. The zeros here are explicit.
                if (!ops)
                    return ColorRGBA(0, 0, 0, 0);
                const ColorRGB c = ops->LayerGetEditColor();
                // The layer's colour has no alpha, so full opacity is added: 10, 20, 30 becomes
                // 10, 20, 30, 255. An alpha of 0 therefore tells a script that there was no editor
                // or scene.
                return ColorRGBA(c.mRed, c.mGreen, c.mBlue, 255);
            })
            .def("LayerGetNotes", +[](W) { return WithLayersEditing<std::string>([](E& e) { return e.LayerGetNotes(); }); })
            .def("LayerSetNotes", +[](W, const std::string& t) { WithLayersEditing<void>([&t](E& e) { e.LayerSetNotes(t); }); });
        break;
    case SceneFamily::Lights:
        scene.def("LightsMoveXY", +[](W, const VectorF& d) {
                // The checked copy is what the inner lambda captures; using d there would pass the
                // unchecked vector on.
                const VectorF q = Finite(d, "LightsMoveXY");
                WithLayersEditing<void>([&q](E& e) { e.LightsMoveXY(q); });
            })
            .def("LightsScale", +[](W, const VectorF& d) {
                // Checked under its own method name, so a report can be traced to scaling and not
                // to moving.
                const VectorF q = Finite(d, "LightsScale");
                WithLayersEditing<void>([&q](E& e) { e.LightsScale(q); });
            })
            .def("LightsAdd", +[](W) { WithLayersEditing<void>([](E& e) { e.LightsAdd(); }); })
            .def("LightsClone", +[](W) { WithLayersEditing<void>([](E& e) { e.LightsClone(); }); })
            .def("GetAllLightsInArray", +[](W) { return WithLayersEditing<std::string>([](E& e) { return e.GetAllLightsInArray(); }); })
            .def("SLI_SetName", +[](W, const std::string& t) { WithLayersEditing<void>([&t](E& e) { e.SLI_SetName(t); }); })
            .def("SelectLightAtPoint", +[](W, const VectorF& p) {
                // A point from a script may come out of a division, so it is checked before the
                // hit test as well, not just for calls that change a light.
                const VectorF q = Finite(p, "SelectLightAtPoint");
                WithLayersEditing<void>([&q](E& e) { e.SelectLightAtPoint(q); });
            })
            .def("DeselectAllLights", +[](W) { WithLayersEditing<void>([](E& e) { e.DeselectAllLights(); }); })
            .def("IsPointOnSelectedLight", +[](W, const VectorF& p) {
                // Same check for a pure query; false can mean a miss, no editor or no scene.
                const VectorF q = Finite(p, "IsPointOnSelectedLight");
                return WithLayersEditing<bool>([&q](E& e) { return e.IsPointOnSelectedLight(q); });
            })
            .def("DeleteSelectedLight", +[](W) { WithLayersEditing<void>([](E& e) { e.DeleteSelectedLight(); }); });
        break;
    case SceneFamily::Groups:
        // GroupsSelect is bound twice. The form with one argument passes false for add, and the
        // second form lets the script choose.
        scene.def("GroupsAdd", +[](W) { WithLayersEditing<void>([](E& e) { e.GroupsAdd(); }); })
            .def("GroupsUpdateCurrent", +[](W) { WithLayersEditing<void>([](E& e) { e.GroupsUpdateCurrent(); }); })
            .def("GroupsCanAddNew", +[](W) { return WithLayersEditing<bool>([](E& e) { return e.GroupsCanAddNew(); }); })
            .def("GroupsDel", +[](W) { WithLayersEditing<void>([](E& e) { e.GroupsDel(); }); })
            .def("GroupsRename", +[](W, const std::string& t) { WithLayersEditing<void>([&t](E& e) { e.GroupsRename(t); }); })
            .def("GroupsGetName", +[](W) { return WithLayersEditing<std::string>([](E& e) { return e.GroupsGetName(); }); })
            .def("GroupsGetIncludeWhenSceneIsImported",
                 +[](W) { return WithLayersEditing<bool>([](E& e) { return e.GroupsGetIncludeWhenSceneIsImported(); }); })
            .def("GroupsSetIncludeWhenSceneIsImported",
                 +[](W, bool on) { WithLayersEditing<void>([on](E& e) { e.GroupsSetIncludeWhenSceneIsImported(on); }); })
            .def("GroupsGetSelectedIndex", +[](W) {
                // Bypasses WithLayersEditing because int32_t() would give 0, which is a possible
                // group index; -1 can't be mistaken for one.
                std::unique_ptr<SceneLayersEditing> ops = LayersEditOps();
                return ops ? ops->GroupsGetSelectedIndex() : -1;
            })
            .def("GroupsSelect", +[](W, int32_t i) { return WithLayersEditing<bool>([=](E& e) { return e.GroupsSelect(i, false); }); })
            .def("GroupsSelect",
                 +[](W, int32_t i, bool add) { return WithLayersEditing<bool>([=](E& e) { return e.GroupsSelect(i, add); }); })
            .def("GroupsGetInArray", +[](W) { return WithLayersEditing<std::string>([](E& e) { return e.GroupsGetInArray(); }); })
            .def("GroupsGetColorsInArray",
                 +[](W) { return WithLayersEditing<std::string>([](E& e) { return e.GroupsGetColorsInArray(); }); });
        break;
    // Families without layer, light or group pages pass through and add nothing, so a caller may
    // hand over any family.
    default:
        break;
    }
}

}  // namespace SLV
