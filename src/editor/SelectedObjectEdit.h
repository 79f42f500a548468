// The edit pages' work on the objects being edited: the selected terrain
// objects (getters read the terrain list's current entry, setters change
// every selected one), the particle system and the material. Made on demand
// for a scene; nothing here reports an error to the script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/EditedScene.h"
#include "world/SelectedObjectEditing.h"

namespace SLV {

class File;
class TO;

class SelectedObjectEdit : public SelectedObjectEditing
{
public:
    explicit SelectedObjectEdit(const EditedScene& scene);

    // The material slot's system, else the blueprint editor's or the
    // scene's selected one; a selected child that left that tree is dropped.
    PS* GetSelectedPS() override;
    std::string GetSelectedPSWhere() override;
    std::string GetSelectedPSLinkedMOName() override;
    std::string GetSelectedPSLinkedAssemblyName() override;
    // Selected scene systems and all their descendants stop bouncing.
    void SetSelectedPSsNoColliding() override;

    std::string STO_GetPhysicsMaterialName() const override;
    void STO_SetPhysicsMaterialName(const std::string& name) override;
    void STO_SetVectorBorderMinAlpha(int32_t alpha) override;
    // Ring objects and zones never collide.
    void STO_SetCollisions(bool on) override;
    void STO_SetFillColor(const ColorRGBA& color) override;
    // The selection's bounds scaled about their centre, the selection mapped
    // onto them; refused for flat bounds or a size of 0 or less or too large
    // to hold.
    void STO_ScaleXY(float xPercent, float yPercent) override;
    // The texture library's selected file; nothing when none is selected.
    void STO_SetTextureFromLib() override;
    void STO_SetParalTexFnFromLib() override;
    // Ring objects and counts below 1 are left as they are.
    void STO_SetFragments(int32_t x, int32_t y) override;
    void STO_SetDefaultFragments() override;
    ColorRGBA STO_GetFillColor() const override;
    void STO_CenterToGravityPoint() override;
    void STO_SetTextureWrapX(float x) override;
    void STO_SetTextureWrapY(float y) override;
    void STO_SetSceneTexture(const std::string& name) override;
    std::string STO_GetSceneTexture() const override;
    void STO_SetRingPolygon(bool on) override;
    void STO_SetRingRadius(float radius) override;
    void STO_SetRingThickness(float thickness) override;
    // Fewer than 3 segments make no ring and are refused.
    void STO_SetRingSegments(int32_t segments) override;
    std::string STO_GetParalTexFn() const override;
    void STO_SetParalTexFn(const std::string& name) override;
    VectorF STO_GetParalTexScale() const override;
    // A zone neither collides nor shows; clearing the name restores neither.
    void STO_SetZoneName(const std::string& name) override;
    std::string STO_GetZoneName() const override;
    void STO_SetZoneText(const std::string& encoded) override;
    std::string STO_GetZoneText() const override;
    void STO_SetActiveZone(bool on) override;
    std::string STO_GetFadeZoneName() const override;
    void STO_SetFadeZoneName(const std::string& name) override;
    void STO_SetHeating(float value) override;
    void STO_SetHeatingMin(float value) override;
    void STO_SetHeatingMax(float value) override;
    void STO_SetParalTex(bool on) override;
    void STO_SetParalTexScale(const VectorF& scale) override;
    void STO_SetVisible(bool on) override;
    void STO_SetBlender(int32_t blender) override;
    void STO_SetTextureBlur(float blur) override;
    void STO_SetFadeOutWhenPlayerInZone(bool on) override;
    void STO_SetFadeInWhenPlayerNotInZone(bool on) override;
    // The terrain's lines are rebuilt after each of these three.
    void STO_SetSlippery(float value) override;
    void STO_SetAtomizable(bool on) override;
    void STO_SetPassDynamics(bool on) override;
    void STO_SetPassParticles(bool on) override;

    // With a valid selected material index the list's entry there (which
    // becomes the list's selection), else the shared material of the
    // selected MO; null when the MO carries its own.
    Material* GetSelectedMaterial() override;
    // The selected MO while no list entry is selected and it uses a shared material.
    MO* GetSelectedMaterialMO() override;
    std::string GetSelectedMaterialWhere() override;
    // A valid index becomes the list's selection; the scene then takes the
    // list's selection, so an invalid one keeps the current entry.
    void SelectPhysicsMaterial(int32_t index) override;
    void SelectObjectMaterial() override;
    // The selected MO takes its material again by name when asked to reload,
    // then the material's density.
    void SMO_MaterialChangeEvent(bool reload) override;
    // Each MO takes its material again by name, each terrain object its
    // physics material.
    void RelinkMaterials();
    // While a library material is current: the scene's MOs that use the
    // named library material take the density.
    void OnMaterialDensityChanged(const std::string& name, float density) override;
    // The same MOs work out their Aurium capacity again: each keeps its own
    // copy, made from the material's charge per kilogram.
    void OnMaterialAuriumChargeChanged(const std::string& name) override;
    // A snapshot of the material list under the label, unless a series is open.
    void MaterialsUndoAutoSave(const std::string& label, const std::string& text);
    void MaterialsUndoAutoSaveStartSerie(const std::string& label, const std::string& text);
    // A step back or forth in the material history; the scenes that hold
    // materials relink them (the game's four, or this one without a game).
    void MaterialsUndoNow() override;
    void MaterialsRedoNow() override;

private:
    // The list's entry at the scene's selected material index, made the
    // list's selection; null for an index outside the list.
    Material* SelectedListMaterial();
    // The selected MO when it uses a shared material.
    MO* SharedMaterialMO();
    TO* Current() const;
    template <typename F>
    void ForEachSelected(F&& f);
    void LoadMaterialSnapshot(File* snapshot);

    EditedScene mScene;
};

}  // namespace SLV
