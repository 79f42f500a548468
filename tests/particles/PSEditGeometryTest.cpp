/*
 * Checks what the geometry edits of a PS do to its fields, using small numbers that can be worked
 * out by hand. One test runs a table of turns, mirrors and a rectangle mapping, each on a freshly
 * placed emitter, and compares position, gravity point, line, direction and start move vector. The
 * others cover placement from drag anchors through a quad, the editor bounds, and the memory
 * figures. Fields are written directly, so the start move vector must be updated before a test
 * that relies on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "foundation/Angle.h"
#include "geometry/TOQuad.h"
#include "particles/PS.h"

namespace SLV {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// The tolerance is absolute and suits the small coordinates used here, where sines and cosines
// leave rounding errors. Both components are checked, so one failure does not hide the other.
void ExpectNear(const VectorF& a, const VectorF& b, const char* what, const char* name)
{
    EXPECT_NEAR(a.mX, b.mX, 1e-4f) << name << ": " << what;
    EXPECT_NEAR(a.mY, b.mY, 1e-4f) << name << ": " << what;
}

// An emitter at (2, 2) with the line (1, 1), pulled to (3, 1), aimed at 45 degrees.
void Place(PS& ps)
{
    ps.mPosition = VectorF(2.0f, 2.0f);
    ps.mLine = VectorF(1.0f, 1.0f);
    ps.mGravityToPointPoint = VectorF(3.0f, 1.0f);
    ps.mStartDirection = Pi / 4.0f;
    ps.mStartSpeed = 1.0f;
    // Writing the direction and speed leaves the start move vector stale until this call. At speed
    // 1 it is the plain (cos, sin) of the direction, which the table test compares against.
    ps.UpdateStartMoveVector();
}

TEST(PSEditGeometry, MovesChangeTheEmitterTheirWay)
{
    const VectorF pivot(1.0f, 1.0f);
    // The sine comes first and the cosine second, so (0, 1) is no turn and (1, 0) is a quarter
    // turn.
    const Angle level(0.0f, 1.0f);    // d = (1, 0)
    const Angle upright(1.0f, 0.0f);  // d = (0, 1)
    // Points move relative to the pivot, the line as a bare vector. In the first case the
    // emitter's offset (1, 1) from the pivot becomes (1, -1), giving (2, 0), and the direction
    // drops from 45 to -45 degrees.
    const struct
    {
        const char* name;
        std::function<void(PS&)> move;
        VectorF position, gravityPoint, line;
        float direction;
    } cases[] = {
        {"rotate a quarter turn about the pivot", [&](PS& ps) { ps.RotateAround(pivot, Pi / 2.0f); },
         {2.0f, 0.0f}, {1.0f, -1.0f}, {1.0f, -1.0f}, -Pi / 4.0f},
        {"mirror along a level axis", [&](PS& ps) { ps.MirrorXAroundPoint(pivot, level); },
         {0.0f, 2.0f}, {-1.0f, 1.0f}, {-1.0f, 1.0f}, 3.0f * Pi / 4.0f},
        {"mirror across a level axis", [&](PS& ps) { ps.MirrorYAroundPoint(pivot, level); },
         {2.0f, 0.0f}, {3.0f, 1.0f}, {1.0f, -1.0f}, -Pi / 4.0f},
        {"mirror along an upright axis through the origin", [&](PS& ps) { ps.MirrorXAroundOrigin(upright); },
         {2.0f, -2.0f}, {3.0f, -1.0f}, {1.0f, -1.0f}, -Pi / 4.0f},
        {"mirror across an upright axis through the origin", [&](PS& ps) { ps.MirrorYAroundOrigin(upright); },
         {-2.0f, 2.0f}, {-3.0f, 1.0f}, {-1.0f, 1.0f}, 3.0f * Pi / 4.0f},
        {"map into a narrower, taller rectangle",
         [&](PS& ps) { ps.MapBetweenRects(RectF(0, 0, 4, 4), RectF(10, 10, 12, 14), level); },
         {11.0f, 12.0f}, {11.5f, 11.0f}, {0.5f, 1.0f}, Pi / 4.0f},
    };
    for (const auto& c : cases)
    {
        PS ps;
        Place(ps);
        c.move(ps);
        ExpectNear(ps.mPosition, c.position, "position", c.name);
        ExpectNear(ps.mGravityToPointPoint, c.gravityPoint, "gravity point", c.name);
        ExpectNear(ps.mLine, c.line, "line", c.name);
        EXPECT_NEAR(ps.mStartDirection, c.direction, 1e-4f) << c.name;
        // The start move vector follows the new direction.
        ExpectNear(ps.GetStartMoveVector(), VectorF(std::cos(c.direction), std::sin(c.direction)), "move vector",
                   c.name);
    }
}

TEST(PSEditGeometry, DragAnchorsAreMappedThroughTheQuad)
{
    const RectF rect(0.0f, 0.0f, 10.0f, 10.0f);
    PS ps;
    ps.mStartSpeed = 2.0f;
    ps.mDragAnchorPosition = VectorF(4.0f, 6.0f);
    ps.mDragAnchorGravityPoint = VectorF(2.0f, 2.0f);
    ps.mDragAnchorLine = VectorF(2.0f, 0.0f);
    ps.mDragAnchorDirection = Pi / 4.0f;

    // The rectangle's own quad gives the anchors back.
    TOQuad same;
    ASSERT_TRUE(same.SetRect(rect));
    ps.PlaceFromDragAnchor(same, rect);
    ExpectNear(ps.mPosition, {4.0f, 6.0f}, "position", "same");
    ExpectNear(ps.mGravityToPointPoint, {2.0f, 2.0f}, "gravity point", "same");
    ExpectNear(ps.mLine, {2.0f, 0.0f}, "line", "same");
    EXPECT_NEAR(ps.mStartDirection, Pi / 4.0f, 1e-4f);

    // Squeezed to half its width and moved right: the direction steepens.
    TOQuad squeezed;
    // Here x becomes 20 + x / 2 and y stays, so (4, 6) lands on (22, 6). The line has no place of
    // its own and is halved without the shift. The direction (1, 1) becomes (0.5, 1), a slope of
    // 2.
    ASSERT_TRUE(squeezed.SetRect(RectF(20.0f, 0.0f, 25.0f, 10.0f)));
    ps.PlaceFromDragAnchor(squeezed, rect);
    ExpectNear(ps.mPosition, {22.0f, 6.0f}, "position", "squeezed");
    ExpectNear(ps.mGravityToPointPoint, {21.0f, 2.0f}, "gravity point", "squeezed");
    ExpectNear(ps.mLine, {1.0f, 0.0f}, "line", "squeezed");
    EXPECT_NEAR(ps.mStartDirection, std::atan2(2.0f, 1.0f), 1e-4f);
    EXPECT_NEAR(ps.GetStartMoveVector().mY / ps.GetStartMoveVector().mX, 2.0f, 1e-4f);
}

TEST(PSEditGeometry, EditorBoundsHoldTheLineAndTheStartMove)
{
    PS ps;
    Place(ps);
    ps.mLine = VectorF(1.0f, -3.0f);
    ps.mStartDirection = Pi;
    ps.mStartSpeed = 2.0f;
    ps.UpdateStartMoveVector();
    // The line runs from (2, 2) to (3, -1) and the start move from (2, 2) to (0, 2), which gives x
    // from 0 to 3 and y from -1. The upper edge is expected a tenth above the emitter, at 2.1.
    const RectF r = ps.GetEditorBounds();
    ExpectNear(r.mP1, {0.0f, -1.0f}, "low corner", "level");
    ExpectNear(r.mP2, {3.0f, 2.1f}, "high corner", "level");
    // A quarter turn left: (x, y) becomes (-y, x).
    const RectF turned = ps.GetEditorBoundsRotated(Angle(1.0f, 0.0f));
    ExpectNear(turned.mP1, {-2.1f, 0.0f}, "low corner", "turned");
    ExpectNear(turned.mP2, {1.0f, 3.0f}, "high corner", "turned");
}

TEST(PSEditGeometry, MemoryFiguresFollowTheArrays)
{
    PS ps;
    const int meshes = ps.GetMeshMemorySize();
    const int particles = ps.GetParticleMemorySize();
    EXPECT_GE(meshes, 4 * 312);
    ps.mEditorMesh.mColors.SetSize(0, 100);
    EXPECT_EQ(ps.GetMeshMemorySize(), meshes + 100 * int(sizeof(ColorRGBA)));
    for (int i = 0; i < 300; ++i)
        ps.AddParticle(VectorF(float(i), 0.0f), 1.0f, ColorRGBA(1, 1, 1, 1));
    // A lower bound, because arrays that grow step by step may reserve more than the 300 entries
    // added.
    EXPECT_GE(ps.GetParticleMemorySize(), particles + 300 * int(sizeof(VectorF) + sizeof(float)));
}

}  // namespace
}  // namespace SLV
