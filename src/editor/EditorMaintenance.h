// The editor's small services for scripts: the file browser on a file of the
// data folder, the default z-order, the closing text, the test number and
// the sample statistics post.
#pragma once

#include <string>

#include "foundation/StringArray.h"
#include "game/MaintenanceCalls.h"

namespace SLV {

class EditorMaintenance : public MaintenanceCalls
{
public:
    bool ShowFileInExplorer(const std::u16string& path) override;

    void DefaultZOrderClear() override { mDefaultZOrder.Clear(); }
    void DefaultZOrderAdd(const std::string& name) override { mDefaultZOrder.Add(name); }
    std::string DefaultZOrderGet(int32_t index) const override;
    int32_t DefaultZOrderGetCount() const override { return mDefaultZOrder.count; }
    const StringArray& GetDefaultZOrder() const override { return mDefaultZOrder; }

    std::string GetClosingAppString() const override { return mClosingText; }
    void SetClosingAppString(const std::string& text) override { mClosingText = text; }

    uint32_t GetTestNumberBits() const override { return mTestNumber; }
    void SetTestNumberBits(uint32_t bits) override { mTestNumber = bits; }

    bool TestFunc() override;

    // The text a file-browser request names, cut at ':', '>' and '|' (page
    // texts carry a line number or a frame cell after them).
    static std::u16string CutFileText(const std::u16string& text);
    // The full path of the file a text names inside the data folder; empty
    // when it names no such file.
    static std::u16string FileToShow(const std::u16string& text);

    StringArray mDefaultZOrder;
    std::string mClosingText;
    uint32_t mTestNumber = 0;
    // Where TestFunc posts; empty sends nothing.
    std::string mStatisticsEndpoint;
};

}  // namespace SLV
