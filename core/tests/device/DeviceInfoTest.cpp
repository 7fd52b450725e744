/*
 * Checks the plain data types that describe a device: enum numbers and names, the reading of a
 * text as identifier or name, the conversion to the fixed-size C structure and back, and the link
 * errors. No device is opened and each test builds its own values, so the tests don't depend on
 * each other's order. The fixed-size structure is the narrow point: long texts are cut when they
 * enter it, and the cut form is what comes back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vantrel/device/DeviceInfo.hpp"
#include "vantrel/device/XLinkError.hpp"
#include "vantrel/device/XLinkPublicDefines.hpp"

namespace {

TEST(XLinkEnums, NumbersAndNames) {
    EXPECT_EQ(X_LINK_BOOTED_NON_EXCLUSIVE, X_LINK_FLASH_BOOTED);
    EXPECT_EQ(static_cast<int>(X_LINK_FLASH_BOOTED), 4);
    // Two enumerators share the number 4, so the alias can't be told apart at run time and prints
    // under the other name.
    EXPECT_EQ(vnt::XLinkDeviceStateToStr(X_LINK_BOOTED_NON_EXCLUSIVE), "X_LINK_FLASH_BOOTED");
    EXPECT_EQ(vnt::XLinkDeviceStateToStr(X_LINK_GATE_SETUP), "X_LINK_GATE_SETUP");
    EXPECT_EQ(static_cast<int>(X_LINK_ANY_PROTOCOL), 9);
    EXPECT_EQ(vnt::XLinkProtocolToStr(X_LINK_TCP_IP), "X_LINK_TCP_IP");
    EXPECT_EQ(static_cast<int>(X_LINK_MYRIAD_X), 2480);
    EXPECT_EQ(static_cast<int>(X_LINK_ZQV4), 4000);
    EXPECT_EQ(vnt::XLinkPlatformToStr(X_LINK_ZQV3), "X_LINK_ZQV3");
    EXPECT_EQ(static_cast<int>(X_LINK_INIT_PCIE_ERROR), 16);
    EXPECT_EQ(vnt::XLinkErrorToStr(static_cast<XLinkError_t>(16)), "X_LINK_INIT_PCIE_ERROR");
    // No enumerator has the number 14. An unknown number is printed as text with its value instead
    // of failing, so a status from elsewhere can still be shown.
    EXPECT_EQ(vnt::XLinkErrorToStr(static_cast<XLinkError_t>(14)), "UNKNOWN(14)");
}

TEST(XLinkEnums, MemberTablesAreInOrderAndComplete) {
    // The count includes the alias, which has an entry of its own.
    EXPECT_EQ(std::size(vnt::XLINK_DEVICE_STATE_MEMBERS), 9u);
    EXPECT_EQ(std::size(vnt::XLINK_PROTOCOL_MEMBERS), 10u);
    EXPECT_EQ(std::size(vnt::XLINK_PLATFORM_MEMBERS), 5u);
    EXPECT_EQ(std::size(vnt::XLINK_ERROR_MEMBERS), 15u);
    EXPECT_STREQ(vnt::XLINK_DEVICE_STATE_MEMBERS[5].name, "X_LINK_BOOTED_NON_EXCLUSIVE");
    EXPECT_EQ(vnt::XLINK_DEVICE_STATE_MEMBERS[5].value, 4);
    // The position in a table isn't the enum's number: entry 14 here is the error numbered 16, so
    // a lookup has to compare values and not index by them.
    EXPECT_STREQ(vnt::XLINK_ERROR_MEMBERS[14].name, "X_LINK_INIT_PCIE_ERROR");
}

TEST(DeviceInfo, Defaults) {
    vnt::DeviceInfo info;
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.deviceId, "");
    EXPECT_EQ(info.state, X_LINK_ANY_STATE);
    EXPECT_EQ(info.protocol, X_LINK_ANY_PROTOCOL);
    EXPECT_EQ(info.platform, X_LINK_ANY_PLATFORM);
    EXPECT_EQ(info.status, X_LINK_SUCCESS);

    deviceDesc_t desc{};
    // The two types start differently: an empty C structure means USB, while a default DeviceInfo
    // accepts any protocol.
    EXPECT_EQ(desc.protocol, X_LINK_USB_VSC);
    EXPECT_EQ(vnt::readFixedText(desc.name), "");
}

struct IdOrNameCase {
    const char* text;
    const char* name;
    const char* deviceId;
    XLinkProtocol_t protocol;
};

class DeviceInfoFromText : public ::testing::TestWithParam<IdOrNameCase> {};

TEST_P(DeviceInfoFromText, SplitsIdentifiersFromNames) {
    const auto& c = GetParam();
    vnt::DeviceInfo info{std::string(c.text)};
    EXPECT_EQ(info.name, c.name);
    EXPECT_EQ(info.deviceId, c.deviceId);
    EXPECT_EQ(info.getDeviceId(), c.deviceId);
    EXPECT_EQ(info.protocol, c.protocol);
    EXPECT_EQ(info.state, X_LINK_ANY_STATE);
}

// Four dotted numbers, each at most 255, are a network name and set the protocol. Two parts, five
// parts or a part of 256 still make a name but leave the protocol open. Case matters too: the
// upper-case emulated form is an identifier, the lower-case one a name.
INSTANTIATE_TEST_SUITE_P(Texts,
                         DeviceInfoFromText,
                         ::testing::Values(IdOrNameCase{"14442C10D13EABCE00", "", "14442C10D13EABCE00", X_LINK_ANY_PROTOCOL},
                                           IdOrNameCase{"EMULATED-0000000001", "", "EMULATED-0000000001", X_LINK_ANY_PROTOCOL},
                                           IdOrNameCase{"192.168.1.44", "192.168.1.44", "", X_LINK_TCP_IP},
                                           IdOrNameCase{"1.3", "1.3", "", X_LINK_ANY_PROTOCOL},
                                           IdOrNameCase{"1.2.3.4.5", "1.2.3.4.5", "", X_LINK_ANY_PROTOCOL},
                                           IdOrNameCase{"256.1.1.1", "256.1.1.1", "", X_LINK_ANY_PROTOCOL},
                                           IdOrNameCase{"emulated-2", "emulated-2", "", X_LINK_ANY_PROTOCOL},
                                           IdOrNameCase{"", "", "", X_LINK_ANY_PROTOCOL}));

TEST(DeviceInfo, LocalIsBootedSharedMemory) {
    auto info = vnt::DeviceInfo::local();
    EXPECT_EQ(info.state, X_LINK_BOOTED);
    EXPECT_EQ(info.protocol, X_LINK_LOCAL_SHDMEM);
}

TEST(DeviceInfo, ToStringNamesEveryField) {
    vnt::DeviceInfo info("emulated-1", "EMULATED-0000000001", X_LINK_UNBOOTED, X_LINK_USB_VSC, X_LINK_MYRIAD_X, X_LINK_SUCCESS);
    // The whole text is compared, so a change to the order of the fields or to a separator fails
    // here.
    EXPECT_EQ(info.toString(), "DeviceInfo(name=emulated-1, deviceId=EMULATED-0000000001, X_LINK_UNBOOTED, X_LINK_USB_VSC, X_LINK_MYRIAD_X, X_LINK_SUCCESS)");
}

TEST(DeviceDesc, FixedTextIsCutAtItsBound) {
    deviceDesc_t desc{};
    // Six characters more than the field holds: the write must drop them and not run into the next
    // field.
    vnt::writeFixedText(desc.name, std::string(70, 'a'));
    EXPECT_EQ(vnt::readFixedText(desc.name), std::string(64, 'a'));

    // A full mxid has no terminator; the read must stop at the field's end even
    // though the bytes after it (status) are not zero.
    desc.status = X_LINK_DEVICE_ALREADY_IN_USE;
    desc.nameHintOnly = true;
    vnt::writeFixedText(desc.mxid, std::string(32, 'M'));
    // The last byte of the field holds text, which confirms that no room was left for a
    // terminator.
    EXPECT_EQ(desc.mxid[31], 'M');
    EXPECT_EQ(vnt::readFixedText(desc.mxid), std::string(32, 'M'));

    // The explicit length 5 keeps the zero and the letters behind it in the string; without it the
    // text would end at "ab". The field still holds 64 letters from before, so leftovers would
    // show.
    vnt::writeFixedText(desc.name, std::string("ab\0cd", 5));
    EXPECT_EQ(vnt::readFixedText(desc.name), "ab");
    EXPECT_EQ(desc.name[3], '\0');  // the rest of the field is cleared
}

TEST(DeviceDesc, RoundTripsThroughDeviceInfo) {
    // Both texts are longer than their fields, 80 against 64 and 40 against 32, so the round trip
    // shortens them while the enum values come through unchanged.
    vnt::DeviceInfo info(std::string(80, 'n'), std::string(40, 'I'), X_LINK_BOOTLOADER, X_LINK_TCP_IP, X_LINK_ZQV4, X_LINK_TIMEOUT);
    auto desc = info.getXLinkDeviceDesc();
    EXPECT_EQ(desc.protocol, X_LINK_TCP_IP);
    EXPECT_EQ(desc.platform, X_LINK_ZQV4);
    EXPECT_EQ(desc.state, X_LINK_BOOTLOADER);
    EXPECT_EQ(desc.status, X_LINK_TIMEOUT);
    EXPECT_FALSE(desc.nameHintOnly);

    vnt::DeviceInfo back(desc);
    EXPECT_EQ(back.name, std::string(64, 'n'));
    EXPECT_EQ(back.deviceId, std::string(32, 'I'));
    EXPECT_EQ(back.state, X_LINK_BOOTLOADER);
    EXPECT_EQ(back.protocol, X_LINK_TCP_IP);
    EXPECT_EQ(back.platform, X_LINK_ZQV4);
    EXPECT_EQ(back.status, X_LINK_TIMEOUT);
}

TEST(XLinkErrors, HierarchyAndMessages) {
    // Handlers are tried from top to bottom, so the one for read errors comes first: it would
    // catch the exception if write errors derived from it.
    try {
        throw vnt::XLinkWriteError(X_LINK_COMMUNICATION_FAIL, "rgb");
    } catch(const vnt::XLinkReadError&) {
        FAIL() << "a write error is no read error";
    } catch(const vnt::XLinkError& e) {
        EXPECT_STREQ(e.what(), "Couldn't write data to stream: 'rgb' (X_LINK_COMMUNICATION_FAIL)");
        EXPECT_EQ(e.status, X_LINK_COMMUNICATION_FAIL);
        EXPECT_EQ(e.streamName, "rgb");
    }
    vnt::XLinkReadError read(X_LINK_TIMEOUT, "imu");
    EXPECT_STREQ(read.what(), "Couldn't read data from stream: 'imu' (X_LINK_TIMEOUT)");
    const std::runtime_error& asRuntime = read;
    // The cast starts from the std::runtime_error base, so it shows that code catching the general
    // type can still get at the status and the stream name.
    EXPECT_NE(dynamic_cast<const vnt::XLinkError*>(&asRuntime), nullptr);
}

}  // namespace
