"""NeuralNetwork's host inference (OpenVINO's runtime): the same outputs as OpenCV's dnn module gives for the models
the tests make, every wait with a timeout."""

import numpy as np
import pytest
import vantrel as vt
from support import take
from vantrel import node

pytestmark = pytest.mark.timeout(90)


# (input shape, the affine model's settings; None: the convolution model)
MODELS = {
    "affine-nchw": ((1, 3, 4, 6), {}),
    "affine-nhwc": ((1, 4, 6, 3), {"scale": -0.5, "offset": 3.0}),
    "affine-3d": ((1, 2, 3), {}),
    "affine-2d": ((1, 7), {}),
    "conv": ((1, 3, 8, 10), None),
}


@pytest.mark.parametrize("name", MODELS)
def test_outputs_agree_with_opencv_dnn(device_pipeline, make_onnx, make_conv_onnx, name):
    cv2 = pytest.importorskip("cv2")
    shape, settings = MODELS[name]
    model = make_conv_onnx() if settings is None else make_onnx(shape=shape, **settings)
    values = np.random.default_rng(7).standard_normal(shape).astype(np.float32)
    nn = device_pipeline.create(node.NeuralNetwork)
    nn.setOtherModelFormat(model)
    nn.setNumInferenceThreads(2)
    queue = nn.input.createInputQueue()
    out = nn.out.createOutputQueue()
    device_pipeline.start()
    data = vt.NNData()
    data.addTensor("input", values)
    queue.send(data)
    result = take(out)
    net = cv2.dnn.readNetFromONNX(np.frombuffer(model, np.uint8))
    net.setInput(values)
    expected = net.forward()
    got = result.getTensor("output")
    assert got.shape == expected.shape
    np.testing.assert_allclose(got, expected, rtol=1e-5, atol=1e-5)


MISSING_ENGINE = """
import os
os.environ["VANTREL_EMULATED_DEVICES"] = "1"
import vantrel as v

pipeline = v.Pipeline()
nn = pipeline.create(v.node.NeuralNetwork)
nn.setOtherModelFormat({model!r})
nn.input.createInputQueue()
pipeline.start()
try:
    pipeline.wait()
except RuntimeError as error:
    print(error)
"""


@pytest.mark.timeout(90)
def test_missing_engine_names_what_to_install(python_run, make_onnx, tmp_path):
    result = python_run(
        MISSING_ENGINE.format(model=make_onnx()), env={"VANTREL_OPENVINO_DIR": str(tmp_path / "openvino")}, timeout=60
    )
    assert result.returncode == 0, result.stderr
    assert "Host inference runs on OpenVINO's runtime 2026.5.0, which was not found" in result.stdout
    assert f"in {tmp_path / 'openvino' / 'libs'}" in result.stdout
    assert "pip install openvino==2026.5.0" in result.stdout
