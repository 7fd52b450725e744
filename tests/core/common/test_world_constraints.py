import json
import math
import pathlib
import re
import struct

import pytest
import vantrel as v

WC = v.WorldConstraints


def F32(x):
    """x rounded to single precision."""
    return struct.unpack("f", struct.pack("f", x))[0]


EXAMPLE = {
    "markerType": "aruco",
    "arucoDictionary": "DICT_4X4_50",
    "markerDistances": [{"markers": [37, 43], "distance": 0.84}],
    "socketDistances": [{"marker": 37, "socket": "CAM_A", "distance": 1.68}],
    "markerSizes": [{"marker": 37, "size": 0.10}],
}


def fields(wc):
    return (
        wc.markerType,
        wc.arucoDictionary,
        [(d.markerA, d.markerB, d.distance) for d in wc.markerDistances],
        [(d.marker, d.socket, d.distance) for d in wc.socketDistances],
        [(s.marker, s.size) for s in wc.markerSizes],
    )


def test_module_attributes():
    assert v.DepthUnit is v.LengthUnit
    assert v.MORVANE_MARKER_ID_MAX == 5 and type(v.MORVANE_MARKER_ID_MAX) is int
    assert v.WorldConstraints.MarkerDistance.__qualname__ == "WorldConstraints.MarkerDistance"
    assert not hasattr(v, "MarkerDistance")


@pytest.mark.parametrize(
    "unit, given, meters",
    [
        (v.LengthUnit.METER, 1.5, 1.5),
        (v.LengthUnit.CENTIMETER, 10.0, F32(0.1)),
        (v.LengthUnit.MILLIMETER, 250.0, 0.25),
        (v.LengthUnit.INCH, 39.3701, 1.0),
        (v.LengthUnit.FOOT, 3.28084, 1.0),
        (v.LengthUnit.CUSTOM, 2.0, 2.0),
        (v.LengthUnit(7), 2.0, 2.0),  # not an enumerator: scale 1
    ],
)
def test_entry_constructors_store_meters(unit, given, meters):
    assert v.WorldConstraints.MarkerSize(37, given, unit).size == pytest.approx(meters, rel=1e-6)
    assert WC.MarkerDistance(1, 2, given, unit=unit).distance == pytest.approx(meters, rel=1e-6)
    assert WC.MarkerSocketDistance(1, v.CameraBoardSocket.CAM_B, given, unit).distance == pytest.approx(
        meters, rel=1e-6
    )


def test_entry_constructors_and_defaults():
    assert WC.MarkerSize(37, 10.0, v.LengthUnit.CENTIMETER).size == F32(0.1)
    d = WC.MarkerDistance(37, 43, 0.84)
    assert (d.markerA, d.markerB, d.distance) == (37, 43, F32(0.84))
    d = WC.MarkerDistance()
    assert (d.markerA, d.markerB, d.distance) == (-1, -1, 0.0)
    s = WC.MarkerSocketDistance()
    assert (s.marker, s.socket, s.distance) == (-1, v.CameraBoardSocket.AUTO, 0.0)
    s = WC.MarkerSocketDistance(marker=3, socket=v.CameraBoardSocket.CAM_C, distance=2.0)
    assert (s.marker, s.socket, s.distance) == (3, v.CameraBoardSocket.CAM_C, 2.0)
    m = WC.MarkerSize()
    assert (m.marker, m.size) == (-1, 0.0)


def test_default_set():
    wc = WC()
    assert fields(wc) == (v.MarkerType.ARUCO, v.ArucoDictionary.DICT_4X4_50, [], [], [])
    assert wc.empty() is True
    assert wc.validate() is None


def test_empty_is_false_with_any_entry():
    for name, entry in [
        ("markerDistances", WC.MarkerDistance(1, 2, 1.0)),
        ("socketDistances", WC.MarkerSocketDistance(1, v.CameraBoardSocket.CAM_A, 1.0)),
        ("markerSizes", WC.MarkerSize(1, 0.1)),
    ]:
        wc = WC()
        setattr(wc, name, [entry])
        assert wc.empty() is False


def test_list_fields_read_as_copies():
    wc = WC()
    wc.markerSizes.append(WC.MarkerSize(1, 0.1))
    assert wc.markerSizes == []
    wc.markerSizes = [WC.MarkerSize(1, 0.1), WC.MarkerSize(2, 0.2)]
    read = wc.markerSizes
    read[0].size = 5.0
    assert [s.marker for s in wc.markerSizes] == [1, 2] and wc.markerSizes[0].size == F32(0.1)
    with pytest.raises(TypeError):
        wc.markerSizes = [WC.MarkerDistance()]


# Validation


def aruco(**lists):
    wc = WC()
    for name, entries in lists.items():
        setattr(wc, name, entries)
    return wc


def morvane(**lists):
    wc = aruco(**lists)
    wc.markerType = v.MarkerType.MORVANE
    return wc


VALID = [
    aruco(markerSizes=[WC.MarkerSize(49, 0.1)]),
    aruco(markerDistances=[WC.MarkerDistance(0, 49, 1.0)]),
    morvane(markerSizes=[WC.MarkerSize(5, 0.1)]),
    morvane(markerDistances=[WC.MarkerDistance(0, 5, 0.3)]),
    aruco(
        socketDistances=[
            WC.MarkerSocketDistance(3, v.CameraBoardSocket.CAM_A, 1.0),
            WC.MarkerSocketDistance(3, v.CameraBoardSocket.CAM_B, 1.0),
        ]
    ),
    aruco(markerDistances=[WC.MarkerDistance(1, 2, 1.0), WC.MarkerDistance(1, 3, 1.0)]),
]


@pytest.mark.parametrize("wc", VALID)
def test_validate_accepts(wc):
    wc.validate()


INVALID = {
    "aruco id past dictionary": (aruco(markerSizes=[WC.MarkerSize(50, 0.1)]), "does not contain"),
    "aruco id in bigger dictionary only": (aruco(markerDistances=[WC.MarkerDistance(1, 300, 1.0)]), "does not contain"),
    "morvane id above max": (morvane(markerSizes=[WC.MarkerSize(6, 0.1)]), "above the largest MORVANE id 5"),
    "negative id": (morvane(markerSizes=[WC.MarkerSize(-1, 0.1)]), "negative marker id"),
    "negative id in distance": (aruco(markerDistances=[WC.MarkerDistance(-1, 2, 1.0)]), "negative marker id"),
    "same marker twice": (aruco(markerDistances=[WC.MarkerDistance(3, 3, 1.0)]), "twice"),
    "zero distance": (aruco(markerDistances=[WC.MarkerDistance(1, 2, 0.0)]), "positive and finite"),
    "nan distance": (aruco(markerDistances=[WC.MarkerDistance(1, 2, math.nan)]), "positive and finite"),
    "infinite distance": (
        aruco(socketDistances=[WC.MarkerSocketDistance(1, v.CameraBoardSocket.CAM_A, math.inf)]),
        "positive and finite",
    ),
    "negative size": (aruco(markerSizes=[WC.MarkerSize(1, -0.1)]), "positive and finite"),
    "repeated pair": (
        aruco(markerDistances=[WC.MarkerDistance(1, 2, 1.0), WC.MarkerDistance(1, 2, 1.1)]),
        "second time",
    ),
    "repeated pair reversed": (
        aruco(markerDistances=[WC.MarkerDistance(1, 2, 1.0), WC.MarkerDistance(2, 1, 1.0)]),
        "second time",
    ),
    "repeated marker and socket": (
        aruco(
            socketDistances=[
                WC.MarkerSocketDistance(1, v.CameraBoardSocket.CAM_A, 1.0),
                WC.MarkerSocketDistance(1, v.CameraBoardSocket.CAM_A, 2.0),
            ]
        ),
        "second time",
    ),
    "repeated size": (aruco(markerSizes=[WC.MarkerSize(1, 0.1), WC.MarkerSize(1, 0.2)]), "second time"),
    "AUTO socket": (aruco(socketDistances=[WC.MarkerSocketDistance(1, v.CameraBoardSocket.AUTO, 1.0)]), "AUTO socket"),
}


@pytest.mark.parametrize("wc, reason", INVALID.values(), ids=INVALID.keys())
def test_validate_rejects(wc, reason):
    before = repr(fields(wc))  # repr: NaN compares unequal to itself
    with pytest.raises(ValueError, match=re.escape(reason)):
        wc.validate()
    assert repr(fields(wc)) == before


@pytest.mark.parametrize("field, value", [("markerType", v.MarkerType(7)), ("arucoDictionary", v.ArucoDictionary(21))])
def test_validate_rejects_values_that_are_no_enumerators(field, value):
    wc = WC()
    setattr(wc, field, value)
    with pytest.raises(ValueError):
        wc.validate()


# JSON


def test_documented_example_round_trip():
    wc = WC.fromJson(json.dumps(EXAMPLE))
    assert fields(wc) == (
        v.MarkerType.ARUCO,
        v.ArucoDictionary.DICT_4X4_50,
        [(37, 43, F32(0.84))],
        [(37, v.CameraBoardSocket.CAM_A, F32(1.68))],
        [(37, F32(0.1))],
    )
    text = wc.toJson()
    assert " " not in text and "\n" not in text
    assert json.loads(text) == EXAMPLE  # lengths written as the shortest decimal of their float
    keys = list(json.loads(text))
    assert (
        keys == sorted(keys) == ["arucoDictionary", "markerDistances", "markerSizes", "markerType", "socketDistances"]
    )
    assert fields(WC.fromJson(text)) == fields(wc)


def test_morvane_set_round_trips_without_dictionary():
    wc = morvane(markerSizes=[WC.MarkerSize(5, 0.05)], markerDistances=[WC.MarkerDistance(0, 1, 0.3)])
    wc.arucoDictionary = v.ArucoDictionary.DICT_6X6_250  # ignored by MORVANE
    document = json.loads(wc.toJson())
    assert "arucoDictionary" not in document and document["markerType"] == "morvane"
    back = WC.fromJson(wc.toJson())
    assert back.markerType == v.MarkerType.MORVANE
    assert fields(back)[2:] == fields(wc)[2:]


@pytest.mark.parametrize("dictionary", list(v.ArucoDictionary.__members__.values()))
def test_every_dictionary_round_trips(dictionary):
    wc = aruco(markerSizes=[WC.MarkerSize(0, 0.123456789)])
    wc.arucoDictionary = dictionary
    assert fields(WC.fromJson(wc.toJson())) == fields(wc)


@pytest.mark.parametrize(
    "document, expected",
    [
        (
            {"dictionary": "4x4_100", "markerSizes": [{"marker": 99, "size": 1}]},
            {"arucoDictionary": v.ArucoDictionary.DICT_4X4_100},
        ),
        ({"ArucoDictionary": "dict_apriltag_36H11"}, {"arucoDictionary": v.ArucoDictionary.DICT_APRILTAG_36h11}),
        ({"arucoDictionary": 17}, {"arucoDictionary": v.ArucoDictionary.DICT_APRILTAG_16h5}),
        (
            {"arucoDictionary": "DICT_5X5_50", "dictionary": "5x5_50"},
            {"arucoDictionary": v.ArucoDictionary.DICT_5X5_50},
        ),
        ({"MARKERTYPE": "MORVANE"}, {"markerType": v.MarkerType.MORVANE}),
        ({"markerType": 1}, {"markerType": v.MarkerType.MORVANE}),
        ({"markerType": "Aruco", "arucoDictionary": "DICT_4X4_50"}, {"markerType": v.MarkerType.ARUCO}),
        ({}, {"markerType": v.MarkerType.ARUCO, "arucoDictionary": v.ArucoDictionary.DICT_4X4_50, "markerSizes": []}),
        ({"markerDistances": [{"markerA": 1, "markerB": 2, "distance": 0.5}]}, {"markerDistances": [(1, 2, 0.5)]}),
        ({"markerDistances": [{"MARKERS": [2, 1], "Distance": 2}]}, {"markerDistances": [(2, 1, 2.0)]}),
        (
            {"markerDistances": [{"markers": [1, 2], "markerA": 1, "markerB": 2, "distance": 1}]},
            {"markerDistances": [(1, 2, 1.0)]},
        ),
        (
            {"socketDistances": [{"marker": 1, "socket": "b", "distance": 1}]},
            {"socketDistances": [(1, v.CameraBoardSocket.CAM_B, 1.0)]},
        ),
        (
            {"socketDistances": [{"marker": 1, "socket": 2, "distance": 1}]},
            {"socketDistances": [(1, v.CameraBoardSocket.CAM_C, 1.0)]},
        ),
        (
            {"socketDistances": [{"marker": 1, "socket": "cam_d", "distance": 1}]},
            {"socketDistances": [(1, v.CameraBoardSocket.CAM_D, 1.0)]},
        ),
        (
            {"socketDistances": [{"marker": 1, "socket": "4", "distance": 1}]},
            {"socketDistances": [(1, v.CameraBoardSocket.CAM_E, 1.0)]},
        ),
    ],
)
def test_compatibility_forms_are_accepted(document, expected):
    wc = WC.fromJson(json.dumps(document))
    for name, value in expected.items():
        read = getattr(wc, name)
        if name == "markerDistances":
            read = [(d.markerA, d.markerB, d.distance) for d in read]
        elif name == "socketDistances":
            read = [(d.marker, d.socket, d.distance) for d in read]
        assert read == value


REJECTED = {
    "lengthUnit key": ('{"lengthUnit": "METER"}', 'unknown key "lengthUnit"'),
    "unknown key": ('{"markers": []}', 'unknown key "markers"'),
    "key given twice": ('{"markerType": "aruco", "markerType": "aruco"}', "given more than once"),
    "key given twice in other case": ('{"markerType": "aruco", "MarkerType": "aruco"}', "given more than once"),
    "key twice inside an entry": ('{"markerSizes": [{"marker": 1, "marker": 2, "size": 1}]}', "given more than once"),
    "text after the document": ('{"markerType": "aruco"} {}', "invalid JSON"),
    "trailing garbage": ('{"markerType": "aruco"}x', "invalid JSON"),
    "line comment": ('{"markerType": "aruco"} // note', "invalid JSON"),
    "block comment": ('{/* note */ "markerType": "aruco"}', "invalid JSON"),
    "not an object": ('[{"markerType": "aruco"}]', "must be an object"),
    "empty text": ("", "invalid JSON"),
    "morvane with arucoDictionary": (
        '{"markerType": "morvane", "arucoDictionary": "DICT_4X4_50"}',
        "only allowed with markerType",
    ),
    "morvane number with dictionary alias": (
        '{"markerType": 1, "dictionary": "4X4_50"}',
        "only allowed with markerType",
    ),
    "conflicting dictionary aliases": (
        '{"arucoDictionary": "DICT_4X4_50", "dictionary": "DICT_4X4_100"}',
        "different dictionaries",
    ),
    "conflicting marker forms": (
        '{"markerDistances": [{"markers": [1, 2], "markerA": 1, "markerB": 3, "distance": 1}]}',
        "disagree",
    ),
    "markerA without markerB": ('{"markerDistances": [{"markerA": 1, "distance": 1}]}', "given together"),
    "three markers": ('{"markerDistances": [{"markers": [1, 2, 3], "distance": 1}]}', "array of two marker ids"),
    "missing distance": ('{"markerDistances": [{"markers": [1, 2]}]}', 'missing "distance"'),
    "unknown entry key": ('{"markerSizes": [{"marker": 1, "size": 1, "unit": "m"}]}', 'unknown key "unit"'),
    "distance as text": ('{"markerDistances": [{"markers": [1, 2], "distance": "1"}]}', "must be a number"),
    "fractional marker id": ('{"markerSizes": [{"marker": 1.5, "size": 1}]}', "must be an integer"),
    "marker id out of range": ('{"markerSizes": [{"marker": 4294967296, "size": 1}]}', "out of range"),
    "unknown marker type": ('{"markerType": "qr"}', "unknown markerType"),
    "marker type not an enumerator": ('{"markerType": 5}', "not a MarkerType enumerator"),
    "unknown dictionary": ('{"arucoDictionary": "DICT_9X9_50"}', "unknown arucoDictionary"),
    "dictionary number past the table": ('{"arucoDictionary": 21}', "not an ArucoDictionary enumerator"),
    "unknown socket letter": (
        '{"socketDistances": [{"marker": 1, "socket": "CAM_Z", "distance": 1}]}',
        "names no camera socket",
    ),
    "AUTO socket": ('{"socketDistances": [{"marker": 1, "socket": "AUTO", "distance": 1}]}', "AUTO socket"),
    "socket number out of range": (
        '{"socketDistances": [{"marker": 1, "socket": 99, "distance": 1}]}',
        "names no camera socket",
    ),
    "list not an array": ('{"markerSizes": {"marker": 1, "size": 1}}', "must be an array"),
    "zero distance": ('{"markerDistances": [{"markers": [1, 2], "distance": 0}]}', "positive and finite"),
    "negative size": ('{"markerSizes": [{"marker": 1, "size": -0.1}]}', "positive and finite"),
    "same marker twice": ('{"markerDistances": [{"markers": [4, 4], "distance": 1}]}', "twice"),
    "repeated size": ('{"markerSizes": [{"marker": 1, "size": 1}, {"marker": 1, "size": 2}]}', "second time"),
    "id past the dictionary": ('{"markerSizes": [{"marker": 50, "size": 1}]}', "does not contain"),
    "morvane id above max": (
        '{"markerType": "morvane", "markerSizes": [{"marker": 6, "size": 1}]}',
        "above the largest MORVANE id 5",
    ),
    "huge length overflows to infinity": ('{"markerSizes": [{"marker": 1, "size": 1e300}]}', "positive and finite"),
}


@pytest.mark.parametrize("text, reason", REJECTED.values(), ids=REJECTED.keys())
def test_reading_rejects(text, reason):
    with pytest.raises(ValueError, match=re.escape(reason)):
        WC.fromJson(text)


def test_from_file(tmp_path):
    path = tmp_path / "constraints.json"
    path.write_text(json.dumps(EXAMPLE))
    for given in (path, str(path), bytes(path)):
        assert fields(WC.fromFile(given)) == fields(WC.fromJson(json.dumps(EXAMPLE)))
    with pytest.raises(ValueError):
        WC.fromFile(tmp_path / "missing.json")
    with pytest.raises(ValueError):
        WC.fromFile(tmp_path)  # a directory
    (tmp_path / "bad.json").write_text('{"lengthUnit": 1}')
    with pytest.raises(ValueError):
        WC.fromFile(pathlib.Path(tmp_path / "bad.json"))


def test_from_json_takes_text_only():
    with pytest.raises(TypeError):
        WC.fromJson(EXAMPLE)


# Marker observations


def test_marker_outline_points():
    outline = v.MarkerOutline()
    assert (outline.corners, outline.outerEdge, outline.innerEdge) == ([], [], [])
    outline.corners = [(0, 0), [10.5, 0], (10, 10), (0, 10)]
    assert outline.corners == [[0, 0], [10.5, 0], [10, 10], [0, 10]]
    outline.corners.append([1, 1])
    assert len(outline.corners) == 4
    with pytest.raises(TypeError):
        outline.corners = [(1,)]
    with pytest.raises(TypeError):
        outline.innerEdge = [(1, 2, 3)]
    assert len(outline.corners) == 4


def test_marker_observation_set_keeps_keys_sorted():
    observations = v.MarkerObservationSet()
    assert (observations.centers, observations.outlines) == ({}, {})
    S = v.CameraBoardSocket
    observations.centers = {9: {S.CAM_A: (1, 2)}, 7: {S.CAM_B: (3, 4), S.CAM_A: (5, 6)}}
    centers = observations.centers
    assert list(centers) == [7, 9] and list(centers[7]) == [S.CAM_A, S.CAM_B]
    assert centers[7][S.CAM_A] == [5, 6]
    centers[7].clear()
    assert len(observations.centers[7]) == 2
    outline = v.MarkerOutline()
    outline.corners = [(0, 0)] * 4
    observations.outlines = {7: {S.CAM_C: outline}}
    read = observations.outlines[7][S.CAM_C]
    read.corners = []  # a copy: the record keeps its outline
    assert observations.outlines[7][S.CAM_C].corners == [[0, 0]] * 4
    with pytest.raises(TypeError):
        observations.centers = {7: {0: (1, 2)}}


def test_deeply_nested_json_is_refused():
    deep = "[" * 100_000 + "]" * 100_000
    with pytest.raises(ValueError, match="nests arrays and objects deeper than 256 levels"):
        WC.fromJson('{"markerSizes": ' + deep + "}")
