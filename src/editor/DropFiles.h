// The drag-and-drop state: the files dropped on the main window, each with
// the archive read from it, waiting for the editor to import them. One
// instance, made and destroyed only by the application shell.
#pragma once

#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/File.h"

namespace SLV {

struct DroppedFile
{
    std::u16string mPath;  // full path of the dropped file
    std::u16string mName;  // its file name
    // Item name from a packed file's header, empty for other files; importers
    // use it as the target name. Untrusted like the rest.
    std::u16string mItemName;
    File mArchive;
};

class DropFiles
{
public:
    DropFiles();
    ~DropFiles();
    DropFiles(const DropFiles&) = delete;
    DropFiles& operator=(const DropFiles&) = delete;

    DefaultMan<DroppedFile> mFiles;
};

extern DropFiles* gDropFiles;

}  // namespace SLV
