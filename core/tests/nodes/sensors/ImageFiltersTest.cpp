// The ImageFilters configuration and pipeline, and the time-of-flight nodes' settings and start.
#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/nodes/sensors/ImageFilters.hpp"
#include "vantrel/nodes/sensors/ToF.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace fp = vnt::filters::params;
using vnt::ImageFiltersConfig;
using vnt::testing::errorText;
using vnt::testing::ScopedEnv;

// Checks how an ImageFiltersConfig is built and applied, and how the ToF node sets up the two
// nodes inside it. A config records inserted filters and updates as entries in filterParams, with
// filterIndices saying which pipeline position each one means. FilterPipeline::apply carries those
// entries out, and run passes an image through the resulting filters. The last test checks the
// presets and the start on a socket that has no time-of-flight sensor.
TEST(ImageFiltersConfig, InsertAppendsAndUpdateNamesAnIndex) {
    ImageFiltersConfig config;
    config.insertFilter(fp::MedianFilter::KERNEL_3x3).insertFilter(fp::SpatialFilter{});
    config.updateFilterAtIndex(0, fp::MedianFilter::KERNEL_5x5);
    // The two inserts take positions 0 and 1, and the update adds a third entry that points back
    // to 0.
    EXPECT_EQ(config.filterIndices, (std::vector<std::int32_t>{0, 1, 0}));
    config.insertFilter(fp::SpeckleFilter{});
    // The next position follows from the filters inserted, not from the number of entries: three
    // entries exist already, yet this insert gets 2.
    EXPECT_EQ(config.filterIndices.back(), 2);
    EXPECT_THROW(config.updateFilterAtIndex(-1, fp::MedianFilter::KERNEL_3x3), std::invalid_argument);
    // A preset replaces the list instead of adding to it: position 2 held the KERNEL_5x5 update
    // and now holds a SpatialFilter.
    config.setProfilePreset(vnt::ImageFiltersPresetMode::TOF_LOW_RANGE);
    ASSERT_EQ(config.filterParams.size(), 4u);
    EXPECT_EQ(std::get<fp::MedianFilter>(config.filterParams[0]), fp::MedianFilter::KERNEL_3x3);
    EXPECT_EQ(std::get<fp::SpatialFilter>(config.filterParams[2]).delta, 20);
}

TEST(ImageFiltersPipeline, AppliesChangesInOrderAndRefusesIndicesBeyondIt) {
    vnt::imagefilters::FilterPipeline pipeline;
    ImageFiltersConfig initial;
    initial.insertFilter(fp::MedianFilter::KERNEL_3x3);
    pipeline.apply(initial);
    ASSERT_EQ(pipeline.size(), 1u);
    // Eight of the nine values are 10, so a 3x3 median turns the 900 in the centre into 10.
    const cv::Mat spike = (cv::Mat_<std::uint16_t>(3, 3) << 10, 10, 10, 10, 900, 10, 10, 10, 10);
    EXPECT_EQ(pipeline.run(spike).at<std::uint16_t>(1, 1), 10);

    ImageFiltersConfig off;
    // The update reaches the filter already in the pipeline, so switching it off lets the spike
    // through unchanged.
    off.updateFilterAtIndex(0, fp::MedianFilter::MEDIAN_OFF);
    pipeline.apply(off);
    EXPECT_EQ(pipeline.run(spike).at<std::uint16_t>(1, 1), 900);

    ImageFiltersConfig beyond;
    beyond.updateFilterAtIndex(3, fp::MedianFilter::KERNEL_3x3);
    EXPECT_EQ(errorText([&] {
                  // The exception is passed on as a std::runtime_error with the same text;
                  // std::invalid_argument is a std::logic_error, so a handler for runtime errors
                  // would not catch it.
                  try {
                      pipeline.apply(beyond);
                  } catch(const std::invalid_argument& e) {
                      throw std::runtime_error(e.what());
                  }
              }),
              "ImageFiltersConfig names filter 3, but the pipeline has 1 filters");
    EXPECT_EQ(pipeline.size(), 1u);  // unchanged

    ImageFiltersConfig whole;  // no indices: the whole pipeline
    whole.filterParams = std::vector<vnt::FilterParams>{fp::SpeckleFilter{}, fp::TemporalFilter{}};
    // The single median filter gives way to the two new ones, so the size is 2 and not 3.
    pipeline.apply(whole);
    EXPECT_EQ(pipeline.size(), 2u);
}

TEST(ToFNodes, PresetsAndTheStartWithoutASensor) {
    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "1"};
    ScopedEnv timeout{vnt::SEARCH_TIMEOUT_ENV, "200"};
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto tof = pipeline.create<vnt::node::ToF>(device);
    ASSERT_TRUE(tof->imageFiltersNode);
    EXPECT_TRUE(tof->imageFiltersNode->runOnHost());
    // These compare addresses: depth and rawDepth are the inner nodes' own outputs, not copies
    // that need linking.
    EXPECT_EQ(&tof->depth, &tof->imageFiltersNode->output);
    EXPECT_EQ(&tof->rawDepth, &tof->tofBaseNode->depth);
    // One call sets the profile on both inner nodes, the unwrapping level on one and the filter
    // parameters on the other.
    tof->build(vnt::CameraBoardSocket::CAM_A, vnt::ToFConfig::Profile::HIGH_RANGE);
    EXPECT_EQ(tof->tofBaseNode->initialConfig->phaseUnwrappingLevel, 6);
    EXPECT_EQ(std::get<fp::SpatialFilter>(tof->imageFiltersNode->initialConfig->filterParams[2]).delta, 100);
    // The getter hands out a copy, so editing it changes nothing until it goes back through
    // setInitialConfig.
    auto copy = tof->getInitialConfig();
    copy->phaseUnwrappingLevel = 1;
    EXPECT_EQ(tof->getInitialConfig()->phaseUnwrappingLevel, 6);
    tof->setInitialConfig(*copy);
    EXPECT_EQ(tof->getInitialConfig()->phaseUnwrappingLevel, 1);
    EXPECT_THROW(tof->tofBaseNode->build(vnt::CameraBoardSocket::AUTO, vnt::ToFConfig::Profile::LOW_RANGE, 0.0f), std::invalid_argument);
    // build() accepted CAM_A above; the missing sensor is reported only when the pipeline starts.
    EXPECT_EQ(errorText([&] { pipeline.start(); }),
              "Node 'ToFBase' (id " + std::to_string(tof->tofBaseNode->id) + ") cannot run on device " + device->getDeviceInfo().name
                  + ": the device has no time-of-flight sensor on socket CAM_A");
}
