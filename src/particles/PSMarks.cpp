// The editor's overlay of a PS (where it sits, its line, its emission, its
// MO link and gravity point) and its short texts.
#include <cmath>
#include <ostream>
#include <string>

#include "particles/PS.h"
#include "particles/PSLinks.h"

namespace SLV {

namespace {

// Rotates v by the angle whose sine is s and cosine is c: (1, 0) with s = 1 and c = 0 becomes (0,
// 1).
VectorF Turned(const VectorF& v, float s, float c)
{
    return {v.mX * c - v.mY * s, v.mX * s + v.mY * c};
}

}  // namespace

void PS::DrawEditorMarks(bool selected)
{
    // A PS that bounces off anything gets less red and green, so its marks look a deeper blue; the
    // selection colours below replace this.
    const uint8_t b = mBounceOffTerrain || mBounceOffMOs ? 180 : 255;
    const ColorRGBA plain(b, b, 255, 155);
    ColorRGBA square = plain, arrow = plain, line = plain;
    if (selected)
    {
        square = ColorRGBA(255, 255, 0, 255);
        arrow = ColorRGBA(255, 155, 55, 255);
        line = ColorRGBA(255, 255, 0, 255);
    }
    const ColorRGBA cross(0, 255, 255, 255);
    const ColorRGBA broken(255, 0, 0, 255);

    const VectorF p = ComputePosition();
    MO* mo = GetRootMO();
    const bool linkBroken = !mLockPSPositionToCamera && mDoMoveByLinkedMO && mo &&
                            !IsPointInsideMOForPS(mo, GetMOWorldPointForPS(mo, mMOLinkLocalPoint));

    // The member arrays are emptied but keep their capacity, so drawing each frame need not
    // allocate again. Points and colours must grow together, one colour per point, which is why
    // lines go in through segment.
    BasicArray<VectorF>& points = mEditorPoints;
    BasicArray<ColorRGBA>& colors = mEditorColors;
    points.SetSize(0, std::max(points.capacity, 64));
    colors.SetSize(0, std::max(colors.capacity, 64));
    auto segment = [&](const VectorF& a, const VectorF& z, const ColorRGBA& ca, const ColorRGBA& cz) {
        points.Add(a);
        points.Add(z);
        colors.Add(ca);
        colors.Add(cz);
    };

    // The start vector is cached, and reading a record marks it stale, so it is brought up to date
    // before use.
    if (!mStartMoveVectorValid)
        UpdateStartMoveVector();
    const VectorF m = GetStartMoveVector();
    const VectorF tip = p + m;
    segment(p, tip, arrow, arrow);
    // The head strokes are a tenth of the arrow long. Sine -0.5 or 0.5 with cosine -0.866 turns
    // them 150 degrees either way, so they point back from the tip, 30 degrees off the shaft.
    const VectorF head = m * 0.1f;
    const VectorF first = Turned(head, -0.5f, -0.8660254f);
    const VectorF second = Turned(head, 0.5f, -0.8660254f);
    segment(tip, tip + first, arrow, arrow);
    segment(tip, tip + second, arrow, arrow);

    if (selected)
    {
        ColorRGBA faded = arrow;
        faded.mAlpha = 0;
        // Scattering is the full angle of the cone, in radians: 1.0 draws one edge at +0.5 and the
        // other at -0.5.
        const float half = mScattering * 0.5f;
        segment(p, p + Turned(m, std::sin(half), std::cos(half)), arrow, faded);
        segment(p, p + Turned(m, std::sin(-half), std::cos(-half)), arrow, faded);
    }

    if (mDoGravityToPoint)
    {
        const VectorF g = mGravityToPointPoint;
        segment(g - VectorF(0.2f, 0.2f), g + VectorF(0.2f, 0.2f), cross, cross);
        segment(g - VectorF(-0.2f, 0.2f), g + VectorF(-0.2f, 0.2f), cross, cross);
    }

    const VectorF end = p + ComputeLine();
    const ColorRGBA lineColor = linkBroken ? broken : line;
    segment(p, end, lineColor, lineColor);
    auto outline = [&](const VectorF& centre, const ColorRGBA& color) {
        const VectorF a = centre - VectorF(0.1f, 0.1f);
        const VectorF z = centre + VectorF(0.1f, 0.1f);
        segment(a, VectorF(z.mX, a.mY), color, color);
        segment(VectorF(z.mX, a.mY), z, color, color);
        segment(z, VectorF(a.mX, z.mY), color, color);
        segment(VectorF(a.mX, z.mY), a, color, color);
    };
    outline(p, linkBroken ? broken : square);
    outline(end, lineColor);
    mEditorMesh.SetVertices(points, colors, PrimitiveLines);

    // For these two start positions the line's length serves as a radius: a line of (3, 4) draws a
    // circle of radius 5. The arrays can be reused here because the first set has already gone to
    // the mesh.
    if (mParticleStartPosition == 5 || mParticleStartPosition == 6)
    {
        ColorRGBA faint = line;
        faint.mAlpha = uint8_t(line.mAlpha / 3);
        points.SetSize(0, points.capacity);
        colors.SetSize(0, colors.capacity);
        AppendCircleLines(mPosition, std::sqrt(mLine.mX * mLine.mX + mLine.mY * mLine.mY), 32, faint, points,
                          colors);
        Mesh circle;
        circle.SetVertices(points, colors, PrimitiveLines);
        mEditorMesh.Append(circle);
    }
}

int32_t PS::GetParticlesCountIncludingChildPSs() const
{
    // Sleeping particles count too, and the recursion covers the whole subtree under this PS.
    int32_t count = mLiveCount + mSleepingCount;
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        count += mChildPSs.data[i]->GetParticlesCountIncludingChildPSs();
    return count;
}

std::string PS::GetPSCountInfo() const
{
    // With 5 live and 2 sleeping particles here and 9 in the whole tree, the text is "7 ( 5 + 2 )
    // /[ 9 ]".
    return std::to_string(mLiveCount + mSleepingCount) + " ( " + std::to_string(mLiveCount) + " + " +
           std::to_string(mSleepingCount) + " ) /[ " +
           std::to_string(GetRoot()->GetParticlesCountIncludingChildPSs()) + " ]";
}

void PS::WriteDescription(std::ostream& out) const
{
    // The links are read from the root, so a child PS reports the MO and assembly its tree hangs
    // on.
    const PS* root = GetRoot();
    out << "PS, layer: " << mLayer << "; name: \"" << mName << "\"; particles: " << GetPSCountInfo()
        << "; emitting ON: " << (mParticleEmitting ? "Yes" : "No") << "; linked to MO: ";
    if (root->mMOLinked)
        out << '"' << GetMONameForPS(root->mMOLinked) << '"';
    else
        out << "No";
    out << "; linked to assembly: ";
    if (root->mAssemblyLinked)
        out << '"' << GetAssemblyNameForPS(root->mAssemblyLinked) << '"';
    else
        out << "No";
}

}  // namespace SLV
