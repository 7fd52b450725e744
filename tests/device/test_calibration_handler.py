"""CalibrationHandler and CBACalibrationHandler: record copies, JSON and files,
camera and extrinsics operations, validation and the refused file format."""

import itertools
import math

import pytest
import vantrel as v

S = v.CameraBoardSocket
IDENTITY = [[1.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]]
ROT_Z_90 = [[0.0, -1.0, 0.0], [1.0, 0.0, 0.0], [0.0, 0.0, 1.0]]


def k(f, cx, cy):
    return [[f, 0.0, cx], [0.0, f, cy], [0.0, 0.0, 1.0]]


def approx_matrix(expected, tol=1e-5):
    return [pytest.approx(row, abs=tol) for row in expected]


@pytest.fixture
def handler():
    """CAM_B -> CAM_C (Rz 90, 10 cm along x), CAM_C -> CAM_A (5 cm along y), IMU -> CAM_C."""
    h = v.CalibrationHandler()
    for socket in (S.CAM_A, S.CAM_B, S.CAM_C):
        h.setCameraIntrinsics(socket, k(800.0, 640.0, 400.0), 1280, 800)
        h.setFov(socket, 77.5)
    h.setCameraExtrinsics(S.CAM_B, S.CAM_C, ROT_Z_90, [10.0, 0.0, 0.0], [9.0, 0.0, 0.0])
    h.setCameraExtrinsics(S.CAM_C, S.CAM_A, IDENTITY, [0.0, 5.0, 0.0])
    h.setImuExtrinsics(S.CAM_C, IDENTITY, [0.0, -1.0, 0.0])
    return h


def test_default_handler_holds_the_default_record():
    h = v.CalibrationHandler()
    assert h.hasCalibrationData() is False
    data = h.getEepromData()
    assert data.version == 7 and data.cameraData == {} and data.stereoUseSpecTranslation is True
    assert h.getImuParameters().accelerometer == [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0]]
    h.validateCalibrationHandler()


def test_records_are_copied_in_and_out(handler):
    data = handler.getEepromData()
    other = handler.getEepromData()
    assert data is not other
    data.boardName = "changed"
    assert handler.getEepromData().boardName == ""
    built = v.CalibrationHandler(data)
    data.boardName = "again"
    assert built.getEepromData().boardName == "changed"


@pytest.mark.parametrize(
    ("args", "expected"),
    [
        ((), k(800.0, 640.0, 400.0)),
        ((640, 400), k(400.0, 320.0, 200.0)),
        (((640, 400),), k(400.0, 320.0, 200.0)),
        ((v.Size2f(640.0, 400.0),), k(400.0, 320.0, 200.0)),
        ((640, 480), k(480.0, 320.0, 240.0)),  # scaled by 0.6, width cropped
        ((-1, -1, v.Point2f(10.0, 20.0), v.Point2f(110.0, 220.0)), k(800.0, 630.0, 380.0)),
    ],
)
def test_intrinsics_at_any_size(handler, args, expected):
    assert handler.getCameraIntrinsics(S.CAM_B, *args) == approx_matrix(expected)


def test_intrinsics_keywords_and_without_aspect_ratio(handler):
    got = handler.getCameraIntrinsics(cameraId=S.CAM_B, resizeWidth=640, resizeHeight=480, keepAspectRatio=False)
    assert got == approx_matrix([[400.0, 0.0, 320.0], [0.0, 480.0, 240.0], [0.0, 0.0, 1.0]])
    assert handler.getDefaultIntrinsics(S.CAM_B) == (k(800.0, 640.0, 400.0), 1280, 800)
    assert handler.getFov(S.CAM_B) == pytest.approx(77.5)
    assert handler.getFov(S.CAM_B, useSpec=False) == pytest.approx(math.degrees(2 * math.atan(640 / 800)), abs=1e-4)
    assert handler.getDistortionCoefficients(S.CAM_B) == [0.0] * 14
    assert handler.getCameraWithLowestId() == S.CAM_A
    with pytest.raises(RuntimeError, match="There is no calibration of camera CAM_D"):
        handler.getCameraIntrinsics(S.CAM_D)


def test_extrinsics_chain_inverse_and_units(handler):
    expected = [[0, 1, 0, -5], [-1, 0, 0, 10], [0, 0, 1, 0], [0, 0, 0, 1]]
    assert handler.getCameraExtrinsics(S.CAM_A, S.CAM_B) == approx_matrix(expected)
    mm = handler.getCameraExtrinsics(S.CAM_A, S.CAM_B, unit=v.LengthUnit.MILLIMETER)
    assert [row[3] for row in mm] == pytest.approx([-50, 100, 0, 1])
    matrix, origin = handler.getExtrinsicsToOrigin(S.CAM_B)
    assert (
        origin == S.CAM_A and len(matrix) == 4 and all(len(r) == 4 and all(type(x) is float for x in r) for r in matrix)
    )
    assert handler.getCameraToImuExtrinsics(S.CAM_A) == approx_matrix(
        [[1, 0, 0, 0], [0, 1, 0, -4], [0, 0, 1, 0], [0, 0, 0, 1]]
    )
    # Design translations by default for translation vectors and baselines.
    assert handler.getCameraTranslationVector(S.CAM_B, S.CAM_A) == pytest.approx([9, 0, 0])
    assert handler.getBaselineDistance(S.CAM_B, S.CAM_A, useSpecTranslation=False) == pytest.approx(math.sqrt(125))
    assert handler.getBaselineDistance(S.CAM_B, S.CAM_A, unit=v.LengthUnit.MILLIMETER) == pytest.approx(90)
    handler.updateCameraExtrinsics(S.CAM_C, S.CAM_A, IDENTITY, [0.0, 6.0, 0.0])
    assert handler.getCameraTranslationVector(S.CAM_C, S.CAM_A, False) == pytest.approx([0, 6, 0])
    with pytest.raises(RuntimeError, match="no extrinsics link from CAM_A to CAM_B"):
        handler.updateCameraExtrinsics(S.CAM_A, S.CAM_B, IDENTITY, [0.0, 0.0, 0.0])


def test_json_round_trip_and_files(handler, tmp_path):
    handler.setBoardInfo("device", "product", "board", "R1", "conf", "hw", "", 2**64 - 1, 2**32 - 1, "custom")
    handler.setDistortionCoefficients(S.CAM_A, [0.1, -0.2, 1e-7, 0.3])
    handler.setLensPosition(S.CAM_A, 255)
    handler.setStereoLeft(S.CAM_B, IDENTITY)
    handler.setStereoRight(S.CAM_C, ROT_Z_90)
    handler.setAccelerometerCalibration([[1.0, 0.0, 0.0, 0.02], [0.0, 1.0, 0.0, 0.0], [0.0, 0.0, 1.0, 0.0]])
    json = handler.eepromToJson()
    assert isinstance(json, dict) and json["batchTime"] == 2**64 - 1
    again = v.CalibrationHandler.fromJson(json)
    assert again.eepromToJson() == json
    assert again.getDistortionCoefficients(S.CAM_A)[:4] == handler.getDistortionCoefficients(S.CAM_A)[:4]
    for path in (tmp_path / "calib.json", str(tmp_path / "calib2.json")):
        assert handler.eepromToJsonFile(path) is True
        assert v.CalibrationHandler(path).eepromToJson() == json
        assert v.CalibrationHandler(path, validateExtrinsics=False).eepromToJson() == json
    assert handler.eepromToJsonFile(tmp_path / "missing" / "calib.json") is False


def test_refusals(handler, tmp_path):
    with pytest.raises(RuntimeError, match="Unsupported format"):
        v.CalibrationHandler(tmp_path / "old.calib", tmp_path / "board.json")
    with pytest.raises(RuntimeError, match="Cannot open calibration file"):
        v.CalibrationHandler(tmp_path / "absent.json")
    (tmp_path / "bad.json").write_text("{")
    with pytest.raises(RuntimeError, match="is not valid JSON"):
        v.CalibrationHandler(tmp_path / "bad.json")
    with pytest.raises(ValueError, match="'cameraData\\[0\\]\\[1\\].width' is out of range"):
        json = handler.eepromToJson()
        json["cameraData"][0][1]["width"] = 70000
        v.CalibrationHandler.fromJson(json)
    with pytest.raises(TypeError):
        v.CalibrationHandler.fromJson({1, 2})
    for bad in (256, -1):
        with pytest.raises(TypeError):
            handler.setLensPosition(S.CAM_A, bad)
    with pytest.raises(ValueError, match="must be 3x3"):
        handler.setCameraExtrinsics(S.CAM_A, S.CAM_B, [[1.0]], [0.0, 0.0, 0.0])


def test_validation_reports_what_is_wrong(handler):
    handler.setCameraExtrinsics(S.CAM_A, S.CAM_B, IDENTITY, [1.0, 0.0, 0.0])
    assert handler.validateCameraArray() is False
    assert handler.validateCalibrationHandler(False) is None
    with pytest.raises(RuntimeError, match="Calibration is not valid: .*form a loop"):
        handler.validateCalibrationHandler()
    with pytest.raises(RuntimeError, match="extrinsics are not valid"):
        v.CalibrationHandler.fromJson(handler.eepromToJson())
    v.CalibrationHandler.fromJson(handler.eepromToJson(), False)
    v.CalibrationHandler(handler.getEepromData(), validateExtrinsics=None)


def test_single_camera_handler():
    cba = v.CBACalibrationHandler()
    assert not isinstance(cba, v.CalibrationHandler)
    for name in (
        "getCameraExtrinsics",
        "getExtrinsicsToOrigin",
        "getBaselineDistance",
        "setBoardInfo",
        "validateCameraArray",
    ):
        assert not hasattr(cba, name)
    cba.setCameraIntrinsics(k(1000.0, 960.0, 540.0), (1920, 1080))
    cba.setLensPosition(255)
    assert cba.hasCameraCalibration() and cba.getSourceWidth() == 1920
    assert cba.getCameraIntrinsics(960, 540) == approx_matrix(k(500.0, 480.0, 270.0))
    back = v.CBACalibrationHandler.fromJson(cba.eepromToJson())
    assert type(back) is v.CBACalibrationHandler and back.getLensPosition() == 255
    with pytest.raises(TypeError):
        cba.setLensPosition(256)


def test_emulated_factory_calibration_survives_the_eeprom(emulated_devices):
    with v.Device(emulated_devices[0]) as device:
        factory = device.readFactoryCalibration()
        factory.validateCalibrationHandler()
        assert factory.getBaselineDistance() == pytest.approx(7.5)
        assert factory.getStereoLeftCameraId() == S.CAM_B
        factory.setCameraIntrinsics(S.CAM_B, k(801.25, 640.5, 399.75), 1280, 800)
        factory.setDistortionCoefficients(S.CAM_B, [0.1, -0.05, 0.001, 0.002, 0.01])
        device.flashCalibration(factory)
        assert device.readCalibration().eepromToJson() == factory.eepromToJson()
        assert bytes(device.readCalibrationRaw()).startswith(b"VANTREL-EMULATED-EEPROM")


def test_concurrent_setters_and_readers(hammer):
    h = v.CalibrationHandler()
    h.setCameraIntrinsics(S.CAM_A, k(800.0, 640.0, 400.0), 1280, 800)

    counter = itertools.count()

    def writer():
        i = next(counter)
        h.setProductName("p" * (i % 50))
        h.setCameraIntrinsics(S.CAM_B, k(800.0 + i % 7, 640.0, 400.0), 1280, 800)

    def reader():
        h.getEepromData()
        h.eepromToJson()

    hammer(writer, writer, reader)
    assert h.hasCameraCalibration(S.CAM_B)
    # Whole values, each one a writer gave.
    name = h.getEepromData().productName
    assert name == "p" * len(name) and len(name) < 50
    intrinsics = h.getCameraIntrinsics(S.CAM_B)
    assert intrinsics in [approx_matrix(k(800.0 + i, 640.0, 400.0)) for i in range(7)]
    assert h.getEepromData().productName == name and h.getCameraIntrinsics(S.CAM_B) == intrinsics
