// Feeds arbitrary bytes to the editor's page-file reader, as one page file
// of a builder kept for the run, and, as the text of one generated call, to
// the builder's converter. The pages are emptied between inputs. The page
// file is an anonymous in-memory file, so nothing is written to disk.
// Whatever was read must still build a page text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "foundation/File.h"
#include "platform/win/WinApi.h"
#include "ui/EditModePages.h"

using namespace SLV;

namespace {

int gPageFile = -1;
std::u16string gPagePath;

ZurOzududa& Builder()
{
    static ZurOzududa* builder = new ZurOzududa();
    return *builder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The archive reports refused reads and parse failures on stderr.
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    gPageFile = memfd_create("slv_fuzz_edit_page", 0);
    if (gPageFile < 0)
        std::abort();
    gPagePath = win::Utf8ToUtf16("/proc/self/fd/" + std::to_string(gPageFile));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ZurOzududa& builder = Builder();
    for (int i = 0; i < builder.mPages.count; ++i)
        builder.mPages.data[i]->mControls.Clear();
    builder.mPages.selected = 0;

    if (ftruncate(gPageFile, 0) != 0 || pwrite(gPageFile, data, size, 0) != ssize_t(size))
        return 0;
    File file;
    file.ClearXml();
    file.LoadFullPath(gPagePath);
    EdyPage& page = *builder.mPages.data[0];
    page.Load(file);
    for (int i = 0; i < page.mControls.count; ++i)
    {
        const EdyControl& control = *page.mControls.data[i];
        if (control.mValues.count != control.mParamNames.count || control.mValues.count > EdyControl::MaxParams)
            std::abort();
    }
    const std::string script = page.BuildScript();
    if (script.empty() || script.front() != '[' || script.back() != ']')
        std::abort();

    // The same bytes as a call, converted after the controls just read.
    page.mControls.selected = page.mControls.count - 1;
    const int before = page.mControls.count;
    builder.MyConvert(text);
    if (page.mControls.count > before + 1)
        std::abort();
    builder.GetControlsList();
    builder.GetPageScript(0);
    return 0;
}
