// Building an assembly's objects from its blueprint: MOs, joints, PSs and
// lights made (or, on a refresh, updated) from the entries in entry order,
// laid out along the joints from the master MOs in the current pose,
// coloured, and linked; each object's id goes back into its entry.
#include <cmath>

#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "persistence/BlueprintFileIO.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "render/Picture.h"
#include "render/PictureMan.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "world/BlueprintEditLists.h"
#include "world/Light.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneWorldCalls.h"

namespace SLV {

namespace {

constexpr const char* HologramPSFile = "Blueprint Hologram Mesh";

// Turns by radians, counter-clockwise with y up: (1, 0) turned by half of pi becomes (0, 1).
VectorF Turned(VectorF v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.mX * c - v.mY * s, v.mX * s + v.mY * c};
}

// Puts the objects whose ids the entries hold at the entries' positions.
template <typename T>
void PutInEntryOrder(BasicArray<T*>& list, const BasicArray<int32_t>& ids)
{
    // For ids 7, 5 and a list holding 5, 7, the first step swaps the two and the second finds
    // nothing to do. A negative id leaves its slot as it is, and objects without an entry drift
    // behind the others. Later steps pair entry i with object i and rely on this order.
    for (int32_t i = 0; i < ids.count && i < list.count; ++i)
    {
        if (ids.data[i] < 0)
            continue;
        for (int32_t j = 0; j < list.count; ++j)
            if (j != i && list.data[j] && list.data[j]->mID == ids.data[i])
            {
                T* swap = list.data[i];
                list.data[i] = list.data[j];
                list.data[j] = swap;
                break;
            }
    }
}

// A stored pixel that is missing, outside the picture or transparent gives
// way to the picture's first opaque pixel, and the crop rectangle goes.
void FixPixelPosition(BlueprintMO& entry)
{
    // Without a picture manager or the picture, the entry keeps its stored crop values.
    if (!gPictureMan)
        return;
    Picture* picture = gPictureMan->GetPicture(u"Textures\\" + StringToWString(entry.mTextureFile));
    if (!picture)
        return;
    const int px = entry.mCropPointX, py = entry.mCropPointY;
    // The alpha test needs four channels, so a picture without them goes straight to the search
    // for an opaque pixel.
    if (px >= 0 && py >= 0 && picture->mChannels == 4)
    {
        const int column = px - picture->mBounds.mP1.mX;
        // The stored pixels cover only part of the full picture, with rows counted from the top,
        // while the crop point counts from the bottom. With a full height of 64, a stored part
        // starting at row 10 and py = 50, the row is 64 - 1 - 10 - 50 = 3.
        const int row = picture->mFullSize.mY - 1 - picture->mBounds.mP1.mY - py;
        const int w = picture->mStoredSize.mX, h = picture->mStoredSize.mY;
        // The 64-bit product keeps a large picture from overflowing the index check. Byte 3 of
        // each pixel is its alpha, and any value but zero keeps the stored point.
        if (column >= 0 && column < w && row >= 0 && row < h &&
            (int64_t(row) * w + column) * 4 + 3 < picture->mPixels.count &&
            picture->mPixels.data[(size_t(row) * size_t(w) + size_t(column)) * 4 + 3] != 0)
            return;
    }
    const VectorI first = picture->GetFirstOpaquePixel();
    // A picture with no opaque pixel leaves the entry untouched.
    if (first.mX == -1 && first.mY == -1)
        return;
    entry.mCropPointX = first.mX;
    entry.mCropPointY = first.mY;
    entry.mCropX = entry.mCropY = entry.mCropXX = entry.mCropYY = 0;
}

// Sets up the MO's body from the entry's texture. Returns false, with the MO left as it was, when
// there is no texture manager or the texture can't be had; the caller decides whether such an MO
// is kept.
bool CreateMO(MO& mo, const BlueprintMO& entry, VectorF position, float angle, float density)
{
    if (!gTextureMan)
        return false;
    const std::string key = entry.GetTextureKey();
    // Acquired only to learn the size and released right after; CreateFromTexture is given the
    // key, not this pointer.
    Texture* texture = gTextureMan->AcquireTextureUtf8(key, nullptr);
    if (!texture)
        return false;
    const VectorF source = texture->GetSizeF();
    gTextureMan->ReleaseTexture(texture);
    // A 64 x 32 texture with scale (2, 0.5) gives a size of 128 x 16.
    const VectorF sizePx{source.mX * entry.mScale.mX, source.mY * entry.mScale.mY};
    bool offset = false;
    return mo.CreateFromTexture(key, position, &offset, angle, sizePx, density, entry.mCircleShape,
                                entry.mCircleShapeShift, entry.mCircleShapeScale, entry.mTessellationFactor);
}

void SetJointFlags(Joint& joint, const BlueprintJoint& entry)
{
    joint.mIsMountJoint = entry.mMountJoint;
    joint.mAutoMountToObjects = entry.mAutoMountToObjects;
    joint.mAutoMountToTerrain = entry.mAutoMountToTerrain;
    // The entry stores the opposite sense, so the flag is inverted.
    joint.mVoluntary = !entry.mInvoluntary;
    joint.mGearJoint = entry.mGearJoint;
    joint.mGearPinObjects = entry.mGearPinObjects;
}

// Takes the present angle between the two MOs as the gear's zero, for example 1.5 - 0.5 = 1.0. It
// has to run again whenever the MOs are turned by something other than the gear, as the layout
// does.
void SetGearReference(Joint& joint)
{
    if (joint.mGearJoint && joint.mMOA && joint.mMOB)
    {
        joint.mGearReferenceAngle = joint.mMOA->mOrientation - joint.mMOB->mOrientation;
        joint.mGearAngleValid = true;
    }
    else
        joint.mGearAngleValid = false;
}

}  // namespace

// MOs come first because joints, PSs and lights look up their MO by name in the assembly. An entry
// whose object can't be made is skipped and the build goes on, so only a null assembly gives
// false. The blueprint is changed too: ids, crop points and the places of jointed MOs are written
// back.
bool BlueprintFileIO::BuildAssemblyFromBlueprint(Assembly* assembly, const BlueprintPlacement& placement,
                                                 const BlueprintRebuild& rebuild)
{
    if (!assembly)
        return false;
    const bool intoBlueprintEditor = placement.mIntoBlueprintEditor, hologram = placement.mHologram;
    const VectorF position = placement.mPosition;
    const float angle = placement.mAngle, hueShift = placement.mHueShift, darkening = placement.mDarkening;
    const bool refresh = rebuild.mRefresh, moveOnly = rebuild.mMoveOnly, registerScript = rebuild.mRegisterScript;
    Blueprint& blueprint = assembly->mBlueprint;
    // An assembly lives either in the editor's lists or in the scene's. A refresh must use the
    // same choice as the first build, because the ids in the entries are looked up in these lists.
    MOList& mos = intoBlueprintEditor ? mEditLists.mBlueprintEditMOs : mLists.mMOs;
    JointList& joints = intoBlueprintEditor ? mEditLists.mBlueprintEditJoints : mLists.mJoints;
    PSList& pss = intoBlueprintEditor ? mEditLists.mBlueprintEditPSs : mLists.mPSs;
    LightList& lights = intoBlueprintEditor ? mEditLists.mBlueprintEditLights : mLists.mLights;
    PutInScene(*assembly, mNames);
    assembly->mDead = blueprint.mStartDead;
    assembly->mDeleteHiddenMOsWhenDead = blueprint.mDeleteHiddenMOsWhenDead;

    if (refresh)
    {
        // Objects whose entries are gone go first.
        auto held = [](const auto& entries, int32_t id, auto idOf) {
            // An object without an id must not match an entry that holds a negative id for having
            // no object.
            if (id < 0)
                return false;
            for (int32_t e = 0; e < entries.count; ++e)
                if (idOf(*entries.data[e]) == id)
                    return true;
            return false;
        };
        // These loops run backwards so that a deletion that shortens the list skips no object.
        for (int32_t i = assembly->mMOs.count - 1; i >= 0; --i)
            if (!held(blueprint.mMOs, assembly->mMOs.data[i]->mID, [](const BlueprintMO& e) { return e.mMOIndex; }))
                mContent.DeleteMO(assembly->mMOs.data[i]);
        for (int32_t i = assembly->mJoints.count - 1; i >= 0; --i)
            if (!held(blueprint.mJoints, assembly->mJoints.data[i]->mID,
                      [](const BlueprintJoint& e) { return e.mJointIndex; }))
                mContent.DeleteJoint(assembly->mJoints.data[i]);
        for (int32_t i = assembly->mPSs.count - 1; i >= 0; --i)
            if (!held(blueprint.mPSs, assembly->mPSs.data[i]->mID, [](const BlueprintPS& e) { return e.mPSId; }))
                mContent.DeletePS(assembly->mPSs.data[i]);
        for (int32_t i = assembly->mLights.count - 1; i >= 0; --i)
            if (!held(blueprint.mLights, assembly->mLights.data[i]->mID,
                      [](const BlueprintLight& e) { return e.mLightId; }))
                mContent.DeleteLight(assembly->mLights.data[i]);
    }
    else if (intoBlueprintEditor && registerScript && mRuntime.mLuaMan)
    {
        // Only a first build gets here, so a refresh leaves the script object as it is. The Lua
        // manager is set before the object is registered and given its script.
        assembly->mScriptObject.mLuaMan = mRuntime.mLuaMan;
        assembly->mScriptObject.Register(assembly, "Blueprint", blueprint.mName);
        assembly->mScriptObject.SetScript(blueprint.mScript);
    }
    if (intoBlueprintEditor)
    {
        // An assembly that is not in the edit list leaves the selection unchanged.
        for (int32_t i = 0; i < mEditLists.mBlueprintEditAssemblies.count; ++i)
            if (mEditLists.mBlueprintEditAssemblies.data[i] == assembly)
                mEditLists.mBlueprintEditAssemblies.selected = i;
    }

    // MOs.
    for (int32_t i = 0; i < blueprint.mMOs.count; ++i)
    {
        BlueprintMO& entry = *blueprint.mMOs.data[i];
        // The entry's position is relative to the placement: (2, 0) with an angle of half of pi at
        // (10, 5) lands at (10, 7).
        const VectorF at = Turned(entry.mPosition, angle) + position;
        const float moAngle = angle + entry.mOrientation;
        // An entry whose MO is no longer in the list gets a new one, even on a refresh.
        MO* mo = refresh ? mos.GetMOByID(entry.mMOIndex) : nullptr;
        // Must come before CreateMO, which asks the entry for its texture key once the crop values
        // are settled.
        FixPixelPosition(entry);
        if (mo)
        {
            mo->mName = entry.mName;
            if (moveOnly)
            {
                // A move keeps the body and texture, so the costly rebuild below is skipped. The
                // joints, the layout and the later steps still run.
                mo->SetPositionAndOrientation(at, moAngle, false);
                mo->mMaster = entry.mMaster;
                continue;
            }
            float density = mo->mDensity;
            // The material's density wins when it is positive; otherwise the MO keeps its own.
            if (const Material* material = mo->GetMaterial(); material && material->mDensity > 0.0f)
            {
                density = material->mDensity;
                mo->mDensity = density;
                mo->UpdateMass();
                mo->UpdateInertia();
                // The joints hold effective masses that depend on the MO's mass, so they follow
                // once mass and inertia are updated.
                for (int32_t j = mo->mJoints.count - 1; j >= 0; --j)
                    if (mo->mJoints.data[j])
                        mo->mJoints.data[j]->UpdateEffectiveMassOf(mo);
            }
            // The grid filed the MO under its old shape and place, so it is taken out before the
            // change and put back after. An MO that was not in the grid stays out, and the
            // editor's MOs are not put there.
            const bool wasInGrid = !intoBlueprintEditor && mo->mGridIndex >= 0;
            if (wasInGrid)
                mLists.mWorldGrid.DelMOObject(mo->mGridIndex);
            CreateMO(*mo, entry, at, moAngle, density);
            if (wasInGrid)
                mLists.mWorldGrid.AddMOObject(mo);
        }
        else
        {
            mo = mContent.AddMO(intoBlueprintEditor);
            if (!mo)
                continue;
            mo->mName = entry.mName;
            // A failed build only keeps the MO out of the grid; it still joins the assembly and
            // gets its id into the entry, so entries and objects stay paired.
            const bool built = CreateMO(*mo, entry, at, moAngle, 1.0f);
            if (built && !intoBlueprintEditor)
                mLists.mWorldGrid.AddMOObject(mo);
            assembly->AddMO(mo);
            // The link between entry and object: the ordering, the colouring and the next refresh
            // find the MO by this id.
            entry.mMOIndex = mo->mID;
        }
        if (entry.mStartHidden)
            mo->Hide();
        mo->mMaster = entry.mMaster;
    }
    BasicArray<int32_t> ids(blueprint.mMOs.count + 1);
    // An id is added for each entry, negative ones included, so that positions in this list equal
    // entry positions.
    for (int32_t i = 0; i < blueprint.mMOs.count; ++i)
        ids.Add(blueprint.mMOs.data[i]->mMOIndex);
    PutInEntryOrder(assembly->mMOs, ids);

    // Colours: one draw of the scene's generator per build, whatever the MO count.
    float hue = float(blueprint.mHue) / 255.0f;
    // Half of what the same byte would give as a hue: 51 is 51 / 510 = 0.1 here but 0.2 as mHue.
    // At zero nothing is drawn, so the scene's random sequence does not advance.
    const float variance = float(blueprint.mRandomHueShift) / 510.0f;
    if (variance != 0.0f)
        hue += mStep.mRandom.GetRandomFS(variance);
    // One turn for the whole assembly, so its parts keep their colours relative to each other.
    const float turn = hue + hueShift;
    // When nothing would change, the MOs keep their shared textures and no copies are made.
    if (turn != 0.0f || darkening != 1.0f || hologram)
        for (int32_t i = 0; i < blueprint.mMOs.count; ++i)
        {
            MO* mo = mos.GetMOByID(blueprint.mMOs.data[i]->mMOIndex);
            if (!mo || !mo->mTexture)
                continue;
            // Other MOs may use the same texture, so this one needs its own copy before its pixels
            // change. The pointer is read afterwards, because the copy replaces it.
            mo->MakeTextureUnique();
            Texture* texture = mo->mTexture;
            // Starting from the original pixels keeps repeated refreshes from adding turn upon
            // turn.
            texture->RestorePixels();
            texture->RotateHue(turn);
            texture->ScaleBrightness(darkening);
            if (hologram)
                texture->Colorize(ColorRGB(100, 120, 255));
        }

    // Joints.
    for (int32_t i = 0; i < blueprint.mJoints.count; ++i)
    {
        BlueprintJoint& entry = *blueprint.mJoints.data[i];
        Joint* joint = refresh ? joints.GetByID(entry.mJointIndex) : nullptr;
        if (joint)
        {
            // The joint leaves both old MOs before it is linked again, since the entry may now
            // name others; otherwise the old ones would keep it in their lists.
            if (joint->mMOA)
                joint->mMOA->RemoveJoint(joint);
            if (joint->mMOB)
                joint->mMOB->RemoveJoint(joint);
            joint->mMOA = joint->mMOB = nullptr;
            joint->mName = entry.mName;
            mContent.LinkJoint(joint, assembly->GetMOByName(entry.mObjAName), assembly->GetMOByName(entry.mObjBName),
                               entry.mObjAPos, entry.mObjBPos, entry.mAutoMountToWorld, false, intoBlueprintEditor);
            SetJointFlags(*joint, entry);
            // Needs the MOs that LinkJoint has just set. A new joint gets its reference after the
            // layout instead.
            SetGearReference(*joint);
        }
        else
        {
            joint = mContent.AddBlueprintJoint(entry.mName, assembly, entry.mObjAName, entry.mObjBName, entry.mObjAPos,
                                               entry.mObjBPos, entry.mAutoMountToWorld, entry.mGearJoint,
                                               intoBlueprintEditor);
            if (!joint)
                continue;
            entry.mJointIndex = joint->mID;
            SetJointFlags(*joint, entry);
        }
        // The poses are replaced as a whole by copies of the entry's, so the blueprint and the
        // joint can change theirs apart. The selected index is valid only together with this list.
        joint->mPoses.DeleteAll();
        for (int32_t p = 0; p < entry.mPoses.GetCount(); ++p)
            if (JointPose* pose = joint->mPoses.AddNew())
                *pose = *entry.mPoses.mList.data[p];
        joint->mPoseIndex = entry.mPoses.mSelected;
    }
    ids.SetSize(0, ids.capacity);
    for (int32_t i = 0; i < blueprint.mJoints.count; ++i)
        ids.Add(blueprint.mJoints.data[i]->mJointIndex);
    PutInEntryOrder(assembly->mJoints, ids);

    // Layout along the joints from the master MOs, in the current pose.
    BasicArray<BlueprintMO*> queue(blueprint.mMOs.count + 1);
    // The masters start the layout and are not moved by it. Without a master the queue stays empty
    // and the MOs remain where their entries put them.
    for (int32_t i = 0; i < blueprint.mMOs.count; ++i)
        if (blueprint.mMOs.data[i]->mMaster)
            queue.Add(blueprint.mMOs.data[i]);
    // The queue grows while it is walked, so MOs are placed outward, neighbours first. Each entry
    // enters once, which ends the walk in a closed ring of joints and places an MO by the first
    // joint that reaches it.
    for (int32_t q = 0; q < queue.count; ++q)
    {
        MO* m = assembly->GetMOByName(queue.data[q]->mName);
        if (!m)
            continue;
        for (int32_t j = 0; j < m->mJoints.count; ++j)
        {
            Joint* joint = m->mJoints.data[j];
            // A joint with one side open, such as a mount to the world, or with both ends on the
            // same MO gives no neighbour to place.
            if (!joint || !joint->mMOA || !joint->mMOB || joint->mMOA == joint->mMOB ||
                (joint->mMOA != m && joint->mMOB != m))
                continue;
            MO* other = joint->mMOA == m ? joint->mMOB : joint->mMOA;
            BlueprintMO* e = blueprint.FindMOByName(other->mName);
            bool queued = false;
            for (int32_t k = 0; k < queue.count && !queued; ++k)
                queued = queue.data[k] == e;
            // Passes over an MO that belongs to no entry here, and one that is already queued and
            // thus has its place.
            if (!e || queued)
                continue;
            queue.Add(e);
            const float pose = blueprint.GetJointPoseAngle(joint->mName);
            const float am = m->mOrientation;
            float ao;
            VectorF po;
            if (joint->mMOA == m)
            {
                ao = am + pose;
                // Makes the two joint points meet. With m at the origin, am = 0, a pose of half of
                // pi, A's point (1, 0) and B's point (-1, 0), the result is (1, 0) + (0, 1) = (1,
                // 1), and B's point turned from there is again at (1, 0).
                po = m->mPosition + Turned(joint->mPointA, am) + Turned(-joint->mPointB, ao);
            }
            else
            {
                // The pose is the angle from A to B, so walking from B to A subtracts it.
                ao = am - pose;
                po = m->mPosition + Turned(joint->mPointB, am) + Turned(-joint->mPointA, ao);
            }
            other->SetPositionAndOrientation(po, ao, false);
        }
    }

    // Entries follow the layout.
    for (int32_t i = 0; i < blueprint.mMOs.count && i < assembly->mMOs.count; ++i)
    {
        BlueprintMO& entry = *blueprint.mMOs.data[i];
        // Masters and MOs without a joint were placed straight from their entries, so there is
        // nothing to write back for them.
        if (entry.mMaster || !blueprint.IsMOUsedByJoint(i))
            continue;
        const MO* mo = assembly->mMOs.data[i];
        entry.mPosition = mo->mPosition - position;
        entry.mOrientation = mo->mOrientation;
    }
    for (int32_t i = 0; i < blueprint.mJoints.count && i < assembly->mJoints.count; ++i)
    {
        Joint* joint = assembly->mJoints.data[i];
        // The layout may have moved the MO after the joint was linked, so the mount point in the
        // world is taken again from where A is now.
        if (blueprint.mJoints.data[i]->mAutoMountToWorld && joint->mMOA)
            joint->mWorldPoint = joint->GetWorldPositionA();
        if (joint->mGearJoint)
            SetGearReference(*joint);
    }

    // Particle systems.
    for (int32_t i = 0; i < blueprint.mPSs.count; ++i)
    {
        BlueprintPS& entry = *blueprint.mPSs.data[i];
        // The id is an index into the PS table, so it is checked against the table's range first.
        // An empty slot leads to a new PS below.
        PS* ps = refresh && entry.mPSId >= 0 && entry.mPSId < pss.mPSTable.count ? pss.mPSTable.data[entry.mPSId]
                                                                                 : nullptr;
        if (!ps)
        {
            ps = mContent.AddBlueprintPS(entry.mName, assembly, "", entry.mLayer, intoBlueprintEditor);
            if (!ps)
                continue;
            entry.mPSId = ps->mID;
        }
        ps->mPosition = position;
        ps->mName = MakeCleanName(entry.mName);
        ps->mLayer = entry.mLayer;
        mContent.LinkPSToMO(ps, assembly->GetMOByName(entry.mLinkObjName), entry.mLinkObjPos,
                            entry.mLinkObjOrientation);
        // Comes last, once the position and the link to the MO are both set.
        ps->ComputePosition();
    }

    // Lights.
    for (int32_t i = 0; i < blueprint.mLights.count; ++i)
    {
        BlueprintLight& entry = *blueprint.mLights.data[i];
        Light* light = refresh ? lights.GetLightByID(entry.mLightId) : nullptr;
        if (!light)
        {
            light = mContent.AddBlueprintLight(entry.mName, assembly, intoBlueprintEditor, false);
            if (!light)
                continue;
            entry.mLightId = light->mID;
        }
        // Compared before the new position is stored below, so a light that stays in place is not
        // marked as changed for it.
        if (light->mPosition != position)
        {
            light->mChanged = true;
            light->MarkChanged();
        }
        light->mPosition = position;
        light->mLinkLocalPoint = entry.mLinkObjPos;
        light->mLinkLocalAngle = entry.mLinkObjOrientation;
        light->mName = MakeCleanName(entry.mName);
        MO* mo = assembly->GetMOByName(entry.mLinkObjName);
        // Without a link the light must not follow an MO, and a refresh may have left an old one
        // in these fields.
        if (!mContent.LinkLightToMO(light, mo, entry.mLinkObjPos, entry.mLinkObjOrientation))
        {
            light->mFollowMOPosition = false;
            light->mLinkedMO = nullptr;
        }
        light->GetPosition();
        if (light->mLinkedMO && light->mSpotLight && light->mFollowMORotation)
        {
            // A spot light that turns with its MO adds the entry's angle to the MO's: 0.5 + 0.25 =
            // 0.75. It is marked as changed only if the sum differs from the angle it has.
            const float spot = light->mLinkedMO->mOrientation + entry.mLinkObjOrientation;
            if (spot != light->mSpotLightAngle)
            {
                light->mSpotLightAngle = spot;
                light->mChanged = true;
            }
        }
    }
    ids.SetSize(0, ids.capacity);
    // The same ordering as for MOs and joints; the lights are not reordered.
    for (int32_t i = 0; i < blueprint.mPSs.count; ++i)
        ids.Add(blueprint.mPSs.data[i]->mPSId);
    PutInEntryOrder(assembly->mPSs, ids);

    // Each MO gets its own PS, linked at the MO's origin. These come from the library and not from
    // blueprint entries, so no id is written back.
    if (hologram)
        for (int32_t i = 0; i < assembly->mMOs.count; ++i)
        {
            MO* mo = assembly->mMOs.data[i];
            PS* ps = mContent.LoadPSFromLibrary(HologramPSFile, VectorF());
            if (ps)
                mContent.LinkPSToMO(ps, mo, VectorF(), 0.0f);
        }

    // The MOs have moved, so the approximate position kept earlier no longer holds.
    assembly->mApproxPosValid = false;
    assembly->mMasterMO = nullptr;
    // With several masters the first in the list counts; with none the pointer stays null.
    for (int32_t i = 0; i < assembly->mMOs.count && !assembly->mMasterMO; ++i)
        if (assembly->mMOs.data[i]->mMaster)
            assembly->mMasterMO = assembly->mMOs.data[i];
    return true;
}

}  // namespace SLV
