"""One open device used from several threads at once: queries, settings,
callbacks and calibration race without a crash; close ends every user with
the documented error."""

import vantrel as v


def test_queries_and_settings_from_several_threads(device, hammer):
    def settings():
        device.setLogLevel(v.LogLevel.WARN)
        device.setLogOutputLevel(v.LogLevel.ERR)
        device.setXLinkChunkSize(1024)
        device.setSystemInformationLoggingRate(2.0)

    def queries():
        device.getLogLevel()
        device.getDeviceInfo()
        device.getConnectedCameras()
        device.getChipTemperature()
        device.getXLinkChunkSize()
        device.isPipelineRunning()

    def callbacks():
        device.removeLogCallback(device.addLogCallback(lambda message: None))

    def calibration():
        calibration = device.readCalibration()
        calibration.getEepromData()

    hammer(settings, queries, queries, callbacks, calibration)
    assert device.getLogLevel() == v.LogLevel.WARN
    assert device.getXLinkChunkSize() == 1024
    assert device.getLogOutputLevel() == v.LogLevel.ERR and device.getSystemInformationLoggingRate() == 2.0


def test_close_while_others_use_the_device(emulated_devices, hammer):
    device = v.Device(emulated_devices[0])
    # A RuntimeError is the documented end: the device was closed.
    hammer(
        lambda: device.getChipTemperature(),
        lambda: device.getConnectedCameras(),
        lambda: device.setLogLevel(v.LogLevel.INFO),
        ends=RuntimeError,
        then=device.close,
    )
    assert device.isClosed()
