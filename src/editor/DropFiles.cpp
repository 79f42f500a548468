#include "editor/DropFiles.h"

namespace SLV {

DropFiles* gDropFiles = nullptr;

DropFiles::DropFiles()
{
    gDropFiles = this;
}

DropFiles::~DropFiles()
{
    mFiles.DeleteAll();
    if (gDropFiles == this)
        gDropFiles = nullptr;
}

}  // namespace SLV
