// Pixel conversion for the video files: every path gives swscale's own result,
// byte for byte, whatever the formats, sizes and line padding.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "nodes/media/ffmpeg/PlaneConversion.hpp"

namespace media = vnt::media;

namespace {

/// An image of FFmpeg format `name` in memory of its own, filled with noise, padding included (a conversion that
/// read it would show). Lines start 64-byte aligned, as swscale's vector code assumes.
struct Image {
    struct Plane {
        int rowBytes;
        int rows;
    };
    std::vector<Plane> layout;
    std::vector<std::vector<std::uint8_t>> storage;
    media::TargetPlanes planes;

    Image(const std::string& name, int width, int height, std::mt19937& random) {
        planes.format = media::pixelFormatNamed(name.c_str());
        planes.width = width;
        planes.height = height;
        const int chromaWidth = (width + 1) / 2;
        const int chromaHeight = (height + 1) / 2;
        if(name == "nv12" || name == "nv21") {
            layout = {{width, height}, {2 * chromaWidth, chromaHeight}};
        } else if(name == "bgr24") {
            layout = {{3 * width, height}};
        } else {
            layout = {{width, height}, {chromaWidth, chromaHeight}, {chromaWidth, chromaHeight}};
        }
        std::uniform_int_distribution<int> byte(0, 255);
        for(std::size_t i = 0; i < layout.size(); ++i) {
            planes.linesize[i] = (layout[i].rowBytes + 64) / 64 * 64;
            storage.emplace_back(static_cast<std::size_t>(planes.linesize[i]) * static_cast<std::size_t>(layout[i].rows) + 64);
            for(auto& b : storage.back()) b = static_cast<std::uint8_t>(byte(random));
        }
        point();
    }
    void point() {
        for(std::size_t i = 0; i < storage.size(); ++i) {
            const auto address = reinterpret_cast<std::uintptr_t>(storage[i].data());
            planes.data[i] = storage[i].data() + (64 - address % 64) % 64;
        }
    }
    /// The bytes of row `row` of plane `plane` (the padding beyond them is swscale's to write over).
    std::vector<std::uint8_t> row(std::size_t plane, int row) const {
        const std::uint8_t* start = planes.data[plane] + static_cast<std::ptrdiff_t>(row) * planes.linesize[plane];
        return {start, start + layout[plane].rowBytes};
    }
};

struct ConversionCase {
    std::string from;
    std::string to;
    int width;
    int height;
    int toWidth;
    int toHeight;
};

class PlaneConversions : public ::testing::TestWithParam<ConversionCase> {};

}  // namespace

TEST_P(PlaneConversions, GiveSwscalesResultByteForByte) {
    const ConversionCase& c = GetParam();
    std::mt19937 random(7);
    media::Scaler scaler;
    media::Scaler reference;
    // Twice: the first conversion of a pair of formats learns how it goes, the second uses what was learnt.
    for(int round = 0; round < 2; ++round) {
        const Image from(c.from, c.width, c.height, random);
        const Image ours(c.to, c.toWidth, c.toHeight, random);
        const Image theirs(c.to, c.toWidth, c.toHeight, random);
        scaler.convert(media::readOnly(from.planes), ours.planes);
        reference.convertWithSwscale(media::readOnly(from.planes), theirs.planes);
        for(std::size_t plane = 0; plane < ours.layout.size(); ++plane) {
            for(int r = 0; r < ours.layout[plane].rows; ++r) ASSERT_EQ(ours.row(plane, r), theirs.row(plane, r)) << "plane " << plane << ", row " << r << ", round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FormatsAndSizes,
                         PlaneConversions,
                         ::testing::Values(
                             // What the MJPEG encoder takes, from the frame types that map onto 4:2:0.
                             ConversionCase{"nv12", "yuvj420p", 1920, 1080, 1920, 1080},
                             ConversionCase{"nv21", "yuvj420p", 322, 242, 322, 242},
                             ConversionCase{"yuv420p", "yuvj420p", 64, 48, 64, 48},
                             // What replays make of decoded MJPEG and H.264 frames.
                             ConversionCase{"yuvj420p", "nv12", 1920, 1080, 1920, 1080},
                             ConversionCase{"yuvj420p", "nv21", 130, 66, 130, 66},
                             ConversionCase{"yuvj420p", "yuv420p", 64, 48, 64, 48},
                             ConversionCase{"yuv420p", "nv12", 1280, 720, 1280, 720},
                             ConversionCase{"yuv420p", "nv21", 66, 34, 66, 34},
                             ConversionCase{"yuv420p", "yuv420p", 64, 48, 64, 48},
                             ConversionCase{"nv12", "yuv420p", 64, 48, 64, 48},
                             ConversionCase{"nv21", "nv12", 64, 48, 64, 48},
                             // Paths swscale keeps: odd sides, scaling, other formats.
                             ConversionCase{"yuvj420p", "nv12", 161, 97, 161, 97},
                             ConversionCase{"yuvj420p", "nv12", 320, 240, 160, 120},
                             ConversionCase{"nv12", "bgr24", 64, 48, 64, 48}),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) {
                             const ConversionCase& c = info.param;
                             return c.from + "_to_" + c.to + "_" + std::to_string(c.width) + "x" + std::to_string(c.height) + "_to_" + std::to_string(c.toWidth)
                                    + "x" + std::to_string(c.toHeight);
                         });
