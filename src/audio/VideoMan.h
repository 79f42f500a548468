// The video front: an object without state whose existence stands for the
// video decoding library being ready. One instance, made and destroyed only
// by the application shell.
#pragma once

namespace SLV {

class VideoMan
{
public:
    VideoMan();
    ~VideoMan();
    VideoMan(const VideoMan&) = delete;
    VideoMan& operator=(const VideoMan&) = delete;
};

extern VideoMan* gVideoMan;

}  // namespace SLV
