// What the scene's script methods ask of the editor's work on the objects
// being edited (editor/SelectedObjectEdit.h): the selected terrain objects,
// the particle system and the material; the hooks of SceneEditorHooks.h
// hand one out.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Color.h"
#include "foundation/Vector.h"

namespace SLV {

class Material;
class MO;
class PS;

// Pure interface: an implementer has to define each method below except the destructor, so a
// method added here breaks every implementing class until it follows. The virtual destructor lets
// an implementation be deleted through this type. Most setters return nothing, so a caller learns
// what was really stored only by reading it back where a getter exists.
class SelectedObjectEditing
{
public:
    virtual ~SelectedObjectEditing() = default;

    virtual PS* GetSelectedPS() = 0;
    virtual std::string GetSelectedPSWhere() = 0;
    virtual std::string GetSelectedPSLinkedMOName() = 0;
    virtual std::string GetSelectedPSLinkedAssemblyName() = 0;
    virtual void SetSelectedPSsNoColliding() = 0;

    virtual std::string STO_GetPhysicsMaterialName() const = 0;
    // TO::SetPhysicsMaterialName runs the name through MakeCleanName, so a name read back from a
    // terrain object can differ from the one given.
    virtual void STO_SetPhysicsMaterialName(const std::string& name) = 0;
    // Takes an int32_t, while TO keeps its threshold in a uint8_t: a value outside 0 to 255 does
    // not fit that field.
    virtual void STO_SetVectorBorderMinAlpha(int32_t alpha) = 0;
    virtual void STO_SetCollisions(bool on) = 0;
    virtual void STO_SetFillColor(const ColorRGBA& color) = 0;
    virtual void STO_ScaleXY(float xPercent, float yPercent) = 0;
    virtual void STO_SetTextureFromLib() = 0;
    virtual void STO_SetParalTexFnFromLib() = 0;
    virtual void STO_SetFragments(int32_t x, int32_t y) = 0;
    virtual void STO_SetDefaultFragments() = 0;
    virtual ColorRGBA STO_GetFillColor() const = 0;
    virtual void STO_CenterToGravityPoint() = 0;
    // Each axis has its own setter here, but TO::SetTextureWrap takes both in one vector, so
    // changing one axis there means passing the current value of the other along.
    virtual void STO_SetTextureWrapX(float x) = 0;
    virtual void STO_SetTextureWrapY(float y) = 0;
    virtual void STO_SetSceneTexture(const std::string& name) = 0;
    virtual std::string STO_GetSceneTexture() const = 0;
    virtual void STO_SetRingPolygon(bool on) = 0;
    virtual void STO_SetRingRadius(float radius) = 0;
    virtual void STO_SetRingThickness(float thickness) = 0;
    virtual void STO_SetRingSegments(int32_t segments) = 0;
    virtual std::string STO_GetParalTexFn() const = 0;
    virtual void STO_SetParalTexFn(const std::string& name) = 0;
    virtual VectorF STO_GetParalTexScale() const = 0;
    // A terrain object counts as a zone exactly while its zone name is not empty (TO::IsZone).
    virtual void STO_SetZoneName(const std::string& name) = 0;
    virtual std::string STO_GetZoneName() const = 0;
    virtual void STO_SetZoneText(const std::string& encoded) = 0;
    virtual std::string STO_GetZoneText() const = 0;
    virtual void STO_SetActiveZone(bool on) = 0;
    virtual std::string STO_GetFadeZoneName() const = 0;
    virtual void STO_SetFadeZoneName(const std::string& name) = 0;
    virtual void STO_SetHeating(float value) = 0;
    virtual void STO_SetHeatingMin(float value) = 0;
    virtual void STO_SetHeatingMax(float value) = 0;
    // In TO this mode and the ring exclude each other: switching either on clears the flag of the
    // other.
    virtual void STO_SetParalTex(bool on) = 0;
    virtual void STO_SetParalTexScale(const VectorF& scale) = 0;
    virtual void STO_SetVisible(bool on) = 0;
    // 0 is the default material; the objects flash again.
    virtual void STO_SetBlender(int32_t blender) = 0;
    virtual void STO_SetTextureBlur(float blur) = 0;
    virtual void STO_SetFadeOutWhenPlayerInZone(bool on) = 0;
    virtual void STO_SetFadeInWhenPlayerNotInZone(bool on) = 0;
    virtual void STO_SetSlippery(float value) = 0;
    virtual void STO_SetAtomizable(bool on) = 0;
    virtual void STO_SetPassDynamics(bool on) = 0;
    virtual void STO_SetPassParticles(bool on) = 0;

    virtual Material* GetSelectedMaterial() = 0;
    virtual MO* GetSelectedMaterialMO() = 0;
    virtual std::string GetSelectedMaterialWhere() = 0;
    virtual void SelectPhysicsMaterial(int32_t index) = 0;
    virtual void SelectObjectMaterial() = 0;
    virtual void SMO_MaterialChangeEvent(bool reload) = 0;
    virtual void OnMaterialDensityChanged(const std::string& name, float density) = 0;
    // Unlike the density call above, this one carries no value, only the material's name.
    virtual void OnMaterialAuriumChargeChanged(const std::string& name) = 0;
    virtual void MaterialsUndoNow() = 0;
    virtual void MaterialsRedoNow() = 0;
};

}  // namespace SLV
