/*
 * Finds the assemblies a camera may see, puts their MOs into draw order and applies the draw
 * options to them. RefreshVisibleMOMeshes runs these steps in that order, and they hand their
 * results on through mAssemblyScratch and mMOScratch, so SortVisibleMOs works on whatever the last
 * ComputeVisibleMOs left. The remaining methods serve the editor and the loading screen: they
 * gather the textures in use, react to a changed texture file, build the gravity grid's lines,
 * give the fade colour and switch edit modes.
 */
#include "gameplay/SceneDrawLists.h"

#include <cmath>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "particles/PS.h"
#include "physics/MO.h"
#include "render/Mesh.h"
#include "world/BlueprintEditLists.h"
#include "world/Camera.h"
#include "world/Light.h"
#include "world/SceneDayLight.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {

namespace {

// SetEditWhat accepts modes from 0 to EditModeLast and gives the scene and activity modes extra
// work.
constexpr int32_t EditModeScene = 0;
constexpr int32_t EditModeActivity = 8;
constexpr int32_t EditModeLast = 10;

float Clamp(float v, float low, float high)
{
    return v < low ? low : v > high ? high : v;
}

// Quick sort by draw-order key: last element as pivot, keys at most the
// pivot's go before it. The larger side is walked in the loop so that the
// stack stays shallow.
void SortByDrawOrder(MO** mos, int32_t low, int32_t high)
{
    // A range of one or none is done. This also ends the empty side left when the pivot has the
    // smallest or largest key.
    while (low < high)
    {
        const int32_t pivot = mos[high]->mDrawOrderKey;
        // Everything before store has a key at most the pivot's. Keys 5 2 9 4 with pivot 4 become
        // 2 5 9 4 with store at 1, and the last swap gives 2 4 9 5.
        int32_t store = low;
        for (int32_t i = low; i < high; ++i)
            if (mos[i]->mDrawOrderKey <= pivot)
            {
                MO* t = mos[i];
                mos[i] = mos[store];
                mos[store] = t;
                ++store;
            }
        MO* t = mos[high];
        mos[high] = mos[store];
        mos[store] = t;
        // The recursion takes at most half of the range, so a thousand MOs nest only about ten
        // calls deep.
        if (store - low < high - store)
        {
            SortByDrawOrder(mos, low, store - 1);
            low = store + 1;
        }
        else
        {
            SortByDrawOrder(mos, store + 1, high);
            high = store - 1;
        }
    }
}

bool IsSortedByDrawOrder(const BasicArray<MO*>& mos)
{
    // Equal neighbours count as sorted, and so does an empty list, which therefore never reaches
    // the sort.
    for (int32_t i = 1; i < mos.count; ++i)
        if (mos.data[i - 1]->mDrawOrderKey > mos.data[i]->mDrawOrderKey)
            return false;
    return true;
}

void AddTexture(BasicArray<Texture*>& list, Texture* texture)
{
    if (texture)
        list.AddUnique(texture);
}

}  // namespace

SceneDrawLists::SceneDrawLists(SceneCore& core, SceneFields& fields, SceneDayLight& dayLight, SceneTerrain& terrain)
    : mMode(EditModeOf(core)),
      mRuntime(RuntimeOf(core)),
      mLists(ListsOf(core)),
      mEditLists(BlueprintEditListsOf(core)),
      mFields(fields),
      mDayLight(dayLight),
      mTerrain(terrain)
{
}

void SceneDrawLists::ComputeVisibleMOs(const Camera& camera)
{
    BasicArray<Assembly*>& visible = mAssemblyScratch;
    visible.SetSize(0, visible.capacity);
    // From zoom 11 on the list stays empty; not even active assemblies are added.
    if (camera.mZoom >= 11.0f)
        return;
    WorldGrid& grid = mLists.mWorldGrid;
    // Without a grid there is nothing to narrow the search by, so every assembly counts as
    // visible.
    if (!grid.mInitialised)
    {
        for (int32_t i = 0; i < mLists.mAssemblies.count; ++i)
            visible.Add(mLists.mAssemblies.data[i]);
        return;
    }
    const RectF view = ComputeViewRect(camera.mViewportSize, camera.mPosition, camera.mZoom);
    // The view grows by 20 units on each side, so that an assembly filed just outside it but
    // reaching in is still found. The order is low x, low y, high x, high y, as in the two arrays
    // below.
    const float corners[4] = {view.mP1.mX - 20.0f, view.mP1.mY - 20.0f, view.mP2.mX + 20.0f, view.mP2.mY + 20.0f};
    const float lows[4] = {grid.mBounds.mP1.mX, grid.mBounds.mP1.mY, grid.mBounds.mP1.mX, grid.mBounds.mP1.mY};
    // Staying one unit inside the upper bound keeps the clamped point in the last block. With
    // bounds from 0 to 1000, a corner at 1030 becomes 999 and sets border.
    const float highs[4] = {grid.mBounds.mP2.mX - 1.0f, grid.mBounds.mP2.mY - 1.0f, grid.mBounds.mP2.mX - 1.0f,
                            grid.mBounds.mP2.mY - 1.0f};
    float clamped[4];
    bool border = false;
    for (int i = 0; i < 4; ++i)
    {
        clamped[i] = Clamp(corners[i], lows[i], highs[i]);
        border = border || clamped[i] != corners[i];
    }
    const VectorI a = PointToGridBlock(VectorF(clamped[0], clamped[1]));
    const VectorI b = PointToGridBlock(VectorF(clamped[2], clamped[3]));
    if (a.mX == GridOutside || b.mX == GridOutside)
    {
        SLVLogger::Error("ComputeVisibleMOs out of grid error");
        return;
    }
    // The block indices are put in order here, so the loops do not depend on which corner has the
    // lower block.
    const int32_t x0 = a.mX < b.mX ? a.mX : b.mX, x1 = a.mX < b.mX ? b.mX : a.mX;
    const int32_t y0 = a.mY < b.mY ? a.mY : b.mY, y1 = a.mY < b.mY ? b.mY : a.mY;
    // A fragment's number is its row shifted up plus its column: with a shift of 5, column 3 of
    // row 2 is 3 + 64 = 67.
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            grid.GetAssembliesAtFragment2(x + (y << grid.mBlockShift), visible);
    // Assemblies outside the grid are filed in fragment 0; once is enough when the view holds it.
    if (border && (x0 > 0 || y0 > 0))
        grid.GetAssembliesAtFragment2(0, visible);
    // Active assemblies are listed wherever they are. The grid may have given some already, hence
    // AddUnique.
    const BasicArray<Assembly*>& active = mLists.mAssemblies.mActiveList;
    for (int32_t i = 0; i < active.count; ++i)
        visible.AddUnique(active.data[i]);
}

void SceneDrawLists::SortVisibleMOs()
{
    BasicArray<MO*>& mos = mMOScratch;
    mos.SetSize(0, mos.capacity);
    // Equal counts are taken to mean that all assemblies are visible, and the scene's own MO list
    // is copied without walking them.
    if (mAssemblyScratch.count == mLists.mAssemblies.count)
    {
        for (int32_t i = 0; i < mLists.mMOs.count; ++i)
            mos.Add(mLists.mMOs.data[i]);
    }
    else
    {
        for (int32_t i = 0; i < mAssemblyScratch.count; ++i)
        {
            const BasicArray<MO*>& own = mAssemblyScratch.data[i]->mMOs;
            for (int32_t j = 0; j < own.count; ++j)
                mos.Add(own.data[j]);
        }
    }
    // The keys grow along the list, so the list mostly arrives sorted: the
    // sort's worst case.
    if (!IsSortedByDrawOrder(mos))
        SortByDrawOrder(mos.data, 0, mos.count - 1);
}

void SceneDrawLists::RefreshVisibleMOMeshes(const Camera& camera)
{
    ComputeVisibleMOs(camera);
    SortVisibleMOs();
    MODrawOptions options;
    options.mStamp = mRuntime.mDrawOptions.mLastUpdatedFrame;
    options.mMOPiles = mRuntime.mDrawOptions.mMOPiles;
    mLists.mMOs.ApplyDrawOptions(options, mMOScratch);
}

void SceneDrawLists::CollectUsedTextures(BasicArray<Texture*>& list)
{
    for (int32_t i = mLists.mPSs.mPSs.count - 1; i >= 0; --i)
    {
        PS* root = mLists.mPSs.mPSs.data[i];
        int32_t descendants = 0;
        root->CountDescendants(descendants);
        // The count leaves out the root, so the loop includes index 0: three descendants give the
        // indices 3 to 0, four systems in all.
        for (int32_t k = descendants; k >= 0; --k)
            if (PS* ps = PS::GetPSInTree(root, k))
            {
                AddTexture(list, ps->mParticleTexture);
                AddTexture(list, ps->mTrailTexture);
                AddTexture(list, ps->mGlowTexture);
            }
    }
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
        AddTexture(list, mLists.mLights.GetAt(i)->mTexture);
    // Unlike the others, these go in without a search for an earlier entry, so a texture shared by
    // two MOs can be listed twice.
    for (int32_t i = 0; i < mLists.mMOs.count; ++i)
        if (Texture* texture = mLists.mMOs.data[i]->mTexture)
            list.Add(texture);
    mDayLight.mDayLight.CollectTextures(list);
    const DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
    {
        AddTexture(list, tos.data[i]->mTexture);
        AddTexture(list, tos.data[i]->mParalTexture);
    }
}

void SceneDrawLists::OnTextureFileChanged(const std::u16string& fileName)
{
    // The edited assembly is only marked, while terrain objects reload at once. Their paths are
    // compared exactly, so fileName must have the form ResolveTexturePath gives.
    if (mMode.mEditAssembly)
        mMode.mEditAssembly->MarkTextureChanged(fileName);
    const DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i]->ResolveTexturePath() == fileName)
            tos.data[i]->ReloadTexture();
}

void SceneDrawLists::ReloadPSTextures()
{
    // Covers the scene's own list and the blueprint editor's; each system in them has its quad
    // angles refreshed.
    for (PSList* list : {&mLists.mPSs, &mEditLists.mBlueprintEditPSs})
        for (int32_t i = 0; i < list->mPSs.count; ++i)
            list->mPSs.data[i]->RefreshQuadAnglesTree();
}

std::string SceneDrawLists::GetLightSelectedInfo() const
{
    if (mMode.mBlueprintEditLightsOn)
        return "INSIDE BUILT BLUEPRINT";
    // The selected index counts from zero: index 2 of five lights reads "3 of 5".
    const DefaultMan<Light>& lights = mLists.mLights.mLights;
    return std::to_string(lights.selected + 1) + " of " + std::to_string(lights.count);
}

void SceneDrawLists::BuildGravityGridMesh(Mesh& mesh, const Camera& camera)
{
    const VectorF c = camera.mPosition;
    const VectorF g = mFields.GetGravityAtPoint(c);
    const float length = g.GetLength();
    // One grid step, two units long in the direction of gravity: (0, -10) gives (0, -2), and p, at
    // right angles to it, is (2, 0). Without gravity the x axis is used, which avoids dividing by
    // zero.
    const VectorF u = length > 0.0f ? g * (2.0f / length) : VectorF(2.0f, 0.0f);
    const VectorF p(-u.mY, u.mX);
    const ColorRGBA white(255, 255, 255, 70);
    mesh.ResetLines();
    mCirclePoints.SetSize(0, mCirclePoints.capacity);
    mCircleColors.SetSize(0, mCircleColors.capacity);
    AppendCircleLines(c, 0.1f, 10, white, mCirclePoints, mCircleColors);
    // The circle's points come in pairs, one pair for each line.
    for (int32_t i = 0; i + 1 < mCirclePoints.count; i += 2)
        mesh.AddLine(mCirclePoints.data[i], mCirclePoints.data[i + 1], white);
    // Five steps back along both directions puts the camera at the centre. Eleven lines each way,
    // two units apart and 20 long, then make a closed square of 20 by 20.
    const VectorF corner = c - u * 5.0f - p * 5.0f;
    VectorF s = corner;
    for (int i = 0; i < 11; ++i, s += u)
        mesh.AddLine(s, s + p * 10.0f, white);
    VectorF t = corner;
    for (int i = 0; i < 11; ++i, t += p)
        mesh.AddLine(t, t + u * 10.0f, white);
}

ColorRGBA SceneDrawLists::GetFadeColor() const
{
    // An override of zero or more wins over the loading progress; a negative one means there is
    // none. Black fades out as the value grows: 0.25 gives 255 - 63 = 192, and 1 gives 0.
    const float f = mLoadingFadeOverride;
    if (f >= 0.0f)
        return ColorRGBA(0, 0, 0, uint8_t(255 - int32_t(std::trunc(255.0f * f))));
    const float a = mLoadingFadeProgress;
    // Progress past 1 would push the alpha below zero, where the eight-bit value wraps, so it ends
    // here as fully clear.
    if (a >= 1.0f)
        return ColorRGBA(0, 0, 0, 0);
    return ColorRGBA(0, 0, 0, uint8_t(255 - int32_t(std::trunc(255.0f * a))));
}

void SceneDrawLists::SetEditWhat(int32_t mode)
{
    // The last mode comes back from the user's configuration file.
    if (mode < 0 || mode > EditModeLast || mode == mMode.mEditWhat)
        return;
    // Entering either of these modes marks all of the current activity's blueprints as changed;
    // without an activity there is nothing to mark.
    if ((mode == EditModeScene || mode == EditModeActivity) && mRuntime.mActivity)
        for (int32_t i = 0; i < mRuntime.mActivity->mBlueprints.count; ++i)
            mRuntime.mActivity->mBlueprints.data[i]->MarkChanged();
    mMode.mEditWhat = mode;
    // The state belongs to the mode being left, so it starts again from 0. Choosing the current
    // mode again returned above and keeps it.
    mEditWhatState = 0;
}

void SceneDrawLists::ClearEditLists()
{
    // The lists are emptied by setting their count to zero, with 64 as the capacity asked for.
    mLists.mActiveFragments.SetSize(0, 64);
    mLists.mActiveFragmentsPrevious.SetSize(0, 64);
    mLists.mActiveFragmentPoints.SetSize(0, 64);
    mLists.mActivePoints.SetSize(0, 64);
}

void SceneDrawLists::LeaveEditMode()
{
    // The flag is tested before it is cleared, so a second call leaves the lists alone.
    if (mMode.mEditMode)
        ClearEditLists();
    mMode.mEditMode = false;
}

}  // namespace SLV
