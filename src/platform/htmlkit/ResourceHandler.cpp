/*
 * Finds request headers by a case-blind scan in which the first match wins, and replaces a
 * response's body with a copy of the given bytes.
 */
#include "platform/htmlkit/ResourceHandler.h"

#include <strings.h>

namespace SLV {

int ResourceRequest::FindHeader(const std::string& name) const
{
    for (size_t i = 0; i < mHeaders.size(); ++i)
        if (strcasecmp(mHeaders[i].first.c_str(), name.c_str()) == 0)
            return int(i);
    return -1;
}

void ResourceResponse::SetData(const void* data, size_t size)
{
    mData.assign(static_cast<const char*>(data), size);
}

}  // namespace SLV
