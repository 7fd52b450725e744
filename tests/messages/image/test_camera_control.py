"""CameraControl: defaults, command bits, setters and their read-back, records, enumerations, errors."""

from datetime import timedelta

import pytest
import vantrel as v

CC = v.CameraControl
Cmd = CC.Command


def test_new_message_defaults():
    c = CC()
    assert c.cmdMask == 0
    assert c.autoFocusMode == CC.AutoFocusMode.CONTINUOUS_VIDEO
    assert c.frameSyncMode == CC.FrameSyncMode.AUTO and int(c.frameSyncMode) == -1
    assert c.awbMode == CC.AutoWhiteBalanceMode.OFF
    assert c.lensPositionRaw == 0.0
    assert c.miscControls == []
    assert not any(c.getCommand(cmd) for cmd in Cmd.__members__.values())
    for record, names in (
        (CC.ManualExposureParams(), ("exposureTimeUs", "sensitivityIso", "frameDurationUs")),
        (CC.RegionParams(), ("x", "y", "width", "height", "priority")),
    ):
        assert all(getattr(record, n) == 0 for n in names)
    assert c.getDatatype() == v.DatatypeEnum.CameraControl


def test_command_bits():
    c = CC()
    assert c.setCommand(Cmd.AE_MAX_ISO) is None
    assert c.cmdMask == 144115188075855872
    c.setCommand(Cmd.AE_MAX_ISO, False)
    assert c.cmdMask == 0
    assert c.clearCommand(Cmd.HDR) is None and c.cmdMask == 0
    c.setCommand(Cmd.START_STREAM)
    c.setCommand(Cmd.HDR, value=True)
    assert c.cmdMask == (1 << 1) | (1 << 56)
    assert c.getCommand(Cmd.HDR) and not c.getCommand(Cmd.STOP_STREAM)
    with pytest.raises(TypeError):
        c.getCommand(cmd=Cmd.HDR)
    with pytest.raises(TypeError):
        c.clearCommand(cmd=Cmd.HDR)


@pytest.mark.parametrize("value", [64, 65, 200, 255])
def test_commands_past_the_mask_are_refused(value):
    c = CC()
    wide = Cmd(value)
    for call in (lambda: c.setCommand(wide), lambda: c.clearCommand(wide), lambda: c.getCommand(wide)):
        with pytest.raises(ValueError, match="out of range"):
            call()
    assert c.cmdMask == 0


class Sub(CC):
    pass


@pytest.mark.parametrize("cls", [CC, Sub])
@pytest.mark.parametrize(
    ("call", "command", "check"),
    [
        (lambda c: c.setCaptureStill(True), Cmd.STILL_CAPTURE, lambda c: c.getCaptureStill()),
        (lambda c: c.setStartStreaming(), Cmd.START_STREAM, None),
        (lambda c: c.setStopStreaming(), Cmd.STOP_STREAM, None),
        (
            lambda c: c.setExternalTrigger(4, 1),
            Cmd.EXTERNAL_TRIGGER,
            lambda c: (c.lowPowerNumFramesBurst, c.lowPowerNumFramesDiscard) == (4, 1),
        ),
        (
            lambda c: c.setFrameSyncMode(CC.FrameSyncMode.INPUT),
            Cmd.FRAME_SYNC,
            lambda c: c.frameSyncMode == CC.FrameSyncMode.INPUT,
        ),
        (lambda c: c.setStrobeSensor(), Cmd.STROBE_CONFIG, None),
        (lambda c: c.setStrobeExternal(41), Cmd.STROBE_CONFIG, None),
        (lambda c: c.setStrobeDisable(), Cmd.STROBE_CONFIG, None),
        (
            lambda c: c.setAutoFocusMode(CC.AutoFocusMode.MACRO),
            Cmd.AF_MODE,
            lambda c: c.autoFocusMode == CC.AutoFocusMode.MACRO,
        ),
        (lambda c: c.setAutoFocusTrigger(), Cmd.AF_TRIGGER, None),
        (
            lambda c: c.setAutoFocusLensRange(10, 200),
            Cmd.AF_LENS_RANGE,
            lambda c: (c.lensPosAutoInfinity, c.lensPosAutoMacro) == (10, 200),
        ),
        (
            lambda c: c.setAutoFocusRegion(1, 2, 65535, 4),
            Cmd.AF_REGION,
            lambda c: (c.afRegion.x, c.afRegion.y, c.afRegion.width, c.afRegion.height) == (1, 2, 65535, 4),
        ),
        (lambda c: c.setManualFocus(255), Cmd.MOVE_LENS, lambda c: c.getLensPosition() == 255),
        (lambda c: c.setManualFocusRaw(0.25), Cmd.MOVE_LENS_RAW, lambda c: c.getLensPositionRaw() == 0.25),
        (lambda c: c.setAutoExposureEnable(), Cmd.AE_AUTO, None),
        (lambda c: c.setAutoExposureLock(True), Cmd.AE_LOCK, lambda c: c.aeLockMode),
        (lambda c: c.setAutoExposureRegion(5, 6, 7, 8), Cmd.AE_REGION, lambda c: c.aeRegion.width == 7),
        (lambda c: c.setAutoExposureCompensation(-9), Cmd.EXPOSURE_COMPENSATION, lambda c: c.expCompensation == -9),
        (lambda c: c.setAutoExposureLimit(5000), Cmd.AE_AUTO, lambda c: c.aeMaxExposureTimeUs == 5000),
        (
            lambda c: c.setAutoExposureLimit(timedelta(milliseconds=6)),
            Cmd.AE_AUTO,
            lambda c: c.aeMaxExposureTimeUs == 6000,
        ),
        (lambda c: c.setAutoExposureMaxISO(800), Cmd.AE_MAX_ISO, lambda c: c.aeMaxISO == 800),
        (
            lambda c: c.setAntiBandingMode(CC.AntiBandingMode.MAINS_60_HZ),
            Cmd.ANTIBANDING_MODE,
            lambda c: c.antiBandingMode == CC.AntiBandingMode.MAINS_60_HZ,
        ),
        (
            lambda c: c.setAutoWhiteBalanceMode(CC.AutoWhiteBalanceMode.SHADE),
            Cmd.AWB_MODE,
            lambda c: c.awbMode == CC.AutoWhiteBalanceMode.SHADE,
        ),
        (lambda c: c.setAutoWhiteBalanceLock(True), Cmd.AWB_LOCK, lambda c: c.awbLockMode),
        (lambda c: c.setManualWhiteBalance(5600), Cmd.WB_COLOR_TEMP, lambda c: c.wbColorTemp == 5600),
        (lambda c: c.setBrightness(-10), Cmd.BRIGHTNESS, lambda c: c.brightness == -10),
        (lambda c: c.setContrast(10), Cmd.CONTRAST, lambda c: c.contrast == 10),
        (lambda c: c.setSaturation(3), Cmd.SATURATION, lambda c: c.saturation == 3),
        (lambda c: c.setSharpness(4), Cmd.SHARPNESS, lambda c: c.sharpness == 4),
        (lambda c: c.setLumaDenoise(2), Cmd.LUMA_DENOISE, lambda c: c.lumaDenoise == 2),
        (lambda c: c.setChromaDenoise(1), Cmd.CHROMA_DENOISE, lambda c: c.chromaDenoise == 1),
        (lambda c: c.setSceneMode(CC.SceneMode.NIGHT), Cmd.SCENE_MODE, lambda c: c.sceneMode == CC.SceneMode.NIGHT),
        (lambda c: c.setEffectMode(CC.EffectMode.AQUA), Cmd.EFFECT_MODE, lambda c: c.effectMode == CC.EffectMode.AQUA),
        (
            lambda c: c.setControlMode(CC.ControlMode.AUTO),
            Cmd.CONTROL_MODE,
            lambda c: c.controlMode == CC.ControlMode.AUTO,
        ),
        (
            lambda c: c.setCaptureIntent(CC.CaptureIntent.PREVIEW),
            Cmd.CAPTURE_INTENT,
            lambda c: c.captureIntent == CC.CaptureIntent.PREVIEW,
        ),
        (lambda c: c.setHdr(True), Cmd.HDR, lambda c: c.getHdr() and c.enableHdr),
        (lambda c: c.setMisc("k", "v"), None, lambda c: c.getMiscControls() == [("k", "v")]),
    ],
)
def test_setters_chain_set_their_command_and_read_back(cls, call, command, check):
    c = cls()
    assert call(c) is c
    if command is not None:
        assert c.getCommand(command)
    if check is not None:
        assert check(c)


@pytest.mark.parametrize("exposure", [20000, timedelta(milliseconds=20), 0.02])
def test_manual_exposure_forms(exposure):
    c = CC().setManualExposure(exposure, 400)
    assert c.getExposureTime() == timedelta(microseconds=20000)
    assert c.getSensitivity() == 400 and c.expManual.exposureTimeUs == 20000
    assert c.getCommand(Cmd.AE_MANUAL) and not c.getCommand(Cmd.AE_AUTO)


def test_float_durations_truncate():
    assert CC().setManualExposure(0.0000019, 100).expManual.exposureTimeUs == 1


def test_misc_forms_and_clear():
    c = CC().setMisc("s", "text").setMisc("i", 7).setMisc("f", 1.5)
    assert c.getMiscControls() == [("s", "text"), ("i", "7"), ("f", "1.5")]
    assert c.clearMiscControls() is None and c.miscControls == []


def test_record_fields_and_list_copies():
    c = CC()
    c.expManual.exposureTimeUs = 123
    c.aeRegion.width = 50
    c.afRegion.priority = 3
    assert (c.expManual.exposureTimeUs, c.aeRegion.width, c.afRegion.priority) == (123, 50, 3)
    c.miscControls.append(("a", "b"))
    assert c.miscControls == []
    c.miscControls = [["a", "b"], ("c", "d")]
    assert c.getMiscControls() == [("a", "b"), ("c", "d")]


@pytest.mark.parametrize(
    "call",
    [
        lambda c: c.setManualFocus(256),
        lambda c: c.setManualFocus(-1),
        lambda c: c.setAutoFocusRegion(0, 0, 65536, 1),
        lambda c: c.setAutoExposureMaxISO(2**32),
        lambda c: c.setBrightness(1.5),
        lambda c: c.setAutoFocusMode(1),
        lambda c: setattr(c, "lensPosition", 256),
        lambda c: setattr(c, "awbMode", 1),
    ],
)
def test_bad_arguments_raise_type_error_and_change_nothing(call):
    c = CC()
    with pytest.raises(TypeError):
        call(c)
    assert c.cmdMask == 0 and c.lensPosition == 0 and c.awbMode == CC.AutoWhiteBalanceMode.OFF


def test_region_from_a_frame_transformation():
    frame = v.ImgFrame()
    frame.setSize(960, 540)
    transformation = v.ImgTransformation(1920, 1080)
    transformation.addScale(0.5, 0.5)
    c = CC().setAutoFocusRegion(v.Rect(100, 50, 200, 100), transformation)
    assert (c.afRegion.x, c.afRegion.y, c.afRegion.width, c.afRegion.height) == (200, 100, 400, 200)
    with pytest.raises(ValueError):
        c.setAutoExposureRegion(v.Rect(10, 10, 0, 10), transformation)
    with pytest.raises(ValueError):
        c.setAutoExposureRegion(v.Rect(10, 10, 5, 5), v.ImgTransformation())
    with pytest.raises(ValueError):
        c.setAutoExposureRegion(v.Rect(2000, 2000, 5, 5), transformation)
    assert not c.getCommand(Cmd.AE_REGION)


@pytest.mark.parametrize(
    ("enum", "value", "member"),
    [
        (CC.FrameSyncMode, -1, "AUTO"),
        (CC.Command, 57, "AE_MAX_ISO"),
        (CC.AutoFocusMode, 5, "EDOF"),
        (CC.SceneMode, 16, "BARCODE"),
        (CC.EffectMode, 8, "AQUA"),
        (CC.AntiBandingMode, 3, "AUTO"),
        (CC.CaptureIntent, 5, "ZERO_SHUTTER_LAG"),
        (CC.ControlMode, 2, "USE_SCENE_MODE"),
        (CC.AutoWhiteBalanceMode, 8, "SHADE"),
    ],
)
def test_enumerations(enum, value, member):
    assert enum(value) == getattr(enum, member) and int(getattr(enum, member)) == value


def test_enumeration_ranges_and_order():
    for bad in (-1, 256):
        with pytest.raises(TypeError):
            CC.AutoFocusMode(bad)
    assert len(Cmd.__members__) == 44
    assert list(Cmd.__members__)[:3] == ["AF_LENS_RANGE", "EXTERNAL_TRIGGER", "FRAME_SYNC"]
    assert not hasattr(CC, "START_STREAM")


def test_a_subclass_shows_its_commands():
    sub = Sub().setStartStreaming()
    assert "START_STREAM" in repr(sub)
