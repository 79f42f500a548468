// The material editor's accessors. Each family is written once and spelled
// out over the stems of Material.h; only the PS lists, decals and sound
// tables do more than read or write one member.
#include "physics/materials/Material.h"

#include "foundation/Strings.h"
#include "physics/materials/MaterialMan.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

// Puts a new name into names and a null pointer at the same index of pss, so that entry i of one
// list belongs to entry i of the other. The name goes first because its position is read back from
// names.selected.
bool AddPS(StringArray& names, BasicArray<PS*>& pss)
{
    names.InsertNew();
    const int at = names.selected;
    // A position equal to pss.count is allowed: the new pointer then belongs at the very end.
    if (at < 0 || at > pss.count)
        return false;
    PS* none = nullptr;
    // The null is added last and then moved into place: with 3 pointers and a position of 1, the
    // count becomes 4 and element 3 moves to index 1.
    pss.Add(none);
    pss.MoveElement(pss.count - 1, at);
    return true;
}

void DelPS(StringArray& names, BasicArray<PS*>& pss, int index)
{
    // Shrinks the capacity by one and moves a selection at the old end onto the new end.
    names.RemoveAt(index);
    if (index >= 0 && index < pss.count)
    {
        pss.MoveElement(index, pss.count - 1);
        // The unwanted pointer now sits last, so lowering the count by one cuts it off. The PS it
        // points to is not deleted here.
        pss.SetSize(pss.count - 1, pss.capacity);
    }
}

void SelectPS(StringArray& names, int index)
{
    // An index out of range clears the selection instead of being clamped: with 3 names, 2 is kept
    // and 3 becomes -1. With -1 stored, GetPSName returns an empty string and SetPSName does
    // nothing.
    names.selected = index >= 0 && index < names.count ? index : -1;
}

std::string GetPSListArray(const StringArray& names)
{
    std::string list = "[";
    // Names go in by rising index, so an item's place in the script array is the index that
    // SelectPS and DelPS expect.
    for (int i = 0; i < names.count; ++i)
        AppendJsArrayItem(list, names.strings[size_t(i)]);
    CloseJsArray(list);
    return list;
}

std::string GetPSName(const StringArray& names)
{
    if (names.count == 0 || names.selected < 0 || names.selected >= names.count)
        return {};
    return names.strings[size_t(names.selected)];
}

void SetPSName(StringArray& names, BasicArray<PS*>& pss, const std::string& name)
{
    const int at = names.selected;
    if (names.count == 0 || at < 0 || at >= names.count)
        return;
    // The cleaned name is both stored and looked up, so the text and the pointer below agree. The
    // name is kept even when there is no material manager and the pointer becomes null.
    names.strings[size_t(at)] = MakeCleanName(name);
    if (at < pss.count)
        pss.data[at] = gMaterialMan ? gMaterialMan->GetPSByName(names.strings[size_t(at)]) : nullptr;
}

void SetDecalTextureFromLib(DecalSettings& decal)
{
    if (!gTextureMan)
        return;
    const std::u16string& selected = gTextureMan->mSelectedTexture;
    // With nothing selected in the texture library, the decal keeps the texture it has.
    if (!selected.empty())
        decal.SetTexture(WStringToString(selected));
}

}  // namespace

// For a stem X this pastes out AddXPS, DelXPS and the rest, each handing mXPSNames or mXPSs to the
// helpers above. A new stem therefore needs both members and all seven declarations in the class.
#define SLV_DEFINE_PS_FAMILY(S)                                                              \
    bool Material::Add##S##PS() { return AddPS(m##S##PSNames, m##S##PSs); }                 \
    void Material::Del##S##PS(int index) { DelPS(m##S##PSNames, m##S##PSs, index); }        \
    int Material::Get##S##PSSelectedIndex() const { return m##S##PSNames.selected; }         \
    void Material::Select##S##PS(int index) { SelectPS(m##S##PSNames, index); }             \
    std::string Material::Get##S##PSListArray() const { return GetPSListArray(m##S##PSNames); } \
    std::string Material::Get##S##PSName() const { return GetPSName(m##S##PSNames); }       \
    void Material::Set##S##PSName(const std::string& name) { SetPSName(m##S##PSNames, m##S##PSs, name); }
// The expansion has to stand after the unnamed namespace has closed, because member functions can
// only be defined in a namespace that encloses their class.
SLV_MATERIAL_PS_STEMS(SLV_DEFINE_PS_FAMILY)
#undef SLV_DEFINE_PS_FAMILY

#define SLV_DEFINE_DECAL_FAMILY(S)                                                                      \
    void Material::Clear##S##Decal() { m##S##Decal.Clear(); }                                           \
    std::string Material::Get##S##DecalTexture() const { return m##S##Decal.mTexture; }                 \
    void Material::Set##S##DecalTexture(const std::string& name) { m##S##Decal.SetTexture(name); }      \
    void Material::Set##S##DecalTextureFromLib() { SetDecalTextureFromLib(m##S##Decal); }               \
    IntervalF Material::Get##S##DecalSize() const { return m##S##Decal.mSize; }                         \
    void Material::Set##S##DecalSize(const IntervalF& value) { m##S##Decal.mSize = value; }             \
    IntervalF Material::Get##S##DecalOpacity() const { return m##S##Decal.mOpacity; }                   \
    void Material::Set##S##DecalOpacity(const IntervalF& value) { m##S##Decal.mOpacity = value; }       \
    VectorI Material::Get##S##DecalMultiTexture() const { return m##S##Decal.mMultiTexture; }           \
    void Material::Set##S##DecalMultiTexture(const VectorI& value) { m##S##Decal.SetMultiTexture(value); }
SLV_MATERIAL_DECAL_STEMS(SLV_DEFINE_DECAL_FAMILY)
#undef SLV_DEFINE_DECAL_FAMILY

#define SLV_DEFINE_SLOT_SOUND(S)                                               \
    std::string Material::Get##S##Sound() const { return m##S##Sound; }        \
    void Material::Set##S##Sound(const std::string& name) { m##S##Sound = name; }
SLV_MATERIAL_SLOT_SOUND_STEMS(SLV_DEFINE_SLOT_SOUND)
#undef SLV_DEFINE_SLOT_SOUND

#define SLV_DEFINE_SOUND_TABLE(T, n, names, limits, L)                          \
    std::string Material::Get##T##Sound(int index) const                        \
    {                                                                           \
        return index >= 0 && index < n ? names[index] : std::string();          \
    }                                                                           \
    void Material::Set##T##Sound(int index, const std::string& name)            \
    {                                                                           \
        if (index >= 0 && index < n)                                            \
            names[index] = name;                                                \
    }                                                                           \
    float Material::Get##L(int index) const { return index >= 0 && index < n ? limits[index] : 0.0f; } \
    void Material::Set##L(int index, float value)                               \
    {                                                                           \
        if (index >= 0 && index < n)                                            \
            limits[index] = value;                                              \
    }
SLV_MATERIAL_SOUND_TABLES(SLV_DEFINE_SOUND_TABLE)
#undef SLV_DEFINE_SOUND_TABLE

}  // namespace SLV
