"""DeviceBootloader on emulated devices: connecting, flashing every memory section and reading it back."""

import gc
import os
import threading

import pytest
import vantrel as v

DB = v.DeviceBootloader
Memory = DB.Memory

# Where the emulated boot memories keep each section.
BOOTLOADER_OFFSET = 64 * 1024
APPLICATION_OFFSET = 4 * 1024 * 1024
FLASH_SIZE = 64 * 1024 * 1024

NO_TRANSPORT = (
    ": this core library has no device transport (USB, TCP/IP, PCIe or shared memory); only emulated devices can be "
    "opened (set VANTREL_EMULATED_DEVICES to a positive number of devices)"
)


@pytest.fixture
def bootloader(emulated_devices):
    with DB(emulated_devices[0], True) as connected:
        yield connected


class Progress:
    """A progress callable that records what it is given."""

    def __init__(self, fail_at=None, error=None):
        self.values = []
        self.fail_at = fail_at
        self.error = RuntimeError("stop") if error is None else error

    def __call__(self, fraction):
        self.values.append(fraction)
        if len(self.values) == self.fail_at:
            raise self.error
        return "ignored"

    def check_rising_to_one(self):
        assert self.values and all(type(f) is float for f in self.values)
        assert self.values == sorted(set(self.values)) and self.values[-1] == 1.0


def test_constructor_forms_and_context_manager(emulated_devices, tmp_path):
    info = emulated_devices[0]
    with DB(info) as first:
        assert isinstance(first, DB) and not first.isClosed()
        assert first.isEmbeddedVersion() is True and first.isAllowedFlashingBootloader() is False
        assert first.getType() == DB.Type.USB and first.isUserBootloader() is False
        assert first.isUserBootloaderSupported() is True
        assert str(first.getVersion()) == str(DB.getEmbeddedBootloaderVersion()) == v.__bootloader_version__
    assert first.isClosed()
    # Closing leaves the device waiting in its bootloader, where searches find it.
    found, seen = DB.getFirstAvailableDevice()
    assert found and seen.deviceId == info.deviceId and seen.state == v.X_LINK_BOOTLOADER
    assert [d.state for d in DB.getAllAvailableDevices()] == [v.X_LINK_BOOTLOADER, v.X_LINK_UNBOOTED]
    connected = DB("emulated-1", allowFlashingBootloader=True)
    assert connected.isAllowedFlashingBootloader() and connected.isEmbeddedVersion() is False
    with pytest.raises(v.XLinkError, match="is already in use"):
        DB(b"EMULATED-0000000001")
    connected.close()
    image = tmp_path / "bootloader.bin"
    image.write_bytes(bytes(DB.getEmbeddedBootloaderBinary(DB.Type.NETWORK)))
    with DB(info, image) as from_file:  # a DeviceInfo followed by a path
        assert from_file.getType() == DB.Type.NETWORK and from_file.isEmbeddedVersion() is False
    with DB(info, str(image), True) as from_text:
        assert from_text.isAllowedFlashingBootloader()


def test_exception_in_with_block_propagates_after_close(emulated_devices):
    with pytest.raises(KeyError):
        with DB(emulated_devices[0]) as bl:
            raise KeyError("inside")
    assert bl.isClosed()


TCP_DEVICE = v.DeviceInfo("10.0.0.9", "", v.X_LINK_ANY_STATE, v.X_LINK_TCP_IP, v.X_LINK_ANY_PLATFORM, v.X_LINK_SUCCESS)


@pytest.mark.parametrize("target", [v.DeviceInfo("192.168.1.44"), "192.168.1.44", TCP_DEVICE])
def test_real_devices_fail_without_transport(no_devices, target):
    name = target if isinstance(target, str) else target.name
    with pytest.raises(v.XLinkError) as raised:
        DB(target)
    assert str(raised.value) == f"Cannot connect to device {name}" + NO_TRANSPORT
    with pytest.raises(v.XLinkError) as same_as_device:
        v.Device(v.DeviceInfo(name))
    assert str(same_as_device.value) == str(raised.value)


def test_searches_find_nothing_without_devices(no_devices):
    found, _ = DB.getFirstAvailableDevice()
    assert found is False
    assert DB.getAllAvailableDevices() == []


def test_embedded_binary_defaults_to_usb_and_boots():
    usb = DB.getEmbeddedBootloaderBinary()
    assert isinstance(usb, v.VectorUInt8) and list(usb) == list(DB.getEmbeddedBootloaderBinary(DB.Type.USB))
    assert list(usb) != list(DB.getEmbeddedBootloaderBinary(DB.Type.NETWORK))


def test_embedded_binary_can_be_booted(bootloader):
    bootloader.bootMemory(DB.getEmbeddedBootloaderBinary(DB.Type.NETWORK))
    assert not bootloader.isClosed() and bootloader.getType() == DB.Type.NETWORK


def test_flash_bootloader_with_progress_and_read_it_back(bootloader):
    progress = Progress()
    assert bootloader.flashBootloader(progress) == (True, "")
    progress.check_rising_to_one()
    image = list(DB.getEmbeddedBootloaderBinary())
    ok, message, data = bootloader.readCustom(Memory.FLASH, BOOTLOADER_OFFSET, len(image))
    assert (ok, message, list(data)) == (True, "", image) and isinstance(data, v.VectorUInt8)
    network = Progress()
    assert bootloader.flashBootloader(Memory.EMMC, DB.Type.NETWORK, network) == (True, "")
    network.check_rising_to_one()
    assert list(bootloader.readCustom(Memory.EMMC, BOOTLOADER_OFFSET, 16)[2])[8] == 1  # a NETWORK image
    assert bootloader.flashBootloader(None) == (True, "")  # None is an empty callback
    with pytest.raises(TypeError):
        bootloader.flashBootloader()
    with pytest.raises(TypeError):
        bootloader.flashBootloader(5)


def test_flashing_the_bootloader_needs_permission(emulated_devices):
    with DB(emulated_devices[0]) as bl:
        assert bl.flashBootloader(None) == (
            False,
            "Flashing the bootloader is not allowed on this connection: open it allowing bootloader flashing",
        )


def test_user_bootloader_starts_on_the_next_connection(emulated_devices, bootloader):
    progress = Progress()
    assert bootloader.flashBootloader(None) == (True, "")
    assert bootloader.flashUserBootloader(progress) == (True, "")
    progress.check_rising_to_one()
    bootloader.bootMemory(b"device firmware")  # the device leaves its bootloader
    assert bootloader.isClosed()
    with v.Device(emulated_devices[0]):
        pass
    with DB(emulated_devices[0]) as again:
        assert again.isUserBootloader() is True and again.isEmbeddedVersion() is False


def test_configuration_data_round_trip(bootloader, tmp_path):
    assert bootloader.readConfigData() == DB.Config().toJson()  # none flashed: the defaults
    config = DB.Config()
    config.setStaticIPv4("192.168.1.44", "255.255.255.0", "192.168.1.1")
    config.setMacAddress("44:A9:2C:00:00:01")
    data = config.toJson()
    data["vendor"] = {"kept": [1, 2]}
    assert bootloader.flashConfigData(data) == (True, "")
    assert bootloader.readConfigData(Memory.FLASH, DB.Type.AUTO) == data
    read = bootloader.readConfig()
    assert isinstance(read, DB.Config) and read.getIPv4() == "192.168.1.44" and read.toJson() == data
    read.usb.timeoutMs = 1234
    assert bootloader.flashConfig(read, Memory.EMMC) == (True, "")
    assert bootloader.readConfig(Memory.EMMC).usb.timeoutMs == 1234
    assert bootloader.flashConfigClear(Memory.EMMC) == (True, "")
    assert bootloader.readConfig(memory=Memory.EMMC).usb.timeoutMs == 3000
    path = tmp_path / "config.json"
    path.write_text('{"usb": {"pid": 7}}')
    assert bootloader.flashConfigFile(configData=path) == (True, "")
    assert bootloader.readConfig().usb.pid == 7
    with pytest.raises(TypeError):
        bootloader.flashConfigFile(configPath=path)


@pytest.mark.parametrize(
    "data, message",
    [
        ({"network": {"staticIpv4": True}}, "Static IPv4 configuration without an address"),
        ({"usb": {"vid": -1}}, "'usb.vid' must be an integer from 0 to 65535"),
        ([1, 2], "expected a JSON object, got array"),
    ],
)
def test_invalid_configuration_is_a_status(bootloader, data, message):
    assert bootloader.flashConfigData(data) == (False, "Invalid bootloader configuration: " + message)


def test_configuration_that_is_no_json_value(bootloader):
    with pytest.raises(TypeError):
        bootloader.flashConfigData({"a": object()})
    with pytest.raises(TypeError):
        bootloader.flashConfig({"usb": {}})


CONFIG_OFFSET = 2 * 1024 * 1024
DEEP = 30_000  # levels of nesting; the text still fits the configuration's section


def test_deep_configuration_json_is_refused(bootloader, tmp_path):
    path = tmp_path / "deep.json"
    path.write_text("[" * DEEP + "]" * DEEP)
    ok, message = bootloader.flashConfigFile(str(path))
    assert not ok and "nests arrays and objects deeper than 256 levels" in message
    text = ("[" * DEEP + "]" * DEEP).encode()
    stored = b"VNTCONF\0" + len(text).to_bytes(4, "little") + text
    assert bootloader.flashCustom(Memory.FLASH, CONFIG_OFFSET, stored) == (True, "")
    with pytest.raises(
        ValueError, match="^Bootloader configuration in FLASH nests arrays and objects deeper than 256 levels"
    ):
        bootloader.readConfigData()


def _special_file(kind, tmp_path, size):
    if kind == "device":
        return "/dev/zero"
    if kind == "fifo":
        path = tmp_path / "fifo"
        os.mkfifo(path)
        return str(path)
    if kind == "directory":
        return str(tmp_path)
    path = tmp_path / "large.bin"
    with open(path, "wb") as f:
        f.truncate(size)  # sparse: nothing is written
    return str(path)


# (call, the most bytes its target takes)
FILE_ARGUMENTS = {
    "flashConfigFile": (lambda bl, path: bl.flashConfigFile(path), 64 * 1024),
    "flashCustom": (lambda bl, path: bl.flashCustom(Memory.FLASH, FLASH_SIZE - 1024, path), 1024),
    "flashBootloader": (lambda bl, path: bl.flashBootloader(Memory.FLASH, DB.Type.USB, None, path), 960 * 1024),
    "flashUserBootloader": (lambda bl, path: bl.flashUserBootloader(None, path), 1024 * 1024),
}


@pytest.mark.timeout(30)
@pytest.mark.parametrize("method", FILE_ARGUMENTS)
@pytest.mark.parametrize(
    "kind,reason",
    [
        ("device", "not a regular file"),
        ("fifo", "not a regular file"),
        ("directory", "not a regular file"),
        ("large", "larger than"),
    ],
)
def test_file_arguments_are_refused_before_reading(bootloader, tmp_path, method, kind, reason):
    call, room = FILE_ARGUMENTS[method]
    path = _special_file(kind, tmp_path, room + 1)
    ok, message = call(bootloader, path)
    assert not ok and reason in message and path in message


def test_boot_headers(bootloader):
    assert bootloader.flashBootHeader(Memory.FLASH) == (True, "")
    header = list(bootloader.readCustom(Memory.FLASH, 0, 32)[2])
    assert bytes(header[:7]) == b"VNTHEAD" and header[8] == 1
    # The defaults: 24 MHz, 8 dummy cycles, booting the bootloader's location.
    assert header[12] == 24 and header[16] == 8 and int.from_bytes(bytes(header[24:32]), "little") == BOOTLOADER_OFFSET
    assert bootloader.flashBootHeader(Memory.FLASH, frequency=48, offset=4096) == (True, "")
    assert list(bootloader.readCustom(Memory.FLASH, 4096 + 12, 1)[2]) == [48]
    assert bootloader.flashFastBootHeader(Memory.FLASH) == (
        False,
        "No bootloader is flashed in FLASH to fast-boot; flash one or give its location",
    )
    assert bootloader.flashFastBootHeader(Memory.FLASH, location=BOOTLOADER_OFFSET) == (True, "")
    assert bootloader.flashGpioModeBootHeader(Memory.FLASH, 5) == (True, "")
    assert bootloader.flashGpioModeBootHeader(Memory.FLASH, mode=99) == (False, "GPIO boot mode 99 is outside 0 to 15")
    assert bootloader.flashUsbRecoveryBootHeader(Memory.EMMC) == (True, "")
    assert list(bootloader.readCustom(Memory.EMMC, 8, 1)[2]) == [4]
    with pytest.raises(TypeError):
        bootloader.flashBootHeader(Memory.FLASH, frequency=2**31)
    with pytest.raises(TypeError):
        bootloader.flashBootHeader(0)


def test_application_info_and_clear(bootloader):
    info = bootloader.readApplicationInfo(Memory.FLASH)
    assert (info.memory, info.hasApplication) == (Memory.FLASH, False)
    header = bytearray(512)
    header[:8] = b"VNTAPP\0\0"
    header[8:13] = b"1.2.3"
    header[72:78] = b"my app"
    assert bootloader.flashCustom(Memory.FLASH, APPLICATION_OFFSET, header) == (True, "")
    info = bootloader.readApplicationInfo(Memory.AUTO)
    assert (info.memory, info.hasApplication) == (Memory.FLASH, True)
    assert (info.firmwareVersion, info.applicationName) == ("1.2.3", "my app")
    assert bootloader.flashClear() == (True, "")
    assert bootloader.readApplicationInfo(Memory.FLASH).hasApplication is False


@pytest.mark.parametrize("memory, size", [(Memory.FLASH, FLASH_SIZE), (Memory.EMMC, 16 * 1024**3)])
def test_memory_info(bootloader, memory, size):
    info = bootloader.getMemoryInfo(memory)
    assert (info.available, info.size) == (True, size) and "Emulated" in info.info


@pytest.mark.parametrize("make", [bytes, bytearray, list, v.VectorUInt8])
@pytest.mark.parametrize("with_callback", [False, True])
def test_custom_data_is_never_taken_as_a_path(bootloader, make, with_callback, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)  # a file of that name would be found here
    payload = b"not-a-file-name"
    (tmp_path / payload.decode()).write_bytes(b"FILE CONTENTS")
    args = (Progress(),) if with_callback else ()
    assert bootloader.flashCustom(Memory.FLASH, 12345, make(payload), *args) == (True, "")
    assert bytes(bootloader.readCustom(Memory.FLASH, 12345, len(payload))[2]) == payload


def test_custom_data_from_and_to_files(bootloader, tmp_path):
    source = tmp_path / "in.bin"
    source.write_bytes(os.urandom(200_000))
    progress = Progress()
    assert bootloader.flashCustom(Memory.EMMC, 2**33, str(source), progress) == (True, "")
    progress.check_rising_to_one()
    assert len(progress.values) == 4  # 64 KiB at a time
    target = tmp_path / "out.bin"
    reading = Progress()
    assert bootloader.readCustom(Memory.EMMC, 2**33, 200_000, str(target), reading) == (True, "")
    reading.check_rising_to_one()
    assert target.read_bytes() == source.read_bytes()
    assert bootloader.readCustom(Memory.EMMC, 2**33, 10, os.fsencode(tmp_path / "b.bin")) == (True, "")
    assert (tmp_path / "b.bin").read_bytes() == source.read_bytes()[:10]
    ok, message = bootloader.flashCustom(Memory.FLASH, 0, str(tmp_path / "missing"))
    assert not ok and message.startswith("Cannot read file ")


def test_ranges_and_arguments_that_are_refused(bootloader):
    assert bootloader.flashCustom(Memory.FLASH, FLASH_SIZE - 1, b"ab") == (
        False,
        f"Range of 2 bytes at offset {FLASH_SIZE - 1} exceeds FLASH ({FLASH_SIZE} bytes)",
    )
    ok, message, data = bootloader.readCustom(Memory.FLASH, 2**64 - 1, 2)
    assert not ok and list(data) == []
    for bad in (
        (Memory.FLASH, -1, b"x"),
        (Memory.FLASH, 2**64, b"x"),
        (0, 0, b"x"),
        (Memory.FLASH, 0, [256]),
        (Memory.FLASH, 0, b"x", "not callable"),
    ):
        with pytest.raises(TypeError):
            bootloader.flashCustom(*bad)
    with pytest.raises(ValueError, match="^Firmware image to boot is empty$"):
        bootloader.bootMemory([])


@pytest.mark.parametrize("error", [RuntimeError("stop"), KeyboardInterrupt()])
def test_raising_progress_leaves_the_boot_region_intact(bootloader, error):
    before = list(bootloader.readCustom(Memory.FLASH, BOOTLOADER_OFFSET, 300_000)[2])
    progress = Progress(fail_at=2, error=error)
    with pytest.raises(type(error)):
        bootloader.flashBootloader(progress)
    assert len(progress.values) == 2
    assert list(bootloader.readCustom(Memory.FLASH, BOOTLOADER_OFFSET, 300_000)[2]) == before
    custom = Progress(fail_at=3, error=error)
    with pytest.raises(type(error)):
        bootloader.flashCustom(Memory.FLASH, 0, bytes(300_000), custom)
    assert list(bootloader.readCustom(Memory.FLASH, 0, 16)[2]) == [0xFF] * 16
    assert bootloader.flashBootloader(None) == (True, "")  # still usable


def test_ctrl_c_during_flashing_rolls_back(ctrl_c_run):
    report = ctrl_c_run(
        """
        bl.flashCustom(v.DeviceBootloader.Memory.FLASH, 0, bytes(1024 * 1024), lambda p: time.sleep(0.1))
        """,
        setup="""
        import os, time
        os.environ["VANTREL_EMULATED_DEVICES"] = "1"
        bl = v.DeviceBootloader(v.DeviceInfo("EMULATED-0000000001"))
        """,
        after="""
        report["head"] = list(bl.readCustom(v.DeviceBootloader.Memory.FLASH, 0, 4)[2])
        bl.close()
        """,
    )
    assert report["outcome"] == "interrupted" and report["head"] == [0xFF] * 4


def test_progress_from_other_threads_and_closing_meanwhile(bootloader):
    # The flash runs on a worker thread without the lock; its progress calls
    # take the lock. Closing from this thread waits for it without holding the lock.
    started = threading.Event()
    results = []

    def progress(_):
        started.set()

    def work():
        results.append(bootloader.flashCustom(Memory.EMMC, 0, bytes(4 * 1024 * 1024), progress))

    worker = threading.Thread(target=work)
    worker.start()
    assert started.wait(10)
    bootloader.close()
    worker.join(10)
    assert not worker.is_alive() and results == [(True, "")]
    assert bootloader.isClosed()
    with pytest.raises(RuntimeError, match="^DeviceBootloader already closed or disconnected: "):
        bootloader.getMemoryInfo(Memory.FLASH)


def test_dropping_the_object_closes_the_connection(emulated_devices):
    bl = DB(emulated_devices[0])
    del bl
    gc.collect()
    with DB(emulated_devices[0]):
        pass


def test_boot_usb_rom_bootloader_hands_the_device_back(emulated_devices, bootloader):
    bootloader.bootUsbRomBootloader()
    assert bootloader.isClosed()
    with v.Device(emulated_devices[0]) as device:
        assert device.getDeviceInfo().deviceId == emulated_devices[0].deviceId


def test_concurrent_use_of_one_bootloader_and_one_config(bootloader, hammer):
    config = DB.Config()
    data = bytes(range(256)) * 512

    def flash():
        assert bootloader.flashCustom(Memory.EMMC, 0, data, lambda _: None) == (True, "")

    def read():
        ok, _, back = bootloader.readCustom(Memory.EMMC, 0, len(data))
        assert ok and len(back) == len(data)

    def query():
        assert bootloader.getType() == DB.Type.USB and not bootloader.isClosed() and bootloader.getVersion()

    def edit_config():
        config.setStaticIPv4("10.0.0.2", "255.0.0.0", "")
        config.network.mac = [2, 0, 0, 0, 0, 1]
        assert bootloader.flashConfig(config)[0]

    def read_config():
        assert DB.Config.fromJson(config.toJson()).toJson()["usb"]["vid"] == 999

    hammer(flash, read, query, edit_config, read_config)
    assert bytes(bootloader.readCustom(Memory.EMMC, 0, len(data))[2]) == data
    assert (config.getIPv4(), config.getIPv4Mask(), config.network.mac) == ("10.0.0.2", "255.0.0.0", [2, 0, 0, 0, 0, 1])
