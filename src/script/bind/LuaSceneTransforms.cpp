/*
 * Forwards script calls that transform the editor's selection, or create and delete meta map
 * objects, to the scene editor hooks. Each function ignores the wrapper it is called on, fetches
 * the current scene and does nothing without one. Numbers and points pass through Finite on the
 * way, and names are converted to wide strings. AddSceneTransformMethods binds these functions in
 * groups, one family per call.
 */
#include "script/bind/detail/LuaSceneParts.h"

#include <string>

#include "foundation/Strings.h"
#include "world/SceneEditorHooks.h"

namespace SLV {

namespace {

void MoveSelectionXY(const SceneWrap&, float x, float y)
{
    // Finite receives the script's own method name as its label, so the text should follow any
    // renaming in the registration below.
    if (Scene* scene = SceneWrap::GetScene())
        GetSceneEditorHooks().MoveSelectedXY(*scene, Finite(VectorF(x, y), "STO_MoveXY"));
}

void Scale(const SceneWrap&, float percent, bool aboutCentroid)
{
    if (Scene* scene = SceneWrap::GetScene())
        GetSceneEditorHooks().ScaleSelected(*scene, Finite(percent, "STO_Scale"), aboutCentroid);
}

void Rotate(const SceneWrap&, float degrees, bool aboutCentroid)
{
    if (Scene* scene = SceneWrap::GetScene())
        GetSceneEditorHooks().RotateSelected(*scene, Finite(degrees, "STO_Rotate"), aboutCentroid);
}

void FlipX(const SceneWrap&, bool aboutCentroid)
{
    // Both flips share one hook; the middle flag picks the axis, false for FlipX and true for
    // FlipY.
    if (Scene* scene = SceneWrap::GetScene())
        GetSceneEditorHooks().FlipSelected(*scene, false, aboutCentroid);
}

void FlipY(const SceneWrap&, bool aboutCentroid)
{
    if (Scene* scene = SceneWrap::GetScene())
        GetSceneEditorHooks().FlipSelected(*scene, true, aboutCentroid);
}

void CreateMetaMapTO(const SceneWrap&, const std::string& name, const VectorF& point)
{
    if (Scene* scene = SceneWrap::GetScene())
        GetSceneEditorHooks().CreateMetaMapTO(*scene, StringToWString(name), Finite(point, "CreateMetaMapTO"));
}

void DeleteMetaMapTO(const SceneWrap&, const std::string& name)
{
    if (Scene* scene = SceneWrap::GetScene())
        GetSceneEditorHooks().DeleteMetaMapTO(*scene, StringToWString(name));
}

}  // namespace

void AddSceneTransformMethods(SceneClass& scene, SceneFamily family)
{
    switch (family)
    {
    case SceneFamily::SelectedTO:
        scene.def("STO_Rotate", &Rotate)
            .def("STO_Scale", &Scale)
            .def("STO_MoveXY", &MoveSelectionXY)
            .def("STO_FlipX", &FlipX)
            .def("STO_FlipY", &FlipY);
        break;
    case SceneFamily::UserScenes:
        scene.def("CreateMetaMapTO", &CreateMetaMapTO)
            .def("DeleteMetaMapTO", &DeleteMetaMapTO);
        break;
    // Families handled elsewhere add nothing here, so a caller may pass any family.
    default:
        break;
    }
}

}  // namespace SLV
