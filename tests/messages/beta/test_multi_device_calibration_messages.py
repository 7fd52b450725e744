"""Multi-device calibration: control and result messages and the graph handler."""

import pathlib

import pytest
import vantrel as v

b = v.beta
S = v.CameraBoardSocket
IDENTITY = [[1.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]]
ROT_Z_90 = [[0.0, -1.0, 0.0], [1.0, 0.0, 0.0], [0.0, 0.0, 1.0]]


def edge(src, src_socket, dst, dst_socket, rotation, translation, unit=v.LengthUnit.CENTIMETER):
    e = v.MultiDeviceExtrinsics()
    e.fromDeviceId = src
    e.fromSocket = src_socket
    x = v.Extrinsics(rotation, v.Point3f(*translation), dst_socket, unit)
    x.toDeviceId = dst
    e.extrinsics = x
    return e


def chain():
    """A -> B (Rz 90, 100 cm along x), C -> B (0.5 m along y)."""
    return [
        edge("A", S.CAM_A, "B", S.CAM_B, ROT_Z_90, (100.0, 0.0, 0.0)),
        edge("C", S.CAM_A, "B", S.CAM_B, IDENTITY, (0.0, 0.5, 0.0), v.LengthUnit.METER),
    ]


@pytest.mark.parametrize(
    ("factory", "command"),
    [
        ("start", b.MultiDeviceCalibrationControl.Commands.Start),
        ("stop", b.MultiDeviceCalibrationControl.Commands.Stop),
        ("reset", b.MultiDeviceCalibrationControl.Commands.Reset),
    ],
)
def test_control_messages(factory, command):
    cls = b.MultiDeviceCalibrationControl
    made = getattr(cls, factory)()
    assert type(made) is cls and made.getDatatype() == v.DatatypeEnum.MultiDeviceCalibrationControl
    assert getattr(cls, factory)() is not made
    assert type(cls(command())) is cls

    class Mine(cls):
        pass

    assert type(getattr(Mine, factory)()) is cls
    assert Mine(command()).getDatatype() == v.DatatypeEnum.MultiDeviceCalibrationControl


def test_control_refusals():
    with pytest.raises(TypeError):
        b.MultiDeviceCalibrationControl.Commands()
    with pytest.raises(TypeError):
        b.MultiDeviceCalibrationControl("start")


def test_result_defaults_and_fields():
    r = b.MultiDeviceCalibrationResult()
    assert (r.graph, r.passed, r.dataConfidence, r.sampsonError, r.info) == (None, False, 0.0, 0.0, "")
    assert r.getHandler() is None and r.getDatatype() == v.DatatypeEnum.MultiDeviceCalibrationResult
    r = b.MultiDeviceCalibrationResult(info="not enough samples")
    assert r.info == "not enough samples" and r.graph is None
    r.graph = []
    assert r.graph == []
    r.graph = None
    assert r.graph is None
    r.dataConfidence = 0.1
    assert r.dataConfidence == 0.1
    r.graph = chain()
    handler = r.getHandler()
    assert isinstance(handler, b.MultiDeviceCalibrationHandler) and handler.getDeviceSocket("B") == S.CAM_B
    with pytest.raises(TypeError):
        r.graph = [1, 2]


def test_handler_resolves_the_chain():
    h = b.MultiDeviceCalibrationHandler(chain())
    assert h.getDeviceSocket("C") == S.CAM_A and h.getDeviceSocket("Z") is None
    to_origin = h.getExtrinsicsToOrigin("C", S.CAM_A)
    assert to_origin.toDeviceId == "A" and to_origin.lengthUnit == v.LengthUnit.METER
    # C -> A = (B -> A)(C -> B): rotation Rz^T, translation (0.5, 1, 0) m.
    assert to_origin.getTransformationMatrix(False, v.LengthUnit.METER) == [
        pytest.approx(row, abs=1e-6) for row in [[0, 1, 0, 0.5], [-1, 0, 0, 1], [0, 0, 1, 0], [0, 0, 0, 1]]
    ]
    assert h.getExtrinsicsToOrigin("Z", S.CAM_A) is None
    with pytest.raises(ValueError, match="uses CAM_B as its local calibration origin"):
        h.getExtrinsicsToOrigin("B", S.CAM_A)
    assert [e.extrinsics.translation.x for e in h.getGraph()] == pytest.approx([1.0, 0.0])
    assert b.MultiDeviceCalibrationHandler().getGraph() == []


def test_handler_refuses_cycles_and_round_trips_json(tmp_path):
    with pytest.raises(ValueError, match="not a forest"):
        b.MultiDeviceCalibrationHandler(chain() + [edge("A", S.CAM_A, "C", S.CAM_A, IDENTITY, (0.0, 0.0, 0.0))])
    h = b.MultiDeviceCalibrationHandler(chain())
    json = h.toJson()
    assert json["unit"] == "cm" and json["edges"][1]["translation"] == [0.0, 50.0, 0.0]
    assert type(b.MultiDeviceCalibrationHandler.fromJson(json)) is b.MultiDeviceCalibrationHandler
    assert b.MultiDeviceCalibrationHandler.fromJson(json).toJson() == json
    for path in (tmp_path / "graph.json", str(tmp_path / "graph2.json")):
        assert h.toJsonFile(path) is True
        assert b.MultiDeviceCalibrationHandler(path).toJson() == json
    assert isinstance(pathlib.Path(tmp_path), pathlib.Path)
    with pytest.raises(TypeError):
        b.MultiDeviceCalibrationHandler.fromJson({1, 2})
    with pytest.raises(ValueError, match="has no 'edges'"):
        b.MultiDeviceCalibrationHandler.fromJson({})
