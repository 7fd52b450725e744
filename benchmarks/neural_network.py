"""Throughput of the NeuralNetwork node against onnxruntime and OpenCV's dnn module called from Python.

A small MobileNet-like ONNX model (a strided convolution, then depthwise and
pointwise convolution pairs with ReLU, global pooling and a 1000-way
projection; random weights) runs on a 1x3x224x224 float32 tensor: through a
NeuralNetwork node on an emulated device (host inference on OpenVINO's
runtime), through onnxruntime's InferenceSession and through cv2.dnn from
Python (pip's OpenCV), all on the same bytes and --threads threads
(setNumInferenceThreads, intra_op_num_threads, cv2.setNumThreads).

The three run in turns over --rounds rounds after a warm-up round. Printed:
results per second of each side (the node's: a stream of --inferences
messages sent and received through its queues; the others': calls back to
back), and min/median/max over the rounds of node results/s divided by
onnxruntime's calls/s and by cv2.dnn's calls/s (above 1: the node is faster).

    VANTREL_EMULATED_DEVICES=1 .venv/bin/python benchmarks/neural_network.py [--rounds R] [--threads T]
"""

import argparse
import os
import statistics
from datetime import timedelta

import cv2
import numpy as np
import onnx
import onnxruntime
from onnx import TensorProto, helper, numpy_helper

os.environ.setdefault("VANTREL_EMULATED_DEVICES", "1")

import vantrel as v  # noqa: E402
from timing import spread, through, timed  # noqa: E402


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
    parser.add_argument("--rounds", type=int, default=9)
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
    options = onnxruntime.SessionOptions()
    options.intra_op_num_threads = args.threads
    options.inter_op_num_threads = 1
    session = onnxruntime.InferenceSession(model, options, providers=["CPUExecutionProvider"])
    print(
        f"vantrel {v.__version__}, onnxruntime {onnxruntime.__version__}, OpenCV (Python) {cv2.__version__}, "
        f"{args.threads} threads"
    )

    with v.Pipeline() as pipeline:
        nn = pipeline.create(v.node.NeuralNetwork)
        nn.setOtherModelFormat(model)
        nn.setNumInferenceThreads(args.threads)
        inputs = nn.input.createInputQueue(maxSize=4, blocking=True)
        out = nn.out.createOutputQueue(maxSize=args.inferences + 4, blocking=True)
        pipeline.start()
        inputs.send(message)
        first = out.get(timedelta(seconds=60)).getTensor("output").reshape(-1)
        net.setInput(blob)
        np.testing.assert_allclose(first, net.forward().reshape(-1), rtol=1e-3, atol=1e-3)
        np.testing.assert_allclose(first, session.run(None, {"input": blob})[0].reshape(-1), rtol=1e-3, atol=1e-3)

        def ours():
            return through(lambda: inputs.send(message), lambda: out.get(timedelta(seconds=60)), args.inferences)

        def dnn():
            net.setInput(blob)
            net.forward()

        sides = [ours, timed(lambda: session.run(None, {"input": blob}), args.inferences), timed(dnn, args.inferences)]
        rounds = []
        for r in range(1 + args.rounds):  # the first round warms up and is not kept
            seconds = [side() for side in sides]
            if r:
                rounds.append(seconds)
    node_s, ort_s, dnn_s = (statistics.median(column) for column in zip(*rounds, strict=True))
    print(
        f"NeuralNetwork 1x3x224x224: node {1 / node_s:.1f} results/s, onnxruntime {1 / ort_s:.1f} calls/s, "
        f"cv2.dnn {1 / dnn_s:.1f} calls/s (medians over {args.rounds} rounds)"
    )
    print(f"  node results/s / onnxruntime calls/s: {spread([o / n for n, o, _ in rounds])}")
    print(f"  node results/s / cv2.dnn calls/s:     {spread([d / n for n, _, d in rounds])}")


if __name__ == "__main__":
    main()
