// Feeds arbitrary bytes, as a window layout archive, to the layout loader of
// one window table without pages, kept for the whole run, and, as the
// per-user file, to the reader of the main window's place. Whatever the file
// says, every window stays attached and within the sizes a window may have,
// and a main window place read is one a window can open at.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "editor/WindowLayout.h"
#include "foundation/File.h"
#include "game/WindowState.h"
#include "platform/win/WinApi.h"
#include "ui/EditWindowMan.h"

using namespace SLV;

namespace {

std::string gUserComputerName = "fuzz";
EditWindowMan* gWindows = nullptr;
MainWindowState* gMainWindow = nullptr;
WindowLayout* gLayout = nullptr;
std::filesystem::path gScratch;

void RemoveScratch()
{
    std::error_code error;
    std::filesystem::remove_all(gScratch, error);
}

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
    gScratch = std::filesystem::temp_directory_path() / ("slv_fuzz_window_layout_" + std::to_string(getpid()));
    std::filesystem::create_directories(gScratch);
    std::atexit(RemoveScratch);
    gLayout->mFolder = win::EnginePath(gScratch.string());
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

    std::ofstream(gScratch / ("win_layout." + gUserComputerName + ".slv"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    VectorI position, side;
    bool fullScreen = false;
    int32_t mode = 0;
    if (gLayout->ReadWindowsLayoutHeader(position, side, fullScreen, mode) &&
        (side.mX < 1 || side.mY < 1 || side.mX > MaxWindowSide || side.mY > MaxWindowSide ||
         std::abs(int64_t(position.mX)) > (1 << 20) || std::abs(int64_t(position.mY)) > (1 << 20)))
        __builtin_trap();
    return 0;
}
