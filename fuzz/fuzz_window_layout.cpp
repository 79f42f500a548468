// Feeds arbitrary bytes, as a window layout archive, to the layout loader of
// one window table without pages, kept for the whole run. Whatever the file
// says, every window stays attached and within the sizes a window may have.
#include <cstdint>
#include <cstdio>
#include <string>

#include "editor/WindowLayout.h"
#include "foundation/File.h"
#include "game/WindowState.h"
#include "ui/EditWindowMan.h"

using namespace SLV;

namespace {

std::string gUserComputerName = "fuzz";
EditWindowMan* gWindows = nullptr;
MainWindowState* gMainWindow = nullptr;
WindowLayout* gLayout = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Damaged files are reported on the debugger output (stderr).
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    gWindows = new EditWindowMan;
    // The table's kinds and sizes, every window without a page.
    const int32_t kinds[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2, 1, 4, 5, 7, 6, 9, 10, 8, 11, 12, 13, 14, 16, 17};
    for (int32_t kind : kinds)
    {
        const bool resizable = kind != 2 && kind != 11 && kind != 12 && kind != 16 && kind != 17;
        gWindows->AddWindow(VectorF(700, 500), VectorF(30, 650), resizable, true, kind, "", "", "", false);
    }
    gMainWindow = new MainWindowState;
    gMainWindow->mWindowSize = VectorI(1920, 1080);
    gLayout = new WindowLayout(*gWindows, *gMainWindow, gUserComputerName);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    File file;
    file.SaveBytes(data, int(size));
    file.Seek(0);
    gLayout->ApplyWindowsLayout(file, false);
    if (gWindows->mWindows.count != 27)
        __builtin_trap();
    for (int32_t i = 0; i < gWindows->mWindows.count; ++i)
    {
        const EditWindow& w = *gWindows->mWindows.data[i];
        if (w.mDetached || (w.mResizable && (w.mWidth < w.mMinSize.mX || w.mWidth > 4096 || w.mHeight > 4096)))
            __builtin_trap();
    }
    return 0;
}
