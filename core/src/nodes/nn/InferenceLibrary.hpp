#pragma once

// The one boundary between the NeuralNetwork node and the library that runs its models on the host
// (libvantrel-inference, over OpenVINO's runtime). The engine is a few hundred megabytes of libraries only host
// inference needs: the inference library sits beside the core library and is loaded on first use, and it loads the
// engine itself, from an installed `openvino` package, when it is first asked for a network.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vnt::inference {

/// One output of an inference: FP32 values in row-major order of `shape`.
struct Output {
    std::vector<std::size_t> shape;
    std::span<const float> values;
};

/// A model compiled for the host's CPU.
class Network {
   public:
    virtual ~Network() = default;
    /// The names of the network's outputs, in its order.
    virtual std::vector<std::string> outputNames() const = 0;
    /// Runs the FP32 `input` of `shape` (row-major, its values at `input`) through the network: the outputs in the
    /// order of outputNames(), whose values may lie in the engine's own memory, valid until the next call.
    /// @throws std::runtime_error with the engine's message when the input does not fit the network
    virtual const std::vector<Output>& infer(const float* input, const std::vector<std::int64_t>& shape) = 0;
};

/// What the inference library provides.
class InferenceLibrary {
   public:
    virtual ~InferenceLibrary() = default;
    /// The ONNX model in `size` bytes at `data`, compiled to run on `threads` threads of its own (0: as many as the
    /// engine chooses). Threads of one network never change those of another, nor OpenCV's.
    /// @throws std::runtime_error naming what to install when the engine is missing, or with the engine's message when
    /// the bytes hold no model it can run
    virtual std::unique_ptr<Network> readOnnxNetwork(const std::uint8_t* data, std::size_t size, std::uint32_t threads) = 0;
};

/// The inference library's file, in the directory of the core library.
inline constexpr const char* INFERENCE_LIBRARY_FILE = "libvantrel-inference.so";
/// Its one exported function: `InferenceLibrary& vantrelInferenceLibrary()`, valid while the process lives.
inline constexpr const char* INFERENCE_LIBRARY_ENTRY = "vantrelInferenceLibrary";

/// The inference library beside the core library, loaded by the first call (once; it stays loaded).
/// @throws std::runtime_error naming the library and why when it cannot be loaded (every later call does too)
InferenceLibrary& inferenceLibrary();

}  // namespace vnt::inference
