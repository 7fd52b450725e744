/*
 * Checks the JPEG encoder by decoding its output with libjpeg and comparing mean colours, since a
 * lossy image cannot be compared byte for byte. Solid frames with and without row padding cover
 * pixel order and stride, and frames that end at a guard page cover reads past the data. The last
 * test covers the list that tracks viewers and drops the ones that have left.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <opencv2/core.hpp>

#include "GuardedMemory.hpp"
#include "services/MessageEncoding.hpp"
#include "services/ViewerList.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

namespace {

using vnt::ImgFrame;

struct DecodeError {
    // Has to stay the first member: libjpeg hands back a pointer to this part, which decodeFailed
    // casts to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which would exit the test program. The library expects this
// function never to return, hence the jump.
void decodeFailed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<DecodeError*>(info->err)->jump, 1);
}

/// The JPEG's mean colour as RGB (grey images give three equal values); empty when it cannot be decoded.
std::vector<double> meanRgb(const std::uint8_t* data, std::size_t size) {
    jpeg_decompress_struct info{};
    DecodeError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = decodeFailed;
    std::vector<double> sums(3, 0.0);
    std::vector<unsigned char> row;
    // Gives 0 when first passed and 1 when decodeFailed jumps back here, so it must stand before
    // the first libjpeg call that can fail.
    if(setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Reading the header sets a default here, and starting the decompressor uses the value, so the
    // choice only works between the two calls.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    row.resize(static_cast<std::size_t>(info.output_width) * 3);
    // jpeg_read_scanlines advances output_scanline itself, which is what ends the loop.
    while(info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        // The bytes run R, G, B, R and so on: byte 4 is the second pixel's green, and 4 % 3 gives
        // 1.
        for(std::size_t i = 0; i < row.size(); ++i) sums[i % 3] += row[i];
    }
    const double count = static_cast<double>(info.output_width) * info.output_height;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    for(auto& sum : sums) sum /= count;
    return sums;
}

struct EncodingCase {
    const char* name;
    ImgFrame::Type type;
    // Really the bytes per pixel: RAW16 has one channel but gives 2 here, so that the stride comes
    // out right.
    int channels;
    cv::Scalar stored;      // the bytes of every pixel, in the type's order
    std::uint32_t padding;  // bytes after each row
    std::vector<double> rgb;
};

class JpegEncoding : public ::testing::TestWithParam<EncodingCase> {};

// A 48x32 frame of one colour, its rows `padding` bytes apart beyond their pixels.
ImgFrame solidFrame(const EncodingCase& c) {
    constexpr int width = 48, height = 32;
    const std::uint32_t stride = width * c.channels + c.padding;
    // The 7s stay only in the padding and betray an encoder that ignores the stride. For the grey
    // case the stride is 48 + 5 = 53, and taking the rows as packed would pull the mean from 90 to
    // about 82, beyond the tolerance of 4.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride) * height, 7);
    cv::Mat(height, width, CV_8UC(c.channels), bytes.data(), stride).setTo(c.stored);
    ImgFrame frame;
    frame.setData(std::move(bytes));
    frame.setType(c.type).setSize(width, height).setStride(stride);
    return frame;
}

TEST_P(JpegEncoding, EncodesTheFramesPixelsWithTheirStride) {
    const auto& c = GetParam();
    const ImgFrame frame = solidFrame(c);
    std::string out = "head";
    vnt::services::appendJpeg(frame, out);
    // The four bytes of "head" and the two of the JPEG start marker are indexed below.
    ASSERT_GT(out.size(), 6u);
    EXPECT_EQ(out.substr(0, 4), "head");
    EXPECT_EQ(static_cast<unsigned char>(out[4]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(out[5]), 0xD8);
    const auto mean = meanRgb(reinterpret_cast<const std::uint8_t*>(out.data()) + 4, out.size() - 4);
    ASSERT_EQ(mean.size(), 3u);
    for(int i = 0; i < 3; ++i) EXPECT_NEAR(mean[i], c.rgb[i], 4.0) << c.name << " channel " << i;
    // The vector form gives the same image.
    const auto alone = vnt::services::encodeJpeg(frame);
    EXPECT_EQ(std::string(alone.begin(), alone.end()), out.substr(4));
}

namespace {

/// A frame's bytes ending where an inaccessible page begins.
class GuardedFrameMemory final : public vnt::Memory {
   public:
    explicit GuardedFrameMemory(std::size_t size) : bytes_(size) {}
    std::span<std::uint8_t> getData() override {
        return {bytes_.data(), bytes_.size()};
    }
    std::span<const std::uint8_t> getData() const override {
        return {bytes_.data(), bytes_.size()};
    }
    std::size_t getMaxSize() const override {
        return bytes_.size();
    }
    void setSize(std::size_t size) override {
        // Another size would move the end of the data away from the guard page.
        if(size != bytes_.size()) throw std::length_error("guarded memory keeps its size");
    }

   private:
    vnt::testing::GuardedBytes bytes_;
};

}  // namespace

// libjpeg reads the frame's rows where they are, in vector-sized steps: at every width they stay inside a frame
// whose last row ends at a guard page.
TEST(JpegEncodingOfExactFrames, ReadsNothingPastTheLastRow) {
    // Widths 1 to 40 meet every remainder of a 16 or 32 pixel step; the larger ones end just past
    // a multiple of 16, such as 1283 = 1280 + 3.
    std::vector<int> widths;
    for(int w = 1; w <= 40; ++w) widths.push_back(w);
    for(const int w : {130, 161, 322, 1283}) widths.push_back(w);
    for(const auto& [type, channels] : {std::pair{ImgFrame::Type::BGR888i, 3}, std::pair{ImgFrame::Type::GRAY8, 1}}) {
        for(const int width : widths) {
            // Fewer rows than the eight of a JPEG block, so the encoder has to fill up the block
            // downwards without reading further rows.
            const int height = 3;
            auto memory = std::make_shared<GuardedFrameMemory>(static_cast<std::size_t>(width) * channels * height);
            std::memset(memory->getData().data(), 90, memory->getSize());
            ImgFrame frame;
            // Assigned directly so that the encoder reads this very memory; a read past its end
            // faults instead of failing a check.
            frame.data = memory;
            frame.setType(type).setSize(static_cast<std::uint32_t>(width), height).setStride(static_cast<std::uint32_t>(width * channels));
            const auto jpeg = vnt::services::encodeJpeg(frame);
            const auto mean = meanRgb(jpeg.data(), jpeg.size());
            ASSERT_EQ(mean.size(), 3u) << width;
            EXPECT_NEAR(mean[0], 90.0, 4.0) << width;
        }
    }
}

// The BGR and RGB cases store opposite byte orders but expect the same colour, so a missing or
// needless swap would put 30 where 200 belongs.
INSTANTIATE_TEST_SUITE_P(Types,
                         JpegEncoding,
                         ::testing::Values(EncodingCase{"BGR", ImgFrame::Type::BGR888i, 3, {30, 60, 200}, 0, {200, 60, 30}},
                                           EncodingCase{"BGR padded", ImgFrame::Type::BGR888i, 3, {30, 60, 200}, 16, {200, 60, 30}},
                                           EncodingCase{"RGB padded", ImgFrame::Type::RGB888i, 3, {200, 60, 30}, 8, {200, 60, 30}},
                                           EncodingCase{"grey padded", ImgFrame::Type::GRAY8, 1, {90}, 5, {90, 90, 90}},
                                           EncodingCase{"RAW16 scaled", ImgFrame::Type::RAW16, 2, {0, 0}, 0, {0, 0, 0}}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores here: "BGR
                             // padded" becomes "BGR_padded". The cast matters because isalnum is
                             // undefined for negative values.
                             for(auto& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(JpegEncodingFailure, LeavesTheBufferAsItWas) {
    ImgFrame empty;
    std::string out = "head";
    // A frame without data makes the encoder throw, and what the caller had already gathered in
    // the buffer must survive that.
    EXPECT_THROW(vnt::services::appendJpeg(empty, out), std::runtime_error);
    EXPECT_EQ(out, "head");
}

struct FakeViewer {
    bool gone = false;
    bool closed() const { return gone; }
};

TEST(ViewerList, ForgetsViewersThatLeftWhenRead) {
    vnt::services::ViewerList<FakeViewer> list;
    std::vector<std::shared_ptr<FakeViewer>> staying;
    for(int i = 0; i < 1000; ++i) {
        auto viewer = std::make_shared<FakeViewer>();
        list.add(viewer);
        if(i % 100 == 0) staying.push_back(viewer);  // the others' sessions end at once
    }
    staying.back()->gone = true;  // connection closed, session still held elsewhere
    // The list does not keep viewers alive, yet still counts the lost ones until live() is called.
    // Ten are held here (0, 100, up to 900) and one of them is marked gone, so live() finds nine
    // and shrinks the count to match.
    EXPECT_EQ(list.size(), 1000u);
    EXPECT_EQ(list.live().size(), 9u);
    EXPECT_EQ(list.size(), 9u);
    staying.clear();
    EXPECT_TRUE(list.live().empty());
    EXPECT_EQ(list.size(), 0u);
}

}  // namespace
