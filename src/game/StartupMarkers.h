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
// True when a configuration reset is due (the marker is missing or not set)
// and the marker "1" was written: the reset may then delete the user's
// configuration. False, with a log line, when the marker cannot be written.
bool CheckConfigReset();
// Engine start: deletes the user configuration (the local file of that name
// and the cloud file) when CheckConfigReset allows it; true when it did.
bool ResetUserConfigIfAsked(const std::string& configName);

}  // namespace SLV
