/*
 * Checks how neural network archives, their configurations and compiled blobs are read, and which
 * malformed ones are refused. Most archives are built in memory: a JSON configuration naming a
 * model path is packed with a three byte model into a tar, which NNArchive then opens. The path in
 * the configuration and the name of the packed member are chosen separately, so a test can make
 * them agree, differ or point outside the archive. Other tests skip the archive and work on
 * configuration text, metadata or blob bytes directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OnDemandLibrary.hpp"
#include "nodes/nn/ArchiveLibrary.hpp"
#include "vantrel/core/Tar.hpp"
#include "vantrel/nodes/nn/NNArchive.hpp"

namespace {

using vnt::NNArchiveEntry;
namespace v1 = vnt::nn_archive::v1;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The path is pasted into the JSON as it is, so it must not contain quotes or backslashes. The
// NCHW shape [1, 3, 32, 64] means height 32 and width 64.
std::string configText(const std::string& modelPath) {
    return R"({"config_version": "1.0", "model": {"metadata": {"name": "m", "path": ")" + modelPath
           + R"("}, "inputs": [{"name": "in", "dtype": "uint8", "input_type": "image", "shape": [1, 3, 32, 64], "layout": "NCHW",
              "preprocessing": {"resize_mode": "letterbox"}}],
              "outputs": [{"name": "out", "dtype": "float32"}],
              "heads": [{"parser": "YOLO", "metadata": {"conf_threshold": 0.25, "classes": ["a"]}}]}})";
}

std::vector<std::uint8_t> archiveOf(const std::string& modelPath, const std::string& memberName) {
    return vnt::utility::writeTar({{"config.json", bytesOf(configText(modelPath))}, {memberName, {1, 2, 3}}});
}

TEST(NNArchiveTest, ReadsConfigurationAndModelFromMemory) {
    // The member is packed as "./model.onnx" while the configuration says "model.onnx": a leading
    // "./" must not keep the two from matching.
    const vnt::NNArchive archive(archiveOf("model.onnx", "./model.onnx"));
    EXPECT_EQ(archive.getModelType(), vnt::model::ModelType::OTHER);
    EXPECT_EQ(archive.getOtherModelFormat(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(archive.getBlob().has_value());
    // The size is given as width, then height, the reverse of their order in the shape.
    EXPECT_EQ(archive.getInputSize(), std::make_pair(64, 32));
    EXPECT_EQ(archive.getInputResizeMode(), vnt::ImgResizeMode::LETTERBOX);
    EXPECT_EQ(archive.getHeadConfig(0).metadata.confThreshold, 0.25);
    // The configuration has one head and one input, so index 1 is the first one out of range.
    EXPECT_THROW(archive.getHeadConfig(1), std::out_of_range);
    EXPECT_THROW(archive.getInputWidth(1), std::out_of_range);
}

TEST(NNArchiveTest, RefusesModelPathsLeavingTheArchive) {
    // One path climbs out directly, one is absolute, one climbs out only after entering a
    // directory ("a/../.." ends above the root), and one is empty.
    for(const std::string path : {"../model.onnx", "/etc/model.onnx", "a/../../model.onnx", ""}) {
        EXPECT_THROW(vnt::NNArchive(archiveOf(path, "model.onnx")), std::runtime_error) << path;
    }
    // A harmless path is refused as well when the archive has no such member.
    EXPECT_THROW(vnt::NNArchive(archiveOf("missing.onnx", "model.onnx")), std::runtime_error);
}

TEST(NNArchiveTest, RefusesDataThatIsNoArchive) {
    EXPECT_THROW(vnt::NNArchive(bytesOf("definitely not a tar archive, just text padding it out")), std::runtime_error);
    auto truncated = archiveOf("model.onnx", "model.onnx");
    // Tar works in blocks of 512 bytes, so 700 keeps the header of config.json and cuts through
    // its contents.
    truncated.resize(700);
    // Without the cast, the statement would declare a variable named truncated instead of building
    // an archive from it.
    EXPECT_THROW((void)vnt::NNArchive(truncated), std::runtime_error);
}

TEST(NNArchiveTest, SizeLimitGrowsWithTheCompressedSizeWithinBounds) {
    // The shifts by 20 count in MiB. An empty input still gets 64 MiB, 1 MiB gets 256 MiB, and 1
    // TiB stops at the 4096 MiB cap.
    EXPECT_EQ(vnt::nn_archive::decompressedSizeLimit(0), 64ull << 20);
    EXPECT_EQ(vnt::nn_archive::decompressedSizeLimit(1ull << 20), 256ull << 20);
    EXPECT_EQ(vnt::nn_archive::decompressedSizeLimit(1ull << 40), 4096ull << 20);
}

TEST(NNArchiveTest, VersionedConfigFromRawConfigurationText) {
    // RAW_FS hands over the configuration text itself, with no tar around it.
    const vnt::NNArchiveVersionedConfig config(bytesOf(configText("m.blob")), NNArchiveEntry::Compression::RAW_FS);
    EXPECT_EQ(config.getVersion(), vnt::NNArchiveConfigVersion::V1);
    EXPECT_EQ(config.getConfig<v1::Config>().model.inputs.at(0).dtype, v1::DataType::UINT8);
    EXPECT_THROW(vnt::NNArchiveVersionedConfig(bytesOf(R"({"config_version": "2.0", "model": {}})"), NNArchiveEntry::Compression::RAW_FS),
                 std::runtime_error);
}

TEST(NNArchiveTest, MetadataWritesEveryTypedKeyOverExtraParameters) {
    v1::Metadata metadata = nlohmann::json::parse(R"({"max_det": 2.9, "custom": 1, "conf_threshold": 1})").get<v1::Metadata>();
    // A fractional number is cut to an integer, not rounded.
    EXPECT_EQ(metadata.maxDet, 2);
    metadata.confThreshold.reset();
    const nlohmann::json written = metadata;
    // The one extra key, "custom", and 20 others, which are written even when they hold no value.
    EXPECT_EQ(written.size(), 21u);
    EXPECT_EQ(written["custom"], 1);
    // The value was read as 1 and then reset: the typed field decides what is written, so the old
    // number must not come back.
    EXPECT_TRUE(written["conf_threshold"].is_null());
    // Numbers convert between each other, but 1 is not accepted as a boolean.
    EXPECT_THROW(nlohmann::json::parse(R"({"is_softmax": 1})").get<v1::Metadata>(), nlohmann::json::type_error);
}

TEST(NNArchiveTest, BlobRoundTripAndVersionTable) {
    vnt::TensorInfo info;
    info.dims = {1, 3, 8, 8};
    // The leading 7 and 0 are the blob's version numbers, which the table maps to 2021.4.
    const auto bytes = vnt::OpenVINO::Blob::compose(7, 0, vnt::OpenVINO::Device::VPUX, {{"in", info}}, {{"out", info}}, 2, 6, 6, {9, 9});
    const vnt::OpenVINO::Blob blob(bytes);
    EXPECT_EQ(blob.version, vnt::OpenVINO::Version::VERSION_2021_4);
    EXPECT_EQ(blob.device, vnt::OpenVINO::Device::VPUX);
    EXPECT_EQ(blob.networkInputs.at("in").dims, info.dims);
    EXPECT_EQ(blob.data, bytes);
    const vnt::OpenVINO::SuperBlob super(vnt::OpenVINO::SuperBlob::compose(bytes));
    // The super blob is composed from this single blob, yet it can give one for 16 shaves; 0
    // shaves is refused.
    EXPECT_EQ(super.getBlobWithNumShaves(16).numShaves, 16u);
    EXPECT_THROW(super.getBlobWithNumShaves(0), std::invalid_argument);
    EXPECT_THROW(vnt::OpenVINO::Blob(std::vector<std::uint8_t>{1, 2, 3}), std::runtime_error);
    EXPECT_EQ(vnt::OpenVINO::parseVersionName("2021.4"), vnt::OpenVINO::Version::VERSION_2021_4);
    // Different releases can share a blob format, as 2021.1 and 2021.3 do, so equality of versions
    // is not the test.
    EXPECT_TRUE(vnt::OpenVINO::areVersionsBlobCompatible(vnt::OpenVINO::Version::VERSION_2021_1, vnt::OpenVINO::Version::VERSION_2021_3));
    EXPECT_FALSE(vnt::OpenVINO::areVersionsBlobCompatible(vnt::OpenVINO::Version::VERSION_2021_4, vnt::OpenVINO::Version::VERSION_2022_1));
    EXPECT_THROW(vnt::OpenVINO::getBlobVersion(99, 0), std::invalid_argument);
}

// Archives are unpacked by the archive library beside the core library, loaded on first use.
TEST(NNArchiveTest, ArchiveLibraryIsLoadedFromBesideTheCoreAndNamedWhenMissing) {
    namespace na = vnt::nn_archive;
    // The call to archiveLibrary() is an argument, so the library is loaded before the helper
    // checks anything.
    vnt::testing::expectLoadedOnDemand(na::archiveLibrary(), na::ARCHIVE_LIBRARY_FILE, na::ARCHIVE_LIBRARY_ENTRY, "archive library");
}

}  // namespace
