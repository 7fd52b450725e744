// Milliseconds per conversion of the plane conversions the video files use, between images laid out exactly as a
// frame's memory is (planes one after another, rows without padding): the decoder's picture into a replayed BGR
// frame, a BGR frame into the encoder's format, and the decoder's picture into 4:2:2.
//
//   vantrel-plane-conversion [WIDTH HEIGHT FRAMES]   (default 1920 1080 200)
//
// One warm-up conversion of each pair is not timed. Prints "<from> <to> <ms>" per pair.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "nodes/media/ffmpeg/PlaneConversion.hpp"

namespace media = vnt::media;

namespace {

/// An image of FFmpeg format `name` laid out exactly in memory of its own, filled with a pattern.
struct ExactImage {
    std::vector<std::uint8_t> bytes;
    media::TargetPlanes planes;

    ExactImage(const std::string& name, int width, int height) {
        planes.format = media::pixelFormatNamed(name.c_str());
        planes.width = width;
        planes.height = height;
        const int chromaWidth = (width + 1) / 2;
        const int chromaHeight = (height + 1) / 2;
        std::vector<std::pair<int, int>> shapes;  // bytes of a row, rows
        if(name == "bgr24") {
            shapes = {{3 * width, height}};
        } else if(name == "yuv422p") {
            shapes = {{width, height}, {chromaWidth, height}, {chromaWidth, height}};
        } else {
            shapes = {{width, height}, {chromaWidth, chromaHeight}, {chromaWidth, chromaHeight}};
        }
        std::size_t size = 0;
        for(const auto& [rowBytes, rows] : shapes) size += static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(rows);
        bytes.resize(size);
        for(std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 4099);
        std::uint8_t* at = bytes.data();
        for(std::size_t i = 0; i < shapes.size(); ++i) {
            planes.data[i] = at;
            planes.linesize[i] = shapes[i].first;
            at += static_cast<std::size_t>(shapes[i].first) * static_cast<std::size_t>(shapes[i].second);
        }
    }
};

double millisecondsPerConversion(const char* from, const char* to, int width, int height, int frames) {
    const ExactImage source(from, width, height);
    ExactImage target(to, width, height);
    media::Scaler scaler;
    scaler.convert(media::readOnly(source.planes), target.planes);
    const auto start = std::chrono::steady_clock::now();
    for(int i = 0; i < frames; ++i) scaler.convert(media::readOnly(source.planes), target.planes);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
    const int width = argc > 1 ? std::atoi(argv[1]) : 1920;
    const int height = argc > 2 ? std::atoi(argv[2]) : 1080;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 200;
    if(width <= 0 || height <= 0 || frames <= 0) {
        std::fprintf(stderr, "usage: vantrel-plane-conversion [WIDTH HEIGHT FRAMES]\n");
        return 2;
    }
    const char* pairs[][2] = {{"yuvj420p", "bgr24"}, {"bgr24", "yuvj420p"}, {"yuvj420p", "yuv422p"}};
    for(const auto& [from, to] : pairs) std::printf("%s %s %.3f\n", from, to, millisecondsPerConversion(from, to, width, height, frames));
    return 0;
}
