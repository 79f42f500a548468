/*
 * Builds box piles on flat ground for physics scenes and empties a scene for reuse. PileCentres
 * works out where the boxes go, and AddBox creates an MO in the scene, has MakeBoxMO shape and
 * place it, then enters it in the grid. AddGround supplies the terrain under them at the height
 * PileCentres assumes. ClearScenePhysics undoes this through the same scene lists and grid.
 */
#include "PileScene.h"

#include "gameplay/SceneContent.h"
#include "physics/MO.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/ScenePhysics.h"
#include "world/SceneStep.h"
#include "world/TO.h"
#include "world/scene/SceneOwners.h"

namespace SLV::test {

std::vector<VectorF> PileCentres(int base, float centreX)
{
    std::vector<VectorF> centres;
    for (int row = 0; row < base; ++row)
    {
        const int n = base - row;
        // Half the row's span lies on either side of centreX. With base 3 at 512 the rows start at
        // 511, 511.5 and 512, with centres at heights 100.5, 101.5 and 102.5.
        const float left = centreX - 0.5f * float(n - 1);
        for (int i = 0; i < n; ++i)
            centres.push_back({left + float(i), PileGroundY + 0.5f + float(row)});
    }
    return centres;
}

// Returns false if the shape cannot be created or does not keep its four corners; the hull, mass
// and position are then not set.
bool MakeBoxMO(MO& mo, VectorF centre, float side)
{
    const float h = 0.5f * side;
    BasicArray<VectorF> outline;
    outline.SetSize(4, 4);
    outline.data[0] = {-h, -h};
    outline.data[1] = {h, -h};
    outline.data[2] = {h, h};
    outline.data[3] = {-h, h};
    uint8_t error = 0;
    if (!mo.mShape.Create(outline, 0.3f, error, true) || mo.mShape.mOutlineCount != 4)
        return false;
    mo.mShape.ComputeHull(mo.mHullWidth, mo.mHullRadius);
    mo.mShape.ComputeHullPoints();
    mo.ResetOutlineBuffers(outline);
    // Four points with room for a fifth. The loop also copies the slot past the count, so mOutline
    // has to be filled first.
    mo.mLocalOutline.SetSizeAligned(4, 5);
    for (int i = 0; i < 5; ++i)
        mo.mLocalOutline.data[i] = mo.mOutline.data[i];
    // Area and thickness are set before the mass and inertia updates that follow. A box of side 1
    // has area 1.
    mo.mArea = mo.mOriginalArea = mo.mShape.ComputeOutlineArea();
    mo.mThickness = 0.75f;
    mo.UpdateMass();
    mo.UpdateInertia();
    mo.SetPositionAndOrientation(centre, 0.0f, true);
    return true;
}

// The block is 4 units deep, from y = 96 to y = 100. The caller owns ground and must keep it alive
// while the grid uses it.
void AddGround(SceneCore& scene, TO& ground, float halfWidth)
{
    ground.mOutline.mPoints.SetSize(4, 5);
    ground.mOutline.mPoints.data[0] = {PileCentreX - halfWidth, PileGroundY - 4.0f};
    ground.mOutline.mPoints.data[1] = {PileCentreX + halfWidth, PileGroundY - 4.0f};
    ground.mOutline.mPoints.data[2] = {PileCentreX + halfWidth, PileGroundY};
    ground.mOutline.mPoints.data[3] = {PileCentreX - halfWidth, PileGroundY};
    // Points 0 and 2 are opposite corners, the lowest and highest x and y, so they serve as the
    // bounds.
    ground.mOutlineBounds.mP1 = ground.mOutline.mPoints.data[0];
    ground.mOutlineBounds.mP2 = ground.mOutline.mPoints.data[2];
    WorldGrid& grid = ListsOf(scene).mWorldGrid;
    grid.SetGravity(false, OwnerOf<SceneFields>(NamesOf(scene).mScene)->mGravity, {}, 0.0f);
    grid.ResetTerrainIndex();
    grid.AddTerrainObject(&ground);
    grid.AddTerrainObjectToCells(&ground);
    grid.FinishTerrainCells();
    // Entered by hand, not from the scene's list: the update must not rebuild it away.
    grid.mTerrainEntered = true;
}

MO* AddBox(SceneCore& scene, VectorF centre, float side)
{
    MO* mo = OwnerOf<SceneContent>(NamesOf(scene).mScene)->AddMO(false);
    if (!mo)
        return nullptr;
    if (!MakeBoxMO(*mo, centre, side))
        return nullptr;
    // Entered after shaping, when the box already has its outline and position.
    ListsOf(scene).mWorldGrid.AddMOObject(mo);
    return mo;
}

void ClearScenePhysics(SceneCore& scene)
{
    SceneContent& content = *OwnerOf<SceneContent>(NamesOf(scene).mScene);
    // The off-world assemblies (the edited blueprint's, the drop assembly)
    // go first, and the scene forgets them: their list is made anew below.
    for (int i = BlueprintEditListsOf(scene).mBlueprintEditAssemblies.count - 1; i >= 0; --i)
        content.DeleteAssembly(BlueprintEditListsOf(scene).mBlueprintEditAssemblies.data[i]);
    EditModeOf(scene).mEditAssembly = EditModeOf(scene).mDropAssembly = nullptr;
    // Joints go while the MOs still exist. Counting down keeps the remaining indices valid as
    // entries disappear.
    for (int i = ListsOf(scene).mJoints.count - 1; i >= 0; --i)
        content.DeleteJoint(ListsOf(scene).mJoints.data[i]);
    while (ListsOf(scene).mMOs.count > 0)
    {
        MO* mo = ListsOf(scene).mMOs.data[0];
        // An MO leaves its grid before it leaves the list; one without a grid index has nothing to
        // withdraw.
        if (mo->mGrid && mo->mGridIndex >= 0)
            mo->mGrid->DelMOObject(mo->mGridIndex);
        ListsOf(scene).mMOs.Delete(0);
    }
    OwnerOf<ScenePhysics>(NamesOf(scene).mScene)->InitLists();
    // A fixed seed gives each cleared scene the same random sequence.
    StepOf(scene).mRandom.SetSeed(1);
    ListsOf(scene).mExplosionWaves.DeleteAll();
    ListsOf(scene).mWorldGrid.mEnabled = true;
    ListsOf(scene).mWorldGrid.Clear();
}

}  // namespace SLV::test
