"""Opening emulated devices and every group of operations of an open device."""

import datetime
import gc
import time
import warnings

import pytest
import vantrel as v
from support import ticks_during

Socket = v.CameraBoardSocket


class TestOpening:
    def test_context_manager_returns_the_object_and_closes(self, emulated_devices):
        device = v.Device(emulated_devices[0])
        with device as entered:
            assert entered is device
            assert not device.isClosed()
        assert device.isClosed()
        with pytest.raises(RuntimeError, match="^Device already closed or disconnected"):
            device.getUsbSpeed()

    def test_an_exception_in_the_block_goes_on_after_closing(self, emulated_devices):
        device = v.Device(emulated_devices[0])
        with pytest.raises(ZeroDivisionError):
            with device:
                1 / 0  # noqa: B018 (raises inside the block)
        assert device.isClosed()

    def test_exit_called_directly(self, emulated_devices):
        device = v.DeviceBase(emulated_devices[0])
        assert device.__exit__(None, None, None) is None
        assert device.isClosed()
        with pytest.raises(TypeError):
            device.__exit__(exc_type=None, exc_value=None, traceback=None)

    def test_close_and_reopen(self, emulated_devices):
        device = v.Device(emulated_devices[0])
        with pytest.raises(v.XLinkError, match="already in use"):
            v.Device(emulated_devices[0])
        device.close()
        device.close()
        with v.Device(emulated_devices[0]) as again:
            assert not again.isClosed()

    def test_dropping_the_last_reference_closes(self, emulated_devices):
        device = v.Device(emulated_devices[0])
        del device
        gc.collect()
        with v.Device(emulated_devices[0]):
            pass

    @pytest.mark.parametrize(
        "args",
        [
            lambda d: (d, v.UsbSpeed.HIGH),
            lambda d: (d,),
            lambda d: ("EMULATED-0000000001",),
            lambda d: (b"emulated-1",),
            lambda d: ("emulated-1", v.UsbSpeed.FULL),
            lambda d: (v.Device.Config(), d),
        ],
    )
    def test_non_searching_overloads(self, emulated_devices, args):
        with v.Device(*args(emulated_devices[0])) as device:
            assert device.getDeviceId() == "EMULATED-0000000001"

    def test_keywords_select_overloads(self, emulated_devices):
        with v.Device(deviceInfo=emulated_devices[1]) as device:
            assert device.getDeviceId() == "EMULATED-0000000002"
        with v.DeviceBase(config=v.Device.Config()) as device:
            assert device.getDeviceId() == "EMULATED-0000000001"

    def test_firmware_path_overload(self, emulated_devices, tmp_path):
        firmware = tmp_path / "fw.mvcmd"
        firmware.write_bytes(bytes(v.DeviceBase.getEmbeddedDeviceBinary(False)))
        with v.Device(emulated_devices[0], str(firmware)) as device:
            assert not device.isClosed()
        with pytest.raises(RuntimeError, match="Cannot read device firmware file"):
            v.Device(emulated_devices[0], tmp_path / "missing")

    def test_config_is_copied_and_applied(self, emulated_devices):
        config = v.Device.Config()
        config.logLevel = v.LogLevel.DEBUG
        config.outputLogLevel = v.LogLevel.ERR
        config.board.emmc = True
        config.board.usb.maxSpeed = v.UsbSpeed.HIGH
        with v.Device(config) as device:
            config.logLevel = v.LogLevel.TRACE
            assert device.getLogLevel() == v.LogLevel.DEBUG
            assert device.getLogOutputLevel() == v.LogLevel.ERR
            assert device.getUsbSpeed() == v.UsbSpeed.HIGH
            assert device.getEmmcMemorySize() == 16 * 2**30

    def test_eeprom_override_applies_in_memory_only(self, emulated_devices):
        config = v.Device.Config()
        override = v.EepromData()
        override.boardName = "OVERRIDE"
        config.board.eepromData = override
        with v.Device(config, emulated_devices[0]) as device:
            assert device.getCalibration().getEepromData().boardName == "OVERRIDE"
            assert device.readCalibration().getEepromData().boardName == "EMULATED"

    def test_bad_arguments_match_no_overload(self, emulated_devices):
        for args in [(None,), (1,), (emulated_devices[0], 5)]:
            with pytest.raises(TypeError):
                v.Device(*args)

    def test_subclassing(self, emulated_devices):
        class MyDevice(v.Device):
            pass

        with MyDevice(emulated_devices[0]) as device:
            assert isinstance(device, MyDevice) and device.getDeviceName() == "emulated-1"


class TestIdentityAndLink:
    def test_identity(self, device):
        assert device.getDeviceId() == "EMULATED-0000000001"
        with pytest.warns(DeprecationWarning, match=r"^Use getDeviceId\(\) instead\.$"):
            assert device.getMxId() == "EMULATED-0000000001"
        info = device.getDeviceInfo()
        assert (info.name, info.state, info.protocol) == ("emulated-1", v.X_LINK_BOOTED, v.X_LINK_USB_VSC)
        assert device.getDeviceName() == "emulated-1"
        assert device.getProductName() == "Emulated device"
        assert device.getBootloaderVersion() is None
        assert device.getOSVersion() == "1.0.0+emulated"
        assert device.getProtocol() == v.X_LINK_USB_VSC
        assert device.getPlatform() == v.Platform.ZQV2 and device.getPlatformAsString() == "ZQV2"

    @pytest.mark.parametrize(
        "chosen, platform, xlink",
        [
            ("zqv4", v.Platform.ZQV4, v.X_LINK_ZQV4),
            ("ZQV3", v.Platform.ZQV3, v.X_LINK_ZQV3),
            ("ZQV2", v.Platform.ZQV2, v.X_LINK_MYRIAD_X),
            ("", v.Platform.ZQV2, v.X_LINK_MYRIAD_X),
            ("ZQV9", v.Platform.ZQV2, v.X_LINK_MYRIAD_X),
        ],
    )
    def test_the_platform_variable_picks_the_chip(self, emulated_devices, monkeypatch, chosen, platform, xlink):
        monkeypatch.setenv("VANTREL_EMULATED_PLATFORM", chosen)
        with v.Device(emulated_devices[0]) as device:
            assert (device.getPlatform(), device.getDeviceInfo().platform) == (platform, xlink)

    def test_get_mx_id_as_error_does_not_query(self, device):
        with warnings.catch_warnings():
            warnings.simplefilter("error", DeprecationWarning)
            with pytest.raises(DeprecationWarning):
                device.getMxId()

    def test_product_name_is_decoded_leniently(self, device, hooks):
        hooks.flash_product_name(device, b"Cam\xffera")
        assert device.getProductName() == "Cam\ufffdera"

    def test_link_and_capabilities(self, device):
        assert device.getUsbSpeed() == v.UsbSpeed.SUPER
        assert device.getConnectionInterfaces() == [v.ConnectionInterface.USB, v.ConnectionInterface.ETHERNET]
        assert (device.getEthernetLinkSpeed(), device.getEthernetLinkDuplex()) == (1000, 1)
        assert device.getEmmcMemorySize() == 0
        assert device.isPipelineRunning() is False
        assert (device.isNeuralDepthSupported(), device.hasGPU(), device.isGpuStereoSupported()) == (
            False,
            False,
            False,
        )
        assert device.getSupportedDeviceModels() == []

    def test_link_settings(self, device):
        assert device.getXLinkChunkSize() == 64 * 1024
        device.setXLinkChunkSize(0)
        assert device.getXLinkChunkSize() == 0
        device.setXLinkChunkSize(-5)  # ignored by the device
        assert device.getXLinkChunkSize() == 0
        device.setSippBufferSize(1024)
        device.setSippDmaBufferSize(2048)
        device.setXLinkRateLimit(1000)
        device.setXLinkRateLimit(waitUs=5, maxRateBytesPerSecond=10)
        for call in (
            lambda: device.setXLinkChunkSize(2**31),
            lambda: device.setSippBufferSize(1.0),
            lambda: device.setXLinkRateLimit(2**31),
        ):
            with pytest.raises(TypeError):
                call()


class TestLoggingAndSystemInformation:
    def test_levels(self, device):
        assert device.getLogLevel() == v.LogLevel.WARN
        device.setLogLevel(v.LogLevel.INFO)
        assert device.getLogLevel() == v.LogLevel.INFO
        device.setLogOutputLevel(v.LogLevel.OFF)
        assert device.getLogOutputLevel() == v.LogLevel.OFF
        assert device.getNodeLogLevel(2**63 - 1) == v.LogLevel.INFO
        device.setNodeLogLevel(3, v.LogLevel.TRACE)
        assert device.getNodeLogLevel(3) == v.LogLevel.TRACE
        for call in (
            lambda: device.getNodeLogLevel(2**63),
            lambda: device.getNodeLogLevel(1.0),
            lambda: device.setLogLevel(None),
        ):
            with pytest.raises(TypeError):
                call()

    def test_node_id_accepts_index_objects(self, device):
        class Index:
            def __index__(self):
                return 4

        assert device.getNodeLogLevel(Index()) == v.LogLevel.WARN

    def test_rate_is_a_32_bit_float(self, device):
        assert device.getSystemInformationLoggingRate() == 1.0
        device.setSystemInformationLoggingRate(0.1)
        assert device.getSystemInformationLoggingRate() == 0.10000000149011612
        device.setSystemInformationLoggingRate(-2)
        assert device.getSystemInformationLoggingRate() == -2.0

    def test_system_information_is_consistent(self, device):
        for memory in (
            device.getDdrMemoryUsage(),
            device.getCmxMemoryUsage(),
            device.getLeonCssHeapUsage(),
            device.getLeonMssHeapUsage(),
        ):
            assert memory.used + memory.remaining == memory.total > 0
        t = device.getChipTemperature()
        assert t.average == pytest.approx((t.css + t.mss + t.upa + t.dss) / 4, rel=1e-6)
        assert 30 < t.average < 50
        device.getLeonCssCpuUsage()
        time.sleep(0.05)
        usage = device.getLeonCssCpuUsage()
        assert 0 <= usage.average <= 100 and usage.msTime >= 45
        assert device.getProcessMemoryUsage() > 0
        before = device.getProfilingData().numBytesWritten
        device.getUsbSpeed()
        assert device.getProfilingData().numBytesWritten > before


class TestCamerasAndImu:
    def test_cameras(self, device):
        assert device.getConnectedCameras() == [Socket.CAM_A, Socket.CAM_B, Socket.CAM_C, Socket.CAM_D, Socket.CAM_E]
        assert device.getConnectedCameras(v.CameraSensorType.MONO) == [Socket.CAM_B, Socket.CAM_C]
        assert device.getConnectedCameras(v.CameraSensorType.TOF) == [Socket.CAM_D]
        assert device.getConnectedCameras(v.CameraSensorType.THERMAL) == [Socket.CAM_E]
        features = device.getConnectedCameraFeatures()
        assert [f.socket for f in features] == [Socket.CAM_A, Socket.CAM_B, Socket.CAM_C, Socket.CAM_D, Socket.CAM_E]
        assert features[0].sensorName == "EMULATED-COLOR" and features[0].hasAutofocus
        assert (features[3].width, features[3].height, features[4].width, features[4].height) == (640, 480, 256, 192)
        assert device.getCameraSensorNames() == {
            Socket.CAM_A: "EMULATED-COLOR",
            Socket.CAM_B: "EMULATED-MONO",
            Socket.CAM_C: "EMULATED-MONO",
            Socket.CAM_D: "EMULATED-TOF",
            Socket.CAM_E: "EMULATED-THERMAL",
        }

    def test_stereo_pairs(self, device):
        pairs = device.getStereoPairs()
        assert (pairs[0].left, pairs[0].right, pairs[0].baseline) == (Socket.CAM_B, Socket.CAM_C, 7.5)
        assert len(device.getAvailableStereoPairs()) == 3

    def test_imu_and_its_firmware_update(self, device):
        assert device.getConnectedIMU() == "EMULATED-IMU"
        assert device.getIMUFirmwareUpdateStatus() == (False, 0.0)
        assert device.getIMUFirmwareVersion() < device.getEmbeddedIMUFirmwareVersion()
        assert device.startIMUFirmwareUpdate() is True
        deadline = time.monotonic() + 5
        while not device.getIMUFirmwareUpdateStatus()[0] and time.monotonic() < deadline:
            time.sleep(0.05)
        done, progress = device.getIMUFirmwareUpdateStatus()
        assert (done, progress) == (True, 100.0) and isinstance(progress, float)
        assert device.getIMUFirmwareVersion() == device.getEmbeddedIMUFirmwareVersion()

    def test_tuning_blobs(self, device):
        device.setCameraTuningBlob(uri="asset:tuning", size=2**32 - 1)
        device.setCameraSocketTuningBlob(Socket.CAM_A, "asset:a", 10)
        device.setCameraSocketTuningBlobs({})
        device.setCameraSocketTuningBlobs({Socket.CAM_B: ["asset:b", 20], Socket.CAM_C: ("asset:c", 30)})
        for blobs in (
            {Socket.CAM_B: ("a", 1, 2)},
            {Socket.CAM_B: ("a", -1)},
            {Socket.CAM_B: ("a", 1.0)},
            {"CAM_B": ("a", 1)},
        ):
            with pytest.raises(TypeError):
                device.setCameraSocketTuningBlobs(blobs)
        with pytest.raises(TypeError):
            device.setCameraTuningBlob("x", 2**32)


class TestIrAndSync:
    def test_ir(self, device):
        assert device.setIrLaserDotProjectorIntensity(0.5) is True
        assert device.setIrFloodLightIntensity(-1, mask=1) is True
        assert device.getIrDrivers() == [("LM3644", 2, 0x63)]
        with pytest.raises(TypeError):
            device.setIrFloodLightIntensity(0.5, 2**31)

    def test_timesync(self, device):
        device.setTimesync(datetime.timedelta(microseconds=1999), 5, False)
        device.setTimesync(0.25, 0, True)
        device.setTimesync(False)
        with pytest.raises(TypeError):
            device.setTimesync(1, 5, False)
        with pytest.raises(TypeError):
            device.setTimesync(period=0.5, numSamples=5, random=False)

    def test_frame_sync_and_strobe(self, device):
        assert device.setExternalFrameSyncRole() == (True, "")
        assert device.getExternalFrameSyncRole() == v.ExternalFrameSyncRole.MASTER
        device.setExternalFrameSyncRole(v.ExternalFrameSyncRole.SLAVE)
        assert device.getExternalFrameSyncRole() == v.ExternalFrameSyncRole.SLAVE
        assert device.setExternalStrobeRelativeLimits(0.1, 0.9) == (True, "")
        ok, message = device.setExternalStrobeRelativeLimits(0.9, 0.1)
        assert ok is False and "min" in message
        device.setExternalStrobeEnable(True)
        device.setExternalStrobeEnable(Socket.CAM_B)
        with pytest.raises(ValueError, match="No camera is connected to socket CAM_F"):
            device.setExternalStrobeEnable(Socket.CAM_F)


class TestCalibrationAndEeprom:
    def test_runtime_calibration(self, device):
        assert device.isCalibrationAvailable()
        calibration = device.getCalibration()
        assert isinstance(calibration, v.CalibrationHandler)
        assert device.tryGetCalibration().getEepromData().deviceName == "emulated-1"

    def test_reads(self, device):
        assert device.readCalibration().getEepromData().boardName == "EMULATED"
        assert device.readCalibration2().getEepromData().boardName == "EMULATED"
        assert device.readCalibrationOrDefault().getEepromData().boardName == "EMULATED"
        assert device.readFactoryCalibration().getEepromData().boardName == "EMULATED"
        raw = device.readCalibrationRaw()
        assert isinstance(raw, bytes) and raw.startswith(b"VANTREL-EMULATED-EEPROM")
        assert device.readFactoryCalibrationRaw() == raw
        assert device.isEepromAvailable() is True

    def test_flashing_copies_and_reads_are_independent(self, device):
        data = device.readCalibration().getEepromData()
        data.boardRev = "R7"
        handler = v.CalibrationHandler(data)
        device.flashCalibration(handler)
        assert device.readCalibration().getEepromData().boardRev == "R7"
        with pytest.raises(TypeError):
            device.flashCalibration(calibrationObj=handler)
        read = device.readCalibration()
        assert read.getEepromData().boardRev == "R7"

    def test_try_flash_reports_failure(self, device):
        data = v.EepromData()
        data.cameraData = {Socket.CAM_F: v.CameraInfo()}
        assert device.tryFlashCalibration(v.CalibrationHandler(data)) is False
        with pytest.raises(v.EepromError, match="socket CAM_F"):
            device.flashCalibration(v.CalibrationHandler(data))

    def test_protected_operations_need_permission(self, device, monkeypatch):
        monkeypatch.delenv("VANTREL_ALLOW_PROTECTED_FLASHING", raising=False)
        monkeypatch.delenv("VANTREL_ALLOW_FACTORY_FLASHING", raising=False)
        with pytest.raises(v.EepromError, match="needs protected EEPROM permission"):
            device.flashEepromClear()
        with pytest.raises(v.EepromError, match="factory-protected"):
            device.flashFactoryCalibration(device.readCalibration())
        monkeypatch.setenv("VANTREL_ALLOW_PROTECTED_FLASHING", "1")
        assert device.flashEepromClear() is None
        with pytest.raises(v.EepromError, match="No calibration flashed"):
            device.readCalibration2()
        assert device.readCalibrationRaw() == b""
        assert device.readCalibration().getEepromData().cameraData == {}
        device.factoryResetCalibration()
        assert device.readCalibration2().getEepromData().boardName == "EMULATED"

    def test_eeprom_error_is_a_runtime_error(self, hooks):
        assert issubclass(v.EepromError, RuntimeError) and v.EepromError.__module__ == "vantrel"
        with pytest.raises(RuntimeError, match="^disk full$"):
            hooks.raise_core_error("eeprom", "disk full")

    def test_set_calibration_overloads(self, device):
        data = device.readCalibration().getEepromData()
        cameras = data.cameraData  # a copy
        del cameras[Socket.CAM_A]
        data.cameraData = cameras
        device.setCalibration(v.CalibrationHandler(data))
        assert [(p.left, p.right) for p in device.getAvailableStereoPairs()] == [(Socket.CAM_B, Socket.CAM_C)]
        device.setCalibration(None)
        assert len(device.getAvailableStereoPairs()) == 3
        device.setCalibration(eepromData=data)
        assert len(device.getAvailableStereoPairs()) == 1
        device.setCalibration(data)
        assert len(device.getAvailableStereoPairs()) == 1

    def test_multi_device_calibration(self, device, hooks):
        edge = v.MultiDeviceExtrinsics()
        edge.fromDeviceId = "EMULATED-0000000001"
        edge.fromSocket = Socket.CAM_A
        device.setMultiDeviceCalibration([edge])
        assert hooks.multi_device_calibration_size(device) == 1
        device.setMultiDeviceCalibration([])
        assert hooks.multi_device_calibration_size(device) == 0
        device.setMultiDeviceCalibration(None)
        assert hooks.multi_device_calibration_size(device) is None
        edge.fromSocket = Socket.CAM_F
        with pytest.raises(RuntimeError, match="refused"):
            device.setMultiDeviceCalibration((edge,))

    def test_cba_calibration(self, device):
        assert device.isCBAEepromAvailable(Socket.CAM_A) and not device.isCBAEepromAvailable(Socket.CAM_B)
        cba = device.readCBACalibration(Socket.CAM_A)
        assert isinstance(cba, v.CBACalibrationHandler) and not isinstance(cba, v.CalibrationHandler)
        assert Socket.CBA in cba.getEepromData().cameraData
        assert device.tryFlashCBACalibration(cba, Socket.CAM_A) is True
        assert device.tryFlashCBACalibration(cba, Socket.CAM_B) is False
        with pytest.raises(v.EepromError, match="has no EEPROM"):
            device.readCBACalibration2(Socket.CAM_B)
        device.factoryResetCBACalibration(Socket.CAM_A)
        assert device.readFactoryCBACalibrationOrDefault(Socket.CAM_A).getEepromData().boardName == "EMULATED-CBA"

    def test_ccm_eeprom_raw(self, device, monkeypatch):
        start = device.readCcmEepromRaw(Socket.CAM_A, 4)
        assert start == device.readCcmEepromRaw(Socket.CAM_A, 4, 0) and len(start) == 4
        assert device.readCcmEepromRaw(Socket.CAM_A, 0) == b""
        with pytest.raises(v.EepromError, match="outside"):
            device.readCcmEepromRaw(Socket.CAM_A, 8, 252)
        with pytest.raises(TypeError):
            device.writeCcmEepromRaw(Socket.CAM_A, bytearray(b"x"))
        monkeypatch.setenv("VANTREL_ALLOW_FACTORY_FLASHING", "1")
        device.writeCcmEepromRaw(Socket.CAM_A, b"\xaa\xbb")
        assert device.readCcmEepromRaw(Socket.CAM_A, 2) == b"\xaa\xbb"
        device.writeCcmEepromRaw(Socket.CAM_A, b"")


class TestLockRelease:
    @pytest.mark.timeout(30)
    def test_other_threads_run_during_a_health_check(self, emulated_devices):
        config = v.HealthCheckConfig(powerSupplyCheckDuration=0.3)
        _, _, ticks = ticks_during(lambda: v.DeviceBase.performHealthCheck(emulated_devices[0], config))
        assert ticks > 0
