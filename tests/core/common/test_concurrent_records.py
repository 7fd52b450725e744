"""Value records used from several threads at once: fields holding strings,
lists, maps and optional records are replaced while others read them, with no
crash and whole old or new values."""

import pytest
import vantrel as v

LONG = "a name long enough to live outside the string object " * 4


def test_string_and_list_fields_of_one_record(hammer):
    eeprom = v.EepromData()
    eeprom.boardName = "short"

    def write():
        eeprom.boardName = LONG
        eeprom.boardName = "short"
        eeprom.miscellaneousData = list(range(64))
        eeprom.miscellaneousData = []

    def read():
        assert eeprom.boardName in ("short", LONG)
        assert len(eeprom.miscellaneousData) in (0, 64)

    hammer(write, write, read, read)
    assert eeprom.boardName == "short"


def test_nested_optional_and_map_fields(hammer):
    config = v.BoardConfig()

    def write():
        config.logPath = LONG
        config.logPath = None
        config.logSizeMax = 10
        config.uvc = v.BoardConfig.UVC()
        config.uvc = None

    def read():
        assert config.logPath in (None, LONG)
        config.uvc  # noqa: B018 (the read itself is what the test checks)
        config.logSizeMax  # noqa: B018 (the read itself is what the test checks)
        list(config.gpio.items())

    hammer(write, write, read, read)
    assert (config.logPath, config.uvc, config.logSizeMax) == (None, None, 10)


@pytest.mark.parametrize(
    ("make_list", "make_keypoint"),
    [
        (v.KeypointsList, lambda: v.Keypoint(v.Point3f(0.5, 0.5, 0.0))),
        (v.SpatialKeypointsList, lambda: v.SpatialKeypoint(v.Point3f(0.5, 0.5, 0.0), v.Point3f(1.0, 2.0, 3.0))),
    ],
)
def test_keypoints_list_replaced_while_read(hammer, make_list, make_keypoint):
    keypoints = make_list()
    many = [make_keypoint() for _ in range(40)]

    def write():
        keypoints.setKeypoints(many)
        keypoints.setKeypoints([])

    def read():
        assert len(keypoints.getKeypoints()) in (0, 40)
        keypoints.getPoints2f()

    hammer(write, write, read, read)
    assert keypoints.getKeypoints() == []
