// The scene's Lua methods of the layer, light and group pages. The work is
// the editor's, reached through its hooks; without an editor or a scene
// each answers its neutral value.
#include <cmath>
#include <memory>
#include <string>

#include "foundation/SLVLogger.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/SceneEditorHooks.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

std::unique_ptr<SceneLayersEditing> Ops()
{
    Scene* scene = SceneWrap::GetScene();
    return scene ? GetSceneEditorHooks().LayersEditing(*scene) : nullptr;
}

// Calls an operation when there is one to call; R() otherwise.
template <typename R, typename F>
R Call(F&& f)
{
    std::unique_ptr<SceneLayersEditing> ops = Ops();
    if (!ops)
        return R();
    return f(*ops);
}

}  // namespace

void AddSceneLayersMethods(SceneClass& scene, SceneFamily family)
{
    using E = SceneLayersEditing;
    switch (family)
    {
    case SceneFamily::Deleting:
        scene.def("SelectEditBlueprintLight", +[](W) { return Call<bool>([](E& e) { return e.SelectEditBlueprintLight(); }); });
        break;
    case SceneFamily::Layers:
        scene.def("SelectLayer", +[](W, int32_t i) { Call<void>([i](E& e) { e.SelectLayer(i); }); })
            .def("GetLayersListArray", +[](W) { return Call<std::string>([](E& e) { return e.GetLayersListArray(); }); })
            .def("LayersAdd", +[](W) { Call<void>([](E& e) { e.LayersAdd(); }); })
            .def("LayersDel", +[](W) { Call<void>([](E& e) { e.LayersDel(); }); })
            .def("LayersSelectTOs", +[](W) { Call<void>([](E& e) { e.LayersSelectTOs(); }); })
            .def("LayersMoveTOsIntoSelLayer", +[](W) { Call<void>([](E& e) { e.LayersMoveTOsIntoSelLayer(); }); })
            .def("LayerSetParallaxFactor", +[](W, float f) {
                f = Finite(f, "LayerSetParallaxFactor");
                Call<void>([f](E& e) { e.LayerSetParallaxFactor(f); });
            })
            .def("LayerGetEditColor", +[](W) {
                // Four zero bytes without a scene, as every colour getter.
                std::unique_ptr<SceneLayersEditing> ops = Ops();
                if (!ops)
                    return ColorRGBA(0, 0, 0, 0);
                const ColorRGB c = ops->LayerGetEditColor();
                return ColorRGBA(c.mRed, c.mGreen, c.mBlue, 255);
            })
            .def("LayerGetNotes", +[](W) { return Call<std::string>([](E& e) { return e.LayerGetNotes(); }); })
            .def("LayerSetNotes", +[](W, const std::string& t) { Call<void>([&t](E& e) { e.LayerSetNotes(t); }); });
        break;
    case SceneFamily::Lights:
        scene.def("LightsMoveXY", +[](W, const VectorF& d) {
                const VectorF q = Finite(d, "LightsMoveXY");
                Call<void>([&q](E& e) { e.LightsMoveXY(q); });
            })
            .def("LightsScale", +[](W, const VectorF& d) {
                const VectorF q = Finite(d, "LightsScale");
                Call<void>([&q](E& e) { e.LightsScale(q); });
            })
            .def("LightsAdd", +[](W) { Call<void>([](E& e) { e.LightsAdd(); }); })
            .def("LightsClone", +[](W) { Call<void>([](E& e) { e.LightsClone(); }); })
            .def("GetAllLightsInArray", +[](W) { return Call<std::string>([](E& e) { return e.GetAllLightsInArray(); }); })
            .def("SLI_SetName", +[](W, const std::string& t) { Call<void>([&t](E& e) { e.SLI_SetName(t); }); })
            .def("SelectLightAtPoint", +[](W, const VectorF& p) {
                const VectorF q = Finite(p, "SelectLightAtPoint");
                Call<void>([&q](E& e) { e.SelectLightAtPoint(q); });
            })
            .def("DeselectAllLights", +[](W) { Call<void>([](E& e) { e.DeselectAllLights(); }); })
            .def("IsPointOnSelectedLight", +[](W, const VectorF& p) {
                const VectorF q = Finite(p, "IsPointOnSelectedLight");
                return Call<bool>([&q](E& e) { return e.IsPointOnSelectedLight(q); });
            })
            .def("DeleteSelectedLight", +[](W) { Call<void>([](E& e) { e.DeleteSelectedLight(); }); });
        break;
    case SceneFamily::Groups:
        scene.def("GroupsAdd", +[](W) { Call<void>([](E& e) { e.GroupsAdd(); }); })
            .def("GroupsUpdateCurrent", +[](W) { Call<void>([](E& e) { e.GroupsUpdateCurrent(); }); })
            .def("GroupsCanAddNew", +[](W) { return Call<bool>([](E& e) { return e.GroupsCanAddNew(); }); })
            .def("GroupsDel", +[](W) { Call<void>([](E& e) { e.GroupsDel(); }); })
            .def("GroupsRename", +[](W, const std::string& t) { Call<void>([&t](E& e) { e.GroupsRename(t); }); })
            .def("GroupsGetName", +[](W) { return Call<std::string>([](E& e) { return e.GroupsGetName(); }); })
            .def("GroupsGetIncludeWhenSceneIsImported",
                 +[](W) { return Call<bool>([](E& e) { return e.GroupsGetIncludeWhenSceneIsImported(); }); })
            .def("GroupsSetIncludeWhenSceneIsImported",
                 +[](W, bool on) { Call<void>([on](E& e) { e.GroupsSetIncludeWhenSceneIsImported(on); }); })
            .def("GroupsGetSelectedIndex", +[](W) {
                std::unique_ptr<SceneLayersEditing> ops = Ops();
                return ops ? ops->GroupsGetSelectedIndex() : -1;
            })
            .def("GroupsSelect", +[](W, int32_t i) { return Call<bool>([=](E& e) { return e.GroupsSelect(i, false); }); })
            .def("GroupsSelect",
                 +[](W, int32_t i, bool add) { return Call<bool>([=](E& e) { return e.GroupsSelect(i, add); }); })
            .def("GroupsGetInArray", +[](W) { return Call<std::string>([](E& e) { return e.GroupsGetInArray(); }); })
            .def("GroupsGetColorsInArray",
                 +[](W) { return Call<std::string>([](E& e) { return e.GroupsGetColorsInArray(); }); });
        break;
    default:
        break;
    }
}

}  // namespace SLV
