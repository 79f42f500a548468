// A joint's own drawing for the editor and the debug views: the icon at its
// anchor, the wire figure of anchors, bodies and mount state, the line of the
// impulse the pin carried, and its text form for the Lua console.
#include <cmath>
#include <ostream>

#include "foundation/settings/SLVConfig.h"
#include "physics/AssemblyLinks.h"
#include "physics/Joint.h"
#include "physics/MO.h"

namespace SLV {

namespace {

// Side of the square icons in world units, so an icon reaches 0.2 to each side of its anchor.
constexpr float IconSide = 0.4f;
constexpr int CircleSegments = 16;
// Multiplied by size, like the 0.11 outer ring, so the mount circle keeps to about a third of that
// ring at any zoom.
constexpr float MountCircleRadius = 0.0363f;
constexpr float SlideMarkLength = 0.05f;
const ColorRGBA Green(0, 255, 0, 255);

// Maps 0..1 to 0..255 with rounding, so 0.5 gives 128. The negated test also sends a not-a-number
// alpha to 0 before it can reach the cast.
uint8_t AlphaByte(float alpha)
{
    if (!(alpha > 0.0f))
        return 0;
    return alpha >= 1.0f ? 255 : uint8_t(std::lround(alpha * 255.0f));
}

// Adds one colour per point, two of each. Every helper here keeps both arrays the same length,
// because the meshes are given them as parallel lists.
void AddSegment(BasicArray<VectorF>& points, BasicArray<ColorRGBA>& colors, VectorF a, VectorF b,
                const ColorRGBA& color)
{
    points.Add(a);
    points.Add(b);
    colors.Add(color);
    colors.Add(color);
}

void AddCross(BasicArray<VectorF>& points, BasicArray<ColorRGBA>& colors, VectorF centre, float half,
              const ColorRGBA& color)
{
    AddSegment(points, colors, centre - VectorF(half, 0.0f), centre + VectorF(half, 0.0f), color);
    AddSegment(points, colors, centre - VectorF(0.0f, half), centre + VectorF(0.0f, half), color);
}

// Both anchors on their bodies; a missing body has nothing to leave.
bool AnchorsOutside(const Joint& joint)
{
    // True as soon as one present body has lost its anchor; the figures then turn red.
    if (joint.mMOA && !joint.mMOA->IsPointInside(joint.GetWorldPositionA()))
        return true;
    return joint.mMOB && !joint.mMOB->IsPointInside(joint.GetWorldPositionB());
}

// Loads the picture on the first call and keeps it in the mesh; if loading fails the mesh stays as
// it was and the next call tries again. The quad is rebuilt each time, so the icon follows the
// anchor.
void DrawIconInto(Mesh& mesh, const char* picture, VectorF centre, float alpha)
{
    if (!mesh.mTexture && !mesh.SetTextureByName(picture))
        return;
    const float h = IconSide / 2.0f;
    mesh.SetQuad(mesh.mTexture, RectF(centre - VectorF(h, h), centre + VectorF(h, h)),
                 ColorRGBA(255, 255, 255, AlphaByte(alpha)), true, false);
}

}  // namespace

void Joint::DrawIcon(float alpha)
{
    DrawIconInto(mMeshes[0], "Editor\\joint2.png", GetWorldPositionA(), alpha);
}

// Writes the same mesh as DrawIcon, so whichever of the two ran last decides what that mesh shows.
// This one is always opaque.
void Joint::DrawIconTurned(float angle)
{
    Mesh& mesh = mMeshes[0];
    if (!mesh.mTexture && !mesh.SetTextureByName("Editor\\joint2.png"))
        return;
    const VectorF centre = GetWorldPositionA();
    const float h = IconSide / 2.0f;
    mesh.SetRotatedRect(mesh.mTexture, RectF(centre - VectorF(h, h), centre + VectorF(h, h)), OpaqueWhite, angle);
}

void Joint::DrawIconAlt(float alpha)
{
    DrawIconInto(mMeshes[1], "Editor\\joint.png", GetWorldPositionA(), alpha);
}

// Draws mConstraint, the impulse summed up by Solve since the last PreStep, as a line starting at
// anchor A.
void Joint::DrawLines(bool highlighted)
{
    Mesh& mesh = mMeshes[6];
    if (!mMOA)
    {
        // With no body A there is no anchor to start from, so the old line is cleared.
        mesh.ResetLines();
        return;
    }
    const VectorF start = GetWorldPositionA();
    const float impulse = mConstraint.GetLength();
    // The line's length is half the square root of the impulse, which keeps strong pins on screen:
    // an impulse of 16 gives 2 units, one of 100 gives 5. A zero impulse is kept away from the
    // division and gives a line of no length.
    const VectorF along = impulse > 0.0f ? mConstraint * (0.5f * std::sqrt(impulse) / impulse) : VectorF();
    BasicArray<VectorF> points;
    BasicArray<ColorRGBA> colors;
    points.Add(start);
    points.Add(start + along);
    // Highlighting changes only the anchor end; the far end already has that colour, so a
    // highlighted line is one even colour and a plain one runs from blue to cyan.
    colors.Add(highlighted ? ColorRGBA(50, 255, 255, 255) : ColorRGBA(50, 50, 255, 255));
    colors.Add(ColorRGBA(50, 255, 255, 255));
    mesh.SetVertices(points, colors, PrimitiveLines);
}

void Joint::DrawEditorShape(bool selected, float size, const ColorRGBA& color)
{
    Mesh& mesh = mMeshes[2];
    // A gear joint needs body A to be drawn, while other joints are drawn with either body
    // present.
    if (mGearJoint ? !mMOA : (!mMOA && !mMOB))
        return;
    // Half length of the crosses; the ring at anchor A is 1.1 times this, so it just encloses its
    // cross.
    const float s = 0.1f * size;
    const bool outside = AnchorsOutside(*this);
    // Red for a lost anchor wins over the selection colour.
    const ColorRGBA base = outside ? OpaqueRed : selected ? ColorRGBA(255, 255, 0, 255) : ColorRGBA(255, 255, 225, 255);
    const VectorF anchorA = GetWorldPositionA();
    const VectorF anchorB = GetWorldPositionB();
    BasicArray<VectorF> points;
    BasicArray<ColorRGBA> colors;
    points.growStep = colors.growStep = 128;
    if (selected)
    {
        // A selected joint also shows its lever arms, from each anchor to the position of its
        // body.
        const ColorRGBA arm = outside ? OpaqueRed : OpaqueWhite;
        if (mMOA)
            AddSegment(points, colors, anchorA, mMOA->mPosition, arm);
        if (mMOB)
            AddSegment(points, colors, anchorB, mMOB->mPosition, arm);
    }
    if (mMOA)
    {
        AppendCircleLines(anchorA, 1.1f * s, CircleSegments, base, points, colors);
        if (mIsMountJoint)
            AppendCircleLines(anchorA, MountCircleRadius * size, CircleSegments, base, points, colors);
        else
            AddCross(points, colors, anchorA, s, base);
    }
    // Anchor B takes the caller's colour; a world joint's fixed point stands in for it.
    const ColorRGBA crossB = outside ? OpaqueRed : color;
    if (mWorldJoint)
        AddCross(points, colors, mWorldPoint, s, crossB);
    else if (mMOB)
        AddCross(points, colors, anchorB, s, crossB);
    // Slide points are local to body A and are turned into world points below. Equal points are
    // skipped, as they give no direction for the end marks.
    if (mSlideJoint && mMOA && !(mSlidePoint1 == mSlidePoint2))
    {
        const VectorF p1 = mMOA->GetWorldPointFromLocalPoint(mSlidePoint1);
        const VectorF p2 = mMOA->GetWorldPointFromLocalPoint(mSlidePoint2);
        VectorF across = p2 - p1;
        // Perpendicular to the slide and 0.025 long, so each end mark spans 0.05 in all, whatever
        // the size.
        across = VectorF(-across.mY, across.mX) * (0.5f * SlideMarkLength / across.GetLength());
        AddSegment(points, colors, p1, p2, Green);
        AddSegment(points, colors, p1 - across, p1 + across, Green);
        AddSegment(points, colors, p2 - across, p2 + across, Green);
    }
    mesh.SetVertices(points, colors, PrimitiveLines);
}

void Joint::DrawBlueprintEditorShape(bool selected, float size)
{
    Mesh& mesh = mMeshes[3];
    if (!mMOA || !mMOB)
        return;
    // With a step of 0.25 the object at index 2 lies at depth -0.5.
    const float step = gSLVOptions ? gSLVOptions->mBlueprintMODepthStep : 0.25f;
    // At the depths of the two objects in the turned view: one step back per index.
    const float depthA = -float(GetAssemblyMOIndex(mAssemblyLinked, mMOA)) * step;
    const float depthB = -float(GetAssemblyMOIndex(mAssemblyLinked, mMOB)) * step;
    const float s = 0.1f * size;
    const bool outside = AnchorsOutside(*this);
    const ColorRGBA base = outside ? OpaqueRed : selected ? ColorRGBA(255, 255, 0, 255) : ColorRGBA(255, 255, 225, 255);
    BasicArray<VectorF> flat;
    BasicArray<ColorRGBA> colors;
    BasicArray<float> depths;
    // Gives the depth to all points added since the last call. It therefore has to run after each
    // body's figure and before the next one is begun.
    auto lift = [&](float depth) {
        while (depths.count < flat.count)
            depths.Add(depth);
    };
    const VectorF anchorA = GetWorldPositionA();
    const VectorF anchorB = GetWorldPositionB();
    AppendCircleLines(anchorA, 1.1f * s, CircleSegments, base, flat, colors);
    if (mIsMountJoint)
        AppendCircleLines(anchorA, MountCircleRadius * size, CircleSegments, base, flat, colors);
    // Covers the ring and the mount circle of A; called any later, it would pull B's ring to A's
    // depth.
    lift(depthA);
    AppendCircleLines(anchorB, 1.1f * s, CircleSegments, base, flat, colors);
    lift(depthB);
    // The pin between the two anchors, from A's depth to B's.
    AddSegment(flat, colors, anchorA, anchorB, base);
    // The two ends of this segment lie at different depths, so they are added by hand in the order
    // of its points.
    depths.Add(depthA);
    depths.Add(depthB);
    BasicArray<Vector3F> points;
    points.SetSize(0, flat.count);
    // Joins flat points and depths by index, which relies on both lists having the same length by
    // now.
    for (int32_t i = 0; i < flat.count; ++i)
        points.Add({flat.data[i].mX, flat.data[i].mY, depths.data[i]});
    mesh.SetVertices3D(points, colors, PrimitiveLines);
}

// Missing bodies print as nil and a joint without an assembly as No, so the text keeps the same
// three parts for each joint. No line end is added.
std::ostream& operator<<(std::ostream& out, const Joint& joint)
{
    out << "Joint, name: \"" << joint.mName << "\"; obj A: ";
    if (joint.mMOA)
        out << '"' << joint.mMOA->mName << '"';
    else
        out << "nil";
    out << "; obj B: ";
    if (joint.mMOB)
        out << '"' << joint.mMOB->mName << '"';
    else
        out << "nil";
    out << "; linked to Blueprint: ";
    if (joint.mAssemblyLinked)
        out << '"' << joint.GetAssemblyName(joint.mAssemblyLinked) << '"';
    else
        out << "No";
    return out;
}

}  // namespace SLV
