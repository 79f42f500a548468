// The control kinds of the editor pages: each kind's parameter names in
// order and the page function that builds it.
#pragma once

#include <string>

#include "ui/EditModePages.h"

namespace SLV {

struct EdyControlKind
{
    const char* mKind;
    // Empty for "javascript", whose only value is the script itself.
    const char* mFunction;
    const char* mParams[EdyControl::MaxParams];
};

// The kind named exactly (case matters); null when there is none.
const EdyControlKind* FindEdyControlKind(const std::string& kind);
// The kind built by a page function; null when there is none.
const EdyControlKind* FindEdyControlKindByFunction(const std::string& function);

}  // namespace SLV
