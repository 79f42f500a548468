#include "gameplay/SceneServices.h"

#include <cmath>
#include <numbers>

#include "assembly/Assembly.h"
#include "audio/SoundMan.h"
#include "gameplay/Controller.h"
#include "gameplay/ScenePlayers.h"
#include "particles/PS.h"
#include "physics/AssemblyList.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "render/Texture.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneFields.h"
#include "world/scene/Scene.h"
#include "world/SceneSounds.h"
#include "world/TO.h"

namespace SLV {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

float WrapToPi(float a)
{
    a = std::fmod(a + Pi, 2.0f * Pi);
    if (a < 0.0f)
        a += 2.0f * Pi;
    return a - Pi;
}

void SetPSTreeActive(PSList& list, PS* ps, bool on)
{
    if (!ps || ps->mActive == on)
        return;
    ps->mActive = on;
    if (ps->mParentPS)
        return;  // only roots stand in the active list
    if (on)
        list.mActivePSs.Add(ps);
    else
        list.RemoveFromActive(ps);
}

void LoadAll(SoundSetMan& sets)
{
    for (int32_t i = 0; i < sets.count; ++i)
        sets.data[i]->LoadSounds();
}

}  // namespace

void SetAssemblyListActive(AssemblyList& list, Assembly* assembly, bool on)
{
    if (!assembly || assembly->mActive == on)
        return;
    assembly->mActive = on;
    BasicArray<Assembly*>& active = list.mActiveList;
    if (on)
    {
        active.Add(assembly);
        return;
    }
    for (int32_t i = 0; i < active.count; ++i)
        if (active.data[i] == assembly)
        {
            active.data[i] = active.data[active.count - 1];
            active.SetSize(active.count - 1, active.capacity);
            return;
        }
}

void SceneServices::SetAssemblyActive(Assembly* assembly, bool on)
{
    if (!assembly)
        return;
    Scene& s = mScene;
    SetAssemblyListActive(assembly->mSecondaryList ? s.mBlueprintEditAssemblies : s.mAssemblies, assembly,
                          on);
    for (int32_t i = assembly->mMOs.count - 1; i >= 0; --i)
        s.mMOs.SetActive(assembly->mMOs.data[i], on);
    for (int32_t i = assembly->mPSs.count - 1; i >= 0; --i)
        SetPSTreeActive(s.mPSs, assembly->mPSs.data[i], on);
    for (int32_t i = assembly->mJoints.count - 1; i >= 0; --i)
        s.mJoints.SetActive(assembly->mJoints.data[i], on);
}

bool SceneServices::IsPointInActiveFragment(const VectorF& point) const
{
    const Scene& s = mScene;
    bool found = false;
    s.Fields().ForEachZoneTOAt(point, [&s, &found](TO* to) {
        if (found || !to->mActiveZone)
            return;
        for (int32_t i = 0; i < s.mActiveFragments.count; ++i)
            if (s.mActiveFragments.data[i] == to)
                found = true;
    });
    return found;
}

Assembly* SceneServices::GetSelectedAssembly() const
{
    const AssemblyList& list = mScene.mAssemblies;
    return list.selected >= 0 && list.selected < list.count ? list.data[list.selected] : nullptr;
}

void SceneServices::SelectAssemblyPart(int32_t kind, int32_t index)
{
    Assembly* a = GetSelectedAssembly();
    if (!a)
        return;
    int32_t* kept[] = {&a->mSelectedMO, &a->mSelectedJoint, &a->mSelectedPS, &a->mSelectedLight};
    const int32_t counts[] = {a->mMOs.count, a->mJoints.count, a->mPSs.count, a->mLights.count};
    if (kind < 0 || kind > 3)
        return;
    int32_t& selected = *kept[kind];
    const int32_t count = counts[kind];
    if (index >= 0 && index < count)
        selected = index;
    if (selected < 0 || selected >= count)
        selected = 0;
    if (count == 0)
        return;
    Scene& s = mScene;
    switch (kind)
    {
    case 0:
        s.mMOs.selected = s.mMOs.IndexOf(a->mMOs.data[selected]);
        break;
    case 1:
        s.mJoints.selected = s.mJoints.IndexOf(a->mJoints.data[selected]);
        break;
    case 2:
        for (int32_t i = 0; i < s.mPSs.mPSs.count; ++i)
            if (s.mPSs.mPSs.data[i] == a->mPSs.data[selected])
                s.mPSs.mPSs.selected = i;
        break;
    default:
        for (int32_t i = 0; i < s.mLights.GetCount(); ++i)
            if (s.mLights.GetAt(i) == a->mLights.data[selected])
                s.mLights.mLights.selected = i;
        break;
    }
}

void SceneServices::SelectKelvanAssembly()
{
    AssemblyList& list = mScene.mAssemblies;
    if (list.count == 0)
        return;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i]->HasTag("Kelvan"))
        {
            list.selected = i;
            list.data[i]->mSelectionBlink = 1;
            return;
        }
    list.selected = 0;
}

void SceneServices::PutPlayerInsideVehicle()
{
    Scene& s = mScene;
    Controller* player = s.Players().GetFirstLocalHumanController();
    if (!player || !player->mAssemblyLinked)
        return;
    Assembly* body = player->mAssemblyLinked;
    const VectorF p = body->GetApproxPos();
    Assembly* vehicle = nullptr;
    float best = 1000000.0f;
    for (int32_t i = s.mAssemblies.count - 1; i >= 0; --i)
    {
        Assembly* a = s.mAssemblies.data[i];
        if (!a->HasTag("Vehicle"))
            continue;
        const VectorF d = a->GetApproxPos() - p;
        const float distance = std::sqrt(d.mX * d.mX + d.mY * d.mY);
        if (distance < best)
        {
            best = distance;
            vehicle = a;
        }
    }
    if (!vehicle)
        return;
    // The nearest free mountable joint of the vehicle.
    Joint* joint = nullptr;
    float nearest = 0.0f;
    for (int32_t i = 0; i < vehicle->mJoints.count; ++i)
    {
        Joint* j = vehicle->mJoints.data[i];
        if (!j->mIsMountJoint || !j->mMOA || j->mMOB)
            continue;
        const VectorF d = j->GetWorldPositionA() - p;
        const float distance = d.mX * d.mX + d.mY * d.mY;
        if (!joint || distance < nearest)
        {
            joint = j;
            nearest = distance;
        }
    }
    MO* torso = nullptr;
    for (int32_t i = 0; i < body->mMOs.count && !torso; ++i)
        if (body->mMOs.data[i]->mName == "Torso")
            torso = body->mMOs.data[i];
    if (!joint || !torso)
        return;
    s.MoveAssemblyBy(body, 0.0f, p, joint->GetWorldPositionA() - p, false);
    joint->mMOB = torso;
    torso->AddJoint(joint);
    joint->UpdateEffectiveMass();
}

void SceneServices::DrawCompass()
{
    Scene& s = mScene;
    const CompassState& c = s.mCompass;
    // The face turns with the edit camera; the ring and the hand stay still.
    static const char* const pictures[3] = {"Editor\\compass.png", "Editor\\compass_bg.png",
                                            "Editor\\compass_fg.png"};
    for (int32_t k = 0; k < 3; ++k)
    {
        Mesh& mesh = s.mHUDMeshes[k];
        Texture* texture = mesh.mTexture ? mesh.mTexture : mesh.SetTextureByName(pictures[k]);
        const VectorF size = texture ? texture->GetSizeF() : VectorF(c.mSize, c.mSize);
        const RectF rect(c.mCenterX - size.mX * 0.5f, c.mCenterY - size.mY * 0.5f, c.mCenterX + size.mX * 0.5f,
                         c.mCenterY + size.mY * 0.5f);
        const ColorRGBA color =
            k == 2 && c.mFollowGravity ? ColorRGBA(0, 190, 255, 255) : ColorRGBA(255, 255, 255, 255);
        mesh.SetRotatedRect(texture, rect, color, k == 0 ? -s.Cameras().mEditCamera.mOrientation : 0.0f);
    }
}

void SceneServices::UpdateCompass(const VectorF& mouse, bool leftHeld, bool leftPressed, bool leftReleased,
                                  bool anyHeld, bool dragging, const VectorF& mouseMove)
{
    Scene& s = mScene;
    CompassState& c = s.mCompass;
    const VectorF centre(c.mCenterX, c.mCenterY);
    const VectorF d = mouse - centre;
    const float r = c.mSize * 0.5f;
    const float distance = std::sqrt(d.mX * d.mX + d.mY * d.mY);
    if (distance > r && !anyHeld && !leftPressed)
        c.mHovered = false;
    if (distance <= r && !leftReleased && (leftPressed || !anyHeld))
        c.mHovered = true;
    if (c.mHovered)
    {
        if (leftReleased && !dragging && distance <= r)
            c.mFollowGravity = !c.mFollowGravity;
        if (leftPressed)
            c.mDragBudget = 60.0f;
        const float moved = std::sqrt(mouseMove.mX * mouseMove.mX + mouseMove.mY * mouseMove.mY);
        if (leftHeld && dragging && moved > 0.0f)
        {
            if (c.mDragBudget > 0.0f)
                c.mDragBudget -= moved;
            else
            {
                c.mFollowGravity = false;
                const VectorF before = d - mouseMove;
                const float turn = WrapToPi(std::atan2(d.mY, d.mX) - std::atan2(before.mY, before.mX));
                s.Cameras().mEditCamera.SetOrientationTarget(s.Cameras().mEditCamera.mOrientationTarget - turn);
            }
        }
    }
    if (c.mFollowGravity)
    {
        const float g = WrapAngle(s.Fields().GetGravityAngleAtPoint(s.Cameras().mEditCamera.mPosition));
        s.Cameras().mEditCamera.SetOrientation(g);
        s.Cameras().mEditCamera.mOrientationStart = g;
        s.Cameras().mEditCamera.mOrientationTarget = g;
    }
}

float SceneServices::GetZoomFade() const
{
    const Scene& s = mScene;
    const float z = const_cast<Scene&>(s).Cameras().GetFinalCamera().mZoom;
    if (z <= s.mZoomFadeInnerLimit)
        return 0.0f;
    const float span = s.mZoomFadeOuterLimit - s.mZoomFadeInnerLimit;
    if (!(span > 0.0f))
        return 1.0f;  // limits that meet would divide by zero
    const float f = (z - s.mZoomFadeInnerLimit) / span;
    return f < 1.0f ? f : 1.0f;
}

void SceneServices::UpdateSoundListener()
{
    Scene& s = mScene;
    const Camera& camera = s.Cameras().GetFinalCamera();
    if (gSoundMan)
        gSoundMan->Update(camera.mPosition, camera.mOrientationAngle, GetSoundZoomGain(camera.mZoom), s.mDt);
}

void SceneServices::PreloadSounds()
{
    Scene& s = mScene;
    LoadAll(s.Sounds().mSoundSets);
    for (int32_t i = 0; i < s.mMOs.count; ++i)
        LoadAll(s.mMOs.data[i]->mSoundSets);
    for (int32_t i = 0; i < s.mLights.GetCount(); ++i)
        LoadAll(s.mLights.GetAt(i)->mSoundSets);
    for (int32_t i = 0; i < s.mPSs.mPSTable.count; ++i)
        if (PS* ps = s.mPSs.mPSTable.data[i])
            LoadAll(ps->mSoundSets);
}

void SceneServices::PreloadUITextures()
{
    // The UI folders' pictures load with the texture library's scan; the
    // HUD takes the logo once.
    Mesh& hud = mScene.mHUDMesh;
    if (!hud.mTexture)
        hud.SetTextureByName("SLV Logo\\GK Powered by Solvane.png");
}

float SceneServices::GetRandom() { return mScene.mRandom.GetRandom(); }
float SceneServices::GetRandomF(float max) { return mScene.mRandom.GetRandomF(max); }
float SceneServices::GetRandomF(float min, float max) { return mScene.mRandom.GetRandomF(min, max); }
float SceneServices::GetRandomFS(float min, float max) { return mScene.mRandom.GetRandomFS(min, max); }

void SceneServices::UpdateRadars()
{
    Scene& s = mScene;
    const BasicArray<Assembly*>& active = s.mAssemblies.mActiveList;
    for (int32_t i = active.count - 1; i >= 0; --i)
    {
        const RadarMan& radars = active.data[i]->mRadarMan;
        if (radars.GetScene() != &s)
            continue;
        for (int32_t r = radars.mIDs.count - 1; r >= 0; --r)
            if (Radar* radar = s.mRadars.GetByID(radars.mIDs.data[r]))
                radar->Update(s.mDt);
    }
}

}  // namespace SLV

namespace SLV {

// The scene's forwarders of this owner.

void Scene::SetAssemblyActive(Assembly* assembly, bool on) { mServices->SetAssemblyActive(assembly, on); }
bool Scene::IsPointInActiveFragment(const VectorF& point) const { return mServices->IsPointInActiveFragment(point); }
Assembly* Scene::GetSelectedAssembly() const { return mServices->GetSelectedAssembly(); }
void Scene::SelectAssemblyMO(int32_t index) { mServices->SelectAssemblyPart(0, index); }
void Scene::SelectAssemblyJoint(int32_t index) { mServices->SelectAssemblyPart(1, index); }
void Scene::SelectAssemblyPS(int32_t index) { mServices->SelectAssemblyPart(2, index); }
void Scene::SelectAssemblyLight(int32_t index) { mServices->SelectAssemblyPart(3, index); }
void Scene::PutPlayerInsideVehicle() { mServices->PutPlayerInsideVehicle(); }
void Scene::SelectKelvanAssembly() { mServices->SelectKelvanAssembly(); }
void Scene::DrawCompass() { mServices->DrawCompass(); }
void Scene::UpdateCompass(const VectorF& mouse, bool leftHeld, bool leftPressed, bool leftReleased, bool anyHeld,
                          bool dragging, const VectorF& mouseMove)
{
    mServices->UpdateCompass(mouse, leftHeld, leftPressed, leftReleased, anyHeld, dragging, mouseMove);
}
float Scene::GetZoomFade() const { return mServices->GetZoomFade(); }
void Scene::UpdateSoundListener() { mServices->UpdateSoundListener(); }
void Scene::PreloadSounds() { mServices->PreloadSounds(); }
void Scene::PreloadUITextures() { mServices->PreloadUITextures(); }
float Scene::GetRandom() { return mServices->GetRandom(); }
float Scene::GetRandomF(float max) { return mServices->GetRandomF(max); }
float Scene::GetRandomF(float min, float max) { return mServices->GetRandomF(min, max); }
float Scene::GetRandomFS(float min, float max) { return mServices->GetRandomFS(min, max); }
void Scene::UpdateRadars() { mServices->UpdateRadars(); }

}  // namespace SLV
