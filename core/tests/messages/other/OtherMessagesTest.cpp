/*
 * Checks a group of small message types through their public interface: the datatype each reports,
 * the values a fresh object holds, what its setters do and the text or bytes it turns into. Every
 * test builds its own objects, so the tests share no state and can run in any order. RGBDData
 * follows the longest path: frames go in through setters, serializeProto turns them into bytes,
 * and deserializeProto rebuilds them in another object. Expected strings are compared literally,
 * so a change in number formatting or field order fails here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "vantrel/messages/other/AlignConfig.hpp"
#include "vantrel/messages/other/BenchmarkReport.hpp"
#include "vantrel/messages/other/Capability.hpp"
#include "vantrel/messages/other/ImageAlignConfig.hpp"
#include "vantrel/messages/other/ObjectTrackerConfig.hpp"
#include "vantrel/messages/other/RGBDData.hpp"
#include "vantrel/messages/other/SystemInformation.hpp"
#include "vantrel/messages/other/TrackedFeatures.hpp"
#include "vantrel/messages/other/VppConfig.hpp"

namespace {

using vnt::DatatypeEnum;

TEST(OtherMessages, EachReportsItsDatatype) {
    EXPECT_EQ(vnt::ImageAlignConfig().getDatatype(), DatatypeEnum::ImageAlignConfig);
    EXPECT_EQ(vnt::AlignConfig().getDatatype(), DatatypeEnum::AlignConfig);
    EXPECT_EQ(vnt::TrackedFeatures().getDatatype(), DatatypeEnum::TrackedFeatures);
    EXPECT_EQ(vnt::ObjectTrackerConfig().getDatatype(), DatatypeEnum::ObjectTrackerConfig);
    EXPECT_EQ(vnt::RGBDData().getDatatype(), DatatypeEnum::RGBDData);
    EXPECT_EQ(vnt::SystemInformation().getDatatype(), DatatypeEnum::SystemInformation);
    EXPECT_EQ(vnt::SystemInformationZQV4().getDatatype(), DatatypeEnum::SystemInformationZQV4);
    EXPECT_EQ(vnt::BenchmarkReport().getDatatype(), DatatypeEnum::BenchmarkReport);
    // The projection-pattern configuration keeps the Buffer datatype.
    EXPECT_EQ(vnt::VppConfig().getDatatype(), DatatypeEnum::Buffer);
}

// The optional holds a variant whose index tells the form in use: 0 for a single value, 1 for a
// pair, 2 for a list. A setter switches the alternative, so nothing of the earlier form remains.
TEST(CapabilityRange, EachSetterReplacesTheWholeValue) {
    vnt::CapabilityRange<std::uint32_t> range;
    EXPECT_FALSE(range.value.has_value());
    range.fixed(640);
    EXPECT_EQ(range.value->index(), 0u);
    // Reversed bounds come back as (10, 5), neither swapped nor refused, so code reading a range
    // cannot assume that the first number is the smaller one.
    range.minMax(10, 5);  // stored as given
    ASSERT_EQ(range.value->index(), 1u);
    EXPECT_EQ(std::get<1>(*range.value), (std::pair<std::uint32_t, std::uint32_t>(10, 5)));
    // An empty list still counts as a set value, at index 2, and differs from the unset optional
    // at the start.
    range.discrete({});
    ASSERT_EQ(range.value->index(), 2u);
    EXPECT_TRUE(std::get<2>(*range.value).empty());
    range.fixed(3);
    EXPECT_EQ(std::get<0>(*range.value), 3u);
}

TEST(CapabilityRange, FrameCapabilityStartsUnconstrained) {
    const vnt::ImgFrameCapability capability;
    // Asking through the base reference shows that the name comes from the derived object.
    const vnt::Capability& base = capability;
    EXPECT_STREQ(base.getName(), "ImgFrameCapability");
    EXPECT_FALSE(capability.size.value || capability.fps.value || capability.type || capability.enableUndistortion
                 || capability.alphaScaling);
    EXPECT_EQ(capability.resizeMode, vnt::ImgResizeMode::CROP);
    EXPECT_FALSE(capability.ispOutput);
}

TEST(VppConfig, Defaults) {
    const vnt::VppConfig config;
    EXPECT_EQ(config.blending, 0.5f);
    // The f suffix matters: 0.3 has no exact binary form, so a float 0.3f does not equal the
    // double 0.3.
    EXPECT_EQ(config.distanceGamma, 0.3f);
    EXPECT_EQ(config.maxPatchSize, 3);
    EXPECT_EQ(config.patchColoringType, vnt::VppConfig::PatchColoringType::RANDOM);
    EXPECT_TRUE(config.uniformPatch);
    EXPECT_EQ(config.injectionParameters.kernelSize, 3);
    EXPECT_EQ(config.injectionParameters.morphologyIterations, 5);
    EXPECT_EQ(config.maxNumThreads, 1);
    EXPECT_EQ(config.maxFPS, 0);
}

// The request for 4 is followed by 2, 4 and 9. The second 4 is already listed and adds nothing,
// giving 4, 2, 9 in order of first request, not sorted.
TEST(ObjectTrackerConfig, RemovalsAreListedOnceInOrder) {
    vnt::ObjectTrackerConfig config;
    // Equal addresses prove that both calls return the object itself, so the chain edits config
    // and not a copy.
    EXPECT_EQ(&config.forceRemoveID(4).forceRemoveIDs({2, 4, 9}), &config);
    EXPECT_EQ(config.trackletIdsToRemove, (std::vector<std::int32_t>{4, 2, 9}));
    EXPECT_EQ(config.str(), "ObjectTrackerConfig(trackletIdsToRemove=[4, 2, 9])");
}

// A reading of 0 can be genuine, so -1 marks these values as not available. Memory figures and the
// chip temperature start at 0 instead.
TEST(SystemInformation, NumericReadingsDefaultToUnavailable) {
    const vnt::SystemInformationZQV4 info;
    for(const double reading : {info.gpuUtilizationPercent, info.dspHvxActivityPercent, info.dspHmxActivityPercent, info.dspQ6LoadKcps,
                                info.powerSystemWatts, info.powerProcessorWatts, info.powerPoeWatts, info.powerTofWatts}) {
        EXPECT_EQ(reading, -1.0);
    }
    EXPECT_EQ(info.processMemoryUsage, 0);
    EXPECT_TRUE(info.cpuUsages.empty());
    const vnt::SystemInformation second;
    EXPECT_EQ(second.chipTemperature.average, 0.0f);
    EXPECT_EQ(second.ddrMemoryUsage.total, 0);
}

TEST(TrackedFeatures, FeaturesAreZeroedAndSerialised) {
    vnt::TrackedFeatures message;
    vnt::TrackedFeature feature;
    EXPECT_EQ(feature.descriptor, (std::array<std::uint8_t, 32>{}));
    feature.id = 5;
    // The last of the 32 bytes is set so that its value closes the JSON array, which the search
    // for ",200]" relies on.
    feature.descriptor[31] = 200;
    message.trackedFeatures = std::vector<vnt::TrackedFeature>{feature};
    std::vector<std::uint8_t> metadata;
    DatatypeEnum type{};
    message.serialize(metadata, type);
    const std::string text(metadata.begin(), metadata.end());
    EXPECT_NE(text.find("\"id\":5"), std::string::npos) << text;
    EXPECT_NE(text.find(",200]"), std::string::npos) << text;
}

TEST(RGBDData, SlotsShareTheirFrames) {
    vnt::RGBDData message;
    EXPECT_FALSE(message.getRGBFrame().has_value());
    auto frame = std::make_shared<vnt::ImgFrame>();
    auto encoded = std::make_shared<vnt::EncodedFrame>();
    message.setRGBFrame(encoded);
    message.setDepthFrame(frame);
    // Comparing shared pointers compares addresses, so this holds only if the slot keeps the very
    // same frame. Index 0 is an ImgFrame and index 1 an EncodedFrame.
    EXPECT_EQ(std::get<1>(*message.getRGBFrame()), encoded);
    EXPECT_EQ(std::get<0>(*message.getDepthFrame()), frame);
    // A null pointer empties the slot and is not stored as a frame, so has_value alone tells
    // whether one is present.
    message.setRGBFrame(std::shared_ptr<vnt::ImgFrame>());
    EXPECT_FALSE(message.getRGBFrame().has_value());
}

TEST(RGBDData, SerialisedFormCarriesBothFrames) {
    vnt::RGBDData message;
    auto frame = std::make_shared<vnt::ImgFrame>();
    frame->setData(std::vector<std::uint8_t>{1, 2, 3, 4});
    // The frame carries number 5 and the message 3, so mixing up the two sequence numbers would
    // show.
    frame->setSize(2, 2).setSequenceNum(5);
    auto encoded = std::make_shared<vnt::EncodedFrame>();
    encoded->setData(std::vector<std::uint8_t>{9, 8, 7});
    message.setRGBFrame(frame);
    message.setDepthFrame(encoded);
    message.setSequenceNum(3);

    vnt::RGBDData back;
    back.deserializeProto(message.serializeProto());
    EXPECT_EQ(back.getSequenceNum(), 3);
    const auto rgb = std::get<0>(*back.getRGBFrame());
    EXPECT_EQ(rgb->getSequenceNum(), 5);
    EXPECT_EQ(rgb->getWidth(), 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(rgb->getData().begin(), rgb->getData().end()), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    const auto depth = std::get<1>(*back.getDepthFrame());
    EXPECT_EQ(std::vector<std::uint8_t>(depth->getData().begin(), depth->getData().end()), (std::vector<std::uint8_t>{9, 8, 7}));

    // The target still holds two frames from the first round, so reading an empty message must
    // clear both slots and not merge into them.
    vnt::RGBDData empty;
    back.deserializeProto(empty.serializeProto());
    EXPECT_FALSE(back.getRGBFrame().has_value());
    EXPECT_FALSE(back.getDepthFrame().has_value());
}

TEST(OtherMessages, TextForms) {
    vnt::ImageAlignConfig image;
    image.staticDepthPlane = 1200;
    EXPECT_EQ(image.str(), "ImageAlignConfig(staticDepthPlane=1200)");
    vnt::BenchmarkReport report;
    report.fps = 30.5f;
    EXPECT_EQ(report.str(), "BenchmarkReport(fps=30.5, timeTotal=0, numMessagesReceived=0, averageLatency=0, latencies=0)");
}

}  // namespace
