import math
import pickle

import numpy as np
import pytest
import vantrel as v

S = v.CameraBoardSocket
U = v.LengthUnit
EPSILON_DEFAULT = 9.999999974752427e-07
IDENTITY3 = [[1.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]]
AFFINE_IDENTITY = [[1.0, 0.0, 0.0, 0.0], [0.0, 1.0, 0.0, 0.0], [0.0, 0.0, 1.0, 0.0]]


def rotation_z(degrees):
    t = math.radians(degrees)
    return [[math.cos(t), -math.sin(t), 0.0], [math.sin(t), math.cos(t), 0.0], [0.0, 0.0, 1.0]]


def point(p):
    return (p.x, p.y, p.z)


def extrinsics(degrees=30, translation=(1.0, 2.0, 3.0), socket=S.CAM_A, unit=U.CENTIMETER):
    return v.Extrinsics(rotation_z(degrees), v.Point3f(*translation), socket, unit)


# Extrinsics


def test_default_extrinsics():
    e = v.Extrinsics()
    assert e.rotationMatrix == [] and point(e.translation) == (0, 0, 0) and point(e.specTranslation) == (0, 0, 0)
    assert e.toCameraSocket == S.AUTO and e.toDeviceId == "" and e.lengthUnit == U.CENTIMETER


def test_field_semantics():
    e = v.Extrinsics()
    e.translation.x = 5.0  # a view into the record
    assert e.translation.x == 5.0
    e.rotationMatrix = [[2.0]]  # any shape is stored
    e.rotationMatrix[0][0] = 9.0  # a copy
    assert e.rotationMatrix == [[2.0]]
    translation = e.translation
    del e
    assert translation.x == 5.0  # the view keeps its record alive
    with pytest.raises(TypeError):
        v.Extrinsics().toCameraSocket = 0


def test_constructors():
    e = v.Extrinsics(rotation_z(90), v.Point3f(1, 2, 3), S.CAM_B)
    assert e.lengthUnit == U.CENTIMETER and e.toCameraSocket == S.CAM_B and point(e.translation) == (1, 2, 3)
    assert np.allclose(e.rotationMatrix, rotation_z(90), atol=1e-7)
    m = [[0.0, -1.0, 0.0, 4.0], [1.0, 0.0, 0.0, 5.0], [0.0, 0.0, 1.0, 6.0], [0.0, 0.0, 0.0, 1.0]]
    split = v.Extrinsics(m, S.CAM_C, U.MILLIMETER)
    assert split.rotationMatrix == [row[:3] for row in m[:3]] and point(split.translation) == (4, 5, 6)
    assert split.lengthUnit == U.MILLIMETER and split.toCameraSocket == S.CAM_C
    by_name = v.Extrinsics(extrinsicsMatrix=m, toCameraSocket=S.CAM_C)
    assert by_name.lengthUnit == U.CENTIMETER
    with pytest.raises(ValueError):
        v.Extrinsics([[1.0, 0.0], [0.0, 1.0]], S.CAM_A)


def test_transformation_matrix_and_units():
    e = extrinsics(translation=(100.0, 0.0, -50.0))
    matrix = e.getTransformationMatrix()  # False, CENTIMETER
    assert len(matrix) == 4 and all(len(row) == 4 for row in matrix)
    assert np.allclose(np.array(matrix)[:3, :3], rotation_z(30), atol=1e-6)
    assert [row[3] for row in matrix] == [100.0, 0.0, -50.0, 1.0] and matrix[3][:3] == [0, 0, 0]
    assert [row[3] for row in e.getTransformationMatrix(False, U.METER)] == pytest.approx([1.0, 0.0, -0.5, 1.0])
    assert [row[3] for row in e.getTransformationMatrix(unit=U.MILLIMETER)] == pytest.approx([1000.0, 0.0, -500.0, 1.0])
    assert e.getTranslationVector(False, U.INCH) == pytest.approx([39.3701, 0.0, -19.68505], rel=1e-6)
    assert e.getTranslationVector() == [100.0, 0.0, -50.0]


def test_inverses():
    e = extrinsics(degrees=40, translation=(3.0, -2.0, 7.0))
    forward = np.array(e.getTransformationMatrix())
    inverse = np.array(e.getInverseTransformationMatrix())
    assert np.allclose(forward @ inverse, np.eye(4), atol=1e-5)
    assert np.allclose(inverse[3], [0, 0, 0, 1])
    assert np.allclose(np.array(e.getRotationMatrix()) @ np.array(e.getInverseRotationMatrix()), np.eye(3), atol=1e-6)
    in_meters = np.array(e.getInverseTransformationMatrix(False, U.METER))
    assert np.allclose(in_meters[:3, 3], inverse[:3, 3] / 100, atol=1e-7)


def test_spec_translation():
    e = extrinsics()
    e.setTranslationVector(v.Point3f(1, 2, 3), U.METER, True)  # unit second, flag third
    assert point(e.specTranslation) == (100, 200, 300) and point(e.translation) == (1, 2, 3)
    assert e.getTranslationVector(True, U.METER) == pytest.approx([1, 2, 3])
    assert [row[3] for row in e.getTransformationMatrix(useSpecTranslation=True)][:3] == [100, 200, 300]
    e.setTranslationVector(v.Point3f(5, 0, 0), unit=U.MILLIMETER)
    assert point(e.translation) == pytest.approx((0.5, 0, 0))


def test_with_length_unit():
    e = extrinsics(translation=(10.0, 20.0, 30.0))
    e.specTranslation = v.Point3f(1, 1, 1)
    m = e.withLengthUnit(U.MILLIMETER)
    assert (
        m.lengthUnit == U.MILLIMETER
        and point(m.translation) == (100, 200, 300)
        and point(m.specTranslation) == (10, 10, 10)
    )
    assert e.lengthUnit == U.CENTIMETER and m.isEqualExtrinsics(e)
    assert np.allclose(m.getTransformationMatrix(False, U.METER), e.getTransformationMatrix(False, U.METER))


def test_set_transformation_matrix():
    e = v.Extrinsics()
    source = np.eye(4)
    source[:3, :3] = rotation_z(15)
    source[:3, 3] = [0.1, 0.2, 0.3]
    e.setTransformationMatrix(source.tolist(), U.METER)
    assert e.lengthUnit == U.CENTIMETER and point(e.translation) == pytest.approx((10, 20, 30))
    assert np.allclose(e.getTransformationMatrix(False, U.METER), source, atol=1e-6)
    with pytest.raises(ValueError):
        e.setTransformationMatrix([[1, 0, 0], [0, 1, 0], [0, 0, 1]])


def test_is_equal_extrinsics_uses_the_default_epsilon():
    a = extrinsics(translation=(1.0, 2.0, 3.0))
    b = extrinsics(translation=(1.0, 2.0, 3.0))
    b.translation.x = 1.0 + 2e-7  # below 1e-6 after float rounding
    assert a.isEqualExtrinsics(b)
    b.translation.x = 1.0 + 3e-6
    assert not a.isEqualExtrinsics(b) and a.isEqualExtrinsics(b, 1e-5) and a.isEqualExtrinsics(b, epsilon=1e-5)
    assert not a.isEqualExtrinsics(extrinsics(degrees=31))
    assert a.isEqualExtrinsics(a.withLengthUnit(U.METER))  # compared in one unit


@pytest.mark.parametrize(
    "rotation, valid",
    [
        (IDENTITY3, True),
        (rotation_z(73), True),
        ([], False),
        ([[2, 0, 0], [0, 1, 0], [0, 0, 1]], False),
        ([[1, 0, 0], [0, 1, 0], [0, 0, -1]], False),  # a reflection
        ([[math.nan, 0, 0], [0, 1, 0], [0, 0, 1]], False),
        ([[1, 0], [0, 1]], False),
        ([[1, 0, 0], [0, 1, 0]], False),
    ],
)
def test_has_valid_rotation_matrix(rotation, valid):
    e = v.Extrinsics()
    e.rotationMatrix = rotation
    assert e.hasValidRotationMatrix() is valid


@pytest.mark.parametrize(
    "a, b, compatible",
    [
        ((S.CAM_A, ""), (S.CAM_A, ""), True),
        ((S.CAM_A, ""), (S.CAM_B, ""), False),
        ((S.AUTO, ""), (S.CAM_B, ""), True),
        ((S.CAM_A, "dev1"), (S.CAM_A, ""), True),
        ((S.CAM_A, "dev1"), (S.CAM_A, "dev2"), False),
        ((S.CAM_A, "dev1"), (S.AUTO, "dev1"), True),
    ],
)
def test_has_compatible_coordinate_system(a, b, compatible):
    first, second = v.Extrinsics(), v.Extrinsics()
    first.toCameraSocket, first.toDeviceId = a
    second.toCameraSocket, second.toDeviceId = b
    assert first.hasCompatibleCoordinateSystem(second) is compatible
    assert second.hasCompatibleCoordinateSystem(to=first) is compatible


def test_extrinsics_transformation_between_two_cameras():
    b_to_a = extrinsics(degrees=10, translation=(-7.5, 0.0, 0.0))
    c_to_a = extrinsics(degrees=-5, translation=(7.5, 0.5, 0.0))
    b_to_c = np.array(b_to_a.getExtrinsicsTransformationTo(c_to_a))
    assert b_to_c.shape == (4, 4)
    p = np.array([10.0, -3.0, 200.0, 1.0])
    via_a = np.linalg.inv(np.array(c_to_a.getTransformationMatrix())) @ (np.array(b_to_a.getTransformationMatrix()) @ p)
    assert np.allclose(b_to_c @ p, via_a, atol=1e-3)
    in_meters = np.array(b_to_a.getExtrinsicsTransformationTo(c_to_a, False, U.METER))
    assert np.allclose(in_meters[:3, 3], b_to_c[:3, 3] / 100, atol=1e-6)
    assert np.allclose(b_to_a.getExtrinsicsTransformationTo(b_to_a), np.eye(4), atol=1e-6)
    elsewhere = extrinsics(socket=S.CAM_D)
    with pytest.raises(RuntimeError):
        b_to_a.getExtrinsicsTransformationTo(elsewhere)


def test_rotation_getters_refuse_other_shapes():
    e = v.Extrinsics()
    assert e.getRotationMatrix() == IDENTITY3  # unset: the identity
    e.rotationMatrix = [[1.0]]
    with pytest.raises(ValueError):
        e.getRotationMatrix()
    with pytest.raises(ValueError):
        e.getTransformationMatrix()
    e.rotationMatrix = [[0.0] * 3] * 3
    with pytest.raises(RuntimeError):
        e.getInverseRotationMatrix()


# Other records


def test_eeprom_data_defaults():
    e = v.EepromData()
    assert e.version == 7 and e.batchTime == 0 and e.boardOptions == 0
    assert [
        getattr(e, name)
        for name in (
            "productName",
            "boardCustom",
            "boardName",
            "boardRev",
            "boardConf",
            "hardwareConf",
            "deviceName",
            "batchName",
        )
    ] == [""] * 8
    assert e.cameraData == {} and list(e.miscellaneousData) == []
    assert e.stereoUseSpecTranslation is True and e.stereoEnableDistortionCorrection is False
    assert e.verticalCameraSocket == S.AUTO
    rect = e.stereoRectificationData
    assert (rect.leftCameraSocket, rect.rightCameraSocket) == (S.AUTO, S.AUTO)
    assert rect.rectifiedRotationLeft == [] and rect.rectifiedRotationRight == []
    for ext in (e.imuExtrinsics, e.housingExtrinsics):
        assert ext.rotationMatrix == [] and ext.toCameraSocket == S.AUTO and ext.lengthUnit == U.CENTIMETER
    assert e.imuCalibrationParams.accelerometer == AFFINE_IDENTITY


def test_imu_calibration_defaults_and_aliases():
    params = v.ImuCalibrationParams()
    assert params.accelerometer == AFFINE_IDENTITY and params.gyroscope == AFFINE_IDENTITY
    assert params.noise.name == ""
    assert params.noise.accelerometer.x.noiseDensity == 0.0 and params.noise.gyroscope.z.biasStability == 0.0
    assert v.ImuParameters is v.ImuCalibrationParams and v.ImuModelParams is v.ImuNoiseParameters
    assert v.ImuParameters.__name__ == "ImuCalibrationParams"


def test_nested_records_are_views():
    e = v.EepromData()
    e.imuCalibrationParams.noise.gyroscope.y.randomWalk = 0.5
    assert e.imuCalibrationParams.noise.gyroscope.y.randomWalk == 0.5
    e.housingExtrinsics.translation.z = 4.0
    assert e.housingExtrinsics.translation.z == 4.0
    e.miscellaneousData.append(7)
    assert list(e.miscellaneousData) == [7]
    multi = v.MultiDeviceExtrinsics()
    assert multi.fromDeviceId == "" and multi.fromSocket == S.AUTO
    multi.extrinsics.toDeviceId = "other"
    assert multi.extrinsics.toDeviceId == "other"
    params = v.ImuCalibrationParams()
    params.accelerometer[0][0] = 5.0  # matrices read as copies
    assert params.accelerometer == AFFINE_IDENTITY
    params.gyroscope = [[2.0, 0.0, 0.0, 0.1]]
    assert params.gyroscope == [[2.0, 0.0, 0.0, pytest.approx(0.1)]]


def test_camera_data_values_are_copies():
    e = v.EepromData()
    info = v.CameraInfo()
    info.width = 1280
    e.cameraData = {S.CAM_A: info, S.CAM_B: v.CameraInfo()}
    read = e.cameraData
    assert set(read) == {S.CAM_A, S.CAM_B} and read[S.CAM_A].width == 1280
    read[S.CAM_A].width = 1  # a copy: the record keeps its entry
    del read[S.CAM_B]
    assert e.cameraData[S.CAM_A].width == 1280 and len(e.cameraData) == 2
    e.cameraData = {}
    assert read[S.CAM_A].width == 1 and e.cameraData == {}  # earlier copies outlive the replaced map
    with pytest.raises(TypeError):
        e.cameraData = {0: v.CameraInfo()}


def test_camera_info():
    info = v.CameraInfo()
    assert (info.width, info.height, info.lensPosition, info.specHfovDeg) == (0, 0, 0, 0.0)
    assert info.cameraType == v.CameraModel.Perspective and info.intrinsicMatrix == [] and info.distortionCoeff == []
    info.lensPosition = 255
    info.width = 65535
    for bad in (256, -1, 1.5):
        with pytest.raises(TypeError):
            info.lensPosition = bad
    with pytest.raises(TypeError):
        info.height = 65536
    assert (info.lensPosition, info.width) == (255, 65535)
    info.cameraType = v.CameraModel(4)
    assert info.cameraType == v.CameraModel.Cylindrical and v.CameraModel.Cylindrical.value == 4


@pytest.mark.parametrize(
    "record, field, bad",
    [
        (v.EepromData, "version", -1),
        (v.EepromData, "batchTime", 2**64),
        (v.EepromData, "boardOptions", 1.0),
        (v.EepromData, "verticalCameraSocket", 1),
        (v.StereoRectification, "leftCameraSocket", 0),
        (v.Extrinsics, "lengthUnit", 1),
        (v.ImuNoiseParameters, "name", 3),
    ],
)
def test_fields_refuse_values_of_other_types(record, field, bad):
    obj = record()
    before = getattr(obj, field)
    with pytest.raises(TypeError):
        setattr(obj, field, bad)
    assert getattr(obj, field) == before


RECORDS = [
    v.StereoRectification,
    v.Extrinsics,
    v.MultiDeviceExtrinsics,
    v.CameraInfo,
    v.AccelAxisNoiseParams,
    v.GyroAxisNoiseParams,
    v.AccelerometerNoiseParams,
    v.GyroscopeNoiseParams,
    v.ImuNoiseParameters,
    v.ImuCalibrationParams,
    v.EepromData,
]


@pytest.mark.parametrize("record", RECORDS, ids=lambda r: r.__name__)
def test_records_do_not_pickle(record):
    with pytest.raises(TypeError):
        pickle.dumps(record())
