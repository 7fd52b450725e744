"""A call that no overload takes, in one of the common ways, keeps pybind11's
TypeError as it is and gets a note beside it saying what to pass."""

import pytest
import vantrel as vt
from vantrel import node


def _camera(pipeline):
    return pipeline.create(node.Camera)


@pytest.mark.parametrize(
    "call,function,given,note",
    [
        (
            lambda p: vt.MessageQueue("frames").get(1),
            "get",
            ", 1",
            "timeout is seconds as a float or a datetime.timedelta, not an int: "
            "pass 1.0 for seconds or datetime.timedelta(seconds=1)",
        ),
        (
            lambda p: _camera(p).build("CAM_A"),
            "build",
            ", 'CAM_A'",
            "boardSocket is a vantrel.CameraBoardSocket, not a str: pass vantrel.CameraBoardSocket.CAM_A",
        ),
        (
            lambda p: _camera(p).build().requestOutput((-640, 400)),
            "requestOutput",
            ", (-640, 400)",
            "a size is (width, height) in pixels and must be positive: (-640, 400) has a negative side",
        ),
    ],
    ids=["int timeout", "socket as text", "negative size"],
)
def test_a_common_wrong_call_keeps_the_error_with_a_note(device_pipeline, call, function, given, note):
    with pytest.raises(TypeError) as raised:
        call(device_pipeline)
    text = str(raised.value)
    assert text.startswith(
        f"{function}(): incompatible function arguments. The following argument types are supported:"
    )
    assert text.endswith(given), text
    assert raised.value.__notes__ == [note]
