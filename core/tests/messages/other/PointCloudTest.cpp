/*
 * Checks how a point cloud lays out its points in memory, and how its configuration picks a target
 * and a transformation. Points enter through setPoints or setPointsRGB as packed records, and the
 * colour flag decides whether the same bytes are later read as 12-byte or 16-byte records. Copies
 * share that memory, so refilling a cloud must not disturb records held elsewhere. The last tests
 * drive the raw split and join routines, which convert between colour records and separate
 * coordinate and colour arrays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "GuardedMemory.hpp"
#include "TestSupport.hpp"
#include "vantrel/messages/other/PointCloudConfig.hpp"
#include "vantrel/messages/other/PointCloudData.hpp"

namespace {

using vnt::PointCloudConfig;
using vnt::PointCloudData;
using vnt::Point3f;
using vnt::Point3fRGBA;

// The offset is in bytes but the count is in floats, so offset 16 with count 3 reads bytes 16 to
// 27. Nothing checks the range; the caller must stay inside the data. Copying with memcpy avoids
// reading floats through a byte pointer, which would raise alignment and aliasing problems.
std::vector<float> floatsAt(const PointCloudData& cloud, std::size_t offset, std::size_t count) {
    std::vector<float> values(count);
    std::memcpy(values.data(), cloud.getData().data() + offset, count * sizeof(float));
    return values;
}

TEST(PointCloudData, PointsArePacked12ByteRecords) {
    PointCloudData cloud;
    const std::vector<Point3f> points = {{1, 2, 3}, {-4, 5, 6.5f}};
    cloud.setPoints(points);
    // Two points of three 4-byte floats give 24 bytes, which leaves no room for padding.
    ASSERT_EQ(cloud.getData().size(), 24u);
    EXPECT_EQ(floatsAt(cloud, 0, 6), (std::vector<float>{1, 2, 3, -4, 5, 6.5f}));
    EXPECT_FALSE(cloud.isColor());
    // With no grid size set beforehand, the cloud becomes one row as wide as its point count, and
    // a single row does not count as organized.
    EXPECT_EQ(cloud.getWidth(), 2u);
    EXPECT_EQ(cloud.getHeight(), 1u);
    EXPECT_FALSE(cloud.isOrganized());
    const auto back = cloud.getPoints();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].z, 6.5f);
}

TEST(PointCloudData, ColourPointsArePacked16ByteRecords) {
    PointCloudData cloud;
    const std::vector<Point3f> points = {{1, 2, 3}, {4, 5, 6}};
    const std::vector<std::array<std::uint8_t, 4>> colors = {{10, 20, 30, 40}, {50, 60, 70, 80}};
    cloud.setPointsRGB(points, colors);
    ASSERT_EQ(cloud.getData().size(), 32u);
    EXPECT_TRUE(cloud.isColor());
    EXPECT_EQ(floatsAt(cloud, 16, 3), (std::vector<float>{4, 5, 6}));
    // The second record starts at byte 16 and its colour follows 12 bytes of coordinates, so these
    // are bytes 28 to 31.
    const std::uint8_t* second = cloud.getData().data() + 16 + 12;
    EXPECT_EQ((std::vector<std::uint8_t>(second, second + 4)), (std::vector<std::uint8_t>{50, 60, 70, 80}));

    // Separate point and colour arrays and ready-made colour points must produce identical bytes.
    PointCloudData same;
    same.setPointsRGB(std::vector<Point3fRGBA>{{1, 2, 3, 10, 20, 30, 40}, {4, 5, 6, 50, 60, 70, 80}});
    EXPECT_TRUE(std::equal(same.getData().begin(), same.getData().end(), cloud.getData().begin()));
    // Coordinates alone from a colour cloud skip the colour bytes.
    EXPECT_EQ(cloud.getPoints()[1].x, 4.0f);
    EXPECT_EQ(cloud.getPointsRGB()[0].a, 40);
    // Two points with one colour are refused; the missing colour is not filled in.
    EXPECT_THROW(cloud.setPointsRGB(points, std::vector<std::array<std::uint8_t, 4>>(1)), std::invalid_argument);
}

TEST(PointCloudData, PointCountIsTheNumberOfWholeRecords) {
    PointCloudData cloud;
    // 40 bytes hold three 12-byte records with 4 bytes over, or two 16-byte records with 8 over.
    // The incomplete remainder is ignored, and setColor changes only how the bytes are divided.
    cloud.setData(std::vector<std::uint8_t>(40));
    EXPECT_EQ(cloud.getPointCount(), 3u);
    EXPECT_EQ(cloud.getPoints().size(), 3u);
    cloud.setColor(true);
    EXPECT_EQ(cloud.getPointCount(), 2u);
    EXPECT_EQ(cloud.getPointsRGB().size(), 2u);
    cloud.setColor(false);
    // The flag decides, not the size: these bytes would fit two colour records, yet the call fails
    // once the flag is off.
    EXPECT_EQ(vnt::testing::errorText([&] { cloud.getPointsRGB(); }), "PointCloudData does not contain color data");
}

TEST(PointCloudData, AMatchingGridSizeIsKept) {
    PointCloudData cloud;
    cloud.setSize(4, 2);
    // Eight points fit the 4 by 2 grid, so it stays. The five points set later do not, and the
    // size falls back to 5 by 1.
    cloud.setPoints(std::vector<Point3f>(8));
    EXPECT_EQ(cloud.getWidth(), 4u);
    EXPECT_EQ(cloud.getHeight(), 2u);
    EXPECT_TRUE(cloud.isOrganized());
    cloud.setPoints(std::vector<Point3f>(5));
    EXPECT_EQ(cloud.getWidth(), 5u);
    EXPECT_EQ(cloud.getHeight(), 1u);
}

TEST(PointCloudData, BoundingBoxCoversEveryPoint) {
    PointCloudData cloud;
    // These bounds are deliberately stale. Updating the box of a cloud without points must reset
    // them to 0 and not leave the 9s behind.
    cloud.setMinX(9).setMaxZ(9);
    cloud.updateBoundingBox();
    EXPECT_EQ(cloud.getMinX(), 0.0f);
    EXPECT_EQ(cloud.getMaxZ(), 0.0f);
    // The extremes come from different points on each axis: x runs over 1, -3, 2, y over -2, 4, 0
    // and z over 0, -5, 7. The lower corner (-3, -2, -5) is therefore not itself a point of the
    // cloud.
    cloud.setPointsRGB(std::vector<Point3fRGBA>{{1, -2, 0, 1, 1, 1}, {-3, 4, -5, 1, 1, 1}, {2, 0, 7, 1, 1, 1}});
    cloud.updateBoundingBox();
    EXPECT_EQ((std::array<float, 6>{cloud.getMinX(), cloud.getMinY(), cloud.getMinZ(), cloud.getMaxX(), cloud.getMaxY(), cloud.getMaxZ()}),
              (std::array<float, 6>{-3, -2, -5, 2, 4, 7}));
}

TEST(PointCloudData, CopiesShareThePointMemory) {
    PointCloudData cloud;
    cloud.setPoints(std::vector<Point3f>{{1, 2, 3}});
    cloud.setInstanceNum(4);
    const PointCloudData copy = cloud.transformTo(vnt::ImgTransformation(10, 10));
    // Equal data pointers show that the transformed cloud refers to the same bytes and that no
    // points were copied.
    EXPECT_EQ(copy.getData().data(), cloud.getData().data());
    EXPECT_EQ(copy.getInstanceNum(), 4u);
    // New points install new memory; the copy keeps the old ones.
    cloud.setPoints(std::vector<Point3f>{{7, 8, 9}});
    EXPECT_EQ(copy.getPoints()[0].x, 1.0f);
}

TEST(PointCloudData, RefillingWritesOverRecordsNoOneElseHolds) {
    PointCloudData cloud;
    // Four plain points take 48 bytes, exactly as many as the three colour points that follow, so
    // the refill fits the existing memory.
    cloud.setPoints(std::vector<Point3f>(4, Point3f{1, 2, 3}));
    const std::uint8_t* first = cloud.getData().data();
    // A like-sized refill (colour or not) reuses the cloud's own records.
    cloud.setPointsRGB(std::vector<Point3fRGBA>(3, Point3fRGBA{4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(cloud.getData().data(), first);
    EXPECT_EQ(cloud.getData().size(), 3 * sizeof(Point3fRGBA));
    EXPECT_EQ(cloud.getPointsRGB()[2].b, 9);
    // Records someone holds are left as they are.
    const PointCloudData::PointRecords held = cloud.getPointRecords();
    cloud.setPoints(std::vector<Point3f>(4, Point3f{7, 7, 7}));
    EXPECT_NE(cloud.getData().data(), first);
    float heldFirst[3];
    // The const view is used because this code only reads the held bytes.
    std::memcpy(heldFirst, std::as_const(*held.memory).getData().data(), sizeof(heldFirst));
    EXPECT_EQ(std::vector<float>(heldFirst, heldFirst + 3), (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(cloud.getPoints()[3].z, 7.0f);
    // A much smaller cloud does not keep the large memory alive.
    const std::uint8_t* second = cloud.getData().data();
    // One point needs 12 bytes against the 48 in use, so the cloud moves to other memory although
    // nobody else holds the old one.
    cloud.setPoints(std::vector<Point3f>(1, Point3f{0, 0, 1}));
    EXPECT_NE(cloud.getData().data(), second);
    EXPECT_EQ(cloud.getData().size(), sizeof(Point3f));
}

TEST(PointCloudData, SerialisedFormRoundTrips) {
    PointCloudData cloud;
    cloud.setPointsRGB(std::vector<Point3fRGBA>{{1, 2, 3, 4, 5, 6, 7}});
    // The only point has y = 2, so a minimum of -1 after the round trip can only be the stored
    // value, not one recomputed from the points.
    cloud.setInstanceNum(3).setMinY(-1).setSize(1, 1);
    cloud.setSequenceNum(12);
    PointCloudData back;
    back.deserializeProto(cloud.serializeProto());
    EXPECT_TRUE(back.isColor());
    EXPECT_EQ(back.getInstanceNum(), 3u);
    EXPECT_EQ(back.getMinY(), -1.0f);
    EXPECT_EQ(back.getSequenceNum(), 12);
    EXPECT_EQ(back.getPointsRGB()[0].b, 6);
    PointCloudData metadataOnly;
    // Passing true leaves the points out but keeps the fields: the count is 0 while the instance
    // number is still 3.
    metadataOnly.deserializeProto(cloud.serializeProto(true));
    EXPECT_EQ(metadataOnly.getPointCount(), 0u);
    EXPECT_EQ(metadataOnly.getInstanceNum(), 3u);
}

TEST(PointCloudConfig, DefaultsAndTargetForms) {
    PointCloudConfig config;
    EXPECT_FALSE(config.getOrganized());
    EXPECT_EQ(config.getTransformationMatrix()[3][3], 1.0f);
    EXPECT_EQ(config.getTransformationMatrix()[0][1], 0.0f);
    EXPECT_EQ(config.getLengthUnit(), vnt::LengthUnit::MILLIMETER);
    EXPECT_EQ(config.getCoordinateSystemType(), PointCloudConfig::CoordinateSystemType::DEFAULT);
    EXPECT_EQ(config.getTargetCameraSocket(), vnt::CameraBoardSocket::AUTO);
    EXPECT_EQ(config.getTargetHousingCS(), vnt::HousingCoordinateSystem::AUTO);
    EXPECT_EQ(config.getDatatype(), vnt::DatatypeEnum::PointCloudConfig);

    config.setTargetCoordinateSystem("device-2", vnt::CameraBoardSocket::CAM_C);
    EXPECT_EQ(config.getCoordinateSystemType(), PointCloudConfig::CoordinateSystemType::CAMERA_SOCKET);
    EXPECT_EQ(config.getTargetCameraSocket(), vnt::CameraBoardSocket::CAM_C);
    EXPECT_EQ(config.getTargetDeviceId(), "device-2");

    // Choosing a housing target must drop the socket chosen before, so that no part of an earlier
    // target lingers beside the new one.
    config.setTargetCoordinateSystem(vnt::HousingCoordinateSystem::VESA_A, true);
    EXPECT_EQ(config.getCoordinateSystemType(), PointCloudConfig::CoordinateSystemType::HOUSING);
    EXPECT_EQ(config.getTargetHousingCS(), vnt::HousingCoordinateSystem::VESA_A);
    EXPECT_EQ(config.getTargetCameraSocket(), vnt::CameraBoardSocket::AUTO);
    EXPECT_EQ(config.getTargetDeviceId(), "");
    EXPECT_TRUE(config.getUseSpecTranslation());

    // Leaving out the second argument sets the flag back to false; the true from the previous call
    // is not kept.
    config.setTargetCoordinateSystem(vnt::CameraBoardSocket::CAM_B);
    EXPECT_FALSE(config.getUseSpecTranslation());
    EXPECT_EQ(config.getTargetHousingCS(), vnt::HousingCoordinateSystem::AUTO);
}

TEST(PointCloudConfig, ValuesThatNameNoMemberAreRefusedWithoutChange) {
    PointCloudConfig config;
    // A non-default target is set first, so an unchanged configuration can be told from one that
    // was reset.
    config.setTargetCoordinateSystem(vnt::CameraBoardSocket::CAM_B);
    EXPECT_THROW(config.setTargetCoordinateSystem(static_cast<vnt::CameraBoardSocket>(10)), std::invalid_argument);
    // The device id is valid here and only the housing value is not. Both must be checked before
    // either is stored, or "x" would remain after the exception.
    EXPECT_THROW(config.setTargetCoordinateSystem("x", static_cast<vnt::HousingCoordinateSystem>(-2)), std::invalid_argument);
    EXPECT_THROW(config.setLengthUnit(static_cast<vnt::LengthUnit>(6)), std::invalid_argument);
    EXPECT_EQ(config.getTargetCameraSocket(), vnt::CameraBoardSocket::CAM_B);
    EXPECT_EQ(config.getTargetDeviceId(), "");
    EXPECT_EQ(config.getLengthUnit(), vnt::LengthUnit::MILLIMETER);
}

TEST(PointCloudConfig, ThreeByThreeMatrixFillsTheRotationBlock) {
    PointCloudConfig config;
    // The first matrix has a translation of 5, 6, 7. The 3 by 3 form that follows must rebuild the
    // whole matrix, so the translation becomes 0 and the last row 0, 0, 0, 1.
    config.setTransformationMatrix(PointCloudConfig::Matrix4f{{{1, 1, 1, 5}, {1, 1, 1, 6}, {1, 1, 1, 7}, {0, 0, 0, 1}}});
    config.setTransformationMatrix(PointCloudConfig::Matrix3f{{{0, -1, 0}, {1, 0, 0}, {0, 0, 2}}});
    EXPECT_EQ(config.getTransformationMatrix(),
              (PointCloudConfig::Matrix4f{{{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}}));
}

// Counts around the four-record blocks; bit patterns (NaN payloads included) pass unchanged.
class ColorRecordSplit : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ColorRecordSplit, SplitAndJoinAreExactInverses) {
    const std::size_t count = GetParam();
    std::vector<std::uint8_t> records(count * PointCloudData::kColorPointSize);
    // Because 37 is odd, the pattern runs through all 256 byte values before repeating. The
    // largest case here has 176 bytes, so any byte that lands in the wrong place is noticed.
    for(std::size_t i = 0; i < records.size(); ++i) records[i] = static_cast<std::uint8_t>(i * 37 + 11);
    if(count > 0) {
        const std::uint32_t nan = 0x7FC01234u;  // a quiet NaN with a payload
        // Byte 4 is the y coordinate of the first record. A NaN never equals itself, so the checks
        // below compare bytes with memcmp instead of comparing floats.
        std::memcpy(records.data() + 4, &nan, 4);
    }
    std::vector<float> xyz(3 * count + 1, -1.0f);  // one guard value past the end
    std::vector<std::uint8_t> rgba(4 * count + 1, 0xEE);
    PointCloudData::splitColorRecords(records.data(), count, xyz.data(), rgba.data());
    for(std::size_t i = 0; i < count; ++i) {
        // For i = 1, bytes 16 to 27 must arrive in xyz[3] to xyz[5], and bytes 28 to 31 in rgba[4]
        // to rgba[7].
        EXPECT_EQ(std::memcmp(&xyz[3 * i], &records[16 * i], 12), 0) << i;
        EXPECT_EQ(std::memcmp(&rgba[4 * i], &records[16 * i + 12], 4), 0) << i;
    }
    EXPECT_EQ(xyz.back(), -1.0f);
    EXPECT_EQ(rgba.back(), 0xEE);
    std::vector<std::uint8_t> joined(records.size() + 1, 0xEE);
    PointCloudData::joinColorRecords(xyz.data(), rgba.data(), count, joined.data());
    EXPECT_TRUE(std::equal(records.begin(), records.end(), joined.begin()));
    EXPECT_EQ(joined.back(), 0xEE);
}

// The four-record steps and the tail after them stay inside buffers that end at a guard page.
TEST(ColorRecords, SplitAndJoinStayInsideTheirBuffers) {
    std::vector<std::size_t> counts;
    // Counts 1 to 40 combine every possible tail of 0 to 3 records with up to ten full blocks of
    // four.
    for(std::size_t n = 1; n <= 40; ++n) counts.push_back(n);
    // The larger counts leave tails too: 255 is 63 blocks and 3 records, 1001 is 250 and 1, 4099
    // is 1024 and 3.
    for(const std::size_t n : {255, 1001, 4099}) counts.push_back(n);
    for(const std::size_t count : counts) {
        const vnt::testing::GuardedBytes records(count * PointCloudData::kColorPointSize);
        for(std::size_t i = 0; i < records.size(); ++i) records.data()[i] = static_cast<std::uint8_t>(i * 37 + 11);
        const vnt::testing::GuardedBytes xyz(3 * count * sizeof(float));
        const vnt::testing::GuardedBytes rgba(4 * count);
        // The length is a multiple of 4 bytes, so a buffer placed right against a page end still
        // starts at an address suitable for floats.
        PointCloudData::splitColorRecords(records.data(), count, reinterpret_cast<float*>(xyz.data()), rgba.data());
        const vnt::testing::GuardedBytes joined(records.size());
        PointCloudData::joinColorRecords(reinterpret_cast<const float*>(xyz.data()), rgba.data(), count, joined.data());
        EXPECT_EQ(std::memcmp(joined.data(), records.data(), records.size()), 0) << count << " records";
    }
}

// 0 is the empty case, 1 and 3 are tail only, 4 and 8 are whole blocks, and 5 and 11 have both a
// block part and a tail.
INSTANTIATE_TEST_SUITE_P(Counts, ColorRecordSplit, ::testing::Values(0, 1, 3, 4, 5, 8, 11));

}  // namespace
