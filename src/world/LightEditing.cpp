// What the editor does to a light beyond its setters: the quad deformation,
// the outline marks, the texture copied beside a saved scene or blueprint and
// renamed on reading; and the light's own sounds.
#include <cmath>
#include <numbers>

#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "foundation/LibraryFiles.h"
#include "foundation/PathText.h"
#include "foundation/Pi.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "geometry/TOQuad.h"
#include "render/Mesh.h"
#include "world/Light.h"

namespace SLV {

namespace {

ColorRGBA WithAlpha(ColorRGBA color, uint8_t alpha)
{
    color.mAlpha = alpha;
    return color;
}

// Adds exactly two points and two colours, which keeps the arrays in step: each colour belongs to
// the point at the same index. Different end colours make the line fade.
void AddSegment(BasicArray<VectorF>& points, BasicArray<ColorRGBA>& colors, VectorF a, VectorF b,
                const ColorRGBA& colorA, const ColorRGBA& colorB)
{
    points.Add(a);
    points.Add(b);
    colors.Add(colorA);
    colors.Add(colorB);
}

VectorF Along(float angle, float length)
{
    return VectorF(std::cos(angle) * length, std::sin(angle) * length);
}

}  // namespace

// Works from the place and angle saved at the start, not the current ones, so repeated calls
// during one deformation do not add up. mRadius stays as it is; the tip gives only a direction.
void Light::DeformByQuad(const TOQuad& quad, const RectF& rect)
{
    const VectorF start = rect.GetRelativePosition(mDeformStartPosition);
    mPosition = quad.PointAt(start.mX, start.mY);
    const VectorF tip = rect.GetRelativePosition(mDeformStartPosition + Along(mDeformStartAngle, mRadius));
    // Measured from the position just set, so that line has to come first.
    const VectorF axis = quad.PointAt(tip.mX, tip.mY) - mPosition;
    // If the quad brings tip and centre together there is no direction, and the old angle is kept;
    // atan2 would give 0.
    if (axis.mX != 0.0f || axis.mY != 0.0f)
        mSpotLightAngle = std::atan2(axis.mY, axis.mX);
    mChanged = true;
    MarkChanged();
}

// Collects all lines first and hands them to the mesh in one call. The marks have full alpha at
// neither end: one end is faint and the other fades to nothing.
void Light::BuildEditorMarks(bool selected)
{
    const ColorRGBA base = selected ? ColorRGBA(255, 255, 0, 255) : ColorRGBA(255, 255, 255, 255);
    const ColorRGBA outline = WithAlpha(base, 55);
    const ColorRGBA markIn = WithAlpha(base, 0);
    const ColorRGBA markOut = WithAlpha(base, selected ? 155 : 25);
    // Ray lights get marks over half the radius, plain lights only over the outer twentieth: for
    // radius 7 they run from 6.65 to 7.
    const float inner = (mRayLight ? 0.5f : 0.95f) * mRadius;
    BasicArray<VectorF> points;
    BasicArray<ColorRGBA> colors;
    // Sets the capacity to 1000 while the arrays stay empty.
    points.SetSize(0, 1000);
    colors.SetSize(0, 1000);
    if (mSpotLight)
    {
        const float first = mSpotLightAngle - mSpotLightConeAngle / 2.0f;
        // The arc routine turns clockwise; the cone's angles turn the other way.
        AppendArcLines(mPosition, mRadius, -first, -mSpotLightConeAngle, outline, points, colors);
        AddSegment(points, colors, mPosition, mPosition + Along(first, mRadius), outline, outline);
        AddSegment(points, colors, mPosition, mPosition + Along(first + mSpotLightConeAngle, mRadius), outline,
                   outline);
        // Five lines cut the cone into six equal parts, every 10 degrees in a cone of 60. They
        // fade outwards from the centre.
        for (int k = 1; k <= 5; ++k)
        {
            const float a = first + mSpotLightConeAngle * float(k) / 6.0f;
            AddSegment(points, colors, mPosition, mPosition + Along(a, inner), markOut, markIn);
        }
    }
    else
    {
        AppendCircleLines(mPosition, mRadius, 30, outline, points, colors);
        // Thirty marks 12 degrees apart, which fade inwards from the rim, the reverse of the
        // spot's lines.
        for (int k = 0; k < 30; ++k)
        {
            const float a = float(k) * 2.0f * Pi / 30.0f;
            AddSegment(points, colors, mPosition + Along(a, inner), mPosition + Along(a, mRadius), markIn, markOut);
        }
    }
    // The centre: a small cross.
    constexpr float CentreMark = 0.25f;
    // The arms are a quarter unit long at any radius, so the centre stays visible on a small
    // light.
    AddSegment(points, colors, mPosition - VectorF(CentreMark, 0.0f), mPosition + VectorF(CentreMark, 0.0f), markOut,
               markOut);
    AddSegment(points, colors, mPosition - VectorF(0.0f, CentreMark), mPosition + VectorF(0.0f, CentreMark), markOut,
               markOut);
    mMarksMesh.SetVertices(points, colors, PrimitiveLines);
}

bool Light::CopyTextureToFolder(WStringArray& copiedNames, const std::u16string& targetFolder,
                                const std::u16string& sourceFolder)
{
    if (mTextureFN.empty())
        return false;
    // The name is joined to folders, so one that could lead out of them is turned down before any
    // file is touched.
    if (!IsInsideRelativeName(mTextureFN))
    {
        SLVLogger::Error("Light texture outside the texture folder not copied: " + mTextureFN);
        return false;
    }
    std::u16string copy;
    // An empty resulting name counts as a failure too. The light takes its new name only after the
    // copy, so on failure it keeps its old texture.
    if (!CopyFileUnique(StringToWString(mTextureFN), copy, copiedNames, targetFolder, sourceFolder) || copy.empty())
        return false;
    SetTextureFN(WStringToString(copy));
    return true;
}

// With folder "Lights\" and light1.png listed as lamp.png, "Old\light1.png" becomes
// "Lights\lamp.png". A file that is not listed keeps its name but still moves under folder.
void Light::RemapTextureName(const StringArray& oldNames, const StringArray& newNames, const std::string& folder)
{
    if (mTextureFN.empty())
        return;
    // Only the part after the last backslash is compared with the list; a name without one is used
    // whole.
    const size_t slash = mTextureFN.rfind('\\');
    std::string file = slash == std::string::npos ? mTextureFN : mTextureFN.substr(slash + 1);
    for (int k = 0; k < oldNames.count; ++k)
        if (oldNames.strings[size_t(k)] == file)
        {
            // The lists are paired by index. If the new list is shorter, the file keeps its name.
            // Only the first match counts.
            if (k < newNames.count)
                file = newNames.strings[size_t(k)];
            break;
        }
    // No separator is added, so folder has to end with one unless it is empty.
    const std::string name = folder + file;
    // The new names come from the file being read.
    if (!IsInsideRelativeName(name))
    {
        SLVLogger::Error("Light texture outside the texture folder refused: " + name);
        // Refusing leaves the earlier name and texture in place.
        return;
    }
    SetTextureFN(name);
}

Sound* Light::PlaySound(const std::string& setName, float pitch)
{
    SoundSet* set = mSoundSets.GetByName(setName);
    if (!set || !gSoundMan)
        return nullptr;
    // The light's own generator is passed on, so playing sounds can alter its later blink draws.
    // GetPosition first brings a following light up to its MO.
    return gSoundMan->PlaySound(set, mRandom, this, SoundOwnerLight, GetPosition(), true, pitch, -1.0f,
                                SoundTypeWorld);
}

Sound* Light::PlaySoundPreview(const std::string& setName)
{
    SoundSet* set = mSoundSets.GetByName(setName);
    if (!set || !gSoundMan)
        return nullptr;
    // Passes no owner and a default position, so the preview is not tied to the light or its
    // place.
    return gSoundMan->PlaySound(set, mRandom, nullptr, SoundOwnerNone, VectorF(), false, 0.0f, -1.0f,
                                SoundTypePreview);
}

Sound* Light::PlaySoundLoop(const std::string& setName)
{
    SoundSet* set = mSoundSets.GetByName(setName);
    if (!set || !gSoundMan)
        return nullptr;
    // The light is named as owner so that the sound can ask for its position through the table
    // that LinkLightsToSounds fills.
    return gSoundMan->PlaySoundLoop(set, mRandom, -1.0f,
                                    {.mOwner = this, .mOwnerKind = SoundOwnerLight, .mPosition = GetPosition()});
}

}  // namespace SLV
