/*
 * Checks bootloader connections and the emulated flash behind them, from the sparse memory store
 * and image parser up to flashing, reading back and booting. The fixture tests work on one
 * emulated device taken from a shared registry. Its flash contents and boot state outlive a
 * connection, so the fixture resets it to factory state before and after each test. Test bodies
 * open a bootloader on that device, change something, and then inspect it through the same
 * connection, a new one or the device object itself.
 */
#include <gtest/gtest.h>

#include "TestSupport.hpp"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "vantrel/core/build/Version.hpp"
#include "vantrel/device/DeviceBootloader.hpp"
#include "vantrel/device/EmulatedBootMemory.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/device/XLinkConnection.hpp"

namespace {

using vnt::DeviceBootloader;
using vnt::testing::ScopedEnv;
using Memory = DeviceBootloader::Memory;
using Type = DeviceBootloader::Type;

// The environment member must exist before SetUp() asks the registry for devices, and member
// construction guarantees that. The info member and the device pointer mean the same device: one
// is used to connect, the other to look at its state with no connection open.
class EmulatedBootloader : public ::testing::Test {
   protected:
    void SetUp() override {
        // front() needs a non-empty list, which the setting of one emulated device provides.
        device = vnt::EmulatedDeviceRegistry::instance().devices().front();
        device->resetToFactory();
    }
    void TearDown() override {
        // Runs after the test body's locals are destroyed, so its bootloader connections are
        // closed by then, and later tests in the process do not inherit flashed data.
        device->resetToFactory();
    }

    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "1"};
    vnt::DeviceInfo info{"EMULATED-0000000001"};
    std::shared_ptr<vnt::EmulatedDevice> device;
};

// Byte i is (i * 31 + seed) modulo 256. With seed 7 that gives 7, 38, 69 and so on; at i = 9 the
// sum 286 wraps to 30. Neighbouring bytes differ, so data read back at a slightly wrong offset
// does not match.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> data(size);
    for(std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 31 + seed);
    return data;
}

TEST(BootMemory, SparseStoreReadsErasedWhereUnwritten) {
    vnt::emulated::BootMemory memory(8LL * 1024 * 1024, "test");
    const auto data = pattern(3 * 1024 * 1024, 7);
    // Covers 0.5 MiB to 3.5 MiB of an 8 MiB store, which leaves the start unwritten for the 0xFF
    // check below.
    memory.write(512 * 1024, data.data(), data.size());  // crosses block boundaries
    EXPECT_EQ(memory.read(512 * 1024, data.size()), data);
    EXPECT_EQ(memory.read(0, 4), std::vector<std::uint8_t>(4, 0xFF));
    // Erasing begins at 1 MiB, which is 512 KiB into the written data, so that first half MiB must
    // survive.
    memory.erase(1024 * 1024, 2 * 1024 * 1024);
    const auto after = memory.read(512 * 1024, data.size());
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 512 * 1024, data.begin()));
    // This index is address 1 MiB + 5. The pattern byte there was 5 * 31 + 7 = 162, so 0xFF can
    // come just from the erase.
    EXPECT_EQ(after[512 * 1024 + 5], 0xFF);
}

TEST(BootMemory, ImagesParseAndRejectDamage) {
    auto image = DeviceBootloader::getEmbeddedBootloaderBinary(Type::NETWORK);
    const auto parsed = vnt::emulated::parseBootloaderImage(image);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->type, Type::NETWORK);
    EXPECT_EQ(parsed->version, vnt::build::BOOTLOADER_VERSION);
    EXPECT_EQ(parsed->size, image.size());
    // The parser takes the length from the image itself, so a buffer longer than the image still
    // parses.
    image.push_back(0);  // trailing bytes do not matter
    EXPECT_TRUE(vnt::emulated::parseBootloaderImage(image));
    // XOR with 1 changes the byte whatever its value, and this single flipped bit must be enough
    // for the image to be rejected.
    image[1000] ^= 1;
    EXPECT_FALSE(vnt::emulated::parseBootloaderImage(image));
    // 0xCBF43926 is the published check value of the common CRC-32 for these nine digits, so it
    // pins the variant in use.
    EXPECT_EQ(vnt::emulated::crc32(reinterpret_cast<const std::uint8_t*>("123456789"), 9), 0xCBF43926u);
}

TEST_F(EmulatedBootloader, ConnectsInBootloaderStateAndStaysThereAfterClosing) {
    auto [found, first] = DeviceBootloader::getFirstAvailableDevice();
    ASSERT_TRUE(found);
    EXPECT_EQ(first.state, X_LINK_UNBOOTED);
    {
        // The second argument permits flashing the bootloader. The device was unbooted, so
        // connecting starts the embedded bootloader, hence the version checks below.
        DeviceBootloader bootloader(info, true);
        EXPECT_FALSE(bootloader.isClosed());
        EXPECT_TRUE(bootloader.isEmbeddedVersion());
        EXPECT_EQ(bootloader.getType(), Type::USB);
        EXPECT_EQ(bootloader.getVersion(), DeviceBootloader::getEmbeddedBootloaderVersion());
        EXPECT_TRUE(bootloader.isAllowedFlashingBootloader());
        EXPECT_FALSE(bootloader.isUserBootloader());
        // The variable needs a name: DeviceBootloader(info); as a statement would declare a new
        // variable called info and never try to connect.
        EXPECT_THROW(DeviceBootloader second(info), vnt::XLinkError);
    }
    // The destructor closed the connection at the end of the scope, yet the device remains in its
    // bootloader and does not return to unbooted.
    EXPECT_EQ(device->getDeviceInfo().state, X_LINK_BOOTLOADER);
    auto all = DeviceBootloader::getAllAvailableDevices();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].state, X_LINK_BOOTLOADER);
    // Opens by device name where the earlier connection used the id; both lead to the same device.
    DeviceBootloader again("emulated-1");
    EXPECT_FALSE(again.isEmbeddedVersion());  // it already waited in one
}

TEST_F(EmulatedBootloader, RealDevicesFailWithoutTransport) {
    try {
        DeviceBootloader bootloader(vnt::DeviceInfo("192.168.1.44"));
        FAIL();
    } catch(const vnt::XLinkError& e) {
        EXPECT_EQ(e.status, X_LINK_NOT_IMPLEMENTED);
        // The whole text is pinned, including the hint on how to enable emulated devices, so
        // rewording the message means changing this test.
        EXPECT_EQ(std::string(e.what()),
                  "Cannot connect to device 192.168.1.44: this core library has no device transport (USB, TCP/IP, PCIe or shared memory); "
                  "only emulated devices can be opened (set VANTREL_EMULATED_DEVICES to a positive number of devices)");
    }
    // The file does not exist either, but the error is still the connection's, so the missing
    // transport is reported ahead of the missing file.
    EXPECT_THROW(DeviceBootloader(vnt::DeviceInfo("192.168.1.44"), std::filesystem::path("/nonexistent")), vnt::XLinkError);
}

TEST_F(EmulatedBootloader, FlashesEverySectionAndReadsItBack) {
    DeviceBootloader bootloader(info, true);
    std::vector<float> progress;
    auto record = [&](float p) { progress.push_back(p); };

    auto [ok, message] = bootloader.flashBootloader(record);
    EXPECT_TRUE(ok) << message;
    // Asserted first because back() on an empty vector is undefined. Together the three checks
    // demand four reports that never decrease and end at 1.
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    const auto embedded = DeviceBootloader::getEmbeddedBootloaderBinary(Type::USB);
    auto [readOk, readMessage, bytes] = bootloader.readCustom(Memory::FLASH, vnt::emulated::BOOTLOADER_OFFSET, embedded.size());
    EXPECT_TRUE(readOk);
    EXPECT_EQ(bytes, embedded);

    // An empty progress callback is accepted. Flashing a user bootloader also records its size and
    // checksum in the stored configuration, which is why the configuration is read afterwards.
    EXPECT_TRUE(std::get<0>(bootloader.flashUserBootloader({})));
    DeviceBootloader::Config config = bootloader.readConfig();
    EXPECT_EQ(config.userBootloaderSize, embedded.size());
    EXPECT_EQ(config.userBootloaderCrc32, vnt::emulated::crc32(embedded.data(), embedded.size()));

    config.setStaticIPv4("192.168.1.44", "255.255.255.0", "192.168.1.1");
    // Written to EMMC alone: the copy in FLASH must keep its own address, since each memory holds
    // a separate configuration.
    EXPECT_TRUE(std::get<0>(bootloader.flashConfig(config, Memory::EMMC)));
    EXPECT_EQ(bootloader.readConfig(Memory::EMMC).toJson(), config.toJson());
    EXPECT_NE(bootloader.readConfig(Memory::FLASH).getIPv4(), "192.168.1.44");
    EXPECT_TRUE(std::get<0>(bootloader.flashConfigClear(Memory::EMMC)));
    // A cleared configuration reads back as the defaults and not as an error.
    EXPECT_EQ(bootloader.readConfigData(Memory::EMMC), DeviceBootloader::Config().toJson());

    EXPECT_TRUE(std::get<0>(bootloader.flashBootHeader(Memory::FLASH, 48)));
    // Reads the raw header to check its layout: a seven-character tag at the start, the kind of
    // header in byte 8 and the frequency in byte 12.
    auto [headerOk, headerMessage, header] = bootloader.readCustom(Memory::FLASH, 0, 16);
    EXPECT_EQ(std::string(header.begin(), header.begin() + 7), "VNTHEAD");
    EXPECT_EQ(header[8], 1);    // a normal boot header
    EXPECT_EQ(header[12], 48);  // at 48 MHz
    EXPECT_TRUE(std::get<0>(bootloader.flashFastBootHeader(Memory::FLASH)));
    EXPECT_TRUE(std::get<0>(bootloader.flashGpioModeBootHeader(Memory::FLASH, 3)));
    // Mode 3 was accepted just above; 16 is the first value past the upper limit of 15 and is
    // refused with a message.
    EXPECT_EQ(bootloader.flashGpioModeBootHeader(Memory::FLASH, 16), std::make_tuple(false, std::string("GPIO boot mode 16 is outside 0 to 15")));
    EXPECT_TRUE(std::get<0>(bootloader.flashUsbRecoveryBootHeader(Memory::EMMC)));

    const auto app = vnt::emulated::applicationHeader("1.2.3", "my app");
    EXPECT_TRUE(std::get<0>(bootloader.flashCustom(Memory::FLASH, vnt::emulated::APPLICATION_OFFSET, app)));
    // AUTO leaves the choice of memory to the bootloader, and the result names the one where the
    // application was found, here FLASH.
    auto appInfo = bootloader.readApplicationInfo(Memory::AUTO);
    EXPECT_EQ(appInfo.memory, Memory::FLASH);
    EXPECT_TRUE(appInfo.hasApplication);
    EXPECT_EQ(appInfo.firmwareVersion, "1.2.3");
    EXPECT_EQ(appInfo.applicationName, "my app");
    EXPECT_TRUE(std::get<0>(bootloader.flashClear()));
    EXPECT_FALSE(bootloader.readApplicationInfo(Memory::FLASH).hasApplication);

    const auto memory = bootloader.getMemoryInfo(Memory::EMMC);
    EXPECT_TRUE(memory.available);
    EXPECT_EQ(memory.size, vnt::emulated::EMMC_SIZE);
}

TEST_F(EmulatedBootloader, FlashLastsAcrossConnections) {
    const auto data = pattern(100000, 3);
    {
        DeviceBootloader bootloader(info, true);
        // The offset is 4 GiB, which needs more than 32 bits; an offset cut to 32 bits would
        // become 0.
        EXPECT_TRUE(std::get<0>(bootloader.flashCustom(Memory::EMMC, 1ULL << 32, data)));
        EXPECT_TRUE(std::get<0>(bootloader.flashBootloader({})));
        EXPECT_TRUE(std::get<0>(bootloader.flashUserBootloader({})));
        bootloader.bootMemory(pattern(1000, 1));  // device firmware: leaves the bootloader
        EXPECT_TRUE(bootloader.isClosed());
    }
    EXPECT_EQ(device->getDeviceInfo().state, X_LINK_UNBOOTED);
    { vnt::XLinkConnection normal(info); }
    // Connects without permission to flash, after an ordinary connection was opened and dropped.
    // The user bootloader and the data at 4 GiB must have survived both the boot and that
    // connection.
    DeviceBootloader bootloader(info);
    EXPECT_FALSE(bootloader.isEmbeddedVersion());  // the flashed one started
    EXPECT_TRUE(bootloader.isUserBootloader());
    EXPECT_EQ(std::get<2>(bootloader.readCustom(Memory::EMMC, 1ULL << 32, data.size())), data);
}

TEST_F(EmulatedBootloader, ThrowingProgressRollsTheSectionBack) {
    DeviceBootloader bootloader(info, true);
    // Keeps the whole result of the read, success flag and message included, so the later
    // comparison covers them along with the 300000 bytes.
    const auto before = bootloader.readCustom(Memory::FLASH, vnt::emulated::BOOTLOADER_OFFSET, 300000);
    int calls = 0;
    EXPECT_THROW(bootloader.flashBootloader([&](float) {
        // Throws at the second report, when flashing is already under way. The exception has to
        // reach the caller, and the section has to hold its former bytes again.
        if(++calls == 2) throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(bootloader.readCustom(Memory::FLASH, vnt::emulated::BOOTLOADER_OFFSET, 300000), before);
    // Still usable, and a later flash completes.
    EXPECT_TRUE(std::get<0>(bootloader.flashBootloader({})));
}

TEST_F(EmulatedBootloader, RefusesWhatDoesNotFit) {
    DeviceBootloader bootloader(info);
    EXPECT_EQ(bootloader.flashBootloader({}),
              std::make_tuple(false, std::string("Flashing the bootloader is not allowed on this connection: open it allowing bootloader flashing")));
    // Offset 67108863 is the last byte of FLASH, so two bytes run over the end by exactly one.
    const auto [ok, message] = bootloader.flashCustom(Memory::FLASH, vnt::emulated::FLASH_SIZE - 1, std::vector<std::uint8_t>(2));
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, "Range of 2 bytes at offset 67108863 exceeds FLASH (67108864 bytes)");
    // The largest 64-bit offset plus 2 wraps around to 1, so a bounds check that simply added the
    // two would accept this read.
    EXPECT_FALSE(std::get<0>(bootloader.readCustom(Memory::FLASH, ~0ULL, 2)));
    nlohmann::json bad = {{"network", {{"staticIpv4", true}}}};
    EXPECT_EQ(bootloader.flashConfigData(bad),
              std::make_tuple(false, std::string("Invalid bootloader configuration: Static IPv4 configuration without an address")));
    // The std::string selects the overload that flashes a file, and the system's own error text
    // becomes part of the message.
    EXPECT_EQ(std::get<1>(bootloader.flashCustom(Memory::FLASH, 0, std::string("/nonexistent/file"))),
              "Cannot read file '/nonexistent/file': No such file or directory");
    EXPECT_THROW(bootloader.bootMemory({}), std::invalid_argument);
    bootloader.close();
    // A second close() has no effect, while other calls on the closed bootloader throw.
    bootloader.close();
    EXPECT_THROW(bootloader.getMemoryInfo(Memory::FLASH), std::runtime_error);
}

TEST_F(EmulatedBootloader, BootingABootloaderImageKeepsTheConnection) {
    DeviceBootloader bootloader(info);
    const auto network = DeviceBootloader::getEmbeddedBootloaderBinary(Type::NETWORK);
    // A bootloader image replaces the running bootloader, so the connection stays open and the
    // reported type changes. Booting other data closes the connection instead.
    bootloader.bootMemory(network);
    EXPECT_FALSE(bootloader.isClosed());
    EXPECT_EQ(bootloader.getType(), Type::NETWORK);
    bootloader.bootUsbRomBootloader();
    EXPECT_TRUE(bootloader.isClosed());
    EXPECT_EQ(device->getDeviceInfo().state, X_LINK_UNBOOTED);
}

TEST_F(EmulatedBootloader, BootsTheBootloaderFromAFile) {
    const std::string path = ::testing::TempDir() + "bootloader_image.bin";
    const auto image = DeviceBootloader::getEmbeddedBootloaderBinary(Type::NETWORK);
    // The temporary stream is destroyed at the end of the statement, which writes the image out
    // before the constructor below reads the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    {
        DeviceBootloader bootloader(info, path);
        EXPECT_EQ(bootloader.getType(), Type::NETWORK);
        // The bytes equal an embedded image, but a bootloader loaded from a file does not count as
        // the embedded version.
        EXPECT_FALSE(bootloader.isEmbeddedVersion());
    }
    // Opening for output empties the file first, so nothing of the valid image remains and the
    // constructor must reject the content.
    std::ofstream(path, std::ios::binary) << "not an image";
    EXPECT_THROW(DeviceBootloader(info, path), std::runtime_error);
    std::remove(path.c_str());
}

}  // namespace
