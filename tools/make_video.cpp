// Makes the intro video shipped in data/Video/: "Intro.avi", one second of
// 160 x 90 pictures at 25 frames per second (MPEG-4 part 2) with a quiet
// mono PCM tone, the two streams the video decoder needs.
//
//   make_video <data folder>

#include "media/VideoWriter.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_video <data folder>\n");
        return 2;
    }
    SLV::media::VideoParams params;
    params.container = "avi";
    params.videoCodecs = {"mpeg4", "mjpeg"};
    params.frames = 25;
    params.width = 160;
    params.height = 90;
    params.fps = 25;
    params.sampleRate = 11025;
    params.channels = 1;
    const std::string path = std::string(argv[1]) + "/Video/Intro.avi";
    std::string error;
    if (SLV::media::WriteVideo(path, params, error).empty())
    {
        std::fprintf(stderr, "make_video: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
