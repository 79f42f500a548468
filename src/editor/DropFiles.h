// The drag-and-drop state: the files dropped on the main window, each with
// the archive read from it, waiting for the editor to import them. One
// instance, made and destroyed only by the application shell.
#pragma once

#include "foundation/DefaultMan.h"
#include "render/DroppedFile.h"

namespace SLV {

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
