// Virtual drives: every engine file name is a drive path such as
// "DATA:Scenes\Fragments". Full paths are wide strings with "\" separators.
#pragma once

#include <string>

namespace SLV {

// The full path of a drive path; a path without ":" is on "DATA". Empty for an
// unknown drive, and for a path that climbs out of its drive with "..".
std::u16string ResolvePath(const std::u16string& drivePath);
// Builds the drive table; ResolvePath calls it on first use.
void InitDrives();
// Folder of the running program, without trailing "\".
const std::u16string& GetExecutableFolder();
const std::string& GetExecutableFolderA();

}  // namespace SLV
