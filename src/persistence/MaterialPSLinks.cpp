// The material list's view of the "Material PSs" library
// (physics/materials/MaterialLinks.h); the scene fills in its own part.
#include "physics/materials/MaterialLinks.h"

#include "assembly/Assembly.h"
#include "persistence/FileLibrary.h"

namespace SLV {

namespace {

int FileCount()
{
    return gMaterialPSLib ? gMaterialPSLib->mFiles.files.count : 0;
}

std::u16string FileName(int index)
{
    if (!gMaterialPSLib || index < 0 || index >= gMaterialPSLib->mFiles.files.count)
        return {};
    return gMaterialPSLib->mFiles.files.strings[size_t(index)];
}

PS* FirstPS(Assembly* assembly)
{
    return assembly && assembly->mPSs.count > 0 ? assembly->mPSs.data[0] : nullptr;
}

}  // namespace

void LinkMaterialPSLibrary(MaterialLinks& links)
{
    links.fileCount = FileCount;
    links.fileName = FileName;
    links.firstPS = FirstPS;
}

}  // namespace SLV
