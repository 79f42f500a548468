#include "world/SceneDrawing.h"

#include <cmath>

#include "particles/PS.h"
#include "world/SceneCameras.h"
#include "world/SceneLists.h"

namespace SLV {

namespace {

constexpr float ZoomedOutLimit = 11.0f;

uint8_t ToByte(float value)
{
    const float v = std::round(value * 255.0f);
    return uint8_t(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v);
}

}  // namespace

SceneDrawing::SceneDrawing(SceneCore& core, SceneCameras& cameras) : mLists(ListsOf(core)), mCameras(cameras)
{
}

bool SceneDrawing::IsZoomedOut()
{
    return mCameras.GetFinalCamera().mZoom >= ZoomedOutLimit;
}

ColorRGBA SceneDrawing::GetAmbientLightColor() const
{
    const ColorRGBAF& c = mAmbientLightColor;
    return ColorRGBA(ToByte(c.mRed), ToByte(c.mGreen), ToByte(c.mBlue), ToByte(c.mAlpha));
}

void SceneDrawing::QueuePSReindex(PS* ps)
{
    mLists.mPSsToReindex.Add(ps);
}

void SceneDrawing::UnqueuePSReindex(PS* ps)
{
    // Every occurrence goes: a PS queued twice must not outlive itself in the queue.
    BasicArray<PS*>& queue = mLists.mPSsToReindex;
    int32_t kept = 0;
    for (int32_t i = 0; i < queue.count; ++i)
        if (queue.data[i] != ps)
            queue.data[kept++] = queue.data[i];
    queue.count = kept;
}

void SceneDrawing::ReindexQueuedPSs()
{
    BasicArray<PS*>& queue = mLists.mPSsToReindex;
    for (int32_t i = 0; i < queue.count; ++i)
    {
        PS* ps = queue.data[i];
        ps->mReindexQueued = false;
        // The blueprint editor's and the holograms' systems are drawn with
        // their MOs and never filed in the scene's layers, nor is a system in
        // no layer: their deletion never looks in the layers, so a layer that
        // took one would keep it freed.
        if (ps->GetRoot()->mInBlueprintEditorList)
            continue;
        Layer* layer = mLists.mLayers.GetLayer(ps->mLayerIndex);
        if (!layer)
            continue;
        // A system its layer's tree lacks is filed there.
        if (!layer->mPSTree.Update(ps))
            mLists.mLayers.AddPS(ps);
    }
    queue.count = 0;
}

void SceneDrawing::FreeRayGridTables()
{
    mRayTable1024 = nullptr;
    mRayTable256 = nullptr;
}

}  // namespace SLV
