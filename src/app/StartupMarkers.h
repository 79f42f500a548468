// The two marker files of the program folder: "Editor\FirstRun.txt" (the
// shipped data was extracted) and "Editor\ConfigReset.txt" (the user
// configuration was reset). A marker is set when its file holds exactly a
// run of decimal digits whose value is 1.
#pragma once

#include <string>

namespace SLV {

// True when the text is a marker's "set" content: digits only, value 1.
bool IsMarkerText(const std::string& text);
// True on a first start; with write set it then marks the start as done.
bool CheckFirstRun(bool write);
// True when a configuration reset is due; it is then marked as done.
bool CheckConfigReset();

}  // namespace SLV
