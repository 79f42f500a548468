// The editor's control pages, one per edit mode. The HTML UI knows a page by
// its name ("slv_edit_scene" ... "slv_edit_tests").
#pragma once

#include <cstdint>
#include <string>

#include "foundation/DefaultMan.h"

namespace SLV {

// The page name of an edit mode 0..10; empty for any other value.
std::u16string GetEditModePageName(int32_t editMode);

struct EditModePageRecord
{
    std::u16string mName;
};

class EditModePageTable
{
public:
    static constexpr int32_t EditModeCount = 11;

    // One record per edit mode, in edit-mode order.
    EditModePageTable();
    EditModePageTable(const EditModePageTable&) = delete;
    EditModePageTable& operator=(const EditModePageTable&) = delete;

    DefaultMan<EditModePageRecord> mPages;
};

}  // namespace SLV
