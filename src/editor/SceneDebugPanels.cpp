/*
 * Writes engine state as text, either into screen meshes or into a string for the memory log. The
 * drawing methods read the scene through mScene and place text with y growing upwards, so a
 * smaller y is lower on the screen. DrawLogPanel looks statistics up in gSLVLogger and sends them
 * through a LogPen, which does the layout in lines and columns. It appends to the HUD mesh, which
 * must have its font by then, while the other panels start their own mesh with UseDefaultFont.
 * GetMemoryReport draws nothing and adds up sizes over the scene's lists.
 */
#include "editor/SceneDebugPanels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assembly/Assembly.h"
#include "foundation/Pi.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneServices.h"
#include "particles/PS.h"
#include "persistence/BlueprintUndo.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "render/Mesh.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {

namespace {

const ColorRGBA HeadingOrange{255, 128, 0, 255};
// The Lua timings are read by slot number, not by name: slots 76 to 92 hold the parts and slots 96
// to 112 their averages, so the fourth part pairs slot 79 with slot 99. These numbers must agree
// with the logger's table.
constexpr int32_t LuaPartFirst = 76;
constexpr int32_t LuaPartAverageFirst = 96;
constexpr int32_t LuaPartCount = 17;

// A statistic slot by its name, searched from slot from on; -1 when none.
int32_t StatValue(const std::string& name, int32_t from = 0)
{
    // Without a logger each lookup gives -1, and the helpers below test for that before they touch
    // gSLVLogger.
    if (!gSLVLogger)
        return -1;
    // The first match wins, so where a name occurs twice, only a start beyond the first slot
    // reaches the second.
    for (int32_t i = from; i < StatisticsItemCount; ++i)
        if (gSLVLogger->items[i].name == name)
            return i;
    return -1;
}

std::string StatLine(const std::string& name, int32_t width, int32_t from = 0)
{
    // An unknown name comes back as the bare label, so the line keeps its place in the panel
    // though it has no value.
    const int32_t slot = StatValue(name, from);
    return slot < 0 ? name : gSLVLogger->FormatStatLine(slot, width);
}

// An item with its average, which the table keeps in the next slot but one named " avg".
std::string Pair(const std::string& name, int32_t width, const std::string& average = std::string())
{
    // The third argument is for averages not named after the item: "Last frame" takes its average
    // from "Frame avg".
    const int32_t a = StatValue(name);
    const int32_t b = StatValue(average.empty() ? name + " avg" : average);
    return a < 0 || b < 0 ? name : gSLVLogger->FormatStatPairLine(a, b, width);
}

std::string ValuesFirst(const std::string& name)
{
    // Works like Pair but without a width; if either slot is missing, the name alone comes back.
    const int32_t a = StatValue(name);
    const int32_t b = StatValue(name + " avg");
    return a < 0 || b < 0 ? name : gSLVLogger->FormatStatPairValue(a, b);
}

Mesh& PanelMesh(const EditedScene& scene, SceneServices::HUDMeshSlot slot)
{
    return scene.services.HUDMesh(slot);
}

// The file name without its folders.
std::string ShortPath(const std::u16string& path)
{
    const std::string text = WStringToString(path);
    // Either kind of slash ends a folder, and npos means that the text is already a bare file
    // name: "a/b/c.txt" gives "c.txt".
    const size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

VectorI ScreenPoint(const EditedScene& scene, const VectorF& world, const VectorF& size)
{
    // The inverted point is scaled by the area's size, so (0.5, 0.25) in an area of 1000 by 800
    // becomes (500, 200). The casts drop the fraction, which puts text on whole pixels.
    const VectorF f = ListsOf(scene.core).mLayers.InvertLayerTransform(world, 0);
    return VectorI(int32_t(f.mX * size.mX), int32_t(f.mY * size.mY));
}

}  // namespace

void SceneDebugPanels::LogPen::AddTitle(const std::string& text)
{
    // The title steps down like a line but makes no column check, so it needs a start well above y
    // = 100.
    mMesh.AddTextAt(text, mPen, 8.0f, OpaqueRed);
    mPen.mY -= 10.0f;
}

void SceneDebugPanels::LogPen::AddLine(const std::string& text)
{
    // An empty text adds nothing to the mesh but still moves the pen, which is how the panel gets
    // its blank lines.
    if (!text.empty())
        mMesh.AddTextAt(text, mPen, 8.0f, OpaqueWhite);
    mPen.mY -= 10.0f;
    // The check follows the move, so the pen is already right for the next line. With a height of
    // 1000 a new column runs from y = 900 to y = 100, which is 81 lines; the next line is at 900
    // again, 400 further right.
    if (mPen.mY < 100.0f)
        StartColumn();
}

void SceneDebugPanels::LogPen::StartColumn()
{
    mPen = VectorF(mPen.mX + 400.0f, mScreenHeight - 100.0f);
}

void SceneDebugPanels::DrawLogPanel(const VectorF& start)
{
    const EditedScene& scene = mScene;
    // The caller chooses where the first column starts, while later columns start by the
    // viewport's height, so their tops may differ.
    LogPen pen{scene.drawing.mHUDMesh, start, float(StepOf(scene.core).mViewport.mY)};
    pen.AddTitle("LOG  (CTRL+F1)");
    pen.AddLine("");
    if (gSLVOptions)
        pen.AddLine(gSLVOptions->mGLVendor + "  " + gSLVOptions->mGLRenderer);
    pen.AddLine("");
    // The Lua lines further down call the logger directly, so without one the panel has to end
    // here, after the title and the renderer's names.
    if (!gSLVLogger)
        return;

    pen.AddLine(StatLine("Picture resolution", 0));
    pen.AddLine("RENDERER: " + (gSLVOptions ? gSLVOptions->mRendererModeText : std::string()));
    pen.AddLine(StatLine("FPS (rendered)", 0));
    pen.AddLine(StatLine("Physics frequency", 0));
    for (const char* name : {"parallelism enabled", "TO quad tree enabled", "PS quad tree enabled",
                             "Lights quad tree enabled", "Instant render"})
        pen.AddLine(StatLine(name, 35));
    pen.AddLine("");

    pen.AddLine(StatLine("Frame number", 25));
    pen.AddLine(StatLine("frames computed", 0));
    for (const char* name : {"Game update", "MO meshes", "Text meshes"})
        pen.AddLine(Pair(name, 25));
    pen.AddLine(Pair("Last frame", 25, "Frame avg"));
    pen.AddLine(Pair("Last frame full", 25, "Frame full avg"));
    pen.AddLine("");
    pen.AddLine(Pair("Last frm xp1", 25));
    pen.AddLine(Pair("Last frm xp2", 25));
    pen.AddLine("");
    pen.AddLine(StatLine("Load time", 25));
    pen.AddLine("");

    for (const char* name : {"TOs", "Particles", "Break MOs", "Break joints", "Deformations", "Lights"})
        pen.AddLine(" " + ValuesFirst(name));
    pen.AddLine("");
    pen.AddLine(" " + ValuesFirst("MOs"));
    for (const char* name : {"MOs 1", "MOs 2", "MOs 2b", "MOs 3", "MOs 4", "MOs 5", "MOs 6", "MOs 7", "MOs 7b",
                             "MOs 8", "MOs 9", "MOs 10", "MOs 11", "MOs 11b", "MOs 12"})
        pen.AddLine("  " + ValuesFirst(name));
    pen.AddLine("");
    for (const char* name : {"lua BPs", "lua Acitivity", "lua SLV"})
        pen.AddLine("  " + Pair(name, 23));
    pen.AddLine("");

    pen.AddLine(Pair("Render", 35));
    pen.AddLine(" " + Pair("pre-render", 34));
    for (const char* name : {"pre-render part 1", "pre-render LightMap", "pre-render Discovery", "pre-render Scene",
                             "pre-render part 2", "pre-render part 3"})
        pen.AddLine("   " + Pair(name, 34));
    for (const char* name : {"Render Swap data", "Render Delete objects", "Render process commands",
                             "Render flip buffer", "Render thread", "Wait Render thread finish"})
        pen.AddLine(" " + StatLine(name, 34));
    pen.AddLine("");
    pen.AddLine(" " + StatLine("Render commands count", 34));
    pen.AddLine(" " + StatLine("Render meshes count", 34));
    pen.AddLine("");

    // The counts come after the timings in the table; "TOs" and "Lights" are named twice.
    const int32_t counts = StatValue("MOs count");
    const std::vector<std::vector<const char*>> groups = {
        {"MOs count", "Active MOs count", "MOs outer points count", "MOs pen. contacts count", "Joints",
         "Active Joints", "PSs", "Active PSs count", "Particles count", "Particles emitted", "Assemblies",
         "Active Assemblies count", "Controllers count", "TOs", "Lights", "Timers", "Radars", "Ray casts", "Sounds"},
        {"MO Wrappers count", "PS Wrappers count"},
        {"MOs edit", "Joints edit", "PSs edit"},
        {"loaded textures cnt", "dynamic textures cnt", "static textures cnt", "render textures cnt",
         "textures data size", "pictures data size"},
        {"day light anim memory usage", "day light dirty fragments count"},
        {"Line collisions", "Line intersect calls", "Line intersect checks", "Random number generated",
         "Last error in BreakPolygon function", "BreakPolygon function calls last frame", "Solver steps"},
        {"mouse position in window", "mouse position in game world"},
        {"Array allocate calls since last frame start", "Array reallocate calls since last frame start",
         "Array free calls since last frame start", "All arrays memory allocated"},
        {"Memory used by WorldGrid"},
        {"MOs limited velocity count", "MOs limited ang velocity count"},
        {"Walk length"},
    };
    for (size_t g = 0; g < groups.size(); ++g)
    {
        if (g > 0)
            pen.AddLine("");
        // Starting at "MOs count" passes over the timings of the same name printed above, so "TOs"
        // and "Lights" give their counts here. If that slot is missing, the search starts at 0.
        for (const char* name : groups[g])
            pen.AddLine(StatLine(name, 35, counts < 0 ? 0 : counts));
    }
    pen.AddLine("");

    // The angle is turned from radians into degrees and cut to a whole number: 1 radian is about
    // 57.3 degrees and shows as 57. Without a layer 0 the line is left out.
    if (const Layer* layer = ListsOf(scene.core).mLayers.GetLayer(0))
        pen.AddLine("viewport rotation: " + IntToString(int32_t(layer->mViewAngle * RadToDeg)) + " DEG");
    pen.AddLine("current Zoom: " + FloatToString(scene.cameras.GetFinalCamera().mZoom, 4));
    for (int32_t i = 0; i < 3; ++i)
        pen.AddLine("");
    pen.AddLine("Lua slv_update parts:");
    for (int32_t k = 0; k < LuaPartCount; ++k)
        pen.AddLine("  " + gSLVLogger->FormatStatPairLine(LuaPartFirst + k, LuaPartAverageFirst + k, 10));

    // The performance logs get a fresh column whatever room is left in the last one. The 21 empty
    // lines then move the pen 210 down, so with a height of 1000 the heading stands at y = 690.
    pen.StartColumn();
    for (int32_t i = 0; i < 21; ++i)
        pen.AddLine("");
    pen.AddLine("Active Assemblies Perf Logs:");
    pen.AddLine("");
    std::vector<std::string> lines;
    for (int32_t i = 0; i < ListsOf(scene.core).mAssemblies.count; ++i)
    {
        const Assembly* assembly = ListsOf(scene.core).mAssemblies.data[i];
        // Empty slots and assemblies without a log are passed over, so the heading may stand with
        // nothing below it.
        if (!assembly || assembly->mPerfLog.empty())
            continue;
        pen.AddLine(assembly->GetName());
        assembly->GetPerfLogLines(lines);
        for (const std::string& line : lines)
            pen.AddLine(line);
        pen.AddLine("");
    }
}

void SceneDebugPanels::DrawPhysicsDebugView(int32_t mode)
{
    const EditedScene& scene = mScene;
    Mesh& mesh = PanelMesh(scene, SceneServices::PhysicsDebugSlot);
    // The font call comes before the mode test, so that the last frame's numbers go away when the
    // view is switched off or edit mode ends.
    mesh.UseDefaultFont();
    if (mode == 0 || mode == 9 || !EditModeOf(scene.core).mEditMode)
        return;
    const VectorF size = scene.cameras.mEditCamera.mViewportSize;
    // The setting is clamped before the cast because a negative number would wrap round in
    // uint8_t, where -1 becomes 255. Here -1 gives 0 and 9 gives 6.
    const uint8_t decimals = uint8_t(std::clamp(scene.services.mPhysicsDebugDecimals, 0, 6));
    struct View
    {
        const char* mTitle;
        ColorRGBA mColor;
    };
    static const View views[9] = {
        {"", OpaqueWhite},
        {"OBJECT WEIGHTS", {0, 255, 0, 255}},
        {"OBJECT AREAS", {255, 255, 0, 255}},
        {"IMPULSES", {0, 0, 255, 255}},
        {"PENETRATION SPRINGS", {255, 0, 0, 255}},
        {"JOINTS", {0, 255, 255, 255}},
        {"VELOCITIES", {0, 0, 255, 255}},
        {"DEFORMED HOW MUCH", {0, 0, 255, 255}},
        {"MOMENT OF INERTIA", {0, 255, 0, 255}},
    };
    // The mode indexes the table directly, so it has to lie within 0 to 8 from here on.
    if (mode < 0 || mode > 8)
        return;
    const View& view = views[mode];
    auto at = [&](const VectorF& world) {
        const VectorI p = ScreenPoint(scene, world, size);
        return VectorF(float(p.mX), float(p.mY));
    };
    auto number = [&](float value, const VectorF& world, const ColorRGBA& color) {
        mesh.AddTextAt(FloatToString(value, decimals), at(world), 8.0f, color);
    };
    const MOList& mos = ListsOf(scene.core).mMOs;
    if (mode != 5 && mos.count > 0)
        mesh.AddTextAt(view.mTitle, VectorF(size.mX * 0.5f, 30.0f), 12.0f, view.mColor);
    // In mode 5 the condition fails at once, and the joints are dealt with after the loop instead.
    for (int32_t i = 0; i < mos.count && mode != 5; ++i)
    {
        const MO* mo = mos.data[i];
        if (!mo)
            continue;
        switch (mode)
        {
        case 1: number(mo->mMass, mo->mPosition, view.mColor); break;
        case 2: number(mo->mArea, mo->mPosition, view.mColor); break;
        case 3:
            for (int32_t k = 0; k < mo->mPointContacts.count; ++k)
            {
                // A point contact refers to a point of the MO's own outline by index, so the index
                // is checked against the outline before the impulse is written there.
                const MOContact& c = mo->mPointContacts.data[k];
                if (c.mIndex >= 0 && c.mIndex < mo->mOutline.count)
                    number(c.mAccumulatedImpulse.GetLength(), mo->mOutline.data[c.mIndex], view.mColor);
            }
            for (int32_t k = 0; k < mo->mLineContacts.count; ++k)
            {
                // A line contact carries its own hit point and needs no index. Cyan tells its
                // impulse from the blue of the point contacts.
                const MOContact& c = mo->mLineContacts.data[k];
                number(c.mAccumulatedImpulse.GetLength(), c.mHitPoint, ColorRGBA(0, 255, 255, 255));
            }
            break;
        case 4:
        {
            // The two arrays are walked side by side, so the shorter one sets the limit: 8 outline
            // points with 6 corrections give 6 rounds.
            const int32_t n = std::min(mo->mOutline.count, mo->mPointCorrections.count);
            for (int32_t k = 0; k < n; ++k)
            {
                const float length = mo->mPointCorrections.data[k].GetLength();
                // Points with next to no correction are left blank, or near-zero numbers would
                // crowd the outline.
                if (length > 0.0001f)
                    number(length, mo->mOutline.data[k], view.mColor);
            }
            break;
        }
        case 6:
        {
            // The velocity is written as its two components, and the angular velocity goes 10
            // higher, so that the two texts do not cover each other.
            const VectorF p = at(mo->mPosition);
            mesh.AddTextAt(FloatToString(mo->mVelocity.mX, decimals) + ", " + FloatToString(mo->mVelocity.mY, decimals),
                           p, 8.0f, view.mColor);
            mesh.AddTextAt(FloatToString(mo->mAngularVelocity, decimals) + " RAD", p + VectorF(0.0f, 10.0f), 8.0f,
                           ColorRGBA(100, 0, 255, 255));
            break;
        }
        case 7: number(mo->mShape.mDeformedHowMuch, mo->mPosition, view.mColor); break;
        case 8: number(mo->mMomentOfInertia, mo->mPosition, view.mColor); break;
        default: break;
        }
    }
    if (mode != 5)
        return;
    const JointList& joints = ListsOf(scene.core).mJoints;
    for (int32_t i = 0; i < joints.count; ++i)
    {
        Joint* joint = joints.data[i];
        if (!joint || !joint->mMOA)
            continue;
        if (i == 0)
            mesh.AddTextAt(view.mTitle, VectorF(size.mX * 0.5f, 30.0f), 12.0f, view.mColor);
        number(joint->mConstraint.GetLength(), joint->GetWorldPositionA(), view.mColor);
    }
}

void SceneDebugPanels::DrawPhysicsSettingsPanel()
{
    PanelMesh(mScene, SceneServices::PhysicsPanelSlot).UseDefaultFont();
}

void SceneDebugPanels::DrawBlueprintEditInfo(const VectorF& size)
{
    const EditedScene& scene = mScene;
    Mesh& mesh = PanelMesh(scene, SceneServices::BlueprintInfoSlot);
    mesh.UseDefaultFont();
    const float h = size.mY;
    // Headings stand 48 below the top and details start 70 below it: with a height of 1000 that is
    // y = 952 and y = 930.
    const VectorF a(230.0f, h - 48.0f);
    const VectorF b(230.0f, h - 70.0f);
    Assembly* assembly = EditModeOf(scene.core).mEditAssembly;
    // Without an edited assembly there is no blueprint to read, so this returns before the
    // reference below is taken.
    if (!assembly)
    {
        mesh.AddTextAt("blueprint editing error", a, 8.0f, OpaqueWhite);
        return;
    }
    const Blueprint& blueprint = assembly->mBlueprint;
    // An empty text from Validate means that it found no problem. Otherwise its message takes the
    // place of the file name at the top of the panel.
    const std::string problem = blueprint.Validate();
    if (!problem.empty())
    {
        // Blinks at 2 Hz between full and half alpha.
        const bool bright = std::fmod(scene.services.mRealTime, 0.5f) >= 0.25f;
        mesh.AddTextAt(problem, VectorF(5.0f, h - 20.0f), 16.0f, ColorRGBA(255, 55, 55, bright ? 255 : 128));
    }
    else
        mesh.AddTextAt(ShortPath(assembly->mFilePath), VectorF(5.0f, h - 20.0f), 16.0f, HeadingOrange);

    auto heading = [&](const char* text) { mesh.AddTextAt(text, a, 16.0f, HeadingOrange); };
    auto detail = [&](const std::string& text, const VectorF& at) { mesh.AddTextAt(text, at, 8.0f, OpaqueWhite); };
    const DefaultMan<BlueprintJoint>& joints = blueprint.mJoints;
    // The selected index may lie outside the list, for instance when the list is empty. The
    // pointer is then null and the panel shows an empty name.
    const BlueprintJoint* joint =
        joints.selected >= 0 && joints.selected < joints.count ? joints.data[joints.selected] : nullptr;
    const DefaultMan<BlueprintMO>& mos = blueprint.mMOs;
    const BlueprintMO* entry = mos.selected >= 0 && mos.selected < mos.count ? mos.data[mos.selected] : nullptr;
    // The joint and the pose views both show this angle, so it is made ready before the switch:
    // 0.5 radians come to about 28.65 degrees.
    const std::string poseAngle = FloatToString(blueprint.GetSelectedPoseAngle() * RadToDeg, 4);
    // This choice is the blueprint editor's own and is kept apart from the scene's mEditWhat,
    // which names the mode in the HUD title.
    switch (scene.blueprintUndo.mBlueprintEdit.mEditWhat)
    {
    case BlueprintEditState::Joints:
        heading("Joints");
        detail("selected joint:", b);
        mesh.AddTextAt(joint ? joint->mName : std::string(), b + VectorF(125.0f, 0.0f), 12.0f, OpaqueYellow);
        detail("obj A:  " + (joint ? joint->mObjAName : std::string()), b + VectorF(0.0f, -14.0f));
        detail("obj B:  " + (joint ? joint->mObjBName : std::string()), b + VectorF(0.0f, -26.0f));
        detail("angle:  " + poseAngle, b + VectorF(0.0f, -38.0f));
        break;
    case BlueprintEditState::Objects:
    {
        heading("Objects");
        detail("selected object: " + (entry ? entry->mName : std::string()), b);
        // The entry is the blueprint's description, while the figures come from the assembly's MO
        // of the same name. Where there is none, the material and mass lines are left out.
        const MO* mo = entry ? assembly->GetMOByName(entry->mName) : nullptr;
        if (mo)
        {
            // A material's name is shown only if the MO has one and it is not private to that MO.
            const std::string material = mo->mPhysicsMaterial && !mo->mPrivateMaterial ? mo->GetPhysicsMaterialName()
                                                                                        : "user defined material";
            detail("material: " + material, b + VectorF(0.0f, -12.0f));
            detail("mass: " + FloatToString(mo->mMass, 2) + " kg", b + VectorF(0.0f, -24.0f));
            detail("total mass: " + FloatToString(assembly->GetMass(), 2) + " kg", b + VectorF(0.0f, -36.0f));
        }
        break;
    }
    case BlueprintEditState::Particles:
    {
        heading("Particle Systems");
        const auto& list = blueprint.mPSs;
        const std::string name =
            list.selected >= 0 && list.selected < list.count ? list.data[list.selected]->mName : std::string();
        detail("selected particle system: " + name, b);
        break;
    }
    case BlueprintEditState::Poses:
        heading("Poses");
        detail("object: " + (entry ? entry->mName : std::string()) + "     joint: " +
                   (joint ? joint->mName : std::string()) + " ( " + poseAngle + " )",
               b);
        break;
    case BlueprintEditState::Lights:
    {
        heading("Lights");
        const auto& list = blueprint.mLights;
        const std::string name =
            list.selected >= 0 && list.selected < list.count ? list.data[list.selected]->mName : std::string();
        detail("selected light: " + name, b);
        break;
    }
    default: break;
    }
    // Drawn for each kind of selection and also next to a validation problem; only the return for
    // a missing assembly leaves it out.
    mesh.AddTextAt("LAST ACTION: " + assembly->GetInfoText(), VectorF(4.0f, 4.0f), 8.0f, OpaqueYellow);
}

std::string SceneDebugPanels::GetMemoryReport()
{
    const EditedScene& scene = mScene;
    const std::string end = "\r\n";
    // The formatter is given 32 bits, so a larger total stops at 2147483647 and does not turn into
    // a wrong, possibly negative number.
    auto n = [](int64_t value) { return IntToStringGrouped(int32_t(std::min<int64_t>(value, INT32_MAX))); };
    std::string text = "SCENE: " + NamesOf(scene.core).mFileName + end + end;
    text += " WorldGrid:" + end + "  buffers: " + n(ListsOf(scene.core).mWorldGrid.mMemoryEstimate) + end + end;

    const DefaultMan<TO>& tos = scene.terrain.mTOs;
    int64_t toMeshes = 0, toBuffers = 0;
    for (int32_t i = 0; i < tos.count; ++i)
        if (const TO* to = tos.data[i])
        {
            toMeshes += to->GetMemoryUse();
            // Counts become bytes at 4 per number: two numbers each for a texture coordinate, an
            // outline point and a grid index, three for a triangle and one for a half table entry.
            // With 4, 4, 4, 2 and 0 of them this adds 4 * (24 + 6) = 120. The casts make the sums
            // run in 64 bits.
            toBuffers += 4 * (2 * (int64_t(to->mVertexTexCoords.count) + to->mOutline.mPoints.count +
                                   to->mVertexGridIndices.count) +
                              3 * int64_t(to->mTriangles.count) + to->mHalfTable.count);
        }
    text += " TOs:  ( " + n(tos.count) + " )" + end;
    text += "  meshes: " + n(toMeshes) + end;
    text += "  buffers: " + n(toBuffers) + end;
    // The count takes in empty slots too, which the loop above passes over.
    text += "  parameters: " + n(int64_t(tos.count) * int64_t(sizeof(TO))) + end + end;

    const MOList& mos = ListsOf(scene.core).mMOs;
    int64_t moMeshes = 0, polygons = 0;
    for (int32_t i = 0; i < mos.count; ++i)
        if (const MO* mo = mos.data[i])
        {
            // The size of the MO itself is taken off because the parameters line below counts it;
            // otherwise it would be in the report twice.
            moMeshes += mo->GetMemorySize() - int64_t(sizeof(MO));
            polygons += mo->mShape.GetMemorySize();
        }
    text += " MOs:  ( " + n(mos.count) + " )" + end;
    text += "  meshes: " + n(moMeshes) + end;
    // This is the list's own pointer array, so its capacity matters and not its count: 1024 slots
    // of 8 bytes take 8192 bytes even if few are filled.
    text += "  buffers: " + n(int64_t(mos.capacity) * int64_t(sizeof(MO*))) + end;
    text += "  polygons: " + n(polygons) + end;
    text += "  parameters: " + n(int64_t(mos.count) * int64_t(sizeof(MO))) + end + end;

    const PSList& pss = ListsOf(scene.core).mPSs;
    int64_t psMeshes = 0, psBuffers = 0;
    for (int32_t i = 0; i < pss.mPSs.count; ++i)
        if (const PS* ps = pss.mPSs.data[i])
        {
            psMeshes += ps->GetMeshMemorySize();
            psBuffers += ps->GetParticleMemorySize();
        }
    text += " PSs:  ( " + n(pss.mPSs.count) + " )" + end;
    text += "  meshes: " + n(psMeshes) + end;
    text += "  buffers: " + n(psBuffers) + end;
    text += "  parameters: " + n(int64_t(pss.mPSs.count) * int64_t(sizeof(PS))) + end;
    return text;
}

}  // namespace SLV
