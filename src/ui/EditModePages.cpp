#include "ui/EditModePages.h"

namespace SLV {

std::u16string GetEditModePageName(int32_t editMode)
{
    static const char16_t* const names[EditModePageTable::EditModeCount] = {
        u"slv_edit_scene",  u"slv_edit_blueprint",       u"slv_edit_assembly", u"slv_edit_object",
        u"slv_edit_joint",  u"slv_edit_particle_system", u"slv_edit_light",    u"slv_edit_water",
        u"slv_edit_activity", u"slv_edit_materials",     u"slv_edit_tests"};
    if (editMode < 0 || editMode >= EditModePageTable::EditModeCount)
        return std::u16string();
    return names[editMode];
}

EditModePageTable::EditModePageTable()
{
    for (int32_t mode = 0; mode < EditModeCount; ++mode)
        if (EditModePageRecord* page = mPages.AddNew())
            page->mName = GetEditModePageName(mode);
}

}  // namespace SLV
