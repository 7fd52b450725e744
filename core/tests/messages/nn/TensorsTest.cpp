/*
 * Checks the tensor side of neural network messages: number conversion, the layout of records in
 * one shared byte buffer, and the transformation of detections and tags. Half-precision conversion
 * is first verified one value at a time, and the bulk paths are then compared with those scalar
 * functions. NNData appends each tensor's bytes and describes them in a TensorInfo record; readers
 * validate such a record against the data size before touching an element. The extreme extents
 * used here test that arithmetic without needing large buffers. The last tests move detections and
 * tags between images and check that the source message stays as it was.
 */
#include <gtest/gtest.h>

#include "GuardedMemory.hpp"
#include "TestSupport.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "vantrel/messages/nn/AprilTags.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/NNData.hpp"

using namespace vnt;
using DataType = TensorInfo::DataType;
using StorageOrder = TensorInfo::StorageOrder;

namespace {

using vnt::testing::errorText;

// Copying the bytes reads the bit pattern without breaking the aliasing rules, which a pointer
// cast would do.
std::uint32_t bitsOf(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

float floatOf(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

// Reference: the nearest half by exhaustive comparison in double precision, ties to the even pattern.
std::uint16_t nearestHalf(float value) {
    const std::uint16_t sign = std::signbit(value) ? 0x8000 : 0;
    const double magnitude = std::fabs(static_cast<double>(value));
    // The largest finite half is 65504 and the next step would be 65536. Their midpoint 65520 is a
    // tie that goes to the even pattern, infinity, as does anything larger.
    if(magnitude >= 65520.0) return sign | 0x7C00;
    std::uint16_t best = 0;
    double bestError = std::numeric_limits<double>::infinity();
    // The patterns below 0x7C00 are the finite non-negative halves in rising order, so the search
    // can work on the magnitude and add the sign at the end.
    for(std::uint16_t h = 0; h < 0x7C00; ++h) {
        const double error = std::fabs(static_cast<double>(NNData::fp16_to_fp32(h)) - magnitude);
        // On equal error an even pattern replaces the earlier one, which is the ties-to-even rule.
        // An odd pattern has to be strictly better.
        if(error < bestError || (error == bestError && (h & 1) == 0)) {
            best = h;
            bestError = error;
        }
        // Once a candidate exceeds the magnitude, later ones are further away. The check comes
        // after the comparison so that this first larger neighbour is still considered.
        if(static_cast<double>(NNData::fp16_to_fp32(h)) > magnitude) break;
    }
    return sign | best;
}

std::vector<std::uint8_t> encode(const std::vector<float>& values, DataType type) {
    std::vector<std::uint8_t> out(values.size() * TensorInfo::getDataTypeSize(type));
    tensor::encodeElements(values.data(), values.size(), type, out.data());
    return out;
}

}  // namespace

TEST(HalfPrecision, EveryHalfConvertsExactlyAndBack) {
    for(std::uint32_t h = 0; h < 65536; ++h) {
        const float f = NNData::fp16_to_fp32(static_cast<std::uint16_t>(h));
        if(std::isnan(f)) {
            EXPECT_EQ((h >> 10) & 0x1F, 0x1Fu);
            // NaN never equals itself, so it cannot go through the exact comparison below. A
            // non-zero mantissa is all that is asked; the payload bits may change.
            EXPECT_NE(NNData::fp32_to_fp16(f) & 0x3FF, 0);  // stays NaN
            continue;
        }
        ASSERT_EQ(NNData::fp32_to_fp16(f), h) << h;
    }
    EXPECT_EQ(NNData::fp16_to_fp32(0x3C00), 1.0f);
    EXPECT_EQ(NNData::fp16_to_fp32(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(NNData::fp16_to_fp32(0x7BFF), 65504.0f);
    EXPECT_TRUE(std::isinf(NNData::fp16_to_fp32(0xFC00)) && NNData::fp16_to_fp32(0xFC00) < 0);
}

TEST(HalfPrecision, RoundsToNearestTiesToEven) {
    // 65519 lies just below the midpoint 65520 and rounds down to 65504, while 65520 itself goes
    // to infinity.
    EXPECT_EQ(NNData::fp32_to_fp16(65519.0f), 0x7BFF);
    EXPECT_EQ(NNData::fp32_to_fp16(65520.0f), 0x7C00);
    EXPECT_EQ(NNData::fp32_to_fp16(std::ldexp(1.0f, -25)), 0x0000);  // tie between 0 and the smallest subnormal
    EXPECT_EQ(NNData::fp32_to_fp16(std::nextafter(std::ldexp(1.0f, -25), 1.0f)), 0x0001);
    EXPECT_EQ(NNData::fp32_to_fp16(1.0f + std::ldexp(1.0f, -11)), 0x3C00);  // tie: to even
    // This value is halfway between the patterns 0x3C01 and 0x3C02, so the even one above it wins.
    // In the tie before it, the even pattern was the one below.
    EXPECT_EQ(NNData::fp32_to_fp16(1.0f + 3 * std::ldexp(1.0f, -11)), 0x3C02);
    EXPECT_EQ(NNData::fp32_to_fp16(-0.0f), 0x8000);
    // A sample of single-precision patterns against the exhaustive reference.
    for(std::uint32_t b = 0; b < 0x47800000u; b += 0x00031F3Bu) {
        // The loop's limit is the pattern of 65536.0f, so the samples cover zero, subnormals,
        // normal values and the step to infinity, but no NaN, which the reference cannot handle.
        const float f = floatOf(b);
        ASSERT_EQ(NNData::fp32_to_fp16(f), nearestHalf(f)) << b;
        ASSERT_EQ(NNData::fp32_to_fp16(-f), nearestHalf(-f)) << b;
    }
}

TEST(HalfPrecision, BulkPathsMatchTheScalarOnes) {
    std::vector<std::uint16_t> halves(65536);
    for(std::uint32_t h = 0; h < 65536; ++h) halves[h] = static_cast<std::uint16_t>(h);
    std::vector<float> decoded(65536);
    const std::size_t shape[] = {65536};
    // Strides are in bytes, so 2 describes tightly packed halves.
    const std::int64_t strides[] = {2};
    tensor::gatherElements(reinterpret_cast<const std::uint8_t*>(halves.data()), DataType::FP16, shape, strides, decoded.data());
    for(std::uint32_t h = 0; h < 65536; ++h) {
        // Bit patterns are compared because NaN would fail an ordinary comparison and -0 would
        // pass as 0.
        ASSERT_EQ(bitsOf(decoded[h]), bitsOf(NNData::fp16_to_fp32(static_cast<std::uint16_t>(h)))) << h;
    }
    std::vector<float> singles;
    // The limit stops one step short of the top of the 32-bit range. Otherwise b could wrap round
    // to small values and the loop would not end. The samples include negative numbers, infinitely
    // large results and NaN.
    for(std::uint32_t b = 0; b < 0xFFFFFFFFu - 0x0007F3Bu; b += 0x0007F3Bu) singles.push_back(floatOf(b));
    const auto bulk = encode(singles, DataType::FP16);
    for(std::size_t i = 0; i < singles.size(); ++i) {
        std::uint16_t h;
        // The encoded data is a plain byte vector, so each half is copied out and not read through
        // a cast pointer.
        std::memcpy(&h, bulk.data() + 2 * i, 2);
        ASSERT_EQ(h, NNData::fp32_to_fp16(singles[i])) << bitsOf(singles[i]);
    }
}

// The bulk half-precision paths go 8 elements at a time; their tails stay inside buffers that end at a guard page.
TEST(HalfPrecision, BulkPathsStayInsideTheirBuffers) {
    std::vector<std::size_t> counts;
    // Lengths from 1 to 40 meet each remainder modulo 8 several times, including runs shorter than
    // one block of 8. The longer lengths leave tails of 7, 1 and 3 elements.
    for(std::size_t n = 1; n <= 40; ++n) counts.push_back(n);
    for(const std::size_t n : {255, 1001, 4099}) counts.push_back(n);
    for(const std::size_t n : counts) {
        const vnt::testing::GuardedBytes singles(n * sizeof(float));
        auto* values = reinterpret_cast<float*>(singles.data());
        // The values run from -64 to 191.875 in steps of 1/8. Halves between 128 and 256 are
        // spaced exactly 1/8 apart, so nothing is rounded and the round trip can be compared byte
        // for byte.
        for(std::size_t i = 0; i < n; ++i) values[i] = static_cast<float>(i % 2048) / 8.0f - 64.0f;  // exact in half precision
        // Each buffer has exactly the size its elements need, so a block of 8 written or read past
        // the tail would run into the guard page.
        const vnt::testing::GuardedBytes halves(2 * n);
        tensor::encodeElements(values, n, DataType::FP16, halves.data());
        const vnt::testing::GuardedBytes decoded(n * sizeof(float));
        const std::size_t shape[] = {n};
        const std::int64_t strides[] = {2};
        tensor::gatherElements(halves.data(), DataType::FP16, shape, strides, reinterpret_cast<float*>(decoded.data()));
        EXPECT_EQ(std::memcmp(decoded.data(), singles.data(), n * sizeof(float)), 0) << n << " elements";
    }
}

TEST(TensorElements, FloatsIntoIntegerTypesTruncateAndSaturate) {
    const std::vector<float> values = {1.9f, -1.9f, 300.0f, -300.0f, NAN, INFINITY};
    // Fractions are cut towards zero, values out of range stop at the nearest limit, and NaN
    // becomes 0. A plain cast would be undefined for such inputs.
    EXPECT_EQ(encode(values, DataType::U8F), (std::vector<std::uint8_t>{1, 0, 255, 0, 0, 255}));
    const auto i8 = encode(values, DataType::I8);
    EXPECT_EQ(std::vector<std::int8_t>(i8.begin(), i8.end()), (std::vector<std::int8_t>{1, -1, 127, -128, 0, 127}));
    std::vector<std::int32_t> ints(3);
    const auto i32 = encode({3e9f, -3e9f, -2.5f}, DataType::INT);
    std::memcpy(ints.data(), i32.data(), 12);
    // The smallest 32-bit integer is written as a difference because the literal 2147483648 does
    // not fit in an int.
    EXPECT_EQ(ints, (std::vector<std::int32_t>{2147483647, -2147483647 - 1, -2}));
}

TEST(TensorElements, DequantizesWithTwoRoundings) {
    std::vector<float> values = {130.0f, 1.1f};
    // Each value becomes (value - 128) * 0.5, so 130 gives exactly 1.
    tensor::dequantize(values.data(), values.size(), 0.5f, 128.0f);
    EXPECT_EQ(values[0], 1.0f);
    // The volatile variable forces the difference to be rounded to single precision before the
    // multiplication. Without it the compiler could keep extra precision, and the expected value
    // might differ from the two separate roundings.
    volatile float shifted = 1.1f - 128.0f;
    EXPECT_EQ(values[1], shifted * 0.5f);
}

TEST(NNData, AddTensorLaysOutRecordsAt64ByteOffsets) {
    NNData message;
    xt::xarray<float> a = {{1, 2, 3}, {4, 5, 6}};
    message.addTensor<float>("a", a, DataType::FP32, StorageOrder::NC);
    xt::xarray<std::uint8_t> b = {1, 2, 3, 4, 5};
    message.addTensor<std::uint8_t>("b", b, DataType::U8F, StorageOrder::C);
    ASSERT_EQ(message.tensors.size(), 2u);
    // Strides are in bytes for rows of three floats: 3 * 4 = 12 from row to row and 4 within a
    // row.
    EXPECT_EQ(message.tensors[0].strides, (std::vector<std::uint32_t>{12, 4}));
    // The first tensor takes 24 bytes and the next starts at the following multiple of 64. The
    // total is 64 + 5 = 69, so no padding follows the last tensor.
    EXPECT_EQ(message.tensors[1].offset, 64u);
    EXPECT_EQ(message.getData().size(), 69u);
    EXPECT_EQ(message.getTensor<float>("a"), a);
    EXPECT_EQ(message.getTensor<std::int32_t>("b"), (xt::xarray<std::int32_t>{1, 2, 3, 4, 5}));
    // Asking for another storage order permutes the axes on reading; the stored bytes are left as
    // they are.
    EXPECT_EQ(message.getTensor<float>("a", StorageOrder::CN), xt::xarray<float>(xt::transpose(a)));
}

TEST(NNData, AddTensorRefusesWhatARecordCannotHold) {
    NNData message;
    const auto before = message.getData().size();
    // Zero-sized tensors: the checks run without allocating anything large.
    auto wide = xt::xarray<float>::from_shape({0, std::size_t{1} << 32});
    EXPECT_THROW(
        {
            try {
                message.addTensor<float>("w", wide, DataType::FP32, StorageOrder::NC);
            } catch(const std::overflow_error& e) {
                EXPECT_STREQ(e.what(), "Tensor dimension exceeds TensorInfo capacity");
                // The exception is thrown again so that the surrounding EXPECT_THROW still sees it
                // after its text has been checked.
                throw;
            }
        },
        std::overflow_error);
    // Each extent fits in 32 bits, but the first axis would need a stride of 2^31 * 4 * 4 = 2^35
    // bytes, which does not.
    auto strided = xt::xarray<float>::from_shape({0, std::size_t{1} << 31, 4});
    try {
        message.addTensor<float>("s", strided, DataType::FP32, StorageOrder::CHW);
        FAIL();
    } catch(const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "Tensor byte stride exceeds TensorInfo capacity");
    }
    try {
        message.addTensor<float>("d", xt::xarray<float>{1.0f}, static_cast<DataType>(7), StorageOrder::C);
        FAIL();
    } catch(const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unsupported tensor datatype");
    }
    EXPECT_EQ(errorText([&] { message.addTensor<float>("o", xt::xarray<float>{1.0f}, DataType::FP32, StorageOrder::NC); }),
              "Not enough dimensions (needs at least 2) for the storage order in TensorInfo");
    // A refused tensor must leave neither a record nor extra bytes behind, so the checks have to
    // finish before the message is changed.
    EXPECT_TRUE(message.tensors.empty());
    EXPECT_EQ(message.getData().size(), before);
}

TEST(NNData, AddingCopiesMemorySharedWithAnotherHolder) {
    NNData message;
    message.addTensor<float>("a", xt::xarray<float>{1, 2}, DataType::FP32, StorageOrder::C);
    // This second owner is what forces a copy. Growing the memory in place would change the data
    // under the holder, which must keep its 8 bytes while the message moves on to 64 + 8 = 72.
    const std::shared_ptr<Memory> view = message.data;
    message.addTensor<float>("b", xt::xarray<float>{3, 4}, DataType::FP32, StorageOrder::C);
    EXPECT_NE(view.get(), message.data.get());
    EXPECT_EQ(view->getSize(), 8u);
    EXPECT_EQ(message.getData().size(), 72u);
}

TEST(TensorLayout, StorageOrderAxes) {
    const std::size_t nchw[] = {1, 3, 4, 5};
    // Entry i names the source axis that supplies target axis i, so NHWC takes N from 0, H from 2,
    // W from 3 and C from 1.
    EXPECT_EQ(tensor::storageOrderAxes(StorageOrder::NCHW, StorageOrder::NHWC, nchw), (std::vector<int>{0, 2, 3, 1}));
    const std::size_t chw[] = {3, 4, 5};
    // A target axis missing from the source is marked -1 and inserted; here it is the batch axis.
    EXPECT_EQ(tensor::storageOrderAxes(StorageOrder::CHW, StorageOrder::NCHW, chw), (std::vector<int>{-1, 0, 1, 2}));
    const std::size_t nhwc[] = {1, 4, 5, 3};
    // The batch axis has extent 1 and can be dropped without losing elements.
    EXPECT_EQ(tensor::storageOrderAxes(StorageOrder::NHWC, StorageOrder::CHW, nhwc), (std::vector<int>{3, 1, 2}));
    const std::size_t c[] = {3};
    EXPECT_EQ(errorText([&] { tensor::storageOrderAxes(StorageOrder::C, StorageOrder::H, c); }),
              "Cannot change storage order. Dimension not found [Permute]");
    EXPECT_EQ(errorText([&] { tensor::storageOrderAxes(static_cast<StorageOrder>(0x11), StorageOrder::C, c); }),
              "Invalid storage order type in TensorInfo");
}

TEST(TensorLayout, RecordsAreCheckedAgainstTheData) {
    TensorInfo info;
    info.name = "t";
    info.dataType = DataType::FP32;
    info.dims = {2, 3};
    info.strides = {16, 4};
    info.offset = 4;
    // The last element starts at 4 + 1 * 16 + 2 * 4 = 28 and ends at 32, so 32 bytes are just
    // enough. The gap after the final row is not counted.
    const auto layout = tensor::checkedElementLayout(info, 4 + 16 + 12);
    EXPECT_EQ(layout.offset, 4u);
    EXPECT_EQ(layout.strides, (std::vector<std::int64_t>{16, 4}));
    EXPECT_EQ(errorText([&] { tensor::checkedElementLayout(info, 31); }),
              "Tensor 't' reaches past the end of the message data (needs 32 bytes, the data holds 31)");
    // Without strides the record is read as packed: rows of 12 bytes, ending at 4 + 24 = 28.
    info.strides = {};
    EXPECT_EQ(tensor::checkedElementLayout(info, 28).strides, (std::vector<std::int64_t>{12, 4}));
}

TEST(TensorLayout, ExtentsWhoseProductOverflowsAreRefused) {
    struct Case {
        std::vector<std::uint32_t> dims;
        std::vector<std::uint32_t> strides;
        std::size_t dataSize;
        std::string error;
    };
    // Packed extents whose row-major strides overflow 64 bits; and overlapping
    // strides that keep every element inside a small data area while the
    // element count runs into the trillions.
    const Case cases[] = {
        {{1u << 31, 1u << 31, 1u << 31, 2}, {}, 1024, "Tensor 't' reaches past the end of the message data (needs 18446744073709551615 bytes, the data holds 1024)"},
        {{65536, 65536, 65536}, {4, 4, 4}, 4 * 3 * 65536, "Tensor 't' has more than 268435456 elements"},
        // No elements, but a reader's dense layout of the other extents (xtensor's signed strides) would overflow.
        {{0, 0xFFFFFFFF, 0xFFFFFFFF}, {}, 1024, "Tensor 't' has no elements, but its other extents multiply to more than 268435456"},
        {{0xFFFFFFFF, 0xFFFFFFFF, 0}, {4, 4, 4}, 1024, "Tensor 't' has no elements, but its other extents multiply to more than 268435456"},
    };
    // In the first case the byte count saturates at 2^64 - 1 instead of wrapping to a small number
    // that would pass. In the second, the last element ends at 3 * 65535 * 4 + 4 = 786424 of
    // 786432 bytes, so the range check passes and the limit on 2^48 elements has to catch it.
    for(const auto& c : cases) {
        TensorInfo info;
        info.name = "t";
        info.dataType = DataType::FP32;
        info.dims = c.dims;
        info.strides = c.strides;
        EXPECT_EQ(errorText([&] { tensor::checkedElementLayout(info, c.dataSize); }), c.error);
    }
}

TEST(TensorInfo, TensorSizeMultipliesIn64Bits) {
    TensorInfo info;
    info.dataType = DataType::U8F;
    info.dims = {65536, 65536};
    info.strides = {65536, 1};
    // 65536 * 65536 is 2^32, which would wrap to 0 in 32 bits.
    EXPECT_EQ(info.getTensorSize(), std::uint64_t{1} << 32);
}

TEST(ImgDetection, TransformThroughARotation) {
    ImgTransformation source(100, 100);
    ImgTransformation rotated(100, 100);
    // The matrix maps (x, y) to (99 - y, x), so the centre (50, 40) lands on (59, 50).
    rotated.addTransformation({{{0, -1, 99}, {1, 0, 0}, {0, 0, 1}}});  // 90 degrees clockwise
    ImgDetection d(RotatedRect(Point2f(50, 40, false), Size2f(20, 10, false), 0), 0.5f, 1);
    d.transform(source, rotated);
    const RotatedRect box = d.getBoundingBox();
    EXPECT_NEAR(box.center.x, 59, 1e-4);
    EXPECT_NEAR(box.center.y, 50, 1e-4);
    EXPECT_NEAR(box.size.width, 20, 1e-4);
    EXPECT_NEAR(box.size.height, 10, 1e-4);
    EXPECT_NEAR(box.angle, 90, 1e-4);
    // The rectangle keeps its size of 20 x 10 and stands at 90 degrees, so its upright bounds are
    // 10 wide and 20 high: 59 - 5 to 59 + 5 across and 50 - 10 to 50 + 10 down.
    const auto outer = d.getOuterBoundingBox();
    EXPECT_NEAR(outer[0], 54, 1e-4);
    EXPECT_NEAR(outer[1], 40, 1e-4);
    EXPECT_NEAR(outer[2], 64, 1e-4);
    EXPECT_NEAR(outer[3], 60, 1e-4);
}

TEST(ImgDetections, MaskSizeMustMatchTheBytes) {
    ImgDetections message;
    message.setCvSegmentationMask(cv::Mat(3, 4, CV_8UC1, cv::Scalar(255)));
    ASSERT_TRUE(message.getCvSegmentationMask().has_value());
    // The width is a plain field that can be changed without the bytes, so the getter has to
    // compare the two on each call: 5 * 3 = 15 pixels against 12 bytes.
    message.segmentationMaskWidth = 5;
    EXPECT_EQ(errorText([&] { message.getCvSegmentationMask(); }), "Segmentation mask is 5x3 pixels but holds 12 bytes");
    message.segmentationMaskWidth = std::uint64_t{1} << 62;
    message.segmentationMaskHeight = 4;  // the product wraps to 0 in 64 bits: still refused
    EXPECT_FALSE(errorText([&] { message.getCvSegmentationMaskByIndex(0); }).empty());
}

TEST(ImgDetections, TransformToLeavesTheSourceAlone) {
    ImgDetections message;
    message.setTransformation(ImgTransformation(100, 100));
    message.detections.push_back(ImgDetection(RotatedRect(Point2f(10, 10, false), Size2f(4, 4, false), 0), 0.5f, 1));
    ImgTransformation half(50, 50);
    half.addTransformation({{{0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 1}}});
    // The result is a separate message. Halving moves the centre from 10 to 5 there, while the
    // original detection still reads 10.
    const ImgDetections out = message.transformTo(half);
    EXPECT_FLOAT_EQ(out.detections[0].getCenterX(), 5.0f);
    EXPECT_FLOAT_EQ(message.detections[0].getCenterX(), 10.0f);
}

TEST(AprilTags, TransformToMovesEveryCorner) {
    AprilTags message;
    AprilTag tag;
    tag.topLeft = Point2f(10, 20, false);
    tag.bottomRight = Point2f(30, 40, false);
    message.aprilTags.push_back(tag);
    message.setTransformation(ImgTransformation(100, 100));
    ImgTransformation shifted(100, 100);
    // The shift is -5 across and +5 down, so x = 10 becomes 5 and y = 40 becomes 45.
    shifted.addTransformation({{{1, 0, -5}, {0, 1, 5}, {0, 0, 1}}});
    const AprilTags out = message.transformTo(shifted);
    EXPECT_FLOAT_EQ(out.aprilTags[0].topLeft.x, 5.0f);
    EXPECT_FLOAT_EQ(out.aprilTags[0].bottomRight.y, 45.0f);
    EXPECT_FLOAT_EQ(message.aprilTags[0].topLeft.x, 10.0f);
    // A message without a transformation has no source image to map from, so this throws.
    EXPECT_THROW(AprilTags().transformTo(shifted), std::runtime_error);
}
