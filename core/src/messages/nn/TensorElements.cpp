// Element kernels of the NNData tensors: half-precision conversion, decoding
// records into dense arrays (through their strides) and encoding arrays into
// packed records.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "vantrel/core/CheckedArithmetic.hpp"
#include "vantrel/messages/nn/NNData.hpp"

namespace vnt {

namespace {

using DataType = TensorInfo::DataType;

std::uint32_t floatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float bitsFloat(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// ---------------------------------------------------------------------------
// Half precision. The scalar forms are exact and give the same bits as the
// F16C instructions, NaNs included (quieted, payload kept), so the bulk paths
// below may use either.

float halfToFloat(std::uint16_t h) {
    const std::uint32_t sign = static_cast<std::uint32_t>(h & 0x8000u) << 16;
    const std::uint32_t exponent = (h >> 10) & 0x1Fu;
    const std::uint32_t mantissa = h & 0x3FFu;
    if(exponent == 0x1F) {
        const std::uint32_t nan = mantissa != 0 ? 0x400000u | (mantissa << 13) : 0u;
        return bitsFloat(sign | 0x7F800000u | nan);
    }
    if(exponent == 0) {
        // Zero or subnormal: mantissa * 2^-24, exact in single precision.
        const float magnitude = static_cast<float>(mantissa) * 0x1p-24f;
        return bitsFloat(sign | floatBits(magnitude));
    }
    return bitsFloat(sign | ((exponent + 112u) << 23) | (mantissa << 13));
}

std::uint16_t floatToHalf(float value) {
    std::uint32_t x = floatBits(value);
    const std::uint32_t sign = x & 0x80000000u;
    x ^= sign;
    std::uint32_t half;
    if(x >= 0x47800000u) {
        // 65536 and above, infinity, NaN (quieted, top payload bits kept).
        half = x > 0x7F800000u ? 0x7E00u | ((x >> 13) & 0x3FFu) : 0x7C00u;
    } else if(x < 0x38800000u) {
        // Below the smallest normal half: adding 0.5 lines the ten mantissa bits up at
        // the bottom of the float, and the addition rounds to nearest, ties to even.
        const float aligned = bitsFloat(x) + 0.5f;
        half = floatBits(aligned) - 0x3F000000u;
    } else {
        const std::uint32_t odd = (x >> 13) & 1u;
        x += (static_cast<std::uint32_t>(15 - 127) << 23) + 0xFFFu + odd;
        half = x >> 13;  // a carry into the exponent rounds up to the next binade or to infinity
    }
    return static_cast<std::uint16_t>(half | (sign >> 16));
}

bool hasF16C() {
    static const bool supported = __builtin_cpu_supports("f16c") && __builtin_cpu_supports("avx");
    return supported;
}

__attribute__((target("avx,f16c"))) void halfToFloatF16C(const std::uint8_t* in, float* out, std::size_t n) {
    std::size_t i = 0;
    for(; i + 8 <= n; i += 8) {
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i));
        _mm256_storeu_ps(out + i, _mm256_cvtph_ps(h));
    }
    for(; i < n; ++i) {
        std::uint16_t h;
        std::memcpy(&h, in + 2 * i, 2);
        out[i] = halfToFloat(h);
    }
}

__attribute__((target("avx,f16c"))) void floatToHalfF16C(const float* in, std::uint8_t* out, std::size_t n) {
    std::size_t i = 0;
    for(; i + 8 <= n; i += 8) {
        const __m128i h = _mm256_cvtps_ph(_mm256_loadu_ps(in + i), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), h);
    }
    for(; i < n; ++i) {
        const std::uint16_t h = floatToHalf(in[i]);
        std::memcpy(out + 2 * i, &h, 2);
    }
}

// ---------------------------------------------------------------------------
// Reading elements.

template <class Source>
Source load(const std::uint8_t* p) {
    Source value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

/// A floating value truncated toward zero into an integer type; saturates, NaN gives 0.
template <class Int, class Float>
Int truncateSaturating(Float value) {
    if(std::isnan(value)) return 0;
    constexpr Float lowest = static_cast<Float>(std::numeric_limits<Int>::lowest());
    // The largest Int is not always representable; compare against its successor power of two.
    constexpr Float beyond = static_cast<Float>(std::numeric_limits<Int>::max()) + static_cast<Float>(1);
    if(value <= lowest) return std::numeric_limits<Int>::lowest();
    if(value >= beyond) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

template <class Out, class Source>
Out convertElement(Source value) {
    if constexpr(std::is_integral_v<Out> && std::is_floating_point_v<Source>) {
        return truncateSaturating<Out>(value);
    } else {
        return static_cast<Out>(value);
    }
}

template <class Out, class Source>
void decodeTyped(const std::uint8_t* p, std::int64_t stride, Out* out, std::int64_t outStride, std::size_t n) {
    if(stride == static_cast<std::int64_t>(sizeof(Source)) && outStride == 1) {
        if constexpr(std::is_same_v<Out, Source>) {
            // Stored as read: one block copy (a dense tensor is one run here).
            if(n != 0) std::memcpy(out, p, n * sizeof(Out));
            return;
        }
        for(std::size_t i = 0; i < n; ++i) out[i] = convertElement<Out>(load<Source>(p + i * sizeof(Source)));
        return;
    }
    for(std::size_t i = 0; i < n; ++i, p += stride, out += outStride) *out = convertElement<Out>(load<Source>(p));
}

template <class Out>
void decodeHalf(const std::uint8_t* p, std::int64_t stride, Out* out, std::int64_t outStride, std::size_t n) {
    if constexpr(std::is_same_v<Out, float>) {
        if(stride == 2 && outStride == 1 && hasF16C()) {
            halfToFloatF16C(p, out, n);
            return;
        }
    }
    for(std::size_t i = 0; i < n; ++i, p += stride, out += outStride) {
        *out = convertElement<Out>(halfToFloat(load<std::uint16_t>(p)));
    }
}

/// n elements from p (stride bytes apart) into out (outStride elements apart).
template <class Out>
void decodeRun(const std::uint8_t* p, std::int64_t stride, DataType type, Out* out, std::int64_t outStride, std::size_t n) {
    switch(type) {
        case DataType::FP16: return decodeHalf(p, stride, out, outStride, n);
        case DataType::U8F: return decodeTyped<Out, std::uint8_t>(p, stride, out, outStride, n);
        case DataType::INT: return decodeTyped<Out, std::int32_t>(p, stride, out, outStride, n);
        case DataType::FP32: return decodeTyped<Out, float>(p, stride, out, outStride, n);
        case DataType::I8: return decodeTyped<Out, std::int8_t>(p, stride, out, outStride, n);
        case DataType::FP64: return decodeTyped<Out, double>(p, stride, out, outStride, n);
        case DataType::U16F: return decodeTyped<Out, std::uint16_t>(p, stride, out, outStride, n);
    }
    throw std::runtime_error("Unsupported tensor datatype " + std::to_string(static_cast<std::int32_t>(type)));
}

template <class Out>
void gather(const std::uint8_t* source, DataType type, std::span<const std::size_t> shape,
            std::span<const std::int64_t> sourceStrides, Out* out) {
    // Output strides (dense row-major), then the axes that matter: extents of 1
    // are dropped and neighbours that are contiguous in both arrays merged.
    struct Axis {
        std::size_t extent;
        std::int64_t source;
        std::int64_t out;
    };
    std::vector<Axis> axes;
    std::int64_t outStride = 1;
    for(std::size_t k = shape.size(); k-- > 0;) {
        if(shape[k] != 1) axes.push_back({shape[k], sourceStrides[k], outStride});
        outStride *= static_cast<std::int64_t>(shape[k]);
    }
    std::reverse(axes.begin(), axes.end());
    // Merge from the innermost axis outwards.
    std::vector<Axis> runs;
    for(std::size_t k = axes.size(); k-- > 0;) {
        if(!runs.empty()) {
            Axis& inner = runs.back();
            const Axis& outer = axes[k];
            if(outer.source == inner.source * static_cast<std::int64_t>(inner.extent)
               && outer.out == inner.out * static_cast<std::int64_t>(inner.extent)) {
                inner.extent *= outer.extent;
                continue;
            }
        }
        runs.push_back(axes[k]);
    }
    std::reverse(runs.begin(), runs.end());  // outermost first again
    if(runs.empty()) {
        decodeRun(source, 0, type, out, 1, 1);
        return;
    }
    // The inner loop runs along the axis read most densely, so that both a
    // plain read and a reordering read the source as a stream.
    std::size_t inner = runs.size() - 1;
    const auto elementSize = static_cast<std::int64_t>(TensorInfo::getDataTypeSize(type));
    if(std::llabs(runs[inner].source) != elementSize) {
        for(std::size_t k = 0; k < runs.size(); ++k) {
            if(std::llabs(runs[k].source) < std::llabs(runs[inner].source)) inner = k;
        }
    }
    const Axis run = runs[inner];
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(inner));
    std::vector<std::size_t> index(runs.size(), 0);
    const std::uint8_t* p = source;
    Out* o = out;
    while(true) {
        decodeRun(p, run.source, type, o, run.out, run.extent);
        std::size_t k = runs.size();
        while(k-- > 0) {
            if(++index[k] < runs[k].extent) {
                p += runs[k].source;
                o += runs[k].out;
                break;
            }
            index[k] = 0;
            p -= runs[k].source * static_cast<std::int64_t>(runs[k].extent - 1);
            o -= runs[k].out * static_cast<std::int64_t>(runs[k].extent - 1);
        }
        if(k == static_cast<std::size_t>(-1)) break;
    }
}

// ---------------------------------------------------------------------------
// Writing elements.

template <class Stored, class Value>
void encodeTyped(const Value* values, std::size_t n, std::uint8_t* out) {
    if constexpr(std::is_same_v<Stored, Value>) {
        if(n != 0) std::memcpy(out, values, n * sizeof(Value));
        return;
    }
    for(std::size_t i = 0; i < n; ++i) {
        Stored stored;
        if constexpr(std::is_integral_v<Stored> && std::is_integral_v<Value>) {
            // Integers keep their low bits (two's complement), as a narrowing cast does.
            stored = static_cast<Stored>(values[i]);
        } else {
            stored = convertElement<Stored>(values[i]);
        }
        std::memcpy(out + i * sizeof(Stored), &stored, sizeof(Stored));
    }
}

template <class Value>
void encodeHalf(const Value* values, std::size_t n, std::uint8_t* out) {
    if constexpr(std::is_same_v<Value, float>) {
        if(hasF16C()) {
            floatToHalfF16C(values, out, n);
            return;
        }
    } else {
        if(hasF16C()) {
            // Rounded to single precision first, a block at a time, then converted in bulk.
            float block[512];
            for(std::size_t start = 0; start < n; start += 512) {
                const std::size_t count = std::min<std::size_t>(512, n - start);
                for(std::size_t i = 0; i < count; ++i) block[i] = static_cast<float>(values[start + i]);
                floatToHalfF16C(block, out + 2 * start, count);
            }
            return;
        }
    }
    for(std::size_t i = 0; i < n; ++i) {
        // Every source type passes through single precision first (doubles round twice).
        const std::uint16_t h = floatToHalf(static_cast<float>(values[i]));
        std::memcpy(out + 2 * i, &h, 2);
    }
}

template <class Value>
void encode(const Value* values, std::size_t n, DataType type, std::uint8_t* out) {
    switch(type) {
        case DataType::FP16: return encodeHalf(values, n, out);
        case DataType::U8F: return encodeTyped<std::uint8_t>(values, n, out);
        case DataType::INT: return encodeTyped<std::int32_t>(values, n, out);
        case DataType::FP32: return encodeTyped<float>(values, n, out);
        case DataType::I8: return encodeTyped<std::int8_t>(values, n, out);
        case DataType::FP64: return encodeTyped<double>(values, n, out);
        case DataType::U16F: return encodeTyped<std::uint16_t>(values, n, out);
    }
    throw std::invalid_argument("Unsupported tensor datatype");
}

}  // namespace

float NNData::fp16_to_fp32(std::uint16_t value) {
    return halfToFloat(value);
}

std::uint16_t NNData::fp32_to_fp16(float value) {
    return floatToHalf(value);
}

namespace tensor {

ElementLayout checkedElementLayout(const TensorInfo& info, std::size_t dataSize) {
    const int elementSize = info.getDataTypeSize();
    if(elementSize == 0) {
        throw std::runtime_error("Tensor '" + info.name + "' has an unsupported data type "
                                 + std::to_string(static_cast<std::int32_t>(info.dataType)));
    }
    const std::size_t rank = info.dims.size();
    ElementLayout layout;
    layout.offset = info.offset;
    layout.strides.resize(rank);
    if(info.strides.empty()) {
        std::int64_t running = elementSize;
        for(std::size_t k = rank; k-- > 0;) {
            layout.strides[k] = running;
            // Extents are 32-bit; the running product only matters while the tensor fits below.
            running = std::min<std::int64_t>(saturatingMul(running, static_cast<std::int64_t>(std::max<std::uint32_t>(info.dims[k], 1))),
                                             std::int64_t(1) << 62);
        }
    } else if(info.strides.size() != rank) {
        throw std::runtime_error("Tensor '" + info.name + "' has " + std::to_string(info.strides.size())
                                 + " strides for " + std::to_string(rank) + " dimensions");
    } else {
        bool empty = false;
        for(const auto d : info.dims) empty = empty || d == 0;
        for(std::size_t k = 0; k < rank; ++k) {
            // A zero stride would show one element many times (a tensor without elements has none to show).
            if(info.strides[k] == 0 && info.dims[k] > 1 && !empty) {
                throw std::runtime_error("Tensor '" + info.name + "' has a zero stride along dimension "
                                         + std::to_string(k) + " of extent " + std::to_string(info.dims[k]));
            }
            layout.strides[k] = info.strides[k];
        }
    }
    // The last byte any element touches must lie inside the data (128-bit sums cannot wrap).
    bool empty = false;
    unsigned __int128 end = static_cast<unsigned __int128>(info.offset) + static_cast<unsigned>(elementSize);
    for(std::size_t k = 0; k < rank; ++k) {
        empty = empty || info.dims[k] == 0;
        if(!empty) end += static_cast<unsigned __int128>(info.dims[k] - 1) * static_cast<std::uint64_t>(layout.strides[k]);
    }
    if(!empty && end > dataSize) {
        throw std::runtime_error("Tensor '" + info.name + "' reaches past the end of the message data (needs "
                                 + std::to_string(static_cast<std::uint64_t>(std::min<unsigned __int128>(end, UINT64_MAX)))
                                 + " bytes, the data holds " + std::to_string(dataSize) + ")");
    }
    // Strides may overlap elements, so the data's size alone does not bound how many there are. Readers lay
    // the shape out densely (xtensor's strides are the products of the inner extents, in signed sizes), so a
    // tensor without elements is bounded by its other extents as well: [0, 2^32-1, 2^32-1] would overflow them.
    std::vector<std::uint64_t> laidOut;
    laidOut.reserve(rank);
    for(const auto d : info.dims) laidOut.push_back(std::max<std::uint64_t>(d, 1));
    const auto elements = checkedProduct<std::uint64_t>(laidOut);
    const std::uint64_t mostElements = std::max<std::uint64_t>(MAX_TENSOR_ELEMENTS, dataSize);
    if(!elements || *elements > mostElements) {
        throw std::runtime_error("Tensor '" + info.name + (empty ? "' has no elements, but its other extents multiply to more than " : "' has more than ")
                                 + std::to_string(mostElements) + (empty ? "" : " elements"));
    }
    return layout;
}

void gatherElements(const std::uint8_t* source, DataType type, std::span<const std::size_t> shape,
                    std::span<const std::int64_t> sourceStrides, float* out) {
    gather(source, type, shape, sourceStrides, out);
}
void gatherElements(const std::uint8_t* source, DataType type, std::span<const std::size_t> shape,
                    std::span<const std::int64_t> sourceStrides, double* out) {
    gather(source, type, shape, sourceStrides, out);
}
void gatherElements(const std::uint8_t* source, DataType type, std::span<const std::size_t> shape,
                    std::span<const std::int64_t> sourceStrides, std::int32_t* out) {
    gather(source, type, shape, sourceStrides, out);
}

void encodeElements(const float* values, std::size_t count, DataType type, std::uint8_t* out) {
    encode(values, count, type, out);
}
void encodeElements(const double* values, std::size_t count, DataType type, std::uint8_t* out) {
    encode(values, count, type, out);
}
void encodeElements(const std::int32_t* values, std::size_t count, DataType type, std::uint8_t* out) {
    encode(values, count, type, out);
}
void encodeElements(const std::int8_t* values, std::size_t count, DataType type, std::uint8_t* out) {
    encode(values, count, type, out);
}
void encodeElements(const std::uint8_t* values, std::size_t count, DataType type, std::uint8_t* out) {
    encode(values, count, type, out);
}
void encodeElements(const std::uint16_t* values, std::size_t count, DataType type, std::uint8_t* out) {
    encode(values, count, type, out);
}

// Two roundings, never one fused multiply-add.
__attribute__((optimize("fp-contract=off"))) void dequantize(float* values, std::size_t count, float scale,
                                                             float zeroPoint) {
    for(std::size_t i = 0; i < count; ++i) values[i] = (values[i] - zeroPoint) * scale;
}

__attribute__((optimize("fp-contract=off"))) void dequantize(double* values, std::size_t count, double scale,
                                                             double zeroPoint) {
    for(std::size_t i = 0; i < count; ++i) values[i] = (values[i] - zeroPoint) * scale;
}

std::vector<int> storageOrderAxes(TensorInfo::StorageOrder from, TensorInfo::StorageOrder to,
                                  std::span<const std::size_t> extents) {
    // Orders that name no dimension, another digit or one letter twice cannot be arranged.
    const auto decode = [](TensorInfo::StorageOrder order) {
        const std::string letters = TensorInfo::storageOrderLetters(order);
        bool repeated = false;
        for(std::size_t i = 0; i < letters.size(); ++i) repeated = repeated || letters.find(letters[i], i + 1) != std::string::npos;
        if(letters.empty() || repeated) throw std::runtime_error("Invalid storage order type in TensorInfo");
        return letters;
    };
    const std::string current = decode(from);
    const std::string target = decode(to);
    if(current.size() != extents.size()) {
        throw std::runtime_error("Cannot change storage order. The tensor has " + std::to_string(extents.size())
                                 + " dimensions but its storage order names " + std::to_string(current.size()));
    }
    // For each result axis, the position of its letter in `letters`; `axisOf` maps
    // that position back to a source axis (or -1 for an added axis).
    const auto permute = [&](const std::string& letters, const std::vector<int>& axisOf, const char* missing) {
        if(letters.size() != target.size()) throw std::runtime_error("Permutation does not have the same size as shape");
        std::vector<int> axes;
        for(const char letter : target) {
            const auto position = letters.find(letter);
            if(position == std::string::npos) throw std::runtime_error(missing);
            axes.push_back(axisOf[position]);
        }
        return axes;
    };
    if(current.size() == target.size()) {
        std::vector<int> identity(current.size());
        for(std::size_t k = 0; k < identity.size(); ++k) identity[k] = static_cast<int>(k);
        return permute(current, identity, "Cannot change storage order. Dimension not found [Permute]");
    }
    if(current.size() < target.size()) {
        std::string expanded = current;
        std::vector<int> axisOf(current.size());
        for(std::size_t k = 0; k < axisOf.size(); ++k) axisOf[k] = static_cast<int>(k);
        for(const char letter : target) {
            if(current.find(letter) == std::string::npos) {
                expanded.push_back(letter);
                axisOf.push_back(-1);
            }
        }
        return permute(expanded, axisOf, "Permutation does not have the same size as shape");
    }
    std::string kept;
    std::vector<int> axisOf;
    for(std::size_t k = 0; k < current.size(); ++k) {
        if(target.find(current[k]) == std::string::npos) {
            if(extents[k] != 1) throw std::runtime_error("Cannot change storage order. Squeeze dimension is not 1");
        } else {
            kept.push_back(current[k]);
            axisOf.push_back(static_cast<int>(k));
        }
    }
    for(const char letter : target) {
        if(kept.find(letter) == std::string::npos) {
            throw std::runtime_error("Cannot change storage order. Dimension not found [Squeeze and Permute]");
        }
    }
    return permute(kept, axisOf, "Cannot change storage order. Dimension not found [Squeeze and Permute]");
}

}  // namespace tensor

}  // namespace vnt
