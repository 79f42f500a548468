// The script binding of one engine object, as far as the engine's file
// watching needs it: the script file the object was loaded from and the text
// it runs.
#pragma once

#include <string>

namespace SLV {

class LuaObj
{
public:
    // Scripts are short texts; a larger file is refused.
    static constexpr size_t MaxScriptSize = 8u << 20;

    // Reads the script file as the loaded text; false, with a message and the
    // text unchanged, when it cannot be read or is too large.
    bool LoadScriptFile();
    // Writes the loaded text to the script file.
    bool SaveScriptFile() const;
    // Reads the script file again; true when it differs from the loaded text,
    // which then becomes the file's. An unreadable file is no change.
    bool CheckScriptChanged();

    // Below the data folder ("Scripts\Kelvan.lua"); empty when the object has none.
    std::u16string mScriptFile;
    std::string mScriptText;

private:
    bool ReadScript(std::string& text) const;
};

}  // namespace SLV
