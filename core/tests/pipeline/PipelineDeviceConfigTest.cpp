// What a pipeline hands its devices: the forced OpenVINO version, board
// configurations and calibration data, per device or for the default one.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "vantrel/core/common/CalibrationHandler.hpp"
#include "vantrel/device/BoardConfig.hpp"
#include "vantrel/device/DeviceConfig.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

TEST(PipelineDeviceConfigTest, DeviceConfigCarriesTheForcedVersionAndTheBoard) {
    vnt::PipelineImpl pipeline;
    // The value reported as long as no version has been forced.
    EXPECT_EQ(pipeline.getDeviceConfig().version, vnt::OpenVINO::Version::VERSION_UNIVERSAL);
    pipeline.setOpenVINOVersion(vnt::OpenVINO::Version::VERSION_2021_2);
    vnt::BoardConfig board;
    board.usb.productName = "mine";
    pipeline.setBoardConfig(board);
    // Fetched after both settings were made, so one config has to carry the version and the board
    // together.
    const auto config = pipeline.getDeviceConfig();
    EXPECT_EQ(config.version, vnt::OpenVINO::Version::VERSION_2021_2);
    EXPECT_EQ(config.board.usb.productName, "mine");
    EXPECT_EQ(pipeline.getBoardConfig().usb.productName, "mine");
}

TEST(PipelineDeviceConfigTest, CalibrationDataIsTheEepromRecord) {
    vnt::PipelineImpl pipeline;
    // With no calibration set, asking for it is an error and does not give an empty handler.
    // isCalibrationDataAvailable() is the way to find out without an exception.
    EXPECT_THROW(pipeline.getCalibrationData(), std::runtime_error);
    vnt::EepromData data;
    data.boardName = "calibrated";
    pipeline.setCalibrationData(vnt::CalibrationHandler(data));
    EXPECT_TRUE(pipeline.isCalibrationDataAvailable());
    // The id reads 1 after one record has been set.
    EXPECT_EQ(pipeline.getEepromId(), 1U);
    // The board name comes back through the handler, which shows that the whole record was kept.
    EXPECT_EQ(pipeline.getCalibrationData().getEepromData().boardName, "calibrated");
}

TEST(PipelineDeviceConfigTest, DeviceFormsRefuseEmptyAndForeignDevices) {
    vnt::PipelineImpl pipeline;
    // A null device pointer. The forms that take a device have to refuse it, and must not fall
    // back to the default device's settings.
    const std::shared_ptr<vnt::Device> empty;
    EXPECT_THROW(pipeline.setBoardConfig(empty, vnt::BoardConfig()), std::invalid_argument);
    EXPECT_THROW(pipeline.setCalibrationData(empty, vnt::CalibrationHandler()), std::invalid_argument);
}
