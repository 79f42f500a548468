// Accessors of the blueprint editor on the selected MO, joint, PS and light
// entries. Without a selected entry a setter does nothing and a getter gives
// the neutral value of its type.
#include <cmath>

#include "assembly/Blueprint.h"
#include "foundation/Strings.h"
#include "particles/PS.h"
#include "render/TextureMan.h"

namespace SLV {

// ---- MO entry

void Blueprint::MOSetName(const std::string& name)
{
    // The name is stored as MakeCleanName returns it, so MOGetName may give back something other
    // than what was passed in. Joints, particle systems and lights refer to an MO by name, and
    // their entries are not updated here: they keep the old name after a rename.
    if (BlueprintMO* mo = SelectedMO())
        mo->mName = MakeCleanName(name);
}

std::string Blueprint::MOGetName() const
{
    const BlueprintMO* mo = SelectedMO();
    return mo ? mo->mName : std::string();
}

// Needs a selected entry, a texture manager and a texture picked in it; if one of them is missing,
// the entry keeps its texture. The crop fields are left as they are, so a crop made for the former
// texture also applies to the new one.
void Blueprint::MOSetTextureFromLib()
{
    BlueprintMO* mo = SelectedMO();
    if (mo && gTextureMan && !gTextureMan->mSelectedTexture.empty())
        mo->mTextureFile = WStringToString(gTextureMan->mSelectedTexture);
}

// Gives the texture key, not the bare mTextureFile: with a crop in force the crop suffix is part
// of the result, so it must not be compared with a plain file name.
std::string Blueprint::MOGetTexture() const
{
    const BlueprintMO* mo = SelectedMO();
    return mo ? mo->GetTextureKey() : std::string();
}

RectI Blueprint::MOGetTextureCrop() const
{
    const BlueprintMO* mo = SelectedMO();
    if (!mo)
        return {};
    return RectI(VectorI(mo->mCropX, mo->mCropY), VectorI(mo->mCropXX, mo->mCropYY));
}

// Crop rectangle and crop point replace each other: this setter resets the point, and
// MOSetTextureCropPoint clears the rectangle. The four values are stored as given, with no check
// against the size of the texture.
void Blueprint::MOSetTextureCrop(int32_t x, int32_t y, int32_t xx, int32_t yy)
{
    if (BlueprintMO* mo = SelectedMO())
    {
        mo->mCropX = x;
        mo->mCropY = y;
        mo->mCropXX = xx;
        mo->mCropYY = yy;
        // The point goes to 0,0 here and not to the -1,-1 of a fresh entry, so
        // MOGetTextureCropPoint tells the two states apart.
        mo->mCropPointX = 0;
        mo->mCropPointY = 0;
    }
}

// The setters for a single crop value go through MOSetTextureCrop so that the crop point is reset
// as well. The other three values are passed by value, so they are read before the entry is
// written: 10,20,64,32 with a new x of 12 becomes 12,20,64,32.
void Blueprint::MOSetTextureCropX(int32_t value)
{
    if (BlueprintMO* mo = SelectedMO())
        MOSetTextureCrop(value, mo->mCropY, mo->mCropXX, mo->mCropYY);
}

void Blueprint::MOSetTextureCropY(int32_t value)
{
    if (BlueprintMO* mo = SelectedMO())
        MOSetTextureCrop(mo->mCropX, value, mo->mCropXX, mo->mCropYY);
}

void Blueprint::MOSetTextureCropXX(int32_t value)
{
    if (BlueprintMO* mo = SelectedMO())
        MOSetTextureCrop(mo->mCropX, mo->mCropY, value, mo->mCropYY);
}

void Blueprint::MOSetTextureCropYY(int32_t value)
{
    if (BlueprintMO* mo = SelectedMO())
        MOSetTextureCrop(mo->mCropX, mo->mCropY, mo->mCropXX, value);
}

// Setting a point drops the rectangle, whatever the point is: after a rectangle 8,8,64,64, a call
// with 5,6 leaves the point 5,6 and four zeros. Passing -1,-1 clears the rectangle too and puts
// the point back to its default.
void Blueprint::MOSetTextureCropPoint(int32_t x, int32_t y)
{
    if (BlueprintMO* mo = SelectedMO())
    {
        mo->mCropPointX = x;
        mo->mCropPointY = y;
        mo->mCropX = mo->mCropY = mo->mCropXX = mo->mCropYY = 0;
    }
}

// Without a selected entry the result is -1,-1, which is also the default of a fresh entry, so a
// caller cannot tell these two cases apart by the value.
VectorI Blueprint::MOGetTextureCropPoint() const
{
    const BlueprintMO* mo = SelectedMO();
    return mo ? VectorI(mo->mCropPointX, mo->mCropPointY) : VectorI(-1, -1);
}

// Changes the flag of the selected entry alone; the flags of the other MO entries are neither read
// nor cleared.
void Blueprint::MOSetMaster(bool on)
{
    if (BlueprintMO* mo = SelectedMO())
        mo->mMaster = on;
}

bool Blueprint::MOGetMaster() const
{
    const BlueprintMO* mo = SelectedMO();
    return mo && mo->mMaster;
}

// Writes to the entry only. An MO that was already built from it, known by mMOIndex, is not moved
// here.
void Blueprint::MOSetPosX(float x)
{
    if (BlueprintMO* mo = SelectedMO())
        mo->mPosition.mX = x;
}

void Blueprint::MOSetPosY(float y)
{
    if (BlueprintMO* mo = SelectedMO())
        mo->mPosition.mY = y;
}

float Blueprint::MOGetPosX() const
{
    const BlueprintMO* mo = SelectedMO();
    return mo ? mo->mPosition.mX : 0.0f;
}

float Blueprint::MOGetPosY() const
{
    const BlueprintMO* mo = SelectedMO();
    return mo ? mo->mPosition.mY : 0.0f;
}

void Blueprint::MOSetOrientation(float angle)
{
    if (BlueprintMO* mo = SelectedMO())
        mo->mOrientation = angle;
}

float Blueprint::MOGetOrientation() const
{
    const BlueprintMO* mo = SelectedMO();
    return mo ? mo->mOrientation : 0.0f;
}

// One factor goes to both axes, so an entry that had unequal scales loses their ratio: 1,3 set to
// 2 becomes 2,2. MOGetScale still returns both axes, because a loaded entry can hold different
// ones.
void Blueprint::MOSetScale(float scale)
{
    if (BlueprintMO* mo = SelectedMO())
        mo->mScale = VectorF(scale, scale);
}

VectorF Blueprint::MOGetScale() const
{
    const BlueprintMO* mo = SelectedMO();
    return mo ? mo->mScale : VectorF();
}

void Blueprint::MOSetTessellationFactor(float factor)
{
    if (BlueprintMO* mo = SelectedMO())
        mo->mTessellationFactor = factor;
}

// Without a selected entry this gives 0, not the 0.3 that a fresh entry starts with.
float Blueprint::MOGetTessellationFactor() const
{
    const BlueprintMO* mo = SelectedMO();
    return mo ? mo->mTessellationFactor : 0.0f;
}

void Blueprint::MOSetStartHidden(bool on)
{
    if (BlueprintMO* mo = SelectedMO())
        mo->mStartHidden = on;
}

bool Blueprint::MOGetStartHidden() const
{
    const BlueprintMO* mo = SelectedMO();
    return mo && mo->mStartHidden;
}

void Blueprint::MOSetInvisibleInEditor(bool on)
{
    if (BlueprintMO* mo = SelectedMO())
        mo->mInvisibleInEditor = on;
}

bool Blueprint::MOGetInvisibleInEditor() const
{
    const BlueprintMO* mo = SelectedMO();
    return mo && mo->mInvisibleInEditor;
}

// Just the flag changes. Shift and scale of the circle stay in the entry, so switching the shape
// off and on again brings back the same circle.
void Blueprint::MOSetCircleShape(bool on)
{
    if (BlueprintMO* mo = SelectedMO())
        mo->mCircleShape = on;
}

bool Blueprint::MOGetCircleShape() const
{
    const BlueprintMO* mo = SelectedMO();
    return mo && mo->mCircleShape;
}

void Blueprint::MOSetCircleShapeShift(VectorF shift)
{
    if (BlueprintMO* mo = SelectedMO())
        mo->mCircleShapeShift = shift;
}

VectorF Blueprint::MOGetCircleShapeShift() const
{
    const BlueprintMO* mo = SelectedMO();
    return mo ? mo->mCircleShapeShift : VectorF();
}

void Blueprint::MOSetCircleShapeScale(float scale)
{
    if (BlueprintMO* mo = SelectedMO())
        mo->mCircleShapeScale = scale;
}

// The neutral value is 1 here, the same as the default of a fresh entry, so a caller that
// multiplies by it changes nothing when no entry is selected.
float Blueprint::MOGetCircleShapeScale() const
{
    const BlueprintMO* mo = SelectedMO();
    return mo ? mo->mCircleShapeScale : 1.0f;
}

// Works without a selected entry, because the name is kept in the blueprint itself. Nothing is
// renamed by this call; it just stores the cleaned name in mRenameName.
void Blueprint::MOSetRenameName(const std::string& name)
{
    mRenameName = MakeCleanName(name);
}

// ---- Joint entry

void Blueprint::JointSetName(const std::string& name)
{
    if (BlueprintJoint* joint = SelectedJoint())
        joint->mName = MakeCleanName(name);
}

std::string Blueprint::JointGetName() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint ? joint->mName : std::string();
}

// The name is cleaned but not checked against the MO entries, so a name that belongs to no entry
// is stored as well.
void Blueprint::JointSetObjAName(const std::string& name)
{
    if (BlueprintJoint* joint = SelectedJoint())
        joint->mObjAName = MakeCleanName(name);
}

std::string Blueprint::JointGetObjAName() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint ? joint->mObjAName : std::string();
}

// Uses two separate selections, the joint's and the MO's, and does nothing unless both exist. The
// joint receives a copy of the name, so a later rename of the MO does not reach it, and the
// attachment position stays as it was.
void Blueprint::JointSetObjANameBySel()
{
    BlueprintJoint* joint = SelectedJoint();
    const BlueprintMO* mo = SelectedMO();
    // MOSetName already stores a cleaned name, but mName is a public field that can be filled in
    // other ways, so the name is cleaned here as well.
    if (joint && mo)
        joint->mObjAName = MakeCleanName(mo->mName);
}

void Blueprint::JointSetObjAPosX(float x)
{
    if (BlueprintJoint* joint = SelectedJoint())
        joint->mObjAPos.mX = x;
}

void Blueprint::JointSetObjAPosY(float y)
{
    if (BlueprintJoint* joint = SelectedJoint())
        joint->mObjAPos.mY = y;
}

float Blueprint::JointGetObjAPosX() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint ? joint->mObjAPos.mX : 0.0f;
}

float Blueprint::JointGetObjAPosY() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint ? joint->mObjAPos.mY : 0.0f;
}

void Blueprint::JointSetObjAByPic(bool on)
{
    if (BlueprintJoint* joint = SelectedJoint())
        joint->mObjAByPic = on;
}

bool Blueprint::JointGetObjAByPic() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint && joint->mObjAByPic;
}

void Blueprint::JointSetObjBName(const std::string& name)
{
    if (BlueprintJoint* joint = SelectedJoint())
        joint->mObjBName = MakeCleanName(name);
}

std::string Blueprint::JointGetObjBName() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint ? joint->mObjBName : std::string();
}

// Side B's counterpart of JointSetObjANameBySel, with the same need for both selections. The name
// is not compared with side A, so both sides can end up naming the same MO.
void Blueprint::JointSetObjBNameBySel()
{
    BlueprintJoint* joint = SelectedJoint();
    const BlueprintMO* mo = SelectedMO();
    if (joint && mo)
        joint->mObjBName = MakeCleanName(mo->mName);
}

void Blueprint::JointSetObjBPosX(float x)
{
    if (BlueprintJoint* joint = SelectedJoint())
        joint->mObjBPos.mX = x;
}

void Blueprint::JointSetObjBPosY(float y)
{
    if (BlueprintJoint* joint = SelectedJoint())
        joint->mObjBPos.mY = y;
}

float Blueprint::JointGetObjBPosX() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint ? joint->mObjBPos.mX : 0.0f;
}

float Blueprint::JointGetObjBPosY() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint ? joint->mObjBPos.mY : 0.0f;
}

void Blueprint::JointSetObjBByPic(bool on)
{
    if (BlueprintJoint* joint = SelectedJoint())
        joint->mObjBByPic = on;
}

bool Blueprint::JointGetObjBByPic() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint && joint->mObjBByPic;
}

// Keeps the joint's own angle and the angle of its first pose in step. Setting 0.5 on a joint
// without poses stores 0.5, creates the pose "Idle 1" and gives that pose 0.5 too.
// SetSelectedPoseAngle covers the other direction, from the pose to the joint.
void Blueprint::JointSetAngle(float angle)
{
    BlueprintJoint* joint = SelectedJoint();
    if (!joint)
        return;
    joint->mAngle = angle;
    // EnsureIdlePose would also act on a list that starts with another name, so it is called for
    // an empty list only; a list that has poses keeps its order and names.
    if (joint->mPoses.GetCount() == 0)
        joint->mPoses.EnsureIdlePose();
    // The count is read again because data[0] may only be touched when a pose exists; if the list
    // is still empty, just mAngle is set.
    if (joint->mPoses.GetCount() > 0)
        joint->mPoses.mList.data[0]->mAngle = angle;
}

float Blueprint::JointGetAngle() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint ? joint->mAngle : 0.0f;
}

void Blueprint::JointSetMountJoint(bool on)
{
    if (BlueprintJoint* joint = SelectedJoint())
    {
        joint->mMountJoint = on;
        // Turning the mount on ends automatic mounting to the world, as JointSetAutoMountToWorld
        // ends the mount in return. Turning it off changes no other flag.
        if (on)
            joint->mAutoMountToWorld = false;
    }
}

bool Blueprint::JointGetMountJoint() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint && joint->mMountJoint;
}

void Blueprint::JointSetInvoluntary(bool on)
{
    if (BlueprintJoint* joint = SelectedJoint())
        joint->mInvoluntary = on;
}

bool Blueprint::JointGetInvoluntary() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint && joint->mInvoluntary;
}

void Blueprint::JointSetAutoMountToObjects(bool on)
{
    if (BlueprintJoint* joint = SelectedJoint())
    {
        joint->mAutoMountToObjects = on;
        // Automatic mounting to objects implies a mount joint, so switching it on sets that flag
        // too. Switching it off leaves mMountJoint on, so the joint can still be a plain mount
        // joint.
        if (on)
            joint->mMountJoint = true;
    }
}

bool Blueprint::JointGetAutoMountToObjects() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint && joint->mAutoMountToObjects;
}

void Blueprint::JointSetAutoMountToTerrain(bool on)
{
    if (BlueprintJoint* joint = SelectedJoint())
    {
        joint->mAutoMountToTerrain = on;
        // The same one-way rule as for objects: on also sets mMountJoint, off leaves it alone.
        if (on)
            joint->mMountJoint = true;
    }
}

bool Blueprint::JointGetAutoMountToTerrain() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint && joint->mAutoMountToTerrain;
}

// While this flag is on, JointSwapAB and JointInvertPoses refuse to work on the joint, so
// switching it has an effect beyond mounting.
void Blueprint::JointSetAutoMountToWorld(bool on)
{
    if (BlueprintJoint* joint = SelectedJoint())
    {
        joint->mAutoMountToWorld = on;
        if (on)
            joint->mMountJoint = false;
    }
}

bool Blueprint::JointGetAutoMountToWorld() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint && joint->mAutoMountToWorld;
}

void Blueprint::JointSetGearJoint(bool on)
{
    if (BlueprintJoint* joint = SelectedJoint())
        joint->mGearJoint = on;
}

bool Blueprint::JointGetGearJoint() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint && joint->mGearJoint;
}

// Stored whether or not mGearJoint is set, so the choice survives switching the gear off and on.
void Blueprint::JointSetGearPinObjects(bool on)
{
    if (BlueprintJoint* joint = SelectedJoint())
        joint->mGearPinObjects = on;
}

bool Blueprint::JointGetGearPinObjects() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint && joint->mGearPinObjects;
}

// Trades the name, position and picture flag of the two sides and then negates the pose angles,
// because a relative angle changes its sign when the two objects change places.
void Blueprint::JointSwapAB()
{
    BlueprintJoint* joint = SelectedJoint();
    // Tested before the first swap so that the entry is not left half exchanged. JointInvertPoses
    // tests the same conditions, so a swap that gets past this point also has its poses inverted.
    if (!joint || joint->mAutoMountToWorld)
        return;
    std::swap(joint->mObjAName, joint->mObjBName);
    std::swap(joint->mObjAPos, joint->mObjBPos);
    std::swap(joint->mObjAByPic, joint->mObjBByPic);
    JointInvertPoses();
}

// Negates the angles of the selected joint's poses and leaves other joints alone: 0.5 becomes
// -0.5. A second call restores them. An empty pose list is left as it is.
void Blueprint::JointInvertPoses()
{
    BlueprintJoint* joint = SelectedJoint();
    if (!joint || joint->mAutoMountToWorld)
        return;
    for (int32_t i = 0; i < joint->mPoses.GetCount(); ++i)
        joint->mPoses.mList.data[i]->mAngle = -joint->mPoses.mList.data[i]->mAngle;
}

// ---- PS entry

void Blueprint::PSSetName(const std::string& name)
{
    if (BlueprintPS* ps = SelectedPS())
        ps->mName = MakeCleanName(name);
}

std::string Blueprint::PSGetName() const
{
    const BlueprintPS* ps = SelectedPS();
    return ps ? ps->mName : std::string();
}

void Blueprint::PSSetLinkObjName(const std::string& name)
{
    if (BlueprintPS* ps = SelectedPS())
        ps->mLinkObjName = name;
}

std::string Blueprint::PSGetLinkObjName() const
{
    const BlueprintPS* ps = SelectedPS();
    return ps ? ps->mLinkObjName : std::string();
}

void Blueprint::PSSetLinkObjPosX(float x)
{
    if (BlueprintPS* ps = SelectedPS())
        ps->mLinkObjPos.mX = x;
}

void Blueprint::PSSetLinkObjPosY(float y)
{
    if (BlueprintPS* ps = SelectedPS())
        ps->mLinkObjPos.mY = y;
}

float Blueprint::PSGetLinkObjPosX() const
{
    const BlueprintPS* ps = SelectedPS();
    return ps ? ps->mLinkObjPos.mX : 0.0f;
}

float Blueprint::PSGetLinkObjPosY() const
{
    const BlueprintPS* ps = SelectedPS();
    return ps ? ps->mLinkObjPos.mY : 0.0f;
}

void Blueprint::PSSetLinkObjByPic(bool on)
{
    if (BlueprintPS* ps = SelectedPS())
        ps->mLinkObjByPic = on;
}

bool Blueprint::PSGetLinkObjByPic() const
{
    const BlueprintPS* ps = SelectedPS();
    return ps && ps->mLinkObjByPic;
}

void Blueprint::PSSetLinkObjOrientation(float angle)
{
    if (BlueprintPS* ps = SelectedPS())
        ps->mLinkObjOrientation = angle;
}

float Blueprint::PSGetLinkObjOrientation() const
{
    const BlueprintPS* ps = SelectedPS();
    return ps ? ps->mLinkObjOrientation : 0.0f;
}

// Points the particle system along the line from the origin of the link position to that position.
// A position of 0,2 gives about 1.571 radians, and 0,0 gives 0. The angle is computed once, so it
// must be asked for again after the position changes.
void Blueprint::PSOrientAwayFromCOM()
{
    if (BlueprintPS* ps = SelectedPS())
        ps->mLinkObjOrientation = std::atan2(ps->mLinkObjPos.mY, ps->mLinkObjPos.mX);
}

void Blueprint::PSSetLayer(int32_t layer)
{
    if (BlueprintPS* ps = SelectedPS())
        ps->mLayer = layer;
}

int32_t Blueprint::PSGetLayer() const
{
    const BlueprintPS* ps = SelectedPS();
    return ps ? ps->mLayer : 0;
}

// The override settings belong to the built PS object, not to the blueprint entry, which has no
// field for them; copying or saving the entry does not carry them. With an entry selected but no
// object found, the result is still false.
bool Blueprint::PSGetAllowOverride() const
{
    const PS* ps = FindSelectedPSObject();
    return ps && ps->mAllowOverride;
}

void Blueprint::PSSetAllowOverride(bool on)
{
    if (PS* ps = FindSelectedPSObject())
        ps->mAllowOverride = on;
}

std::string Blueprint::PSGetOverrideName() const
{
    const PS* ps = FindSelectedPSObject();
    return ps ? ps->mOverrideName : std::string();
}

// The name is stored whether or not mAllowOverride is on. Without a built object the call has no
// effect, and the name is not kept for later.
void Blueprint::PSSetOverrideName(const std::string& name)
{
    if (PS* ps = FindSelectedPSObject())
        ps->mOverrideName = name;
}

// ---- Light entry

void Blueprint::LightSetName(const std::string& name)
{
    if (BlueprintLight* light = SelectedLight())
        light->mName = MakeCleanName(name);
}

std::string Blueprint::LightGetName() const
{
    const BlueprintLight* light = SelectedLight();
    return light ? light->mName : std::string();
}

// The link is by name alone: the cleaned text is stored even if no MO entry has that name.
void Blueprint::LightSetLinkObjName(const std::string& name)
{
    if (BlueprintLight* light = SelectedLight())
        light->mLinkObjName = MakeCleanName(name);
}

std::string Blueprint::LightGetLinkObjName() const
{
    const BlueprintLight* light = SelectedLight();
    return light ? light->mLinkObjName : std::string();
}

// Changes the entry only; a light already built from it, known by mLightId, is not moved here.
void Blueprint::LightSetLinkObjPosX(float x)
{
    if (BlueprintLight* light = SelectedLight())
        light->mLinkObjPos.mX = x;
}

void Blueprint::LightSetLinkObjPosY(float y)
{
    if (BlueprintLight* light = SelectedLight())
        light->mLinkObjPos.mY = y;
}

float Blueprint::LightGetLinkObjPosX() const
{
    const BlueprintLight* light = SelectedLight();
    return light ? light->mLinkObjPos.mX : 0.0f;
}

float Blueprint::LightGetLinkObjPosY() const
{
    const BlueprintLight* light = SelectedLight();
    return light ? light->mLinkObjPos.mY : 0.0f;
}

void Blueprint::LightSetLinkObjOrientation(float angle)
{
    if (BlueprintLight* light = SelectedLight())
        light->mLinkObjOrientation = angle;
}

float Blueprint::LightGetLinkObjOrientation() const
{
    const BlueprintLight* light = SelectedLight();
    return light ? light->mLinkObjOrientation : 0.0f;
}

// Searches the entries in order and returns the first match, or -1. The index is a position in
// mLights, so it goes stale when entries are inserted or removed.
int32_t Blueprint::GetLightIndexByID(int32_t id) const
{
    // An entry without a built light has the id -1. Without this test, asking for -1 would return
    // such an entry: with the ids 7, -1, 9 the id 9 gives index 2, while -1 gives -1 and not 1.
    if (id < 0)
        return -1;
    for (int32_t i = 0; i < mLights.count; ++i)
        if (mLights.data[i]->mLightId == id)
            return i;
    return -1;
}

}  // namespace SLV
