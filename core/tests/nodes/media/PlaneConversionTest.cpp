// Pixel conversion for the video files: every path gives swscale's own result,
// byte for byte, whatever the formats, sizes and line padding.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "GuardedMemory.hpp"
#include "nodes/media/ffmpeg/PlaneConversion.hpp"

namespace media = vnt::media;

namespace {

/// The bytes of a row and the rows of each plane of an image of FFmpeg format `name`, laid out exactly.
struct PlaneShape {
    int rowBytes;
    int rows;
};
std::vector<PlaneShape> planeShapes(const std::string& name, int width, int height) {
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    if(name == "nv12" || name == "nv21") return {{width, height}, {2 * chromaWidth, chromaHeight}};
    if(name == "bgr24" || name == "rgb24") return {{3 * width, height}};
    if(name == "gray") return {{width, height}};
    if(name == "gray16le") return {{2 * width, height}};
    if(name == "yuyv422") return {{4 * chromaWidth, height}};
    if(name == "yuv444p" || name == "gbrp") return {{width, height}, {width, height}, {width, height}};
    if(name == "yuv422p" || name == "yuvj422p") return {{width, height}, {chromaWidth, height}, {chromaWidth, height}};
    return {{width, height}, {chromaWidth, chromaHeight}, {chromaWidth, chromaHeight}};
}

/// An image of FFmpeg format `name` in memory of its own, filled with noise, padding included (a conversion that
/// read it would show). Lines start 64-byte aligned, as swscale's vector code assumes.
struct Image {
    std::vector<PlaneShape> layout;
    std::vector<std::vector<std::uint8_t>> storage;
    media::TargetPlanes planes;

    Image(const std::string& name, int width, int height, std::mt19937& random) {
        planes.format = media::pixelFormatNamed(name.c_str());
        planes.width = width;
        planes.height = height;
        layout = planeShapes(name, width, height);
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

/// A scaler under test beside one that gives the expected results, and the noise images are filled with.
template <class Case>
class ScalerPair : public ::testing::TestWithParam<Case> {
   protected:
    std::mt19937 random{7};
    media::Scaler scaler;
    media::Scaler reference;
};

class PlaneConversions : public ScalerPair<ConversionCase> {};

/// Fails unless every row of every plane of `actual` holds `expected`'s bytes; `where` names the case.
template <class Actual>
void expectSameRows(const Actual& actual, const Image& expected, const std::string& where) {
    for(std::size_t plane = 0; plane < expected.layout.size(); ++plane) {
        for(int r = 0; r < expected.layout[plane].rows; ++r) ASSERT_EQ(actual.row(plane, r), expected.row(plane, r)) << where << ", plane " << plane << ", row " << r;
    }
}

}  // namespace

TEST_P(PlaneConversions, GiveSwscalesResultByteForByte) {
    const ConversionCase& c = GetParam();
    // Twice: the first conversion of a pair of formats learns how it goes, the second uses what was learnt.
    for(int round = 0; round < 2; ++round) {
        const Image from(c.from, c.width, c.height, random);
        const Image ours(c.to, c.toWidth, c.toHeight, random);
        const Image theirs(c.to, c.toWidth, c.toHeight, random);
        scaler.convert(media::readOnly(from.planes), ours.planes);
        reference.convertWithSwscale(media::readOnly(from.planes), theirs.planes);
        ASSERT_NO_FATAL_FAILURE(expectSameRows(ours, theirs, "round " + std::to_string(round)));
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

namespace {

/// A copy of `image` laid out exactly, as a frame's memory is (planes one after another, rows without padding),
/// ending where an inaccessible page begins.
struct ExactImage {
    vnt::testing::GuardedBytes bytes;
    media::TargetPlanes planes;

    static std::size_t sizeOf(const Image& image) {
        std::size_t size = 0;
        for(const auto& plane : image.layout) size += static_cast<std::size_t>(plane.rowBytes) * static_cast<std::size_t>(plane.rows);
        return size;
    }

    explicit ExactImage(const Image& image) : bytes(sizeOf(image)) {
        planes.format = image.planes.format;
        planes.width = image.planes.width;
        planes.height = image.planes.height;
        std::uint8_t* at = bytes.data();
        for(std::size_t i = 0; i < image.layout.size(); ++i) {
            planes.data[i] = at;
            planes.linesize[i] = image.layout[i].rowBytes;
            for(int r = 0; r < image.layout[i].rows; ++r, at += image.layout[i].rowBytes) {
                const auto row = image.row(i, r);
                std::memcpy(at, row.data(), row.size());
            }
        }
    }
    std::vector<std::uint8_t> row(std::size_t plane, int row) const {
        const std::uint8_t* start = planes.data[plane] + static_cast<std::ptrdiff_t>(row) * planes.linesize[plane];
        return {start, start + planes.linesize[plane]};
    }
};

struct FormatPair {
    std::string from;
    std::string to;
    bool halfSize = false;
    bool evenSides = false;
};

class ExactlySizedImages : public ScalerPair<FormatPair> {};

}  // namespace

// Frames' memory has no room past its rows: a conversion of any width neither reads nor writes beyond them, and
// gives what it gives between padded images. Images tall enough have their first rows converted where they are and
// only their last through padded frames: the heights put that boundary at every row pair of the first rows, at odd
// and even heights, and show images too short to split.
TEST_P(ExactlySizedImages, ConvertWithinTheirBytes) {
    const FormatPair& pair = GetParam();
    std::vector<int> widths;
    for(int width = 1; width <= 40; ++width) widths.push_back(width);
    for(const int width : {130, 161, 322, 1283}) widths.push_back(width);
    for(const int width : widths) {
        for(const int height : {1, 2, 3, 4, 5, 6, 7, 8, 33, 70, 71}) {
            if(pair.evenSides && (width % 2 != 0 || height % 2 != 0)) continue;
            const int toWidth = pair.halfSize ? (width + 1) / 2 : width;
            const int toHeight = pair.halfSize ? (height + 1) / 2 : height;
            const Image from(pair.from, width, height, random);
            Image expected(pair.to, toWidth, toHeight, random);
            const ExactImage source(from);
            ExactImage target(expected);
            reference.convertThroughPaddedFrames(media::readOnly(from.planes), expected.planes);
            scaler.convert(media::readOnly(source.planes), target.planes);
            ASSERT_NO_FATAL_FAILURE(expectSameRows(target, expected, std::to_string(width) + "x" + std::to_string(height)));
        }
    }
}

namespace {

std::vector<FormatPair> callersPairs() {
    std::vector<FormatPair> pairs;
    // Into the encoders' formats, from every layout a frame is handed over in (H.264 and H.265 take even sides).
    for(const char* from : {"nv12", "nv21", "yuv420p", "yuv422p", "yuv444p", "yuyv422", "gray", "gray16le", "bgr24", "rgb24", "gbrp"}) {
        pairs.push_back({from, "yuv420p", false, true});
        pairs.push_back({from, "yuvj420p"});
    }
    // Out of decoded frames, into every layout a replayed frame is made in, at its size and scaled.
    for(const char* to : {"nv12", "nv21", "yuv420p", "yuv422p", "yuv444p", "yuyv422", "gray", "bgr24", "rgb24", "gbrp"}) {
        pairs.push_back({"yuvj420p", to});
        pairs.push_back({"yuv420p", to, true});
    }
    return pairs;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(CallersFormats, ExactlySizedImages, ::testing::ValuesIn(callersPairs()), [](const ::testing::TestParamInfo<FormatPair>& info) {
    return info.param.from + "_to_" + info.param.to + (info.param.halfSize ? "_half_size" : "");
});
