/*
 * Checks how three calibration nodes are wired and configured, without starting a pipeline or
 * processing an image. Each test creates its node in a fresh pipeline, then compares addresses and
 * connection lists to see that the inner nodes are joined, and reads settings back after writing
 * them. Lengths are given in centimetres and expected back in metres. Refused calls must throw
 * std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "vantrel/nodes/beta/MultiDeviceCalibration.hpp"
#include "vantrel/nodes/camera/AutoCalibration.hpp"
#include "vantrel/nodes/camera/DynamicCalibration.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace {

TEST(CalibrationNodes, DynamicCalibrationHasItsEndpointsAndConstraints) {
    vnt::Pipeline pipeline(false);
    auto node = pipeline.create<vnt::node::DynamicCalibration>();
    EXPECT_EQ(node->coverageOutput.getName(), "coverageResult");
    EXPECT_EQ(node->inputControl.getMaxSize(), 5u);
    ASSERT_TRUE(node->sync);
    // Equal addresses mean that left and rgb are the inner sync's own inputs under another name,
    // so whatever is sent to them enters the synchronisation directly.
    EXPECT_EQ(&node->left, &node->sync->inputs["left"]);
    EXPECT_EQ(&node->rgb, &node->sync->inputs["rgb"]);
    EXPECT_TRUE(node->runOnHost());
    EXPECT_FALSE(node->getWorldConstraints());
    vnt::WorldConstraints constraints;
    constraints.markerSizes.push_back(vnt::WorldConstraints::MarkerSize(3, 5.0f, vnt::LengthUnit::CENTIMETER));
    node->setWorldConstraints(constraints);
    ASSERT_TRUE(node->getWorldConstraints());
    // The marker size was given as 5 cm and is held in metres: 5 / 100 = 0.05.
    EXPECT_FLOAT_EQ(node->getWorldConstraints()->markerSizes.at(0).size, 0.05f);
    node->clearWorldConstraints();
    EXPECT_FALSE(node->getWorldConstraints());
}

TEST(CalibrationNodes, AutoCalibrationOwnsItsSubnodesAndConfiguration) {
    vnt::Pipeline pipeline(false);
    auto node = pipeline.create<vnt::node::AutoCalibration>();
    ASSERT_TRUE(node->dynamicCalibration && node->sync && node->gate);
    auto config = node->getInitialConfig();
    EXPECT_EQ(config->sleepingTime, 30);
    EXPECT_THROW(node->setInitialConfig(nullptr), std::invalid_argument);
    // The refused null must not replace the configuration, so the same object comes back.
    EXPECT_EQ(node->getInitialConfig(), config);
    vnt::WorldConstraints constraints;
    node->setWorldConstraints(constraints);
    // Constraints set on the outer node reach the inner calibration. Even an empty set counts as
    // present.
    EXPECT_TRUE(node->dynamicCalibration->getWorldConstraints());
    EXPECT_THROW(node->build(nullptr, nullptr), std::invalid_argument);
    // The gate starts closed: image sets reach the recalibration only during a cycle.
    EXPECT_FALSE(node->gate->initialConfig->open);
    const auto linked = node->sync->out.getConnectedInputs();
    // Exactly one link: 0 would leave the gate without image sets, 2 would deliver each set twice.
    EXPECT_EQ(std::count(linked.begin(), linked.end(), &node->gate->input), 1);
}

TEST(CalibrationNodes, MultiDeviceCalibrationKeepsItsConfiguration) {
    vnt::Pipeline pipeline(false);
    auto node = pipeline.create<vnt::beta::node::MultiDeviceCalibration>();
    auto source = pipeline.create<vnt::node::Sync>();
    node->addCamera("dev-1", vnt::CameraBoardSocket::CAM_A, source->out);
    node->setSampleCount(5);
    node->setKnownDistance("dev-1", vnt::CameraBoardSocket::CAM_A, "dev-2", vnt::CameraBoardSocket::CAM_B, 150.0f);
    node->setStereoPair("dev-1", vnt::CameraBoardSocket::CAM_B, vnt::CameraBoardSocket::CAM_C);
    const auto config = node->getConfiguration();
    EXPECT_EQ(config.sampleCount, 5u);
    EXPECT_EQ(config.cameras.count("dev-1/CAM_A"), 1u);
    // Element 4 is the distance, after the two device and socket pairs; 150 cm is held as 1.5 m.
    EXPECT_FLOAT_EQ(std::get<4>(config.knownDistances.at(0)), 1.5f);
    // Device and socket together form the key "dev-1/CAM_A", so adding the same pair again is
    // refused even with the same source.
    EXPECT_THROW(node->addCamera("dev-1", vnt::CameraBoardSocket::CAM_A, source->out), std::invalid_argument);
    const auto linked = node->sync->out.getConnectedInputs();
    EXPECT_EQ(std::count(linked.begin(), linked.end(), &node->syncInput), 1);
}

}  // namespace
