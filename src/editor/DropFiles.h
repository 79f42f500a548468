// What is being dragged onto the main window: the files of the drag, each
// read whole from disk or from the drag itself when the drag enters, and
// sniffed for its kind; plus the drag's flags and last point. The drop target
// fills it; the drop overlay and the copy into the libraries read it. One
// instance, made and destroyed only by the application shell.
//
// Everything in a drag is untrusted: a data object's blocks are read only
// inside their bounds; a file above mMaxFileSize, one whose first and last
// bytes show it is of no kind, and the files past mMaxDropSize are listed
// unsupported without being read, so a huge video dragged over the window, or
// thousands of files, cost nothing.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "render/DroppedFile.h"

namespace SLV::win {
class IDataObject;
}

namespace SLV {

class DropFiles
{
public:
    DropFiles();
    ~DropFiles();
    DropFiles(const DropFiles&) = delete;
    DropFiles& operator=(const DropFiles&) = delete;

    // Deletes every file.
    void Clear();
    // Clears the five flags and the files: the idle state.
    void Reset();
    // Fills mFiles from the formats the data object offers.
    void ReadDataObject(win::IDataObject& data);
    // One file per path of a NUL-separated list, each read whole in turn
    // unless refused as above.
    void AddFilesFromList(const std::u16string& list);
    // A new empty file at the list's end; null when the list cannot grow.
    DroppedFile* NewFile();
    // The page name of the first supported file's kind; "None" without one.
    std::string GetTypeName() const;
    int32_t GetFirstKind() const;
    std::u16string GetFirstPath() const;
    std::u16string GetFirstItemName() const;
    VectorI GetPoint() const { return mPoint; }
    const DroppedFile* GetFirstSupported() const;

    DefaultMan<DroppedFile> mFiles;
    bool mOver = false;
    bool mDropped = false;
    bool mDataRead = false;
    bool mAnySupported = false;
    // Screen pixels.
    VectorI mPoint;
    bool mCopied = false;
    // Files larger than this are not read; far above any file the engine writes.
    int64_t mMaxFileSize = int64_t(512) << 20;
    // The bytes one drop holds at most: the files past it are listed
    // unsupported without being read, and said once.
    int64_t mMaxDropSize = int64_t(1) << 30;

private:
    void AddVirtualFile(const std::u16string& name, File& content);
};

extern DropFiles* gDropFiles;

}  // namespace SLV
