// Fading every particle of a PS in or out at once, the sounds a PS leaves
// behind, and the renaming of a tree's texture and sound files after a
// package was unpacked.
#include <string>

#include "audio/Sound.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "particles/PS.h"

namespace SLV {

// Turns the particles of this PS towards fading in; child systems are not visited. A particle
// already fading in keeps its rate, so a repeated call doesn't restart it.
void PS::FadeInAllParticles()
{
    // The default range is stored before SetDoFadeAlpha runs, and only when fading in isn't fully
    // set up yet.
    if (mFades.count == 0 || !mFadeInEnabled || !mDoFadeAlpha)
    {
        mFadeAlphaFadeInMin = 0.6f;
        mFadeAlphaFadeInMax = 1.4f;
        SetDoFadeAlpha(true);
    }
    if (mFades.count == 0)
        return;
    // Live and sleeping particles sit in two lists linked by slot index, and a negative index ends
    // each.
    for (const int32_t head : {mLiveHead, mSleepingHead})
        for (int32_t s = head; s >= 0; s = mSlots.data[s].mNext)
        {
            ParticleFade& fade = mFades.data[s];
            if (fade.mFadingIn)
                continue;
            // Starting from the alpha the particle has now avoids a jump in its look.
            fade.mAlpha = float(mColors.data[s].mAlpha);
            fade.mStaying = 0;
            fade.mFadingIn = 1;
            fade.mRate = Draw(mFadeInRateMin, mFadeInRateMax);
        }
}

// Turns particles towards fading out, then does the same through the whole subtree, even when this
// PS has no fade records. min and max are stored only if fading out isn't fully set up; otherwise
// they have no effect here.
void PS::FadeOutAllParticles(float min, float max)
{
    if (mFades.count == 0 || !mFadeOutEnabled || !mDoFadeAlpha)
    {
        mFadeAlphaFadeOutMin = min;
        mFadeAlphaFadeOutMax = max;
        SetDoFadeAlpha(true);
    }
    if (mFades.count > 0)
        for (const bool sleeping : {false, true})
            for (int32_t s = sleeping ? mSleepingHead : mLiveHead; s >= 0; s = mSlots.data[s].mNext)
            {
                ParticleFade& fade = mFades.data[s];
                // A live particle is skipped when it is neither fading in nor staying, so one
                // already fading out keeps its rate. A sleeping one turns only while fading in:
                // with mFadingIn 0 and mStaying 1, a live particle starts to fade and a sleeping
                // one is left alone.
                if (!fade.mFadingIn && (sleeping || !fade.mStaying))
                    continue;
                fade.mFadingIn = 0;
                fade.mStaying = 0;
                fade.mRate = Draw(mFadeOutRateMin, mFadeOutRateMax);
            }
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->FadeOutAllParticles(0.6f, 1.4f);
}

void PS::ReleaseSounds()
{
    ReleaseOwnerSounds(mAttachedSounds, true);
    mEmitLoopSound = mBoomsLoopSound = nullptr;
}

namespace {

// The file-name part of name looked up among the stored names: prefix plus
// the new name of that entry, else prefix plus the file name itself.
std::string RemappedName(const std::string& name, const StringArray& storedNames, const StringArray& newNames,
                         const std::string& prefix)
{
    // Only a backslash separates folders here; a forward slash stays part of the file name.
    const size_t slash = name.rfind('\\');
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    for (int k = 0; k < storedNames.count; ++k)
        if (storedNames.strings[size_t(k)] == file)
        {
            // An entry without a new name keeps its file name. The first match decides, so later
            // duplicates don't count.
            if (k < newNames.count)
                file = newNames.strings[size_t(k)];
            break;
        }
    return prefix + file;
}

}  // namespace

void PS::RemapTextureNames(const StringArray& storedNames, const StringArray& newNames, const std::string& prefix)
{
    int32_t descendants = 0;
    CountDescendants(descendants);
    // The upper bound is inclusive because index 0 to descendants covers this PS as well as those
    // below it.
    for (int32_t i = 0; i <= descendants; ++i)
    {
        PS* ps = GetPSInTree(this, i);
        if (!ps)
            continue;
        std::string* names[3] = {&ps->mTextureName, &ps->mTrailTextureName, &ps->mGlowTextureName};
        for (int k = 0; k < 3; ++k)
        {
            if (names[k]->empty())
                continue;
            const std::string name = RemappedName(*names[k], storedNames, newNames, prefix);
            // The new names come from the package being read.
            if (!IsInsideRelativeName(name))
            {
                // The field keeps its old name, and the other textures are still handled.
                SLVLogger::Error("PS texture outside the texture folder refused: " + name);
                continue;
            }
            // The order of k must match the names array above.
            if (k == 0)
                ps->SetTextureFromLib(WidenName(name));
            else if (k == 1)
                ps->SetTrailTextureFromLib(WidenName(name));
            else
                ps->SetGlowTexture(name);
        }
    }
}

void PS::RemapSoundFileNames(const StringArray& storedNames, const StringArray& newNames, const std::string& prefix)
{
    int32_t descendants = 0;
    CountDescendants(descendants);
    for (int32_t i = 0; i <= descendants; ++i)
        if (PS* ps = GetPSInTree(this, i))
            ps->mSoundSets.RemapFileNames(storedNames, newNames, prefix);
}

}  // namespace SLV
