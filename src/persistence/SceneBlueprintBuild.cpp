// Reading a blueprint's assembly record into an assembly and building its
// objects. The build makes the MOs, joints, PSs and lights its entries
// describe, in entry order, and writes each object's id back into its entry.
// Colours, holograms, refreshes and the layout along the joints come later.
#include <cmath>

#include "assembly/Assembly.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "world/Light.h"
#include "world/Scene.h"

namespace SLV {

namespace {

VectorF Turned(VectorF v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.mX * c - v.mY * s, v.mX * s + v.mY * c};
}

// The MO of the entry's texture at its place; false when the texture or its shape is missing.
bool CreateMO(MO& mo, const BlueprintMO& entry, VectorF position, float angle)
{
    if (!gTextureMan)
        return false;
    const std::string ref = entry.GetTextureRef();
    Texture* texture = gTextureMan->AcquireTextureUtf8(ref, nullptr);
    if (!texture)
        return false;
    const VectorF source = texture->GetSizeF();
    gTextureMan->ReleaseTexture(texture);
    const VectorF sizePx{source.mX * entry.mScale.mX, source.mY * entry.mScale.mY};
    bool offset = false;
    return mo.CreateFromTexture(ref, position, &offset, angle, sizePx, 1.0f, false, {}, 1.0f,
                                entry.mTessellationFactor);
}

}  // namespace

bool Scene::ReadBlueprintAndBuild(Assembly* assembly, File& file, bool intoBlueprintEditor, VectorF position,
                                  float angle, bool blueprintOnly, bool chooseStartPose, PS* firstPS)
{
    if (!assembly)
        return false;
    Blueprint& blueprint = assembly->mBlueprint;
    blueprint.Clear();
    uint8_t version = 0;
    if (!file.LoadByte(version))
        return false;
    if (version < 1 || version > Assembly::RecordVersion)
    {
        SLVLogger::Error("Scene::ReadBlueprintAndBuild - unknown assembly record version " + IntToString(version));
        return false;
    }
    blueprint.Load(file);
    if (version >= 3)
    {
        std::string label;
        if (file.LoadString(label))
            assembly->mUndoLabel = label;
    }
    if (blueprintOnly)
        return true;
    if (chooseStartPose)
    {
        const bool fetal = blueprint.mJoints.count > 0 && blueprint.mJoints.data[0]->mPoses.IndexOf("Fetal") >= 0;
        if (fetal)
            blueprint.SelectPoseByName("Fetal");
        else if (!blueprint.SelectPoseByName("Idle 1"))
            blueprint.SelectPoseByName("Idle");
    }
    BuildAssemblyFromBlueprint(intoBlueprintEditor, position, angle, assembly, false, false, false, 0.0f, 1.0f,
                               firstPS == nullptr);
    assembly->LoadProps(file, firstPS);
    return true;
}

bool Scene::BuildAssemblyFromBlueprint(bool intoBlueprintEditor, VectorF position, float angle, Assembly* assembly,
                                       bool, bool, bool, float, float, bool registerScript)
{
    if (!assembly)
        return false;
    Blueprint& blueprint = assembly->mBlueprint;
    assembly->mDead = blueprint.mStartDead;
    assembly->mDeleteHiddenMOsWhenDead = blueprint.mDeleteHiddenMOsWhenDead;
    assembly->mScene = this;
    if (intoBlueprintEditor && registerScript && mLuaMan)
    {
        assembly->mScriptObject.mLuaMan = mLuaMan;
        assembly->mScriptObject.Register(assembly, "Blueprint", blueprint.mName);
        assembly->mScriptObject.SetScript(blueprint.mScript);
    }

    for (int32_t i = 0; i < blueprint.mMOs.count; ++i)
    {
        BlueprintMO& entry = *blueprint.mMOs.data[i];
        MO* mo = AddMO(intoBlueprintEditor);
        if (!mo)
            continue;
        mo->mName = entry.mName;
        const VectorF at = Turned(entry.mPosition, angle) + position;
        const bool built = CreateMO(*mo, entry, at, angle + entry.mOrientation);
        if (built && !intoBlueprintEditor)
            mWorldGrid.AddMOObject(mo);
        assembly->AddMO(mo);
        entry.mMOIndex = mo->mID;
        if (entry.mStartHidden)
            mo->Hide();
        mo->mMaster = entry.mMaster;
    }

    for (int32_t i = 0; i < blueprint.mJoints.count; ++i)
    {
        BlueprintJoint& entry = *blueprint.mJoints.data[i];
        Joint* joint = mJoints.Add();
        if (!joint)
            continue;
        joint->mName = entry.mName;
        joint->mMOA = assembly->GetMOByName(entry.mObjAName);
        joint->mMOB = assembly->GetMOByName(entry.mObjBName);
        joint->mPointA = entry.mObjAPos;
        joint->mPointB = entry.mObjBPos;
        joint->mDeltaTime = mDt;
        joint->mInvDeltaTime = mDt > 0.0f ? 1.0f / mDt : 0.0f;
        if (joint->mMOA)
            joint->mMOA->AddJoint(joint);
        if (joint->mMOB)
            joint->mMOB->AddJoint(joint);
        joint->mWorldJoint = entry.mAutoMountToWorld;
        joint->mIsMountJoint = entry.mMountJoint;
        joint->mAutoMountToObjects = entry.mAutoMountToObjects;
        joint->mAutoMountToTerrain = entry.mAutoMountToTerrain;
        joint->mVoluntary = !entry.mInvoluntary;
        joint->mGearJoint = entry.mGearJoint;
        joint->mGearPinObjects = entry.mGearPinObjects;
        joint->mPoses.DeleteAll();
        for (int32_t p = 0; p < entry.mPoses.GetCount(); ++p)
            if (JointPose* pose = joint->mPoses.AddNew())
                *pose = *entry.mPoses.mList.data[p];
        joint->mPoseIndex = entry.mPoses.mSelected;
        assembly->AddJoint(joint);
        entry.mJointIndex = joint->mID;
    }

    for (int32_t i = 0; i < blueprint.mPSs.count; ++i)
    {
        BlueprintPS& entry = *blueprint.mPSs.data[i];
        PS* ps = mPSs.AddPS();
        if (!ps)
            continue;
        ps->mScene = this;
        ps->SetTimeStep(mDt);
        ps->SetSceneGravity(mGravity);
        ps->mName = MakeCleanName(entry.mName);
        ps->mLayer = entry.mLayer;
        ps->mPosition = position;
        if (MO* mo = assembly->GetMOByName(entry.mLinkObjName))
        {
            ps->mMOLinked = mo;
            ps->mMOLinkLocalPoint = entry.mLinkObjPos;
            ps->mMOLinkDirection = entry.mLinkObjOrientation;
            mo->mLinkedPSs.Add(ps);
        }
        ps->ComputePosition();
        assembly->AddPS(ps);
        entry.mPSId = ps->mID;
    }

    LightList& lights = intoBlueprintEditor ? mBlueprintEditLights : mLights;
    for (int32_t i = 0; i < blueprint.mLights.count; ++i)
    {
        BlueprintLight& entry = *blueprint.mLights.data[i];
        Light* light = lights.AddLight(false);
        if (!light)
            continue;
        light->mScene = this;
        light->mName = MakeCleanName(entry.mName);
        light->mLinkLocalPoint = entry.mLinkObjPos;
        light->mLinkLocalAngle = entry.mLinkObjOrientation;
        if (MO* mo = assembly->GetMOByName(entry.mLinkObjName))
        {
            light->mLinkedMO = mo;
            mo->mLinkedLights.Add(light);
        }
        assembly->AddLight(light);
        entry.mLightId = light->mID;
    }
    assembly->mApproxPosValid = false;
    return true;
}

}  // namespace SLV
