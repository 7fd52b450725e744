#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/device/BootloaderConfig.hpp"
#include "vantrel/device/DeviceInfo.hpp"
#include "vantrel/messages/Version.hpp"

namespace vnt {

class XLinkConnection;
class EmulatedDevice;

/**
 * Represents a connection to a device's bootloader: queries it, boots
 * firmware into the device and flashes its memories.
 *
 * This core has no device transport, so only emulated devices
 * (VANTREL_EMULATED_DEVICES) can be reached; any other device fails to
 * connect with the same XLinkError as a Device does, and nothing is sent
 * anywhere. An emulated device keeps its boot memories (flash and eMMC) for
 * the whole process: what is flashed stays there for later connections.
 *
 * Flashing reports progress as fractions rising to 1 through the callback
 * given, on the calling thread, after each written chunk. A callback that
 * throws stops the operation: the memory range it was writing is put back as
 * it was, and the exception leaves the operation.
 *
 * Thread safety: operations of one object are serialised (a callback may call
 * the same object again on its own thread).
 */
class DeviceBootloader {
   public:
    using Type = bootloader::Type;
    using Memory = bootloader::Memory;
    using Section = bootloader::Section;

    /// Progress of an operation, a fraction from 0 to 1.
    using ProgressCallback = std::function<void(float)>;

    /// The bootloader configuration, with its text forms and JSON conversion.
    struct Config : public bootloader::Config {
        /// Static IPv4 settings; each text is a dotted-quad address, or empty for none.
        /// @throws std::invalid_argument on any other text
        void setStaticIPv4(const std::string& ip, const std::string& mask, const std::string& gateway);
        /// Addresses used when no DHCP server answers; texts as setStaticIPv4.
        void setDynamicIPv4(const std::string& ip, const std::string& mask, const std::string& gateway);
        bool isStaticIPV4() const;
        std::string getIPv4() const;
        std::string getIPv4Mask() const;
        std::string getIPv4Gateway() const;
        /// Set IPv4 DNS options
        void setDnsIPv4(const std::string& dns, const std::string& dnsAlt = "");
        std::string getDnsIPv4() const;
        std::string getDnsAltIPv4() const;
        /// @throws std::invalid_argument when negative or beyond 2^31 - 1 ms
        void setUsbTimeout(std::chrono::milliseconds ms);
        std::chrono::milliseconds getUsbTimeout() const;
        /// @throws std::invalid_argument when negative or beyond 2^31 - 1 ms
        void setNetworkTimeout(std::chrono::milliseconds ms);
        std::chrono::milliseconds getNetworkTimeout() const;
        /// Six hexadecimal pairs separated by ':' or '-' ("44:A9:2C:00:00:01").
        /// @throws std::invalid_argument on any other text
        void setMacAddress(const std::string& mac);
        /// Upper-case pairs separated by ':'.
        std::string getMacAddress() const;
        void setUsbMaxSpeed(UsbSpeed speed);
        /// @throws std::invalid_argument when maxUsbSpeed names no UsbSpeed
        UsbSpeed getUsbMaxSpeed() const;

        /**
         * The JSON form: the keys "appMem", "usb" {"timeoutMs", "maxUsbSpeed",
         * "vid", "pid"}, "network" {one key per NetworkConfig field, arrays for
         * the fixed arrays}, "userBootloaderSize" and "userBootloaderCrc32".
         * Keys of the JSON form this record was read from that it does not
         * know are written back unchanged.
         */
        nlohmann::json toJson() const;

        /**
         * Reads the JSON form. Keys left out keep their defaults; keys not
         * known are kept (see toJson), so a form that holds every key comes
         * back unchanged from toJson.
         * @throws std::invalid_argument when the value is no object or a known
         *   key has a value of the wrong type or range (naming the key)
         */
        static Config fromJson(nlohmann::json json);

        /**
         * What keeps this configuration from being flashed, or an empty text:
         * negative time-outs, a USB speed that names none, a static IPv4 setup
         * without address or with a mask that is not contiguous, a gateway
         * outside the static subnet, an IPv6 prefix beyond 128, a multicast
         * MAC address.
         */
        std::string validationError() const;
    };

    /// What a memory holds as application.
    struct ApplicationInfo {
        Memory memory{};
        bool hasApplication{};
        std::string firmwareVersion;
        std::string applicationName;
    };

    /// What a memory offers.
    struct MemoryInfo {
        bool available = false;
        std::int64_t size = 0;
        std::string info;
    };

    /// Searches for devices that are unbooted or wait in their bootloader;
    /// (false, a default DeviceInfo) when none is found.
    static std::tuple<bool, DeviceInfo> getFirstAvailableDevice();
    /// The same search; every device found.
    static std::vector<DeviceInfo> getAllAvailableDevices();
    /// The version of the bootloader this core carries.
    static Version getEmbeddedBootloaderVersion();
    /// The bootloader firmware this core carries, for the given type (AUTO is USB).
    static std::vector<std::uint8_t> getEmbeddedBootloaderBinary(Type type = Type::USB);

    /**
     * Connects to the device's bootloader, booting the embedded bootloader
     * first when the device runs none. `allowFlashingBootloader` permits
     * flashBootloader on this connection.
     * @throws XLinkError when the device cannot be reached
     */
    explicit DeviceBootloader(const DeviceInfo& devInfo, bool allowFlashingBootloader = false);
    /// As above, booting the bootloader firmware read from `pathToBootloader`.
    /// @throws std::runtime_error when the file is no bootloader image
    DeviceBootloader(const DeviceInfo& devInfo, const std::filesystem::path& pathToBootloader, bool allowFlashingBootloader = false);
    /// As the first, for the device a name or device identifier describes.
    explicit DeviceBootloader(const std::string& nameOrDeviceId, bool allowFlashingBootloader = false);

    ~DeviceBootloader();
    DeviceBootloader(const DeviceBootloader&) = delete;
    DeviceBootloader& operator=(const DeviceBootloader&) = delete;

    /// Closes the connection; the device stays in its bootloader. Idempotent.
    void close();
    bool isClosed() const;

    ApplicationInfo readApplicationInfo(Memory memory);
    MemoryInfo getMemoryInfo(Memory memory);
    bool isUserBootloader();
    bool isUserBootloaderSupported();

    /// Flashes the embedded bootloader (empty path) or the one in the file.
    std::tuple<bool, std::string> flashBootloader(ProgressCallback progressCallback, const std::filesystem::path& path = {});
    std::tuple<bool, std::string> flashBootloader(Memory memory, Type type, ProgressCallback progressCallback, const std::filesystem::path& path = {});
    /// Flashes the user bootloader, the second of an A/B pair, which the bootloader starts when it is intact.
    std::tuple<bool, std::string> flashUserBootloader(ProgressCallback progressCallback, const std::filesystem::path& path = {});

    /// The stored configuration as JSON; the defaults' form when none is stored.
    nlohmann::json readConfigData(Memory memory = Memory::AUTO, Type type = Type::AUTO);
    std::tuple<bool, std::string> flashConfigData(nlohmann::json configData, Memory memory = Memory::AUTO, Type type = Type::AUTO);
    std::tuple<bool, std::string> flashConfigFile(const std::filesystem::path& configPath, Memory memory = Memory::AUTO, Type type = Type::AUTO);
    std::tuple<bool, std::string> flashConfigClear(Memory memory = Memory::AUTO, Type type = Type::AUTO);
    Config readConfig(Memory memory = Memory::AUTO, Type type = Type::AUTO);
    std::tuple<bool, std::string> flashConfig(const Config& config, Memory memory = Memory::AUTO, Type type = Type::AUTO);

    /**
     * Boots `fw` into the device's memory. A bootloader image restarts the
     * bootloader from it (the connection stays open); any other image is
     * device firmware: the device leaves its bootloader and this connection
     * closes, so the device can be opened as a Device.
     * @throws std::invalid_argument when `fw` is empty
     */
    void bootMemory(const std::vector<std::uint8_t>& fw);
    /// Switches the device to its read-only-memory USB bootloader; the connection closes.
    void bootUsbRomBootloader();

    Version getVersion() const;
    bool isEmbeddedVersion() const;
    Type getType() const;
    bool isAllowedFlashingBootloader() const;

    /// Removes the application's boot structure; a fast-boot header stays usable.
    std::tuple<bool, std::string> flashClear(Memory memory = Memory::AUTO);
    std::tuple<bool, std::string> flashGpioModeBootHeader(Memory memory, int gpioMode);
    std::tuple<bool, std::string> flashUsbRecoveryBootHeader(Memory memory);
    /// -1 leaves a parameter to its default: 24 MHz, 8 dummy cycles, the
    /// bootloader's location, the header's usual offset (0).
    std::tuple<bool, std::string> flashBootHeader(Memory memory, std::int32_t frequency = -1, std::int64_t location = -1,
                                                  std::int32_t dummyCycles = -1, std::int64_t offset = -1);
    /// As flashBootHeader; the image at `location` must already be flashed.
    std::tuple<bool, std::string> flashFastBootHeader(Memory memory, std::int32_t frequency = -1, std::int64_t location = -1,
                                                      std::int32_t dummyCycles = -1, std::int64_t offset = -1);

    std::tuple<bool, std::string> flashCustom(Memory memory, std::uint64_t offset, const std::vector<std::uint8_t>& data,
                                              const ProgressCallback& progressCb = {});
    std::tuple<bool, std::string> flashCustom(Memory memory, std::uint64_t offset, const std::string& filename,
                                              const ProgressCallback& progressCb = {});
    std::tuple<bool, std::string> readCustom(Memory memory, std::uint64_t offset, std::uint64_t size, const std::string& filename,
                                             const ProgressCallback& progressCb = {});
    std::tuple<bool, std::string, std::vector<std::uint8_t>> readCustom(Memory memory, std::uint64_t offset, std::uint64_t size,
                                                                        const ProgressCallback& progressCb = {});

   private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace vnt
