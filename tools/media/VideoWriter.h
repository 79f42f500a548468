// Small video files written with FFmpeg's own encoders: frames of four flat
// quadrants whose colours follow the frame number, and a quiet tone. The
// video tests and the shipped video's maker share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SLV::media {

struct VideoParams
{
    std::string container;                 // FFmpeg muxer name: "avi", "matroska"
    std::vector<std::string> videoCodecs;  // encoders to try in order; empty: no video stream
    bool audio = true;                     // a PCM stream
    int frames = 24;
    int width = 64;
    int height = 48;
    int fps = 25;
    int sampleRate = 22050;
    int channels = 2;
};

struct Rgb
{
    int r, g, b;
};

// The colour of a quadrant (0 top left, 1 top right, 2 bottom left, 3 bottom right) in a frame.
Rgb QuadrantColour(int frame, int quadrant);

// Writes the file; returns the video encoder used ("none" without video), or
// empty with the reason in error.
std::string WriteVideo(const std::string& path, const VideoParams& params, std::string& error);

}  // namespace SLV::media
