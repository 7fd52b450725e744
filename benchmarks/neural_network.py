"""Throughput of the NeuralNetwork node against OpenCV's dnn module called from Python.

A small MobileNet-like ONNX model (a strided convolution, then depthwise and
pointwise convolution pairs with ReLU, global pooling and a 1000-way
projection; random weights) runs on a 1x3x224x224 float32 tensor: through a
NeuralNetwork node on an emulated device (the core's OpenCV dnn), and through
cv2.dnn from Python (the module's own OpenCV build) on the same bytes. Both
use --threads threads (setNumInferenceThreads, cv2.setNumThreads).

Both sides run in turns over --rounds rounds after a warm-up round; printed:
inferences per second of each side and min/median/max of the ratio
node / cv2.dnn. The two OpenCV builds differ (see the README on Debian's
OpenCV 4.6); a profile (perf record) of the node's process shows the node's
own share of the time beside the engine's.

    VANTREL_EMULATED_DEVICES=1 .venv/bin/python benchmarks/neural_network.py [--rounds R] [--threads T]
"""

import argparse
import os
from datetime import timedelta

import cv2
import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

os.environ.setdefault("VANTREL_EMULATED_DEVICES", "1")

import vantrel as v  # noqa: E402
from timing import alternate, medians, spread, through, timed  # noqa: E402


def mobilenet_like(rng):
    nodes, weights = [], []

    def conv(x, out, cin, k, stride, group, name):
        w = rng.standard_normal((out, cin // group, k, k)).astype(np.float32) * np.float32(0.1)
        weights.append(numpy_helper.from_array(w, f"{name}_w"))
        nodes.append(
            helper.make_node(
                "Conv",
                [x, f"{name}_w"],
                [f"{name}_c"],
                kernel_shape=[k, k],
                strides=[stride, stride],
                pads=[k // 2] * 4,
                group=group,
            )
        )
        nodes.append(helper.make_node("Relu", [f"{name}_c"], [name]))
        return name

    x = conv("input", 32, 3, 3, 2, 1, "stem")
    channels = 32
    for i, (out, stride) in enumerate([(64, 1), (128, 2), (128, 1), (256, 2), (256, 1), (512, 2)]):
        x = conv(x, channels, channels, 3, stride, channels, f"dw{i}")
        x = conv(x, out, channels, 1, 1, 1, f"pw{i}")
        channels = out
    nodes.append(helper.make_node("GlobalAveragePool", [x], ["pooled"]))
    nodes.append(helper.make_node("Flatten", ["pooled"], ["flat"]))
    projection = rng.standard_normal((channels, 1000)).astype(np.float32) * np.float32(0.05)
    weights.append(numpy_helper.from_array(projection, "fc_w"))
    nodes.append(helper.make_node("MatMul", ["flat", "fc_w"], ["output"]))
    graph = helper.make_graph(
        nodes,
        "mobilenet_like",
        [helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, 3, 224, 224])],
        [helper.make_tensor_value_info("output", TensorProto.FLOAT, [1, 1000])],
        weights,
    )
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 11)])
    model.ir_version = 7
    return model.SerializeToString()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=8)
    parser.add_argument("--inferences", type=int, default=20)
    # The CPUs this process may run on (taskset, containers), not the machine's: more threads than that only contend.
    parser.add_argument("--threads", type=int, default=len(os.sched_getaffinity(0)))
    args = parser.parse_args()
    rng = np.random.default_rng(5)
    model = mobilenet_like(rng)
    onnx.checker.check_model(onnx.load_from_string(model))
    blob = rng.standard_normal((1, 3, 224, 224)).astype(np.float32)
    message = v.NNData()
    message.addTensor("input", blob)

    cv2.setNumThreads(args.threads)
    net = cv2.dnn.readNetFromONNX(np.frombuffer(model, np.uint8))
    print(f"vantrel {v.__version__}, OpenCV (Python) {cv2.__version__}, {args.threads} threads")

    with v.Pipeline() as pipeline:
        nn = pipeline.create(v.node.NeuralNetwork)
        nn.setOtherModelFormat(model)
        nn.setNumInferenceThreads(args.threads)
        inputs = nn.input.createInputQueue(maxSize=4, blocking=True)
        out = nn.out.createOutputQueue(maxSize=args.inferences + 4, blocking=True)
        pipeline.start()
        inputs.send(message)
        first = out.get(timedelta(seconds=60))
        net.setInput(blob)
        np.testing.assert_allclose(
            first.getTensor("output").reshape(-1), net.forward().reshape(-1), rtol=1e-3, atol=1e-3
        )

        def ours():
            return through(lambda: inputs.send(message), lambda: out.get(timedelta(seconds=60)), args.inferences)

        def infer():
            net.setInput(blob)
            net.forward()

        pairs = alternate(ours, timed(infer, args.inferences), args.rounds)
    mine, anchor = medians(pairs)
    print(f"NeuralNetwork 1x3x224x224: node {1 / mine:.1f} inferences/s, cv2.dnn {1 / anchor:.1f} inferences/s")
    print(f"  ratio node / cv2.dnn: {spread([b / a for a, b in pairs])}")


if __name__ == "__main__":
    main()
