/*
 * Closes a stream left open; fclose must not be given null.
 */
#include "foundation/FileReader.h"

namespace SLV {

FileReader::~FileReader()
{
    if (mStream)
        std::fclose(mStream);
}

}  // namespace SLV
