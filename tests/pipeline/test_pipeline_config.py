import pathlib

import pytest
import vantrel

RC = vantrel.RecordConfig


def test_global_properties():
    g = vantrel.GlobalProperties()
    assert (g.pipelineName, g.pipelineVersion) == (None, None)
    g.pipelineName = "demo"
    assert g.pipelineName == "demo"
    g.pipelineName = None
    assert g.pipelineName is None


def test_device_properties_defaults():
    d = vantrel.DeviceProperties()
    assert (d.leonCssFrequencyHz, d.leonMssFrequencyHz) == (700000000.0, 700000000.0)
    assert (d.xlinkChunkSize, d.sippBufferSize, d.sippDmaBufferSize, d.eepromId) == (-1, 18432, 16384, 0)
    assert d.cameraTuningBlobSize is None and d.cameraTuningBlobUri == ""
    for field, value in [("sippBufferSize", -1), ("eepromId", 2**32), ("xlinkChunkSize", 2**31)]:
        with pytest.raises(TypeError):
            setattr(d, field, value)


def test_device_properties_merge():
    target = vantrel.DeviceProperties()
    target.cameraTuningBlobUri = "keep"
    source = vantrel.DeviceProperties()
    source.cameraTuningBlobUri = "ignored"
    source.xlinkChunkSize = 0
    source.leonMssFrequencyHz = 1.0
    merged = target.setFrom(source)
    assert merged is not target
    assert (merged.cameraTuningBlobUri, merged.xlinkChunkSize, merged.leonMssFrequencyHz) == ("keep", 0, 1.0)
    assert target.cameraTuningBlobUri == "keep" and target.xlinkChunkSize == 0
    source.cameraTuningBlobSize = 10
    target.setFrom(source)
    assert (target.cameraTuningBlobUri, target.cameraTuningBlobSize) == ("ignored", 10)
    assert target.setFrom(target).cameraTuningBlobSize == 10
    with pytest.raises((TypeError, RuntimeError)):
        target.setFrom(None)


def test_record_config_defaults_and_views():
    config = RC()
    assert config.state == RC.RecordReplayState.NONE and int(config.state) == 2
    assert config.outputDir == pathlib.Path("")
    assert config.compressionLevel == RC.CompressionLevel.DEFAULT and int(config.compressionLevel) == 3
    assert config.syncCameraOutputs is True
    encoding = config.videoEncoding
    assert (encoding.enabled, encoding.bitrate, encoding.lossless, encoding.quality) == (True, 0, False, 80)
    assert int(encoding.profile) == 2
    encoding.quality = 55
    assert config.videoEncoding.quality == 55
    fresh = RC.VideoEncoding()
    assert fresh.quality == 80
    config.videoEncoding = fresh
    assert config.videoEncoding.quality == 80
    config.outputDir = b"/tmp/rec"
    assert config.outputDir == pathlib.Path("/tmp/rec")


@pytest.mark.parametrize(
    "member, value",
    [
        (RC.RecordReplayState.RECORD, 0),
        (RC.RecordReplayState.REPLAY, 1),
        (RC.RecordReplayState.NONE, 2),
        (RC.CompressionLevel.SLOWEST, 5),
        (RC.CompressionLevel.NONE, 0),
        (vantrel.Pipeline.AutoCalibrationMode.ON_START, 1),
        (vantrel.Pipeline.AutoCalibrationMode.CONTINUOUS, 2),
    ],
)
def test_enumerations(member, value):
    assert int(member) == value and type(member)(value) == member


def test_record_replay_state_lists_none_first():
    assert list(RC.RecordReplayState.__members__) == ["NONE", "RECORD", "REPLAY"]


def test_pipeline_property_accessors_copy(host_pipeline):
    g = vantrel.GlobalProperties()
    g.pipelineVersion = "1.2"
    host_pipeline.setGlobalProperties(g)
    g.pipelineVersion = "changed"
    assert host_pipeline.getGlobalProperties().pipelineVersion == "1.2"
    d = vantrel.DeviceProperties()
    d.sippBufferSize = 1
    host_pipeline.setDefaultDeviceProperties(d)
    assert host_pipeline.getDefaultDeviceProperties().sippBufferSize == 1
    host_pipeline.setXLinkChunkSize(0)
    host_pipeline.setSippBufferSize(5)
    host_pipeline.setSippDmaBufferSize(6)
    host = host_pipeline.getDefaultDeviceProperties()
    assert (host.xlinkChunkSize, host.sippBufferSize, host.sippDmaBufferSize) == (0, 5, 6)
    with pytest.raises(TypeError):
        host_pipeline.setGlobalProperties(None)


def test_camera_tuning_blob(host_pipeline, tmp_path):
    blob = tmp_path / "tuning.bin"
    blob.write_bytes(b"\0" * 10)
    host_pipeline.setCameraTuningBlobPath(blob)
    properties = host_pipeline.getDefaultDeviceProperties()
    assert properties.cameraTuningBlobSize == 10 and properties.cameraTuningBlobUri


def test_settings_and_flags(host_pipeline):
    host_pipeline.setAutoCalibrationMode(vantrel.Pipeline.AutoCalibrationMode.CONTINUOUS)
    assert host_pipeline.getAutoCalibrationMode() == vantrel.Pipeline.AutoCalibrationMode.CONTINUOUS
    host_pipeline.setStopOnDeviceLoss(False)
    assert not host_pipeline.getStopOnDeviceLoss()
    assert not host_pipeline.isHolisticRecordEnabled() and not host_pipeline.isHolisticReplayEnabled()
    host_pipeline.enableHolisticRecord(RC())
    assert host_pipeline.isHolisticRecordEnabled()
    with pytest.raises(RuntimeError):
        host_pipeline.enableHolisticReplay("/tmp/recording")
    assert not host_pipeline.isPipelineDebuggingEnabled()
    host_pipeline.enablePipelineDebugging()
    assert host_pipeline.isPipelineDebuggingEnabled()
    host_pipeline.enablePipelineDebugging(False)
    assert not host_pipeline.isPipelineDebuggingEnabled()
    host_pipeline.setDeviceStateCallback(lambda device, state: None)


def test_device_forms_refuse_non_devices(host_pipeline, no_devices):
    with pytest.raises(TypeError):
        host_pipeline.setXLinkChunkSize("device", 3)
    with pytest.raises(TypeError):
        host_pipeline.getDeviceState(None)
    with pytest.raises(RuntimeError, match="not found"):  # no emulated devices configured here
        host_pipeline.addDevice("EMULATED-0000000001")


def test_asset_manager_is_a_reference(host_pipeline):
    manager = host_pipeline.getAssetManager()
    assert isinstance(manager, vantrel.AssetManager)


def edge(source, target, socket=vantrel.CameraBoardSocket.CAM_A):
    e = vantrel.MultiDeviceExtrinsics()
    e.fromDeviceId = source
    e.fromSocket = socket
    e.extrinsics.toDeviceId = target
    e.extrinsics.toCameraSocket = socket
    return e


def test_device_properties_calibration_and_socket_maps():
    d = vantrel.DeviceProperties()
    assert d.calibData is None and d.cameraSocketTuningBlobSize == {} and d.cameraSocketTuningBlobUri == {}
    data = vantrel.EepromData()
    data.boardName = "board"
    d.calibData = data
    view = d.calibData
    view.boardName = "renamed"
    assert d.calibData.boardName == "renamed"
    d.calibData = None
    assert d.calibData is None and view.boardName == "renamed"  # the view keeps its value
    sizes = d.cameraSocketTuningBlobSize
    sizes[vantrel.CameraBoardSocket.CAM_A] = 10
    assert d.cameraSocketTuningBlobSize == {}
    d.cameraSocketTuningBlobSize = {vantrel.CameraBoardSocket.CAM_B: 20}
    assert d.cameraSocketTuningBlobSize == {vantrel.CameraBoardSocket.CAM_B: 20}


def test_merge_of_calibration_data_and_socket_maps():
    target = vantrel.DeviceProperties()
    data = vantrel.EepromData()
    data.boardName = "mine"
    target.calibData = data
    target.eepromId = 4
    target.cameraSocketTuningBlobUri = {vantrel.CameraBoardSocket.CAM_A: "a"}
    source = vantrel.DeviceProperties()
    target.setFrom(source)
    assert target.calibData.boardName == "mine" and target.eepromId == 4
    assert target.cameraSocketTuningBlobUri == {}
    source.calibData = vantrel.EepromData()
    source.eepromId = 9
    target.setFrom(source)
    assert target.calibData.boardName == "" and target.eepromId == 9


def test_global_multi_device_calibration_field():
    g = vantrel.GlobalProperties()
    assert g.multiDeviceCalibration is None
    g.multiDeviceCalibration = []
    assert g.multiDeviceCalibration == []
    g.multiDeviceCalibration = [edge("A", "B")]
    element = g.multiDeviceCalibration[0]
    element.fromDeviceId = "C"
    assert g.multiDeviceCalibration[0].fromDeviceId == "C"
    g.multiDeviceCalibration = None
    assert element.fromDeviceId == "C"


def test_eeprom_data_accessors(host_pipeline):
    assert host_pipeline.getEepromData() is None and not host_pipeline.isCalibrationDataAvailable()
    first = host_pipeline.getEepromId()
    data = vantrel.EepromData()
    data.boardName = "stored"
    host_pipeline.setEepromData(data)
    data.boardName = "changed"
    assert host_pipeline.getEepromData().boardName == "stored"
    assert host_pipeline.isCalibrationDataAvailable()
    assert host_pipeline.getEepromId() == first + 1
    host_pipeline.setEepromData(None)
    assert host_pipeline.getEepromData() is None


def test_world_constraints(host_pipeline, tmp_path):
    assert host_pipeline.getAutoCalibrationWorldConstraints() is None
    host_pipeline.setAutoCalibrationWorldConstraints(vantrel.WorldConstraints())
    assert isinstance(host_pipeline.getAutoCalibrationWorldConstraints(), vantrel.WorldConstraints)
    text = vantrel.WorldConstraints().toJson()
    host_pipeline.clearAutoCalibrationWorldConstraints()
    assert host_pipeline.getAutoCalibrationWorldConstraints() is None
    host_pipeline.setAutoCalibrationWorldConstraintsFromJson(text)
    assert host_pipeline.getAutoCalibrationWorldConstraints() is not None
    with pytest.raises(ValueError):
        host_pipeline.setAutoCalibrationWorldConstraintsFromJson("{not json")
    assert host_pipeline.getAutoCalibrationWorldConstraints() is not None  # unchanged by the failure
    path = tmp_path / "constraints.json"
    path.write_text(text)
    host_pipeline.clearAutoCalibrationWorldConstraints()
    host_pipeline.setAutoCalibrationWorldConstraintsFromFile(path)
    assert host_pipeline.getAutoCalibrationWorldConstraints() is not None
    with pytest.raises((ValueError, RuntimeError)):
        host_pipeline.setAutoCalibrationWorldConstraintsFromFile(tmp_path / "missing.json")


def test_multi_device_calibration(host_pipeline):
    assert host_pipeline.getMultiDeviceCalibration() is None
    host_pipeline.setMultiDeviceCalibration([edge("A", "B")])
    (stored,) = host_pipeline.getMultiDeviceCalibration()
    assert (stored.fromDeviceId, stored.extrinsics.toDeviceId) == ("A", "B")
    assert len(host_pipeline.getGlobalProperties().multiDeviceCalibration) == 1
    for graph in ([edge("", "B")], [edge("A", "A")], [edge("A", "B"), edge("A", "B")]):
        with pytest.raises(ValueError):
            host_pipeline.setMultiDeviceCalibration(graph)
    host_pipeline.clearMultiDeviceCalibration()
    assert host_pipeline.getMultiDeviceCalibration() is None
    host_pipeline.setMultiDeviceCalibration([])
    assert host_pipeline.getMultiDeviceCalibration() == []


def test_socket_tuning_blob(host_pipeline, tmp_path):
    blob = tmp_path / "socket.bin"
    blob.write_bytes(b"\0" * 4)
    host_pipeline.setCameraTuningBlobPath(vantrel.CameraBoardSocket.CAM_B, blob)
    properties = host_pipeline.getDefaultDeviceProperties()
    assert properties.cameraSocketTuningBlobSize == {vantrel.CameraBoardSocket.CAM_B: 4}
    assert vantrel.CameraBoardSocket.CAM_B in properties.cameraSocketTuningBlobUri


def device_forms(p):
    """The argument prefixes of an accessor's forms: the default one, and the device one when the pipeline has a device."""
    device = p.getDefaultDevice()
    return [()] if device is None else [(), (device,)]


def test_openvino_version_and_device_config(host_or_device_pipeline):
    p = host_or_device_pipeline
    version = vantrel.OpenVINO.Version
    for prefix in device_forms(p):
        config = p.getDeviceConfig(*prefix)
        assert isinstance(config, vantrel.Device.Config) and config.version == version.VERSION_UNIVERSAL
    p.setOpenVINOVersion(version=version.VERSION_2021_4)
    board = vantrel.BoardConfig()
    board.usb.productName = "configured"
    p.setBoardConfig(board)
    for prefix in device_forms(p):
        config = p.getDeviceConfig(*prefix)
        assert config.version == version.VERSION_2021_4 and config.board.usb.productName == "configured"


def test_board_config_forms_copy(host_or_device_pipeline):
    p = host_or_device_pipeline
    assert p.getBoardConfig().usb.productName == vantrel.BoardConfig().usb.productName
    for i, prefix in enumerate(device_forms(p)):
        board = vantrel.BoardConfig()
        board.usb.productName = f"board {i}"
        if prefix:
            p.setBoardConfig(device=prefix[0], board=board)
        else:
            p.setBoardConfig(board)
        board.usb.productName = "changed later"
        stored = p.getBoardConfig(*prefix)
        stored.usb.productName = "changed copy"
        assert p.getBoardConfig(*prefix).usb.productName == f"board {i}"


def test_calibration_data_forms(host_or_device_pipeline):
    p = host_or_device_pipeline
    for i, prefix in enumerate(device_forms(p)):
        data = vantrel.EepromData()
        data.boardName = f"calibrated {i}"
        handler = vantrel.CalibrationHandler(data)
        first = p.getEepromId(*prefix)
        p.setCalibrationData(*prefix, calibrationDataHandler=handler)
        assert p.isCalibrationDataAvailable(*prefix) and p.getEepromId(*prefix) == first + 1
        read = p.getCalibrationData(*prefix)
        assert isinstance(read, vantrel.CalibrationHandler)
        assert read.getEepromData().boardName == p.getEepromData(*prefix).boardName == f"calibrated {i}"


@pytest.mark.parametrize(
    "call, error, match",
    [
        (lambda p, d: p.getCalibrationData(), RuntimeError, "No calibration data is set"),
        (lambda p, d: p.getCalibrationData(d), RuntimeError, "No calibration data is set"),
        (lambda p, d: p.setBoardConfig(board=vantrel.BoardConfig()), TypeError, "incompatible"),
        (lambda p, d: p.setBoardConfig(d), TypeError, "incompatible"),
        (lambda p, d: p.setBoardConfig("device", vantrel.BoardConfig()), TypeError, "incompatible"),
        (lambda p, d: p.getDeviceConfig("device"), TypeError, "incompatible"),
        (lambda p, d: p.setOpenVINOVersion(3), TypeError, "incompatible"),
        (lambda p, d: p.setCalibrationData(vantrel.EepromData()), TypeError, "incompatible"),
        (lambda p, d: p.getBoardConfig(None), TypeError, None),
    ],
)
def test_configuration_accessor_errors(device_pipeline, call, error, match):
    with pytest.raises(error, match=match):
        call(device_pipeline, device_pipeline.getDefaultDevice())


@pytest.mark.parametrize(
    "call",
    [
        lambda p, d: p.getDeviceConfig(d),
        lambda p, d: p.setBoardConfig(d, vantrel.BoardConfig()),
        lambda p, d: p.getBoardConfig(d),
        lambda p, d: p.setCalibrationData(d, vantrel.CalibrationHandler()),
        lambda p, d: p.getCalibrationData(d),
    ],
)
def test_device_forms_refuse_devices_of_other_pipelines(host_pipeline, device, call):
    with pytest.raises(ValueError, match="not part of this pipeline"):
        call(host_pipeline, device)
