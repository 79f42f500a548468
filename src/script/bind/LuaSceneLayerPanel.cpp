// The scene's Lua methods of the layer panel: the selected layer's settings,
// the visibility and lock switches, moving and sorting layers, and the zoom
// of the camera in use. The selection is an array position of the layer
// list; a setter without a valid one changes nothing.
#include <cmath>
#include <string>

#include "foundation/SLVLogger.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/Camera.h"
#include "world/LayerList.h"
#include "world/SceneCameras.h"
#include "world/SceneLists.h"

namespace SLV {

namespace {

// The common gate for the selected layer: null when the position is below 0 or at or past the
// count, so callers test one pointer and not the range. The layer stays owned by the list.
Layer* SelectedLayer(SceneCore& core)
{
    const DefaultMan<Layer>& layers = ListsOf(core).mLayers.mLayers;
    return layers.selected >= 0 && layers.selected < layers.count ? layers.data[layers.selected] : nullptr;
}

// A getter: neutral without a scene, the panel's fallback without a layer.
template <auto Field, typename T>
T GetOr(W, T fallback)
{
    // Two different neutral answers are possible. LayerGetParallaxFactor, for example, gives 0
    // without a scene, from T(), but 1 when a scene exists and no layer is selected.
    SceneCore* core = CurrentCore();
    if (!core)
        return T();
    const Layer* layer = SelectedLayer(*core);
    return layer ? layer->*Field : fallback;
}

// The parameter type is derived from the field, with reference and const stripped, so luabind sees
// a plain bool or float and a changed field type carries over to the binding.
template <auto Field>
void SetLayerField(W, std::remove_cvref_t<decltype(std::declval<Layer&>().*Field)> value)
{
    SceneCore* core = CurrentCore();
    if (Layer* layer = core ? SelectedLayer(*core) : nullptr)
        layer->*Field = value;
}

// For float fields only. The number passes through Finite before SetLayerField looks for a layer,
// so it is checked even when nothing is selected. All fields set this way share the label
// LayerSet.
template <auto Field>
void SetLayerNumber(W wrap, float value)
{
    SetLayerField<Field>(wrap, Finite(value, "LayerSet"));
}

// These wrappers exist to pair each field with its fallback. A field that is given a new fallback
// needs a change here alone, since GetOr holds no values of its own.
float ParallaxFactor(W w) { return GetOr<&Layer::mParallaxFactor>(w, 1.0f); }
float FadeInner(W w) { return GetOr<&Layer::mParallaxFadeInnerZoomLimit>(w, 2.0f); }
float FadeOuter(W w) { return GetOr<&Layer::mParallaxFadeOuterZoomLimit>(w, 10.0f); }
int32_t LightingType(W w) { return GetOr<&Layer::mLightingType>(w, 0); }
float FixedZooming(W w) { return GetOr<&Layer::mFixedZooming>(w, 0.0f); }
bool RotateWithDayLight(W w) { return GetOr<&Layer::mRotateWithDayLight>(w, false); }
bool ParallaxFade(W w) { return GetOr<&Layer::mParallaxFade>(w, false); }
float ScaleWithZoomOut(W w) { return GetOr<&Layer::mScaleWithZoomOut>(w, 1.0f); }

// Needs no GetOr, because a missing scene and a missing layer both count as 0.
int32_t TOsCount(W)
{
    SceneCore* core = CurrentCore();
    const Layer* layer = core ? SelectedLayer(*core) : nullptr;
    return layer ? layer->mTOs.count : 0;
}
int32_t PSsCount(W)
{
    SceneCore* core = CurrentCore();
    const Layer* layer = core ? SelectedLayer(*core) : nullptr;
    return layer ? layer->mPSs.count : 0;
}

void SetFixedZooming(W, float zoom)
{
    SceneCore* core = CurrentCore();
    // The layer whose mIndex is 0 is pinned to a zooming of 0: setting 0.5 there stores 0, while
    // on a layer with mIndex 2 the 0.5 goes through Finite and is stored. The test uses the
    // layer's own index and not its array position.
    if (Layer* layer = core ? SelectedLayer(*core) : nullptr)
        layer->mFixedZooming = layer->mIndex == 0 ? 0.0f : Finite(zoom, "LayerSetFixedZooming");
}
void SetLightingType(W, int32_t type)
{
    SceneCore* core = CurrentCore();
    // Values from 0 to 3 are kept and anything else becomes 3, so both -1 and 7 end as 3. The
    // getter's fallback without a layer is 0, not 3.
    if (Layer* layer = core ? SelectedLayer(*core) : nullptr)
        layer->mLightingType = type >= 0 && type <= 3 ? type : 3;
}
void SetEditColor(W, const ColorRGBA& color)
{
    SceneCore* core = CurrentCore();
    // The layer's edit colour has no alpha, so the alpha given by the script is dropped.
    if (Layer* layer = core ? SelectedLayer(*core) : nullptr)
        layer->mEditColor = ColorRGB(color.mRed, color.mGreen, color.mBlue);
}

// Returns the raw selection, which may be a value that SelectedLayer rejects, so a script should
// compare it with the layer count before using it.
int32_t SelectedLayerIndex(W)
{
    SceneCore* core = CurrentCore();
    return core ? ListsOf(core)->mLayers.mLayers.selected : 0;
}
bool SelectedIs0(W)
{
    SceneCore* core = CurrentCore();
    const Layer* layer = core ? SelectedLayer(*core) : nullptr;
    // Tests mIndex, which is a field of the layer and separate from its position in the array;
    // position 0 being selected is not the condition.
    return layer && layer->mIndex == 0;
}
int32_t LayerCount(W)
{
    SceneCore* core = CurrentCore();
    return core ? ListsOf(core)->mLayers.GetCount() : 0;
}

// Every layer's flag set to the value.
template <bool Layer::*Flag, bool Value>
void SetAll(W)
{
    // The flag and its value are template arguments, so one loop serves both showing all layers
    // and unlocking them.
    if (SceneCore* core = CurrentCore())
        for (int32_t i = 0; i < ListsOf(core)->mLayers.mLayers.count; ++i)
            ListsOf(core)->mLayers.mLayers.data[i]->*Flag = Value;
}
// The position is forwarded as given. What happens for one outside the list is decided by the
// LayerList method, unlike in Toggle, which indexes the array itself.
template <void (LayerList::*Op)(int32_t)>
void AtPosition(W, int32_t position)
{
    if (SceneCore* core = CurrentCore())
        (ListsOf(core)->mLayers.*Op)(position);
}
template <bool Layer::*Flag>
void Toggle(W, int32_t position)
{
    SceneCore* core = CurrentCore();
    // The range check has to come before the access. With three layers, positions 0 to 2 flip
    // their flag and 3 is ignored.
    if (core && position >= 0 && position < ListsOf(core)->mLayers.mLayers.count)
        ListsOf(core)->mLayers.mLayers.data[position]->*Flag = !(ListsOf(core)->mLayers.mLayers.data[position]->*Flag);
}

template <bool (LayerList::*Swap)(int32_t, bool)>
void MoveSelected(W)
{
    SceneCore* core = CurrentCore();
    // The swap is given the layer's mIndex and not the selected position, so it relies on mIndex
    // being up to date for the selected layer.
    if (const Layer* layer = core ? SelectedLayer(*core) : nullptr)
        (ListsOf(core)->mLayers.*Swap)(layer->mIndex, true);
}
void ReorderByParallax(W)
{
    SceneCore* core = CurrentCore();
    // The reordering takes no layer, yet it is skipped unless a valid one is selected, in line
    // with the other panel actions.
    if (core && SelectedLayer(*core))
        ListsOf(core)->mLayers.ReorderByParallax();
}

// Reads the zoom of the final camera, so it is the zoom in effect, whichever camera that comes
// from.
float CurrentZoom(W)
{
    SceneCameras* cameras = CurrentOwner<SceneCameras>();
    return cameras ? cameras->GetFinalCamera().mZoom : 0.0f;
}

}  // namespace

void AddSceneLayerPanelMethods(SceneClass& scene)
{
    // The parallax factor and the edit colour are split over two registrations: the factor is read
    // here but set in AddSceneLayersMethods, and the colour is set here but read there. Both
    // functions must run for a script to have the full pairs. Moving up swaps with the lower layer
    // and moving down with the higher one.
    scene.def("GetSelectedLayerIndex", &SelectedLayerIndex)
        .def("GetLayersCount", &LayerCount)
        .def("LayersMoveUp", &MoveSelected<&LayerList::SwapWithLowerLayer>)
        .def("LayersMoveDown", &MoveSelected<&LayerList::SwapWithHigherLayer>)
        .def("LayersReorderByParallax", &ReorderByParallax)
        .def("LayersSetAllVisible", &SetAll<&Layer::mVisible, true>)
        .def("LayersChangeVisibleOne", &AtPosition<&LayerList::SetVisibleOnly>)
        .def("LayersChangeVisibleAllButOne", &AtPosition<&LayerList::SetVisibleAllButOne>)
        .def("LayersChangeVisible", &Toggle<&Layer::mVisible>)
        .def("LayersSetAllUnlocked", &SetAll<&Layer::mLocked, false>)
        .def("LayersChangeLockedOne", &AtPosition<&LayerList::SetLockedOnly>)
        .def("LayersChangeLockedAllButOne", &AtPosition<&LayerList::SetLockedAllButOne>)
        .def("LayersChangeLock", &Toggle<&Layer::mLocked>)
        .def("LayerSelectedIs0", &SelectedIs0)
        .def("LayerGetParallaxFactor", &ParallaxFactor)
        .def("LayerGetTOsCount", &TOsCount)
        .def("LayerGetPSsCount", &PSsCount)
        .def("LayerGetFixedZooming", &FixedZooming)
        .def("LayerSetFixedZooming", &SetFixedZooming)
        .def("LayerGetLightingType", &LightingType)
        .def("LayerSetLightingType", &SetLightingType)
        .def("LayerSetRotateWithDayLight", &SetLayerField<&Layer::mRotateWithDayLight>)
        .def("LayerGetRotateWithDayLight", &RotateWithDayLight)
        .def("LayerGetParallaxFade", &ParallaxFade)
        .def("LayerSetParallaxFade", &SetLayerField<&Layer::mParallaxFade>)
        .def("LayerGetParallaxFadeInnerZoomLimit", &FadeInner)
        .def("LayerSetParallaxFadeInnerZoomLimit", &SetLayerNumber<&Layer::mParallaxFadeInnerZoomLimit>)
        .def("LayerGetParallaxFadeOuterZoomLimit", &FadeOuter)
        .def("LayerSetParallaxFadeOuterZoomLimit", &SetLayerNumber<&Layer::mParallaxFadeOuterZoomLimit>)
        .def("LayerGetScaleWithZoomOut", &ScaleWithZoomOut)
        .def("LayerSetScaleWithZoomOut", &SetLayerNumber<&Layer::mScaleWithZoomOut>)
        .def("LayerSetEditColor", &SetEditColor)
        .def("GetCurrentZoom", &CurrentZoom);
}

}  // namespace SLV
