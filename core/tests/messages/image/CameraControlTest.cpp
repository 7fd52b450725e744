/*
 * Checks how a camera control message records requests: a 64-bit mask says which commands are
 * present, and separate fields hold their arguments. Setters write both, so the tests compare the
 * mask as well as the values. Refused input must leave the mask at zero, because a stray bit would
 * announce a command nobody gave. Regions given in frame coordinates are mapped back to source
 * pixels before they are stored.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>

#include "vantrel/messages/image/CameraControl.hpp"

using vnt::CameraControl;
using Command = CameraControl::Command;

TEST(CameraControlTest, NewMessageHasNoCommandAndDocumentedDefaults) {
    CameraControl control;
    EXPECT_EQ(control.cmdMask, 0u);
    EXPECT_EQ(control.autoFocusMode, CameraControl::AutoFocusMode::CONTINUOUS_VIDEO);
    EXPECT_EQ(control.frameSyncMode, CameraControl::FrameSyncMode::AUTO);
    EXPECT_EQ(control.getDatatype(), vnt::DatatypeEnum::CameraControl);
    // Walks all 64 positions of the mask, including those without a named command.
    for(unsigned bit = 0; bit < 64; ++bit) EXPECT_FALSE(control.getCommand(static_cast<Command>(bit)));
}

TEST(CameraControlTest, CommandBitsSetAndClearExactlyTheirBit) {
    CameraControl control;
    control.setCommand(Command::AE_MAX_ISO);
    // Bit 57 lies beyond 32 bits, so the mask has to be built with a 64-bit shift.
    EXPECT_EQ(control.cmdMask, std::uint64_t{1} << 57);
    control.setCommand(Command::START_STREAM);
    // START_STREAM is bit 1, hence the added 2; the earlier bit must survive.
    EXPECT_EQ(control.cmdMask, (std::uint64_t{1} << 57) | 2u);
    control.clearCommand(Command::HDR);  // not set: unchanged
    EXPECT_EQ(control.cmdMask, (std::uint64_t{1} << 57) | 2u);
    control.setCommand(Command::AE_MAX_ISO, false);
    control.clearCommand(Command::START_STREAM);
    EXPECT_EQ(control.cmdMask, 0u);
}

TEST(CameraControlTest, CommandsAbove63AreRefusedNotWrapped) {
    CameraControl control;
    const auto wide = static_cast<Command>(65);  // would be bit 1 (START_STREAM) modulo 64
    EXPECT_THROW(control.setCommand(wide), std::invalid_argument);
    EXPECT_THROW(control.clearCommand(wide), std::invalid_argument);
    // The cast to void marks the result as deliberately dropped.
    EXPECT_THROW((void)control.getCommand(wide), std::invalid_argument);
    EXPECT_EQ(control.cmdMask, 0u);
}

TEST(CameraControlTest, SettersWriteTheirBitAndFieldsAndGettersReadThemBack) {
    CameraControl control;
    control.setManualExposure(20000, 400).setManualFocus(120).setHdr(true).setCaptureStill(true).setBrightness(-3);
    EXPECT_TRUE(control.getCommand(Command::AE_MANUAL));
    EXPECT_EQ(control.getExposureTime(), std::chrono::microseconds(20000));
    EXPECT_EQ(control.getSensitivity(), 400);
    EXPECT_TRUE(control.getCommand(Command::MOVE_LENS));
    EXPECT_EQ(control.getLensPosition(), 120);
    EXPECT_TRUE(control.getHdr());
    EXPECT_TRUE(control.getCaptureStill());
    EXPECT_EQ(control.brightness, -3);
    EXPECT_TRUE(control.getCommand(Command::BRIGHTNESS));

    // Automatic and manual exposure exclude each other, so setting one clears the other's bit.
    // Starting and stopping the stream below behave the same way.
    control.setAutoExposureEnable();
    EXPECT_TRUE(control.getCommand(Command::AE_AUTO));
    EXPECT_FALSE(control.getCommand(Command::AE_MANUAL));
    control.setStartStreaming();
    control.setStopStreaming();
    EXPECT_TRUE(control.getCommand(Command::STOP_STREAM));
    EXPECT_FALSE(control.getCommand(Command::START_STREAM));
    control.setCaptureStill(false);
    EXPECT_FALSE(control.getCaptureStill());

    // Plain narrowing would instead wrap 1000 to 232 and -1000 to 24.
    control.setSharpness(1000).setContrast(-1000);  // saturated to the field types
    EXPECT_EQ(control.sharpness, 255);
    EXPECT_EQ(control.contrast, -128);

    // Values of different types are stored as text, in the order they were added.
    control.setMisc("a", "b").setMisc("n", 3).setMisc("f", 0.5f);
    ASSERT_EQ(control.getMiscControls().size(), 3u);
    EXPECT_EQ(control.getMiscControls()[1].second, "3");
    EXPECT_EQ(control.getMiscControls()[2].second, "0.5");
    control.clearMiscControls();
    EXPECT_TRUE(control.getMiscControls().empty());
}

TEST(CameraControlTest, RegionFromAFrameMapsBackToTheSourceAndClamps) {
    // A frame scaled to half of a 1920x1080 source.
    vnt::ImgTransformation half(1920, 1080);
    half.addScale(0.5f, 0.5f);
    CameraControl control;
    // The frame is 960x540, so each number is divided by 0.5: (100, 50, 200, 100) becomes (200,
    // 100, 400, 200) in the source.
    control.setAutoFocusRegion(vnt::Rect(100, 50, 200, 100), half);
    EXPECT_TRUE(control.getCommand(Command::AF_REGION));
    EXPECT_EQ(control.afRegion.x, 200);
    EXPECT_EQ(control.afRegion.y, 100);
    EXPECT_EQ(control.afRegion.width, 400);
    EXPECT_EQ(control.afRegion.height, 200);

    // The normalised start (0.5, 0.5) is frame pixel (480, 270) and source pixel (960, 540). The
    // full-size extent would reach 2880 by 1620, so it is cut to the 960x540 that remain inside
    // 1920x1080.
    control.setAutoExposureRegion(vnt::Rect(0.5f, 0.5f, 1.0f, 1.0f, true), half);  // runs past the edge
    EXPECT_EQ(control.aeRegion.x, 960);
    EXPECT_EQ(control.aeRegion.width, 960);
    EXPECT_EQ(control.aeRegion.height, 540);
}

TEST(CameraControlTest, RegionErrors) {
    vnt::ImgTransformation frame(640, 480);
    CameraControl control;
    // A region without width is refused.
    EXPECT_THROW(control.setAutoFocusRegion(vnt::Rect(10, 10, 0, 5), frame), std::invalid_argument);
    EXPECT_THROW(control.setAutoFocusRegion(vnt::Rect(10, 10, 5, 5), vnt::ImgTransformation()), std::invalid_argument);
    // The region starts outside the 640x480 frame, so clamping would leave nothing of it.
    EXPECT_THROW(control.setAutoExposureRegion(vnt::Rect(700, 500, 20, 20), frame), std::invalid_argument);
    // The bit may only be set once the region has passed its checks.
    EXPECT_EQ(control.cmdMask, 0u);
}
