// The memory log: the managers' and scenes' statistics and the sizes of the
// engine's most numerous objects, written on request and opened for reading.
#pragma once

#include <string>

namespace SLV {

class SLVGame;

std::string BuildMemoryLogText(SLVGame& game);
// Writes "DATA:Solvane MemLog.<user>-<computer>.txt" and opens it with the shell.
void WriteMemoryLog(SLVGame& game);

}  // namespace SLV
