/*
 * Holds the editable state of one activity entry and works out where its centre, edge and target
 * points lie and which of them a point hits. Scene data is reached through the owning activity;
 * without a scene, the geometry falls back to plain unrotated offsets. In a scene, the centre and
 * edge come from mCorners, which UpdateMeshes fills, so they are as current as the last marker
 * rebuild. Target slots also depend on mTargetNames, so LoadBlueprintInfo has to succeed before
 * they are asked for.
 */
#include "assembly/ActivityBlueprint.h"

#include <cmath>

#include "assembly/Activity.h"
#include "assembly/Assembly.h"
#include "assembly/AssemblySceneLinks.h"
#include "foundation/Angle.h"
#include "foundation/Geometry.h"
#include "foundation/LibraryItem.h"
#include "foundation/PathText.h"
#include "foundation/Pi.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "physics/AssemblyList.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneFields.h"
#include "world/SceneWorldLinks.h"
#include "world/SceneLists.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

// A point hits a target point or vector within 0.4.
constexpr float HitRadiusSquared = 0.16000001f;

// Slots stand in a column 0.8 apart, centred on zero: three slots give -0.8, 0 and 0.8, a single
// one gives 0. The spacing is twice the hit radius, so neighbouring hit circles only touch.
VectorF SlotOffset(int32_t index, int32_t count)
{
    return {0.0f, 0.8f * float(index) - 0.4f * float(count - 1)};
}

}  // namespace

float WrapOrientation(float radians)
{
    // fmod keeps the sign of its input, so -0.5 stays -0.5 and needs the raise by a full turn to
    // become about 5.78.
    float a = std::fmod(radians, TwoPi);
    if (a < 0.0f)
        a += TwoPi;
    // fmod of a tiny negative value can land on 2 pi after the raise.
    return a >= TwoPi ? 0.0f : a;
}

ActivityBlueprint::ActivityBlueprint()
{
    mTargetNames.growStep = 1;
}

ActivityBlueprint::~ActivityBlueprint() = default;

std::string ActivityBlueprint::GetName() const
{
    const size_t dot = mName.rfind('.');
    return dot == std::string::npos ? mName : mName.substr(0, dot);
}

std::string ActivityBlueprint::ResolveBlueprintName() const
{
    if (mName == StandardKelvanName)
        return gUserConfig ? SetExtension(gUserConfig->mStandardKelvanPicture, "png") : std::string();
    return mName;
}

std::u16string ActivityBlueprint::GetBlueprintFileNameW() const
{
    return StringToWString(ResolveBlueprintName());
}

void ActivityBlueprint::SetBlueprintName(const std::string& name)
{
    mName = name;
    MarkChanged();
}

void ActivityBlueprint::SetNameFromBase(const std::string& base)
{
    mName = base + ".png";
}

// Fills the target names once; while mBlueprintInfoLoaded is set, later calls keep the list. A
// failed lookup leaves the flag clear and the old names in place, so the next call tries again.
void ActivityBlueprint::LoadBlueprintInfo()
{
    Scene* scene = GetScene();
    if (mBlueprintInfoLoaded || !scene)
        return;
    LibraryItem* item = nullptr;
    std::u16string path;
    int32_t kind = -1;
    if (!SceneCalls().FindBlueprintTexture(scene, RemoveExtension(ResolveBlueprintName()), path, kind, &item) || !item)
        return;
    mTargetNames.Clear();
    for (int32_t i = 0; i < item->listV14.count; ++i)
        mTargetNames.Add(item->listV14.strings[size_t(i)]);
    mTargetNames.selected = item->listV14.selected < mTargetNames.count ? item->listV14.selected : -1;
    mBlueprintInfoLoaded = true;
}

// Gives each non-empty target name a TargetValues record. Existing records keep their values, also
// when their name is no longer listed. A name listed twice gets one record, because the search
// sees those added earlier in the loop.
void ActivityBlueprint::LoadInfoAndTargetValues()
{
    LoadBlueprintInfo();
    if (!mBlueprintInfoLoaded)
        return;
    for (int32_t i = 0; i < mTargetNames.count; ++i)
    {
        const std::string& name = mTargetNames.strings[size_t(i)];
        if (name.empty())
            continue;
        bool present = false;
        for (int32_t j = 0; j < mTargetValues.count && !present; ++j)
            present = mTargetValues.data[j]->mTargetName == name;
        if (present)
            continue;
        if (TargetValues* values = mTargetValues.AddNew())
            values->mTargetName = name;
    }
}

// The activity is told only on the step into the changed state; UpdateMeshes sets mPictureChanged
// to -1, which arms the notice again. The flags go up before the call, so a MarkChanged made from
// inside the handler does not notify a second time.
void ActivityBlueprint::MarkChanged()
{
    const bool wasChanged = mPictureChanged == 1;
    mPictureChanged = 1;
    mMarkersChanged = 1;
    if (!wasChanged && mActivity)
        mActivity->OnBlueprintChanged(this);
}

void ActivityBlueprint::SetSelected(bool selected)
{
    if (selected != mSelected)
        MarkChanged();
    mSelected = selected;
}

Scene* ActivityBlueprint::GetScene() const
{
    return mActivity ? mActivity->mScene : nullptr;
}

const AssemblySceneLinkCalls& ActivityBlueprint::SceneCalls() const
{
    // An entry outside an activity has no scene to ask.
    static const AssemblySceneLinkCalls none;
    return mActivity ? *mActivity : none;
}

Assembly* ActivityBlueprint::GetAssembly() const
{
    Scene* scene = GetScene();
    if (!scene || mAssemblyId < 0)
        return nullptr;
    // Holograms stand in the scene's second list.
    const AssemblyList& list = mAssemblyIsHologram ? BlueprintEditListsOf(SceneCalls().GetSceneCore(scene))->mBlueprintEditAssemblies
                                                   : ListsOf(SceneCalls().GetSceneCore(scene))->mAssemblies;
    return list.GetByID(mAssemblyId);
}

// The names read from the blueprint are copied with or without withTargets. mActivity, the
// assembly id and the meshes stay this entry's own, and the final MarkChanged asks for the meshes
// to be rebuilt.
void ActivityBlueprint::CopyFrom(const ActivityBlueprint& source, bool withTargets)
{
    if (&source != this)
    {
        mName = source.mName;
        mHomeZone = source.mHomeZone;
        mGuardZone = source.mGuardZone;
        mAttackZone = source.mAttackZone;
        mTeamTag = source.mTeamTag;
    }
    mPosition = source.mPosition;
    mOrientation = source.mOrientation;
    mMirror = source.mMirror;
    mIsConstruct = source.mIsConstruct;
    mConstructAssembledPart = source.mConstructAssembledPart;
    mConstructAutoRecreate = source.mConstructAutoRecreate;
    mIsPlayer = source.mIsPlayer;
    mIsBroken = source.mIsBroken;
    mBrokenPart = source.mBrokenPart;
    mBounds = source.mBounds;
    mPreviewFromFolder = source.mPreviewFromFolder;
    if (withTargets && &source != this)
    {
        // The self test above matters here, as DeleteAll would otherwise empty the source as well.
        // Each record is a new object filled by assignment, so the entries share none.
        mTargetAssemblies.DeleteAll();
        for (int32_t i = 0; i < source.mTargetAssemblies.count; ++i)
            if (TargetAssembly* copy = mTargetAssemblies.AddNew())
                *copy = *source.mTargetAssemblies.data[i];
        // A selection that does not fit the copied list moves to its last record; for an empty
        // list count - 1 gives -1.
        mTargetAssemblies.selected = source.mTargetAssemblies.selected < mTargetAssemblies.count
                                         ? source.mTargetAssemblies.selected
                                         : mTargetAssemblies.count - 1;
        mTargetVectors.DeleteAll();
        for (int32_t i = 0; i < source.mTargetVectors.count; ++i)
            if (TargetVector* copy = mTargetVectors.AddNew())
                *copy = *source.mTargetVectors.data[i];
        mTargetVectors.selected = source.mTargetVectors.selected < mTargetVectors.count
                                      ? source.mTargetVectors.selected
                                      : mTargetVectors.count - 1;
        mTargetValues.DeleteAll();
        for (int32_t i = 0; i < source.mTargetValues.count; ++i)
            if (TargetValues* copy = mTargetValues.AddNew())
                *copy = *source.mTargetValues.data[i];
        mTargetValues.selected = source.mTargetValues.selected < mTargetValues.count
                                     ? source.mTargetValues.selected
                                     : mTargetValues.count - 1;
    }
    if (&source != this)
    {
        mTargetNames.strings = source.mTargetNames.strings;
        mTargetNames.count = source.mTargetNames.count;
        mTargetNames.capacity = source.mTargetNames.capacity;
        mTargetNames.growStep = source.mTargetNames.growStep;
        mTargetNames.selected = source.mTargetNames.selected;
    }
    mBlueprintInfoLoaded = source.mBlueprintInfoLoaded;
    mPreviewRect = source.mPreviewRect;
    mSelected = source.mSelected;
    MarkChanged();
}

void ActivityBlueprint::SetOrientation(float radians)
{
    mOrientation = WrapOrientation(radians);
    MarkChanged();
}

VectorF ActivityBlueprint::GetCenter() const
{
    // Corners 0 and 2 are diagonally opposite, also after the swap UpdateMeshes does for mirrored
    // entries, so their midpoint is the middle of the frame.
    if (GetScene())
        return (mCorners[0] + mCorners[2]) * 0.5f;
    return mPictureMesh.mBounds.GetCenter();
}

// Turns the corners about the origin, not the box's centre, and returns the upright box around
// them. A 2 by 2 box centred on the origin, turned by 45 degrees, gives one about 2.83 wide.
RectF ActivityBlueprint::GetRotatedBounds(const Angle& angle) const
{
    const VectorF corners[4] = {mBounds.mP1, {mBounds.mP2.mX, mBounds.mP1.mY}, mBounds.mP2,
                                {mBounds.mP1.mX, mBounds.mP2.mY}};
    VectorF turned[4];
    for (int i = 0; i < 4; ++i)
        turned[i] = corners[i].GetRotatedRight(angle);
    RectF r(turned[0], turned[0]);
    for (const VectorF& p : turned)
    {
        r.mP1.mX = std::min(r.mP1.mX, p.mX);
        r.mP1.mY = std::min(r.mP1.mY, p.mY);
        r.mP2.mX = std::max(r.mP2.mX, p.mX);
        r.mP2.mY = std::max(r.mP2.mY, p.mY);
    }
    return r;
}

void ActivityBlueprint::RotateAround(const VectorF& point, float angle)
{
    const VectorF d = mPosition - point;
    const float c = std::cos(angle), s = std::sin(angle);
    // With d = (1, 0) a quarter turn gives (0, -1), so a positive angle lowers the direction
    // angle. The orientation drops by the same amount to turn the picture along with its position.
    mPosition = {point.mX + d.mX * c + d.mY * s, point.mY + d.mY * c - d.mX * s};
    mOrientation -= angle;
    MarkChanged();
}

namespace {

// Mirrors position about the line through point at theta; across flips the
// component across the line instead of the one along it.
VectorF MirrorPoint(const VectorF& position, const VectorF& point, float theta, bool across)
{
    const VectorF d = position - point;
    const float c = std::cos(theta), s = std::sin(theta);
    // d1 holds the components of d along and across the line, where mirroring is a sign change.
    // For theta 0 about the origin, (3, 2) becomes (3, -2) with across and (-3, 2) without.
    VectorF d1{d.mX * c + d.mY * s, d.mY * c - d.mX * s};
    if (across)
        d1.mY = -d1.mY;
    else
        d1.mX = -d1.mX;
    return point + VectorF{d1.mX * c - d1.mY * s, d1.mY * c + d1.mX * s};
}

}  // namespace

void ActivityBlueprint::MirrorAlong(const VectorF& point, float angle)
{
    Scene* scene = GetScene();
    // Read before the move, because the orientation is relative to the local up, which can differ
    // at the new position.
    const float g = scene ? SceneCalls().GetSceneFields(scene).GetGravityAngleAtPoint(mPosition) : 0.0f;
    const float o = mOrientation;
    mPosition = MirrorPoint(mPosition, point, angle, false);
    const float g2 = scene ? SceneCalls().GetSceneFields(scene).GetGravityAngleAtPoint(mPosition) : 0.0f;
    // The world angle g + o reflects to 2 * angle - (g + o); taking off g2 makes it relative to
    // the new local up. The two Pi terms add a full turn, which the wrap removes. With angle and
    // gravity 0, 0.5 becomes about 5.78.
    SetOrientation(2.0f * angle + Pi - g - g2 - o + Pi);
    mMirror = !mMirror;
    mMarkersChanged = 1;
    MarkChanged();
}

void ActivityBlueprint::MirrorAlongOrigin(float angle)
{
    MirrorAlong({}, angle);
}

void ActivityBlueprint::MirrorAcross(const VectorF& point, float angle)
{
    Scene* scene = GetScene();
    const float g = scene ? SceneCalls().GetSceneFields(scene).GetGravityAngleAtPoint(mPosition) : 0.0f;
    const float o = mOrientation;
    mPosition = MirrorPoint(mPosition, point, angle, true);
    const float g2 = scene ? SceneCalls().GetSceneFields(scene).GetGravityAngleAtPoint(mPosition) : 0.0f;
    // The same reflection as in MirrorAlong plus half a turn, since the other component was
    // flipped. With angle and gravity 0, 0.5 becomes about 2.64.
    SetOrientation(2.0f * angle + Pi - g - g2 - o);
    mMirror = !mMirror;
    mMarkersChanged = 1;
    MarkChanged();
}

void ActivityBlueprint::MirrorAcrossOrigin(float angle)
{
    MirrorAcross({}, angle);
}

// Sends a segment 1000 long from the frame's centre along the local x axis and returns where it
// crosses a side. The direction follows gravity but not mOrientation, so turning the entry does
// not carry the slots around it. A picture centred exactly on the origin gives mPosition instead.
VectorF ActivityBlueprint::GetEdgePoint() const
{
    const VectorF m = mPictureMesh.mBounds.GetCenter();
    if (m.mX == 0.0f && m.mY == 0.0f)
        return mPosition;
    Scene* scene = GetScene();
    if (!scene)
        return m;
    const VectorF c = (mCorners[0] + mCorners[2]) * 0.5f;
    const VectorF end = c + SceneCalls().GetSceneFields(scene).RotateVectorForGravity({1000.0f, 0.0f}, mPosition);
    for (int i = 0; i < 4; ++i)
    {
        VectorF hit;
        if (GetSegmentsIntersection(c, end, mCorners[i], mCorners[(i + 1) % 4], hit))
            return hit;
    }
    // Only a rectangle over 1000 across misses every side.
    return c;
}

VectorF ActivityBlueprint::GetTargetPointShifted(int32_t index, const VectorF& shift) const
{
    const VectorF edge = GetEdgePoint();
    // The column is centred on the edge point, so the number of names moves each slot: slot 0 lies
    // at -0.4 for two names and at -0.8 for three.
    const VectorF slot = SlotOffset(index, mTargetNames.count);
    Scene* scene = GetScene();
    if (!scene)
        return edge + slot;
    return edge + SceneCalls().GetSceneFields(scene).RotateVectorForGravity(slot + shift, edge);
}

VectorF ActivityBlueprint::GetTargetPoint(int32_t index) const
{
    return GetTargetPointShifted(index, {});
}

VectorF ActivityBlueprint::GetTargetPointByName(const std::string& name) const
{
    const int32_t index = mTargetNames.count > 0 ? mTargetNames.Find(name, mTargetNames.count) : -1;
    return index >= 0 ? GetTargetPoint(index) : GetCenter();
}

int32_t ActivityBlueprint::TargetPointAt(const VectorF& point) const
{
    for (int32_t i = 0; i < mTargetNames.count; ++i)
        if (GetTargetPoint(i).GetLengthSquaredTo(point) <= HitRadiusSquared)
            return i;
    return -1;
}

int32_t ActivityBlueprint::FindTargetAssembly(const std::string& name, int32_t targetIndex) const
{
    for (int32_t i = 0; i < mTargetAssemblies.count; ++i)
        if (mTargetAssemblies.data[i]->mName == name && mTargetAssemblies.data[i]->mTargetIndex == targetIndex)
            return i;
    return -1;
}

int32_t ActivityBlueprint::FindTargetAssembly(const std::string& name, const std::string& connector,
                                              int32_t targetIndex) const
{
    for (int32_t i = 0; i < mTargetAssemblies.count; ++i)
    {
        const TargetAssembly& t = *mTargetAssemblies.data[i];
        if (t.mName == name && t.mConnector == connector && t.mTargetIndex == targetIndex)
            return i;
    }
    return -1;
}

// Name, connector and target index together identify a link; targetName is stored but not
// compared, so a second call that differs only in it is refused.
bool ActivityBlueprint::AddTargetAssembly(const std::string& name, const std::string& connector,
                                          const std::string& targetName, int32_t targetIndex)
{
    if (FindTargetAssembly(name, connector, targetIndex) >= 0)
        return false;
    DefaultMan<TargetAssembly>& list = mTargetAssemblies;
    if (list.selected < 0 || list.selected >= list.count)
        list.selected = list.count;
    // Inserts after the selected record: with 1 selected of 4, the new one lands at 2. Without a
    // valid selection, selected was just set to count and the record is appended, at 0 for an
    // empty list.
    const int32_t at = list.selected + (list.selected < list.count ? 1 : 0);
    TargetAssembly* record = list.InsertNew(at);
    if (!record)
        return false;
    list.selected = at;
    record->mName = name;
    record->mConnector = connector;
    record->mTargetName = targetName;
    record->mTargetIndex = targetIndex;
    record->mTargetAssemblyId = -1;
    if (mActivity)
    {
        const ActivityBlueprint* target = mActivity->GetAt(targetIndex);
        Assembly* own = GetAssembly();
        Assembly* other = target ? target->GetAssembly() : nullptr;
        if (own && other)
            own->AddTargetAssembly(other, name, connector);
    }
    MarkChanged();
    return true;
}

bool ActivityBlueprint::RemoveTargetAssembly(const std::string& name, const std::string& connector,
                                             int32_t targetIndex)
{
    const ActivityBlueprint* target = mActivity ? mActivity->GetAt(targetIndex) : nullptr;
    Assembly* own = GetAssembly();
    Assembly* other = target ? target->GetAssembly() : nullptr;
    // Undoes on the live assemblies what AddTargetAssembly did there, whether or not a record is
    // found. The result is that of Delete, which gets -1 when no record matches.
    if (own && other)
        own->RemoveTargetAssembly(name, connector, other);
    MarkChanged();
    return mTargetAssemblies.Delete(FindTargetAssembly(name, connector, targetIndex));
}

void ActivityBlueprint::AddTargetVector(const std::string& name, const VectorF& worldPoint)
{
    const VectorF centre = GetCenter();
    Scene* scene = GetScene();
    // Kept relative to the centre with the local gravity turn taken out. TargetVectorAt and
    // UpdateMeshes put the turn back about the same centre, so the vector follows the entry when
    // it moves.
    VectorF offset = worldPoint - centre;
    if (scene)
        offset = SceneCalls().GetSceneFields(scene).UnRotateVectorForGravity(offset, centre);
    DefaultMan<TargetVector>& list = mTargetVectors;
    const int32_t at = list.selected >= 0 && list.selected < list.count ? list.selected + 1 : list.count;
    TargetVector* vector = list.InsertNew(at);
    if (!vector)
        return;
    MarkChanged();
    list.selected = at;
    vector->mName = MakeCleanName(name);
    vector->mOffset = offset;
}

// Rebuilds each tip from its offset as UpdateMeshes does for drawing, so a hit matches the arrow
// seen. The first match in the list wins.
int32_t ActivityBlueprint::TargetVectorAt(const VectorF& point) const
{
    const VectorF centre = GetCenter();
    Scene* scene = GetScene();
    for (int32_t i = 0; i < mTargetVectors.count; ++i)
    {
        const VectorF offset = mTargetVectors.data[i]->mOffset;
        const VectorF world = centre + (scene ? SceneCalls().GetSceneFields(scene).RotateVectorForGravity(offset, centre) : offset);
        if (world.GetLengthSquaredTo(point) <= HitRadiusSquared)
            return i;
    }
    return -1;
}

}  // namespace SLV
