// Makes the materials file shipped as data/Scenes/slv_default_materials.xml:
// the material list record in the archive's XML form, written by the engine's
// own MaterialMan::Save. Sound sets stay empty until the material effects
// that play them come.
//
//   make_materials <data folder>

#include "foundation/File.h"
#include "physics/materials/MaterialMan.h"
#include "platform/win/WinApi.h"

#include <cstdio>
#include <string>

using namespace SLV;

namespace {

struct MaterialValues
{
    const char* mName;
    float mDensity;
    float mFriction;
    // Metals, carbon, water, silicon; they add up to 1.
    float mShares[4];
    bool mAllowBurning;
    bool mAllowMelting;
    bool mAllowFreeze;
    bool mAllowGrind;
    bool mHardHits;
    bool mExplodeWhenBroken;
    float mBurnStartTemperature;
    float mBurnStopTemperature;
    float mBurnTime;
    float mMeltSpeed;
    float mTemperatureFrozen;
    float mAuriumChargePerKG;
};

const MaterialValues Materials[] = {
    {"Default", 1.0f, 0.5f, {0.25f, 0.25f, 0.25f, 0.25f}, false, true, false, false, false, false, 0.8f, 0.7f, 1.0f,
     1.0f, -0.7f, 0.0f},
    {"Vegetation Dense", 0.8f, 0.7f, {0.0f, 0.6f, 0.4f, 0.0f}, true, false, true, false, false, false, 0.6f, 0.5f,
     2.0f, 1.0f, -0.5f, 0.0f},
    {"Metal Dense", 7.8f, 0.4f, {1.0f, 0.0f, 0.0f, 0.0f}, false, true, false, true, true, false, 0.8f, 0.7f, 1.0f,
     0.5f, -0.9f, 1.0f},
    {"Mechanical", 3.0f, 0.45f, {0.7f, 0.1f, 0.0f, 0.2f}, false, true, false, true, true, false, 0.8f, 0.7f, 1.0f,
     0.7f, -0.8f, 0.5f},
    {"Flesh Armored", 1.3f, 0.6f, {0.1f, 0.4f, 0.5f, 0.0f}, true, false, true, false, false, false, 0.7f, 0.6f, 1.5f,
     1.0f, -0.6f, 0.0f},
    {"Gas Tank", 0.6f, 0.4f, {0.9f, 0.1f, 0.0f, 0.0f}, true, true, false, true, true, true, 0.5f, 0.4f, 0.5f, 1.0f,
     -0.8f, 0.0f},
    // What the demo world is made of, so that each resource can be gathered.
    {"Rock", 2.6f, 0.8f, {0.1f, 0.0f, 0.0f, 0.9f}, false, true, false, true, true, false, 0.8f, 0.7f, 1.0f, 0.3f,
     -0.9f, 0.0f},
    {"Wood", 0.7f, 0.6f, {0.0f, 0.8f, 0.2f, 0.0f}, true, false, false, true, false, false, 0.6f, 0.5f, 3.0f, 1.0f,
     -0.5f, 0.0f},
    {"Ice", 0.9f, 0.05f, {0.0f, 0.0f, 1.0f, 0.0f}, false, true, true, true, false, false, 0.8f, 0.7f, 1.0f, 2.0f,
     -0.1f, 0.0f},
    {"Aurium Ore", 4.0f, 0.7f, {0.6f, 0.0f, 0.0f, 0.4f}, false, true, false, true, true, false, 0.8f, 0.7f, 1.0f,
     0.3f, -0.9f, 5.0f},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_materials <data folder>\n");
        return 2;
    }
    MaterialMan list;
    for (const MaterialValues& values : Materials)
    {
        Material* material = list.AddNew();
        if (!material)
            return 1;
        material->mName = values.mName;
        material->mDensity = values.mDensity;
        material->mFriction = values.mFriction;
        material->mResMetals = values.mShares[0];
        material->mResCarbon = values.mShares[1];
        material->mResWater = values.mShares[2];
        material->mResSilicon = values.mShares[3];
        material->mAllowBurning = values.mAllowBurning;
        material->mAllowMelting = values.mAllowMelting;
        material->mAllowFreeze = values.mAllowFreeze;
        material->mAllowGrind = values.mAllowGrind;
        material->mHardHits = values.mHardHits;
        material->mExplodeWhenBroken = values.mExplodeWhenBroken;
        material->mBurnStartTemperature = values.mBurnStartTemperature;
        material->mBurnStopTemperature = values.mBurnStopTemperature;
        material->mBurnTime = values.mBurnTime;
        material->mMeltSpeed = values.mMeltSpeed;
        material->mTemperatureFrozen = values.mTemperatureFrozen;
        material->mAuriumChargePerKG = values.mAuriumChargePerKG;
        if (values.mAllowGrind)
            material->mGrindMinImpulse = 300.0f;
        material->mHitMinImpulse = 200.0f;
    }
    list.selected = 0;

    File file;
    file.ClearXml();
    list.Save(file);
    const std::string path = std::string(argv[1]) + "/Scenes/slv_default_materials.xml";
    if (!file.SaveFullPath(win::EnginePath(path)))
    {
        std::fprintf(stderr, "make_materials: %s could not be written\n", path.c_str());
        return 1;
    }
    return 0;
}
