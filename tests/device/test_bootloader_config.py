"""The bootloader's enumerations and configuration records, with their JSON form."""

import datetime
import gc

import pytest
import vantrel as v

DB = v.DeviceBootloader


@pytest.mark.parametrize(
    "enum, members",
    [
        (DB.Type, [("AUTO", -1), ("USB", 0), ("NETWORK", 1)]),
        (DB.Memory, [("AUTO", -1), ("FLASH", 0), ("EMMC", 1)]),
        (DB.Section, [("AUTO", -1), ("HEADER", 0), ("BOOTLOADER", 1), ("BOOTLOADER_CONFIG", 2), ("APPLICATION", 3)]),
    ],
)
def test_enumeration_members(enum, members):
    assert [(name, int(member)) for name, member in enum.__members__.items()] == members
    for name, value in members:
        assert enum(value) == getattr(enum, name) and enum(value).name == name
        assert not hasattr(DB, name)  # members stay in their enumeration


def test_defaults_of_a_new_config():
    config = DB.Config()
    assert config.appMem == DB.Memory.AUTO
    usb = config.usb
    assert (usb.timeoutMs, usb.maxUsbSpeed, usb.vid, usb.pid) == (3000, 3, 999, 63036)
    net = config.network
    assert (net.timeoutMs, net.staticIpv4, net.staticIpv6) == (30000, False, False)
    assert net.mac == [0] * 6 and net.ipv6 == net.ipv6Gateway == net.ipv6Dns == net.ipv6DnsAlt == [0] * 4
    assert (net.ipv4, net.ipv4Mask, net.ipv4Gateway, net.ipv4Dns, net.ipv4DnsAlt, net.ipv6Prefix) == (0,) * 6
    alone = DB.UsbConfig()
    assert (alone.timeoutMs, alone.maxUsbSpeed, alone.vid, alone.pid) == (3000, 3, 999, 63036)
    assert (DB.NetworkConfig().timeoutMs, DB.NetworkConfig().mac) == (30000, [0] * 6)
    app = DB.ApplicationInfo()
    assert (app.memory, app.hasApplication) == (DB.Memory.FLASH, False)
    assert (app.firmwareVersion, app.applicationName) == ("", "")
    info = DB.MemoryInfo()
    assert (info.available, info.size, info.info) == (False, 0, "")


def test_usb_and_network_are_views_into_the_config():
    config = DB.Config()
    usb = config.usb
    usb.timeoutMs = 500
    assert config.usb.timeoutMs == 500
    del config
    gc.collect()
    assert usb.timeoutMs == 500  # the view keeps its configuration alive
    other = DB.Config()
    replacement = DB.UsbConfig()
    replacement.pid = 1234
    other.usb = replacement
    replacement.pid = 1
    assert other.usb.pid == 1234  # copied in
    other.network.staticIpv4 = True
    assert other.network.staticIpv4 is True
    with pytest.raises(TypeError):
        other.usb = DB.NetworkConfig()


def test_fixed_arrays_are_copies_and_checked():
    net = DB.NetworkConfig()
    mac = net.mac
    mac[0] = 7
    assert net.mac == [0] * 6
    net.mac = (1, 2, 3, 4, 5, 255)
    assert net.mac == [1, 2, 3, 4, 5, 255]
    net.ipv6 = [1, 2, 3, 2**32 - 1]
    assert net.ipv6 == [1, 2, 3, 2**32 - 1]
    for bad in ([1, 2, 3, 4, 5], [1, 2, 3, 4, 5, 6, 7], [1, 2, 3, 4, 5, 256], [1, 2, 3, 4, 5, -1], "abcdef"):
        with pytest.raises(TypeError):
            net.mac = bad
    assert net.mac == [1, 2, 3, 4, 5, 255]


@pytest.mark.parametrize(
    "record, field, bad",
    [
        (DB.UsbConfig, "vid", 65536),
        (DB.UsbConfig, "pid", -1),
        (DB.UsbConfig, "timeoutMs", 2**31),
        (DB.UsbConfig, "maxUsbSpeed", 1.0),
        (DB.NetworkConfig, "ipv4", 2**32),
        (DB.NetworkConfig, "ipv6Prefix", "1"),
        (DB.ApplicationInfo, "memory", 0),
        (DB.Config, "appMem", DB.Type.USB),
        (DB.MemoryInfo, "size", 2**63),
    ],
)
def test_field_values_that_do_not_convert(record, field, bad):
    value = record()
    before = getattr(value, field)
    with pytest.raises(TypeError):
        setattr(value, field, bad)
    assert getattr(value, field) == before


def test_text_forms_of_addresses():
    config = DB.Config()
    config.setStaticIPv4("192.168.1.44", "255.255.255.0", "192.168.1.1")
    assert config.isStaticIPV4() is True
    assert config.getIPv4() == "192.168.1.44"
    assert (config.getIPv4Mask(), config.getIPv4Gateway()) == ("255.255.255.0", "192.168.1.1")
    assert config.network.ipv4 == 0xC0A8012C
    config.setDynamicIPv4("10.0.0.2", "255.0.0.0", "10.0.0.1")
    assert config.isStaticIPV4() is False and config.getIPv4() == "10.0.0.2"
    config.setDnsIPv4("8.8.8.8")
    assert (config.getDnsIPv4(), config.getDnsAltIPv4()) == ("8.8.8.8", "0.0.0.0")
    config.setDnsIPv4(dns="1.1.1.1", dnsAlt="9.9.9.9")
    assert config.getDnsAltIPv4() == "9.9.9.9"
    config.setMacAddress("44-a9-2c-00-00-01")
    assert config.getMacAddress() == "44:A9:2C:00:00:01" and config.network.mac == [0x44, 0xA9, 0x2C, 0, 0, 1]
    config.setUsbMaxSpeed(v.UsbSpeed.SUPER)
    assert config.getUsbMaxSpeed() == v.UsbSpeed.SUPER and config.usb.maxUsbSpeed == 4
    expected = r"^Invalid IPv4 address '300.1.1.1': expected four numbers from 0 to 255 separated by '.'$"
    with pytest.raises(ValueError, match=expected):
        config.setStaticIPv4("300.1.1.1", "255.0.0.0", "")
    assert config.getIPv4() == "10.0.0.2"
    with pytest.raises(ValueError, match=r"^Invalid MAC address 'nope'"):
        config.setMacAddress("nope")
    with pytest.raises(TypeError):
        config.setStaticIPv4(ip="1.2.3.4", mask="255.0.0.0", gateway="")  # positional only
    config.usb.maxUsbSpeed = 17
    with pytest.raises(ValueError, match="^maxUsbSpeed 17 names no USB speed$"):
        config.getUsbMaxSpeed()


@pytest.mark.parametrize(
    "setter, getter",
    [("setUsbTimeout", "getUsbTimeout"), ("setNetworkTimeout", "getNetworkTimeout")],
)
@pytest.mark.parametrize(
    "given, ms",
    [
        (datetime.timedelta(microseconds=1500), 1),
        (0.0025, 2),
        (datetime.timedelta(seconds=3), 3000),
        (datetime.timedelta(days=1), 86400000),
    ],
)
def test_timeouts(setter, getter, given, ms):
    config = DB.Config()
    getattr(config, setter)(given)
    assert getattr(config, getter)() == datetime.timedelta(milliseconds=ms)


@pytest.mark.parametrize(
    "bad, error",
    [
        (5, TypeError),
        ("1", TypeError),
        (float("nan"), OverflowError),
        (datetime.timedelta(days=-1), ValueError),
        (1e10, ValueError),
    ],
)
def test_timeouts_that_are_refused(bad, error):
    config = DB.Config()
    with pytest.raises(error):
        config.setUsbTimeout(bad)
    assert config.getUsbTimeout() == datetime.timedelta(milliseconds=3000)


def test_json_round_trip_keeps_unknown_keys():
    config = DB.Config()
    config.appMem = DB.Memory.EMMC
    config.setStaticIPv4("192.168.1.44", "255.255.255.0", "192.168.1.1")
    config.network.mac = [0x44, 0xA9, 0x2C, 0, 0, 1]
    data = config.toJson()
    assert data["appMem"] == 1 and data["usb"] == {"timeoutMs": 3000, "maxUsbSpeed": 3, "vid": 999, "pid": 63036}
    assert data["network"]["ipv4"] == 0xC0A8012C and data["network"]["mac"] == [0x44, 0xA9, 0x2C, 0, 0, 1]
    assert DB.Config.fromJson(data).toJson() == data

    data["vendor"] = {"nested": [1, 2.5, None, "x"]}
    data["network"]["future"] = True
    read = DB.Config.fromJson(data)
    assert isinstance(read, DB.Config) and read.toJson() == data
    read.usb.vid = 1
    changed = read.toJson()
    assert changed["usb"]["vid"] == 1 and changed["vendor"] == data["vendor"] and changed["network"]["future"] is True
    assert config.fromJson({}).toJson() == DB.Config().toJson()  # also reached through an instance


@pytest.mark.parametrize(
    "data, message",
    [
        ([], "expected a JSON object, got array"),
        ({"appMem": 5}, "'appMem' must be -1 (AUTO), 0 (FLASH) or 1 (EMMC)"),
        ({"usb": {"vid": 70000}}, "'usb.vid' must be an integer from 0 to 65535"),
        ({"usb": {"timeoutMs": 1.5}}, "'usb.timeoutMs' must be an integer from -2147483648 to 2147483647"),
        ({"network": {"mac": [1, 2]}}, "'network.mac' must be an array of 6 integers from 0 to 255"),
        ({"network": {"staticIpv4": "yes"}}, "'network.staticIpv4' must be true or false"),
    ],
)
def test_json_that_is_refused(data, message):
    with pytest.raises(ValueError) as raised:
        DB.Config.fromJson(data)
    assert str(raised.value) == "Invalid bootloader configuration: " + message


def test_json_the_converter_refuses():
    with pytest.raises((TypeError, RuntimeError)):
        DB.Config.fromJson({"a": object()})
    nested = []
    for _ in range(300):
        nested = [nested]
    with pytest.raises(ValueError):
        DB.Config.fromJson({"deep": nested})
