// An open file stream kept by a reader that streams from one file over time.
#pragma once

#include <cstdio>
#include <mutex>

namespace SLV {

class FileReader
{
public:
    FileReader() = default;
    // Closes the stream when one is open.
    virtual ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    FILE* mStream = nullptr;
    std::mutex mMutex;
};

}  // namespace SLV
