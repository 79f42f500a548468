/*
 * Holds the working rules of a material: which sound fits an impulse or a broken length, how its
 * four resource shares add up to 1, and how names turn into pictures and particle systems. Names
 * are the lasting data and pointers are found from them: a decal looks up its picture on first
 * use, while the particle systems wait for a call of RelinkPSs. That call has to be repeated when
 * the names or the list of systems change. The resource setters all end in NormalizeResources, so
 * setting one share can move the others.
 */
#include "physics/materials/Material.h"

#include <cmath>
#include <ostream>

#include "foundation/File.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "render/Picture.h"
#include "render/PictureMan.h"

namespace SLV {

namespace {

const char* const DefaultBreakEdgeTexture = "Decals\\Decals1 Break Edge.png";

}  // namespace

// --- DecalSettings -----------------------------------------------------------

void DecalSettings::Reset()
{
    *this = DecalSettings();
}

// Sides below 1 are raised to 1, which keeps the divisions valid. A grid of (4, 1) gives cells of
// (0.25, 1).
void DecalSettings::SetMultiTexture(VectorI grid)
{
    mMultiTexture.mX = grid.mX < 1 ? 1 : grid.mX;
    mMultiTexture.mY = grid.mY < 1 ? 1 : grid.mY;
    mCellSize = VectorF(1.0f / float(mMultiTexture.mX), 1.0f / float(mMultiTexture.mY));
}

// The found picture and the failure mark belong to the old name; unless both are dropped,
// GetPicture would go on answering for it.
void DecalSettings::SetTexture(const std::string& name)
{
    mTexture = name;
    mPicture = nullptr;
    mPictureFailed = false;
}

void DecalSettings::Clear()
{
    mTexture.clear();
    mMultiTexture = VectorI(1, 1);
    mCellSize = VectorF(1.0f, 1.0f);
}

Picture* DecalSettings::GetPicture()
{
    // Either outcome is kept: after a failed lookup, an empty name or a refused one, later calls
    // return null at once until SetTexture is called.
    if (mPicture || mPictureFailed)
        return mPicture;
    // The name comes from a record: it may not leave the textures folder.
    if (!mTexture.empty() && IsInsideRelativeName(mTexture) && gPictureMan)
        mPicture = gPictureMan->GetPicture(u"Textures\\" + StringToWString(mTexture));
    if (mPicture)
        mPicture->mFreeable = 0;
    mPictureFailed = mPicture == nullptr;
    return mPicture;
}

// --- Material ----------------------------------------------------------------

Material::Material()
{
    SetBreakEdgeToDefault();
    SetBreakEdgeTextureToDefault();
}

void Material::SetBreakEdgeTextureToDefault()
{
    mBreakEdgeDecal.SetTexture(DefaultBreakEdgeTexture);
    mBreakEdgeDecal.SetMultiTexture(VectorI(4, 1));
}

void Material::SetBreakEdgeToDefault()
{
    mBreakEdgeDecal.mOpacity = IntervalF(1.0f, 1.0f);
    mBreakEdgeDecal.mSize = IntervalF(10.0f, 10.0f);
    mBreakEdgeDecalsDistance = IntervalF(0.1f, 0.1f);
}

// Copies by saving the other material and loading the result here, so only what Save writes and
// Load reads is carried over.
void Material::CopyFrom(const Material& other)
{
    // Without this, a material would be loaded over itself.
    if (&other == this)
        return;
    File file;
    const_cast<Material&>(other).Save(file);
    // A failed seek is only logged; the load is still tried.
    if (file.GetSize() < 0 || !file.Seek(0))
        SLVLogger::Warning("File - wrong seek");
    Load(file);
}

void Material::NormalizeResources(int changedIndex)
{
    float* shares[4] = {&mResMetals, &mResCarbon, &mResWater, &mResSilicon};
    if (changedIndex < 0 || changedIndex >= 4)
        changedIndex = 0;
    for (float* share : shares)
    {
        if (*share > 1.0f)
            *share = 1.0f;
        else if (!(*share >= 0.0f))
            *share = 0.0f;
    }
    float excess = mResMetals + mResCarbon + mResWater + mResSilicon - 1.0f;
    int j = changedIndex;
    for (int round = 0; round < 4 && excess != 0.0f; ++round)
    {
        // The changed share comes last in the ring, so the value just set is kept apart from its
        // limits and rounding.
        j = (j + 1) % 4;
        float& share = *shares[j];
        float rest = share - excess;
        if (excess > 0.0f && rest < 0.0f)
        {
            // This share cannot cover the surplus, so it drops to 0 and the remainder goes on to
            // the next one.
            share = 0.0f;
            excess = -rest;
            continue;
        }
        share = rest;
        break;
    }
}

void Material::SetAuriumChargePerKG(float value)
{
    // Negative, infinite and NaN values all become 0.
    mAuriumChargePerKG = value >= 0.0f && std::isfinite(value) ? value : 0.0f;
}

void Material::SetResMetals(float value)
{
    mResMetals = value;
    NormalizeResources(0);
}

void Material::SetResCarbon(float value)
{
    mResCarbon = value;
    NormalizeResources(1);
}

void Material::SetResWater(float value)
{
    mResWater = value;
    NormalizeResources(2);
}

void Material::SetResSilicon(float value)
{
    mResSilicon = value;
    NormalizeResources(3);
}

namespace {

// Highest level first: a named level above its threshold whose set exists.
std::string PickByImpulse(const std::string* names, const float* limits, int levels, float impulse,
                          const SoundSetMan& sets)
{
    // The impulse must exceed the limit, not just equal it. With limits 1, 5 and 20, an impulse of
    // 12 takes the middle level, or the lowest if the middle one has no name or no sound set.
    for (int i = levels - 1; i >= 0; --i)
        if (!names[i].empty() && limits[i] < impulse && sets.GetByName(names[i]))
            return names[i];
    return {};
}

}  // namespace

std::string Material::GetGrindSoundName(float impulse) const
{
    return PickByImpulse(mGrindSounds, mGrindSoundMinImpulses, ImpulseSoundLevels, impulse, mSoundSets);
}

std::string Material::GetHitSoundName(float impulse) const
{
    return PickByImpulse(mHitSounds, mHitSoundMinImpulses, ImpulseSoundLevels, impulse, mSoundSets);
}

std::string Material::GetBreakSoundName(float lineLength) const
{
    // Unlike the impulse sounds, a length equal to the limit is enough here.
    for (int i = BreakSoundLevels - 1; i >= 0; --i)
        if (!mBreakSounds[i].empty() && lineLength >= mBreakSoundMinLineLengths[i] &&
            mSoundSets.GetByName(mBreakSounds[i]))
            return mBreakSounds[i];
    return {};
}

std::string Material::GetFootstepSoundName(float impulse) const
{
    // Level n is tested against hit limit n - 1, as footsteps have no limits of their own; the
    // names are built as Footstep1, Footstep2 and so on.
    for (int n = ImpulseSoundLevels; n >= 1; --n)
    {
        std::string name = "Footstep" + IntToString(n);
        if (impulse > mHitSoundMinImpulses[n - 1] && mSoundSets.GetByName(name))
            return name;
    }
    // The plain set has no limit, so it also serves the weakest steps.
    return mSoundSets.GetByName("Footstep") ? std::string("Footstep") : std::string();
}

// The pointers lead into this material and last only as long as it does. RelinkPSs uses them
// without a null test, so every index below PSListCount needs a case here.
MaterialPSList Material::GetPSList(int index)
{
    switch (index)
    {
    case 0: return {&mAuriumChargePSNames, &mAuriumChargePSs};
    case 1: return {&mDentPSNames, &mDentPSs};
    case 2: return {&mEntryHolePSNames, &mEntryHolePSs};
    case 3: return {&mExitHolePSNames, &mExitHolePSs};
    case 4: return {&mGrindPSNames, &mGrindPSs};
    case 5: return {&mHitPSNames, &mHitPSs};
    case 6: return {&mBurnPSNames, &mBurnPSs};
    case 7: return {&mAshPSNames, &mAshPSs};
    case 8: return {&mMeltPSNames, &mMeltPSs};
    case 9: return {&mExplosionPSNames, &mExplosionPSs};
    default: return {nullptr, nullptr};
    }
}

DecalSettings* Material::GetDecal(int index)
{
    DecalSettings* decals[DecalCount] = {&mDentDecal,  &mEntryHoleDecal, &mExitHoleDecal,
                                         &mGrindDecal, &mHitDecal,       &mBreakDecal,
                                         &mBreakEdgeDecal, &mBurnDecal,  &mMeltDecal};
    // An index outside the table gives null, which callers must expect.
    return index >= 0 && index < DecalCount ? decals[index] : nullptr;
}

void Material::RelinkPSs(const PSList& list)
{
    const DefaultMan<PS>& systems = list.mPSs;
    for (int l = 0; l < PSListCount; ++l)
    {
        MaterialPSList ps = GetPSList(l);
        const int n = ps.mNames->count;
        if (ps.mPSs->capacity < n)
            ps.mPSs->SetSize(ps.mPSs->count, n);
        // The count is set to the number of names, so entry i of the pointers always belongs to
        // name i.
        ps.mPSs->SetSize(n, ps.mPSs->capacity);
        for (int i = 0; i < n; ++i)
        {
            // A name without a system stays null in its place. If several systems share a name,
            // the first in the list is taken.
            PS* found = nullptr;
            const std::string& name = ps.mNames->strings[size_t(i)];
            for (int k = 0; k < systems.count && !found; ++k)
                if (systems.data[k]->mName == name)
                    found = systems.data[k];
            ps.mPSs->data[i] = found;
        }
    }
}

std::ostream& operator<<(std::ostream& out, const Material& material)
{
    return out << "Material, name: \"" << material.mName << "\"; metals: " << FloatToString(material.mResMetals, 4)
               << "; carbon: " << FloatToString(material.mResCarbon, 4)
               << "; water: " << FloatToString(material.mResWater, 4)
               << "; silicon: " << FloatToString(material.mResSilicon, 4);
}

}  // namespace SLV
