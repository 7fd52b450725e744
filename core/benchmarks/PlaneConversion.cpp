// Milliseconds per conversion of the plane conversions the video files use: the decoder's picture into a replayed
// BGR frame, a BGR frame into the encoder's format, and the decoder's picture into 4:2:2. Each between images laid
// out exactly as a frame's memory is (planes one after another, rows without padding), and with the codec's side
// padded as FFmpeg's frames are (the decoder's picture, the encoder's).
//
//   cmake -B build/core -DVANTREL_BUILD_BENCHMARKS=ON && cmake --build build/core --target vantrel-plane-conversion
//   vantrel-plane-conversion [WIDTH HEIGHT FRAMES]   (default 1920 1080 200)
//
// One warm-up conversion of each case is not timed (it includes what the scaler learns once). Prints
// "<from> <to> exact <ms> codec-padded <ms>" per pair.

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

    ExactImage(const std::string& name, int width, int height, bool padded = false) {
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
        // Padded as FFmpeg's frames: lines and planes 64-byte aligned, a line's room past the last row.
        const auto lineOf = [&](int rowBytes) { return padded ? (rowBytes + 63) / 64 * 64 : rowBytes; };
        std::size_t size = 64;
        for(const auto& [rowBytes, rows] : shapes) size += static_cast<std::size_t>(lineOf(rowBytes)) * static_cast<std::size_t>(rows + (padded ? 1 : 0));
        bytes.resize(size);
        for(std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 4099);
        std::uint8_t* at = bytes.data() + (padded ? (64 - reinterpret_cast<std::uintptr_t>(bytes.data()) % 64) % 64 : 0);
        planes.padded = padded;
        for(std::size_t i = 0; i < shapes.size(); ++i) {
            planes.data[i] = at;
            planes.linesize[i] = lineOf(shapes[i].first);
            at += static_cast<std::size_t>(planes.linesize[i]) * static_cast<std::size_t>(shapes[i].second + (padded ? 1 : 0));
        }
    }
};

double millisecondsPerConversion(const char* from, const char* to, int width, int height, int frames, bool codecPadded) {
    // The codec's side is the YUV one: the decoder's picture is read, the encoder's written.
    const bool fromCodec = std::string(from) != "bgr24";
    const ExactImage source(from, width, height, codecPadded && fromCodec);
    ExactImage target(to, width, height, codecPadded && !fromCodec);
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
    for(const auto& [from, to] : pairs) {
        const double exact = millisecondsPerConversion(from, to, width, height, frames, false);
        std::printf("%s %s exact %.3f codec-padded %.3f\n", from, to, exact, millisecondsPerConversion(from, to, width, height, frames, true));
    }
    return 0;
}
