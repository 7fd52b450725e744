#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/core/SharedItemMap.hpp"
#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/core/common/Extrinsics.hpp"
#include "vantrel/messages/LogLevel.hpp"
#include "vantrel/messages/image/FrameType.hpp"

namespace vnt {

/**
 * The board-level configuration a device boots with. Plain data.
 *
 * The maps and optional records keep every entry in an allocation of its own
 * (SharedItemMap, SharedOptional), so a view of one entry handed out to
 * another owner stays valid when the entry is replaced, removed or emptied.
 */
struct BoardConfig {
    /// USB related config
    struct USB {
        std::uint16_t vid = 0x03e7, pid = 0xf63b;
        std::uint16_t flashBootedVid = 0x03e7, flashBootedPid = 0xf63d;
        UsbSpeed maxSpeed = UsbSpeed::SUPER;
        std::string productName, manufacturer;
    };

    /// Network configuration
    struct Network {
        /// Network MTU, 0 is auto (usually 1500 for Ethernet) or forwarded
        /// from bootloader (not yet implemented there).
        /// Note: not advised to increase past 1500 for now
        std::uint16_t mtu = 0;
        /// Sets the `TCP_NODELAY` option for XLink TCP sockets (disable Nagle's algorithm),
        /// reducing latency at the expense of a small hit for max throughput. Default is `true`
        bool xlinkTcpNoDelay = true;
        /// Force enable the network interfaces even if no network cable is connected
        bool forceEnable = false;
    };

    /// GPIO config
    struct GPIO {
        enum Mode : std::int8_t { ALT_MODE_0 = 0,
                                  ALT_MODE_1,
                                  ALT_MODE_2,
                                  ALT_MODE_3,
                                  ALT_MODE_4,
                                  ALT_MODE_5,
                                  ALT_MODE_6,
                                  DIRECT };
        enum Direction : std::int8_t { INPUT = 0,
                                       OUTPUT = 1 };
        enum Level : std::int8_t { LOW = 0,
                                   HIGH = 1 };
        enum Pull : std::int8_t { NO_PULL = 0,
                                  PULL_UP = 1,
                                  PULL_DOWN = 2,
                                  BUS_KEEPER = 3 };
        /// Drive strength in mA (2, 4, 8 and 12mA)
        enum Drive : std::int8_t { MA_2 = 2,
                                   MA_4 = 4,
                                   MA_8 = 8,
                                   MA_12 = 12 };

        Mode mode = Mode::DIRECT;
        Direction direction = Direction::INPUT;
        Level level = Level::LOW;
        Pull pull = Pull::NO_PULL;
        Drive drive = MA_2;
        bool schmitt = false, slewFast = false;

        GPIO() = default;
        explicit GPIO(Direction direction) : direction(direction) {}
        GPIO(Direction direction, Level level) : direction(direction), level(level) {}
        GPIO(Direction direction, Level level, Pull pull) : direction(direction), level(level), pull(pull) {}
        GPIO(Direction direction, Mode mode) : mode(mode), direction(direction) {}
        GPIO(Direction direction, Mode mode, Pull pull) : mode(mode), direction(direction), pull(pull) {}
    };

    /// UART instance config
    struct UART {
        // TBD
        // std::int8_t tx, rx;
        // std::int8_t baudrate;
        // etc.
        std::int8_t tmp = 0;
    };

    /// Camera description
    struct Camera {
        std::string name;
        std::optional<CameraSensorType> sensorType;
        std::optional<CameraImageOrientation> orientation;
    };

    struct IMU {
        std::int8_t bus = 0, interrupt = 53, wake = 34, csGpio = 8, boot = 46, reset = 45;
    };

    /// UVC configuration for USB descriptor
    struct UVC {
        std::string cameraName;
        std::uint16_t width = 1920, height = 1080;
        FrameType frameType = FrameType::NV12;
        bool enable = true;

        UVC() = default;
        UVC(std::uint16_t width, std::uint16_t height) : width(width), height(height) {}
    };

    using GPIOMap = SharedItemMap<std::int8_t, GPIO>;
    using UARTMap = SharedItemMap<std::int8_t, UART>;
    using CameraMap = SharedItemMap<CameraBoardSocket, Camera>;
    using ExtrinsicsMap = SharedItemMap<std::string, Extrinsics>;

    USB usb;
    Network network;
    /// Optional list of FreeBSD sysctl parameters to be set (system, network, etc.).
    /// For example: "net.inet.tcp.delayed_ack=0" (this one is also set by default)
    std::vector<std::string> sysctl;
    /// Watchdog config
    std::optional<std::uint32_t> watchdogTimeoutMs;
    std::optional<std::uint32_t> watchdogInitialDelayMs;
    /// GPIO config
    GPIOMap gpio;
    /// UART instance map
    UARTMap uart;
    /// PCIe config
    std::optional<bool> pcieInternalClock;
    /// USB3 phy config
    std::optional<bool> usb3PhyInternalClock;
    /// MIPI 4Lane RGB config
    std::optional<bool> mipi4LaneRgb;
    /// eMMC config
    std::optional<bool> emmc;
    /// log path
    std::optional<std::string> logPath;
    /// Max log size
    std::optional<std::size_t> logSizeMax;
    /// log verbosity
    std::optional<LogLevel> logVerbosity;
    /// log device prints
    std::optional<bool> logDevicePrints;
    bool nonExclusiveMode = false;
    /// Camera description per socket
    CameraMap camera;
    SharedOptional<IMU> imu;
    SharedOptional<UVC> uvc;
    /// Default IMU extrinsics, by name
    ExtrinsicsMap defaultImuExtr;
    /// Override EEPROM data in memory before ZQV2 board and camera initialization. Does
    /// not write to the physical EEPROM.
    SharedOptional<EepromData> eepromData;
};

}  // namespace vnt
