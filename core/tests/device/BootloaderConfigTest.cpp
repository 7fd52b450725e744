/*
 * Checks the bootloader configuration record: its defaults, its text setters and getters, its JSON
 * form and its validation. Setters parse text and throw std::invalid_argument on bad syntax
 * without touching the record, while validationError reports settings that are well formed but do
 * not fit together. The JSON a record was read from is kept in its data member, and toJson writes
 * the current fields over it, so keys this code does not know survive a round trip.
 */
#include <gtest/gtest.h>

#include <string>

#include "vantrel/device/DeviceBootloader.hpp"

namespace {

using Config = vnt::DeviceBootloader::Config;
using Json = nlohmann::json;

TEST(BootloaderConfig, Defaults) {
    Config config;
    // The configuration leaves the memory choice open, while ApplicationInfo below starts with
    // FLASH.
    EXPECT_EQ(config.appMem, vnt::bootloader::Memory::AUTO);
    EXPECT_EQ(config.usb.timeoutMs, 3000);
    EXPECT_EQ(config.usb.maxUsbSpeed, 3);
    EXPECT_EQ(config.usb.vid, 0x03E7);
    EXPECT_EQ(config.usb.pid, 0xF63C);
    EXPECT_EQ(config.network.timeoutMs, 30000);
    EXPECT_FALSE(config.network.staticIpv4);
    EXPECT_EQ(config.getMacAddress(), "00:00:00:00:00:00");
    EXPECT_TRUE(config.data.is_null());
    // An empty string means no problem was found. The all-zero MAC address and the unset IPv4
    // address are accepted as long as static addressing is off.
    EXPECT_EQ(config.validationError(), "");
    vnt::DeviceBootloader::ApplicationInfo app;
    EXPECT_EQ(app.memory, vnt::bootloader::Memory::FLASH);
    EXPECT_FALSE(app.hasApplication);
}

TEST(BootloaderConfig, TextForms) {
    Config config;
    config.setStaticIPv4("192.168.1.44", "255.255.255.0", "192.168.1.1");
    EXPECT_TRUE(config.isStaticIPV4());
    // The first number goes into the highest byte: 192, 168, 1, 44 are C0, A8, 01, 2C in
    // hexadecimal.
    EXPECT_EQ(config.network.ipv4, 0xC0A8012Cu);
    EXPECT_EQ(config.getIPv4(), "192.168.1.44");
    EXPECT_EQ(config.getIPv4Mask(), "255.255.255.0");
    EXPECT_EQ(config.getIPv4Gateway(), "192.168.1.1");
    // An empty gateway is stored as 0.0.0.0. Apart from clearing the static flag, the call stores
    // its addresses like the static one.
    config.setDynamicIPv4("10.0.0.2", "255.0.0.0", "");
    EXPECT_FALSE(config.isStaticIPV4());
    EXPECT_EQ(config.getIPv4Gateway(), "0.0.0.0");
    config.setDnsIPv4("8.8.8.8");
    EXPECT_EQ(config.getDnsIPv4(), "8.8.8.8");
    EXPECT_EQ(config.getDnsAltIPv4(), "0.0.0.0");
    // Dashes and lower-case digits are accepted on input, but the getter answers with colons and
    // upper case.
    config.setMacAddress("44-a9-2c-00-10-ff");
    EXPECT_EQ(config.getMacAddress(), "44:A9:2C:00:10:FF");
    config.setUsbMaxSpeed(vnt::UsbSpeed::SUPER);
    // The field holds the number for the speed, and the getter has to map it back to the enum.
    EXPECT_EQ(config.usb.maxUsbSpeed, 4);
    EXPECT_EQ(config.getUsbMaxSpeed(), vnt::UsbSpeed::SUPER);
    config.setUsbTimeout(std::chrono::milliseconds(1500));
    EXPECT_EQ(config.getUsbTimeout(), std::chrono::milliseconds(1500));
}

TEST(BootloaderConfig, BadTextLeavesRecordUnchanged) {
    Config config;
    config.setStaticIPv4("10.1.2.3", "255.255.0.0", "");
    // The bad text is the last argument, after a valid address and mask. The setter must parse all
    // three before storing any, or the check after the loop would find 10.0.0.1.
    for(const char* bad : {"1.2.3", "1.2.3.4.5", "256.1.1.1", "a.b.c.d", "1.2.3.4 ", "1..2.3", "1234.1.1.1"}) {
        EXPECT_THROW(config.setStaticIPv4("10.0.0.1", "255.0.0.0", bad), std::invalid_argument) << bad;
    }
    EXPECT_EQ(config.getIPv4(), "10.1.2.3");
    EXPECT_THROW(config.setMacAddress("44:A9:2C:00:10"), std::invalid_argument);
    // Either separator is fine, but the two may not be mixed within one address.
    EXPECT_THROW(config.setMacAddress("44:A9-2C:00:10:FF"), std::invalid_argument);
    EXPECT_THROW(config.setMacAddress("44:A9:2C:00:10:FG"), std::invalid_argument);
    EXPECT_THROW(config.setUsbTimeout(std::chrono::milliseconds(-1)), std::invalid_argument);
    // 1LL << 31 is 2147483648, one more than a 32-bit signed integer can hold, so it must be
    // refused rather than wrapped to a negative number.
    EXPECT_THROW(config.setNetworkTimeout(std::chrono::milliseconds(1LL << 31)), std::invalid_argument);
    // Writing the field directly bypasses the setter, so the getter has to refuse a number that
    // stands for no speed.
    config.usb.maxUsbSpeed = 9;
    EXPECT_THROW(config.getUsbMaxSpeed(), std::invalid_argument);
    try {
        // The first address is valid, so the message must quote the second one, which is at fault.
        config.setDnsIPv4("8.8.8.8", "x");
        FAIL();
    } catch(const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid IPv4 DNS address 'x': expected four numbers from 0 to 255 separated by '.'");
    }
}

TEST(BootloaderConfig, JsonRoundTripKeepsUnknownKeys) {
    Config config;
    config.appMem = vnt::bootloader::Memory::EMMC;
    config.setStaticIPv4("192.168.1.44", "255.255.255.0", "192.168.1.1");
    // An IPv6 address is four 32-bit words, matching the four-integer array in the JSON form.
    config.network.ipv6 = {0x20010db8u, 0, 0, 1};
    config.network.mac = {0x44, 0xa9, 0x2c, 0, 0, 1};
    config.userBootloaderSize = 1234;
    Json json = config.toJson();
    EXPECT_EQ(json["appMem"], 1);
    EXPECT_EQ(json["network"]["mac"], Json::array({0x44, 0xa9, 0x2c, 0, 0, 1}));
    // Compares the whole document, so a field that is written but not read back, or the reverse,
    // shows up here.
    EXPECT_EQ(Config::fromJson(json).toJson(), json);

    // Unknown keys are added both at the top level and inside a known object, because keeping one
    // does not imply keeping the other.
    json["vendorExtension"] = {{"a", 1}};
    json["usb"]["futureKey"] = "kept";
    Config read = Config::fromJson(json);
    EXPECT_EQ(read.toJson(), json);
    // The kept JSON still holds the old time-out. toJson must let the field win while leaving
    // futureKey beside it alone.
    read.usb.timeoutMs = 500;
    Json changed = read.toJson();
    EXPECT_EQ(changed["usb"]["timeoutMs"], 500);
    EXPECT_EQ(changed["usb"]["futureKey"], "kept");
    EXPECT_EQ(changed["vendorExtension"], json["vendorExtension"]);

    // Copies keep the JSON form; a move empties the source's.
    Config copy = read;
    EXPECT_EQ(copy.data, read.data);
    Config moved = std::move(copy);
    EXPECT_TRUE(copy.data.is_null());  // NOLINT(bugprone-use-after-move)
    // The moved-to record carries both the edited field and the unknown keys.
    EXPECT_EQ(moved.toJson(), changed);
}

TEST(BootloaderConfig, JsonMissingKeysKeepDefaults) {
    // Keys that are absent, even a whole section such as network, keep their defaults. Only pid
    // changes here.
    Config config = Config::fromJson(Json::parse(R"({"usb": {"pid": 1}})"));
    EXPECT_EQ(config.usb.pid, 1);
    EXPECT_EQ(config.usb.vid, 0x03E7);
    EXPECT_EQ(config.network.timeoutMs, 30000);
}

// One refused document and the complete message expected for it. Both point to string literals, so
// copying a case is cheap and nothing has to be freed.
struct BadJsonCase {
    const char* json;
    const char* message;
};

class BootloaderConfigBadJson : public ::testing::TestWithParam<BadJsonCase> {};

TEST_P(BootloaderConfigBadJson, IsRefusedNamingTheKey) {
    try {
        // A syntax error in a case's text would raise the JSON library's own exception, which is
        // not an invalid_argument, so it fails the test instead of passing as a refusal.
        Config::fromJson(Json::parse(GetParam().json));
        FAIL() << GetParam().json;
    } catch(const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

// The cases cover wrong types, wrong array lengths and values just outside a range, such as 65536
// for a 16-bit id and 256 for a MAC byte. Nested keys are reported by their dotted path. Numbers
// do not pass for booleans, nor fractions for integers.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    BootloaderConfigBadJson,
    ::testing::Values(BadJsonCase{"[1]", "Invalid bootloader configuration: expected a JSON object, got array"},
                      BadJsonCase{R"({"appMem": 2})", "Invalid bootloader configuration: 'appMem' must be -1 (AUTO), 0 (FLASH) or 1 (EMMC)"},
                      BadJsonCase{R"({"usb": 3})", "Invalid bootloader configuration: 'usb' must be an object"},
                      BadJsonCase{R"({"usb": {"vid": 65536}})", "Invalid bootloader configuration: 'usb.vid' must be an integer from 0 to 65535"},
                      BadJsonCase{R"({"usb": {"timeoutMs": 1.5}})",
                                  "Invalid bootloader configuration: 'usb.timeoutMs' must be an integer from -2147483648 to 2147483647"},
                      BadJsonCase{R"({"network": {"staticIpv4": 1}})", "Invalid bootloader configuration: 'network.staticIpv4' must be true or false"},
                      BadJsonCase{R"({"network": {"mac": [1, 2, 3, 4, 5, 256]}})",
                                  "Invalid bootloader configuration: 'network.mac' must be an array of 6 integers from 0 to 255"},
                      BadJsonCase{R"({"network": {"ipv6": [1, 2, 3]}})",
                                  "Invalid bootloader configuration: 'network.ipv6' must be an array of 4 integers from 0 to 4294967295"},
                      BadJsonCase{R"({"network": {"ipv4": -1}})",
                                  "Invalid bootloader configuration: 'network.ipv4' must be an integer from 0 to 4294967295"}));

TEST(BootloaderConfig, ValidationOfSettings) {
    Config config;
    // Sets the flag directly, without the setter, so the address is still zero.
    config.network.staticIpv4 = true;
    EXPECT_EQ(config.validationError(), "Static IPv4 configuration without an address");
    config.setStaticIPv4("192.168.1.44", "255.255.255.0", "192.168.2.1");
    EXPECT_EQ(config.validationError(), "IPv4 gateway 192.168.2.1 is outside the subnet of 192.168.1.44/255.255.255.0");
    // In binary the mask has ones again after a run of zeros. The setter takes it as valid text,
    // and validation reports it. The empty gateway keeps the subnet rule out of this case.
    config.setStaticIPv4("192.168.1.44", "255.0.255.0", "");
    EXPECT_EQ(config.validationError(), "IPv4 mask 255.0.255.0 is not contiguous");
    config.setStaticIPv4("192.168.1.44", "255.255.255.0", "192.168.1.1");
    EXPECT_EQ(config.validationError(), "");
    // The lowest bit of the first byte marks a group address, and 01 has it set. A single device
    // cannot use one.
    config.setMacAddress("01:00:5E:00:00:01");
    EXPECT_EQ(config.validationError(), "MAC address 01:00:5E:00:00:01 is a multicast address");
    // Puts back a MAC address that passes, so the next message can only come from the time-out.
    config.setMacAddress("00:00:00:00:00:00");
    // A direct write again, since setUsbTimeout would throw on a negative value.
    config.usb.timeoutMs = -5;
    EXPECT_EQ(config.validationError(), "USB time-out -5 ms is negative");
}

}  // namespace
