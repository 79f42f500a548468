// Makes the music shipped in data/Audio/Music/: the seventeen playlist songs
// and the intro music, each a short mono Ogg Vorbis tone of its own pitch,
// so that the playlist and the intro clock have real files to play.
//
//   make_music <data folder>

#include "media/OggWriter.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

const char* const Songs[] = {
    "2 Alone.ogg",          "3 Tranquility.ogg",  "4 Enter Glebora.ogg", "5 Cosmic Rain.ogg",
    "6 New Grounds.ogg",    "7 Genesis.ogg",      "8 Dark Matter.ogg",   "9 Eclipse.ogg",
    "10 Eternal Search.ogg", "11 Abyss.ogg",      "12 Centuries.ogg",    "13 Inner Hero.ogg",
    "14 No Regrets.ogg",    "15 The Mission.ogg", "16 Remember.ogg",     "17 Where Is Home.ogg",
    "18 Stargazer.ogg",     "Intro Music.ogg",
};

// The intro clock counts 44100 samples per second, so the music is made at that rate.
constexpr int Rate = 44100;

bool Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_music <data folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/Audio/Music/";
    int index = 0;
    for (const char* name : Songs)
    {
        // A second and a half each; the intro music lasts as long as the video and a bit more.
        const int frames = index == 17 ? 2 * Rate : Rate * 3 / 2;
        const std::string bytes = SLV::media::MakeOgg(1, Rate, frames, 80.0f + 6.0f * float(index));
        if (bytes.empty() || !Write(folder + name, bytes))
        {
            std::fprintf(stderr, "make_music: cannot write %s%s\n", folder.c_str(), name);
            return 1;
        }
        ++index;
    }
    return 0;
}
