// The Light record: a version byte, then the fields in a fixed order; every
// older version reads with defaults for what it lacks.
#include <cmath>
#include <string>

#include "foundation/File.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "physics/PhysicsLinks.h"
#include "world/Light.h"

namespace SLV {

namespace {

// Written first in each record; Load compares the stored number to decide which fields are
// present.
constexpr uint8_t LightRecordVersion = 12;

// A float from outside: one that is not finite is reported and becomes 0.
float LoadFinite(File& file, float current)
{
    // A failed read keeps the caller's current value, while a value that was read but is not
    // finite gives 0.
    float value = current;
    if (!file.LoadFloat(value))
        return current;
    if (!std::isfinite(value))
    {
        SLVLogger::Error("Light::Load() - a value is not a finite number; 0 is used");
        return 0.0f;
    }
    return value;
}

// Maps a byte channel from 0 to 255 onto 0 to 1, so 51 becomes 0.2.
ColorRGBAF ToFloat(const ColorRGBA& c)
{
    return {float(c.mRed) / 255.0f, float(c.mGreen) / 255.0f, float(c.mBlue) / 255.0f, float(c.mAlpha) / 255.0f};
}

}  // namespace

// Nothing marks the fields in the stream, so their order and types must match Load exactly. A new
// field needs a higher version and a matching version test there.
void Light::Save(File& file) const
{
    file.SaveUChar(LightRecordVersion);
    mColor.Save(file);
    file.SaveUChar(mLightGlow);
    file.SaveFloat(mPosition.mX);
    file.SaveFloat(mPosition.mY);
    file.SaveFloat(mRadius);
    file.SaveString(mTextureFN);
    file.SaveName(mName);
    file.SaveBool(mSwitchedOn);
    file.SaveBool(mStartsSwitchedOff);
    file.SaveBool(mDoBlink);
    mBlinkColor1.Save(file);
    mBlinkColor2.Save(file);
    file.SaveFloat(mBlinkTime.mX);
    file.SaveFloat(mBlinkTime.mY);
    file.SaveBool(mRayLight);
    file.SaveFloat(mRayLightTOFalloff);
    file.SaveBool(mSpotLight);
    file.SaveFloat(mSpotLightAngle);
    file.SaveFloat(mSpotLightConeAngle);
    file.SaveBool(mDiscovery);
    // SoundSetMan writes without changing anything; its save is not const.
    const_cast<SoundSetMan&>(mSoundSets).Save(file);
    file.SaveBool(mSelected);
    file.SaveInt(mSceneID);
}

// Only a missing version byte ends the load at once. Later failures are gathered in ok, and each
// read stands to the left of the && so that it still runs after an earlier one has failed.
bool Light::Load(File& file, bool defaultDiscovery)
{
    uint8_t version = 0;
    if (!file.LoadByte(version))
        return false;
    bool ok = mColor.Load(file);
    if (version >= 8)
        ok = file.LoadByte(mLightGlow) && ok;
    mPosition.mX = LoadFinite(file, mPosition.mX);
    mPosition.mY = LoadFinite(file, mPosition.mY);
    mRadius = LoadFinite(file, mRadius);
    mRadiusSq = mRadius * mRadius;
    // Old records of an assembly's light name files under the assembly's own folder.
    const std::string legacyPrefix =
        version <= 9 && mLinkedAssembly && AssemblyCalls() ? AssemblyCalls()->GetAssemblyLegacyPathPrefix(mLinkedAssembly)
                                                           : std::string();
    // Starts from the present name, so a record without a texture, or with an empty or refused
    // name, leaves it as it was.
    std::string texture = mTextureFN;
    if (version >= 4)
    {
        std::string stored;
        ok = file.LoadString(stored) && ok;
        // An empty prefix must be kept out: it would be found at every position and erase nothing,
        // so the loop would not end. The search resumes at the same index because the erasure
        // pulls the rest of the text there.
        if (!legacyPrefix.empty())
            for (size_t at = stored.find(legacyPrefix); at != std::string::npos; at = stored.find(legacyPrefix, at))
                stored.erase(at, legacyPrefix.size());
        if (IsInsideRelativeName(stored))
            texture = stored;
        else if (!stored.empty())
            SLVLogger::Error("Light::Load() - texture name outside the texture folder refused: " + stored);
    }
    ok = file.LoadName(mName) && ok;
    ok = file.LoadBool(mSwitchedOn) && ok;
    ok = file.LoadBool(mStartsSwitchedOff) && ok;
    // The stored switch state is read to keep the stream in step but then replaced: a loaded light
    // begins in its starting state.
    mSwitchedOn = !mStartsSwitchedOff;
    ok = file.LoadBool(mDoBlink) && ok;
    ok = mBlinkColor1.Load(file) && ok;
    ok = mBlinkColor2.Load(file) && ok;
    mBlinkTime.mX = LoadFinite(file, mBlinkTime.mX);
    mBlinkTime.mY = LoadFinite(file, mBlinkTime.mY);
    if (version >= 3)
        ok = file.LoadBool(mRayLight) && ok;
    if (version >= 6)
        mRayLightTOFalloff = LoadFinite(file, mRayLightTOFalloff);
    if (version >= 4)
    {
        ok = file.LoadBool(mSpotLight) && ok;
        mSpotLightAngle = LoadFinite(file, mSpotLightAngle);
        mSpotLightConeAngle = LoadFinite(file, mSpotLightConeAngle);
    }
    if (version >= 7)
        ok = file.LoadBool(mDiscovery) && ok;
    else
        mDiscovery = defaultDiscovery;
    if (version >= 9)
        mSoundSets.Load(file, legacyPrefix);
    else
        mSoundSets.DeleteAll();
    if (version >= 11)
        ok = file.LoadBool(mSelected) && ok;
    if (version >= 12)
        ok = file.LoadInt(mSceneID) && ok;
    else
        mSceneID = -1;

    // The float colours are not stored, so they are derived here, once the byte colours have been
    // read.
    mColorF = ToFloat(mColor);
    mBlinkFrom = ToFloat(mBlinkColor1);
    mBlinkTo = ToFloat(mBlinkColor2);
    // A blink time of 0 or less gives a timer without a limit.
    mBlinkTimer = Timer{.mTimeLimit = mBlinkTime.mX, .mHasLimit = mBlinkTime.mX > 0.0f};
    SetTextureFN(texture);
    Update(0.0f);
    mIncludeInScene = false;
    return ok;
}

}  // namespace SLV
