// The MO record: the editable properties of one MO, read back into an MO that
// already exists (built from its blueprint). No geometry, pose or velocity:
// the blueprint entry and the assembly keep those. Version 24 is written;
// every older version is read, each field behind the version that brought it.
#include "physics/MO.h"

#include "foundation/File.h"
#include "foundation/Strings.h"
#include "physics/SceneLinks.h"
#include "physics/materials/Material.h"

namespace SLV {

namespace {

// The newest layout Load knows. A new field needs a higher number here, a line in Save and a read
// in Load at the same place behind that version.
constexpr int8_t MORecordVersion = 24;

// Material names that older records used before the materials were renamed.
struct MaterialRename
{
    const char* mOld;
    const char* mNew;
};
// Matched exactly, case included, and applied by Load only to records up to version 20.
constexpr MaterialRename MaterialRenames[] = {{"Moss", "Vegetation Dense"},
                                              {"Metal", "Metal Dense"},
                                              {"Mechanicals", "Mechanical"},
                                              {"Armored Flesh", "Flesh Armored"},
                                              {"Fuel Tank", "Gas Tank"}};

// Changes the name in place: "wood dense" becomes "Wood Dense". Only a to z at the start or after
// a space are raised; an empty name stays empty.
void TitleCase(std::string& name)
{
    for (size_t i = 0; i < name.size(); ++i)
        if (i == 0 || name[i - 1] == ' ')
            if (name[i] >= 'a' && name[i] <= 'z')
                name[i] = char(name[i] - 'a' + 'A');
}

}  // namespace

// The fields carry no tags, so the order of these calls is the format: Load must read the same
// types in the same order, or every later field shifts.
void MO::Save(File& file)
{
    file.SaveChar(MORecordVersion);
    file.SaveInt(mID);
    file.SaveBool(mDontBounceOffMOs);
    file.SaveBool(mDontBounceOffTerrain);
    file.SaveBool(mDontBounceOffAssemblyLinked);
    file.SaveBool(mAllCollisionsOFF);
    file.SaveBool(mDontCollideParticlesPercFlag);
    file.SaveFloat(mDontCollideParticlesPerc);
    file.SaveBool(mDontCollideParticlesSpeedFlag);
    file.SaveFloat(mDontCollideParticlesSpeed);
    file.SaveBool(mApplyGravity);
    file.SaveBool(mAtomizable);
    file.SaveFloat(mAurium);
    file.SaveBool(mInvisible);
    file.SaveFloat(mDensity);
    file.SaveFloat(mThickness);
    file.SaveFloat(mHollowness);
    file.SaveFloat(mHollownessBase);
    file.SaveFloat(mHollownessTune);
    file.SaveFloat(mInertiaMultiplier);
    file.SaveFloat(mSlippery);
    file.SaveFloat(mRestitution);
    file.SaveFloat(mRestitutionWithTerrain);
    file.SaveFloat(mElasticityFactor);
    file.SaveBool(mAllowPlasticDeform);
    file.SaveFloat(mMinimalImpulseToDeform);
    file.SaveFloat(mDeformPower);
    // Holds the place of a reserved flag, which Load reads into a local and drops.
    file.SaveBool(false);
    file.SaveFloat(mMinimalImpulseToBreakHull);
    file.SaveFloat(mMinimalImpulseToBreakCore);
    file.SaveBool(mAllowSleep);
    file.SaveBool(mDenySleepIfJointed);
    file.SaveFloat(mStoredValueA);
    file.SaveFloat(mStoredValueB);
    file.SaveFloat(mAirFriction);
    file.SaveFloat(mAirAngularFriction);
    file.SaveBool(mBalancer);
    file.SaveBool(mBalancerOnlyInAssembly);
    file.SaveBool(mAllowBreaking);
    file.SaveBool(mAllowBreakCore);
    file.SaveFloat(mAfterBreakMulBreakForce);
    file.SaveFloat(mAfterBreakMulBreakParts);
    file.SaveFloat(mBreakMOToMoreParts);
    file.SaveFloat(mBreakLineDirectionShifter);
    file.SaveFloat(mBreakLineRandomizer);
    file.SaveBool(mAllowWounds);
    file.SaveBool(mAllowBurning);
    file.SaveBool(mAllowMelting);
    file.SaveFloat(mBulletDeform);
    file.SaveFloat(mMotionBlurIntensity);
    file.SaveBool(mStopsRayLight);
    file.SaveBool(mFoot);
    file.SaveBool(mWheel);
    file.SaveBool(mUsePhysicsMaterial);
    file.SaveName(mPhysicsMaterialName);
    // A presence byte: the material's own data follows only after a 1, and Load branches on it.
    file.SaveChar(mPrivateMaterial ? 1 : 0);
    if (mPrivateMaterial)
        mPrivateMaterial->Save(file);
    file.SaveFloat(mHullWidth);
    file.SaveFloat(mHullRadius);
    file.SaveBool(mZOrderFront);
    file.SaveBool(mZOrderBack);
    mSoundSets.Save(file);
}

// Walks the record in Save's order. For a field the record is too old to hold, some branches set a
// fixed default, while those without an else, such as gravity or mAurium, keep what the MO already
// has. Derived state is refreshed along the way, once the fields read for it are in.
void MO::Load(File& file)
{
    int version = int8_t(file.ReadByte());
    // A higher number is read with the version 24 layout.
    if (version > MORecordVersion)
        version = MORecordVersion;
    // The saved id is read only to move past it; the MO keeps its own mID.
    file.ReadInt();
    file.LoadBool(mDontBounceOffMOs);
    if (version >= 18)
        file.LoadBool(mDontBounceOffTerrain);
    else
        mDontBounceOffTerrain = false;
    file.LoadBool(mDontBounceOffAssemblyLinked);
    if (version >= 12)
        file.LoadBool(mAllCollisionsOFF);
    else
        mAllCollisionsOFF = false;
    // Older records get the same defaults as MOProperties. The speed limit is held squared, so
    // 10000 stands for a speed of 100.
    if (version >= 22)
    {
        file.LoadBool(mDontCollideParticlesPercFlag);
        file.LoadFloat(mDontCollideParticlesPerc);
        file.LoadBool(mDontCollideParticlesSpeedFlag);
        file.LoadFloat(mDontCollideParticlesSpeed);
    }
    else
    {
        mDontCollideParticlesPercFlag = false;
        mDontCollideParticlesPerc = 0.8f;
        mDontCollideParticlesSpeedFlag = false;
        mDontCollideParticlesSpeed = 10000.0f;
    }
    // Comes after mAllCollisionsOFF and the particle flags have their final values.
    UpdateGridRegistration();

    if (version >= 13)
        file.LoadBool(mApplyGravity);
    if (version >= 14)
        file.LoadBool(mAtomizable);
    if (version >= 16)
        file.LoadFloat(mAurium);
    if (version >= 15)
        file.LoadBool(mInvisible);
    file.LoadFloat(mDensity);
    file.LoadFloat(mThickness);
    if (version >= 4)
        file.LoadFloat(mHollowness);
    if (version >= 8)
    {
        file.LoadFloat(mHollownessBase);
        file.LoadFloat(mHollownessTune);
        // Keeps base + tune equal to mHollowness, which wins on a mismatch: with 0.8 stored beside
        // 0.5 and 0.1, base becomes 0.8 and tune 0. The compare is exact, so even a rounding
        // difference folds the tune into the base.
        if (mHollownessBase + mHollownessTune != mHollowness)
        {
            mHollownessBase = mHollowness;
            mHollownessTune = 0.0f;
        }
    }
    else
    {
        mHollownessBase = mHollowness;
        mHollownessTune = 0.0f;
    }
    if (version >= 7)
        file.LoadFloat(mInertiaMultiplier);
    // Density, thickness, hollowness and the inertia multiplier must all be read by now. Mass is
    // updated before inertia.
    UpdateMass();
    UpdateInertia();

    file.LoadFloat(mSlippery);
    file.LoadFloat(mRestitution);
    file.LoadFloat(mRestitutionWithTerrain);
    // Takes up the slot where Save puts mElasticityFactor; the MO's current factor stays.
    file.ReadFloat();
    file.LoadBool(mAllowPlasticDeform);
    // The flag is still read from old records to keep the position right, then overruled: up to
    // version 20 denting is off whatever was saved.
    if (version <= 20)
        mAllowPlasticDeform = false;
    file.LoadFloat(mMinimalImpulseToDeform);
    file.LoadFloat(mDeformPower);
    bool reserved = false;
    file.LoadBool(reserved);
    file.LoadFloat(mMinimalImpulseToBreakHull);
    file.LoadFloat(mMinimalImpulseToBreakCore);
    file.LoadBool(mAllowSleep);
    file.LoadBool(mDenySleepIfJointed);
    file.LoadFloat(mStoredValueA);
    file.LoadFloat(mStoredValueB);
    file.LoadFloat(mAirFriction);
    file.LoadFloat(mAirAngularFriction);
    file.LoadBool(mBalancer);
    file.LoadBool(mBalancerOnlyInAssembly);
    if (version >= 5)
        file.LoadBool(mAllowBreaking);
    file.LoadBool(mAllowBreakCore);
    if (version >= 9)
    {
        file.LoadFloat(mAfterBreakMulBreakForce);
        file.LoadFloat(mAfterBreakMulBreakParts);
    }
    // Before version 10 the same slot held a whole number, so a stored 3 becomes 3.0. Reading it
    // as a float would misread its bits.
    if (version >= 10)
        file.LoadFloat(mBreakMOToMoreParts);
    else
    {
        int32_t parts = 2;
        file.LoadInt(parts);
        mBreakMOToMoreParts = float(parts);
    }
    file.LoadFloat(mBreakLineDirectionShifter);
    file.LoadFloat(mBreakLineRandomizer);
    if (version >= 19)
    {
        file.LoadBool(mAllowWounds);
        file.LoadBool(mAllowBurning);
        file.LoadBool(mAllowMelting);
    }
    else
    {
        mAllowWounds = true;
        mAllowBurning = true;
        mAllowMelting = true;
    }
    file.LoadFloat(mBulletDeform);
    file.LoadFloat(mMotionBlurIntensity);
    if (version >= 20)
        file.LoadBool(mStopsRayLight);
    else
        mStopsRayLight = false;
    if (version >= 23)
    {
        file.LoadBool(mFoot);
        file.LoadBool(mWheel);
    }
    else
    {
        mFoot = false;
        mWheel = false;
    }

    if (version >= 2)
    {
        file.LoadBool(mUsePhysicsMaterial);
        file.LoadName(mPhysicsMaterialName);
        if (version <= 20)
            for (const MaterialRename& rename : MaterialRenames)
                if (mPhysicsMaterialName == rename.mOld)
                {
                    mPhysicsMaterialName = rename.mNew;
                    break;
                }
        // Runs after the renames, so a record without a name ends up with "Default".
        if (mPhysicsMaterialName.empty())
            mPhysicsMaterialName = "Default";
        if (version < 16)
            TitleCase(mPhysicsMaterialName);
        // Mirrors the presence byte in Save. An existing private material is reused and loaded
        // over; a zero byte deletes it, and the pointer is nulled so that nothing owned dangles.
        if (file.ReadByte() != 0)
        {
            if (!mPrivateMaterial)
                mPrivateMaterial = new Material;
            mPrivateMaterial->Load(file);
        }
        else
        {
            delete mPrivateMaterial;
            mPrivateMaterial = nullptr;
        }
        // Must follow both the name and the private material, since either may just have changed
        // or been deleted.
        RefreshMaterialPointer();
    }

    if (version >= 3)
    {
        file.LoadFloat(mHullWidth);
        file.LoadFloat(mHullRadius);
        // The hull is computed from the two values just read; records before version 3 leave the
        // hull as it was.
        mShape.ComputeHull(mHullWidth, mHullRadius);
    }
    if (version >= 24)
    {
        file.LoadBool(mZOrderFront);
        file.LoadBool(mZOrderBack);
    }
    else
    {
        mZOrderFront = false;
        mZOrderBack = false;
    }
    // Records before version 11 hold no sound sets, and any the MO already had are removed.
    if (version >= 11)
    {
        std::string base;
        // Only versions 11 to 16 pass the scene's folder, and only when the MO has a scene;
        // otherwise base stays empty.
        if (version <= 16 && mScene)
            base = GetSceneFileFolder(mScene);
        mSoundSets.Load(file, base);
    }
    else
        mSoundSets.DeleteAll();
}

}  // namespace SLV
