#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <xtensor/xarray.hpp>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/ProtoSerializable.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"
#include "vantrel/messages/nn/TensorInfo.hpp"

namespace vnt {

namespace tensor {

/// Where the elements of a tensor record lie in a data area: the byte offset of
/// the first element and the byte stride of each dimension.
struct ElementLayout {
    std::uint64_t offset = 0;
    std::vector<std::int64_t> strides;
};

/// Most elements a tensor may describe (its extents multiplied) beyond one per byte of its data:
/// strides that overlap elements could otherwise describe more than any reader can hold.
inline constexpr std::uint64_t MAX_TENSOR_ELEMENTS = std::uint64_t{1} << 28;

/**
 * The layout of a record's elements, checked against a data area of
 * `dataSize` bytes: every element must lie inside it. A record without
 * strides is read as packed row-major elements; otherwise its byte strides
 * are followed, at exactly its byte offset.
 * @throws std::runtime_error for an unknown data type, a strides list that
 *         does not match the dimensions, a zero stride along a dimension of more
 *         than one element, more elements than MAX_TENSOR_ELEMENTS or the data
 *         has bytes (whichever is larger; zero extents counted as one, so that
 *         a tensor without elements cannot carry extents whose product
 *         overflows a reader's dense layout), or elements past the end of the data
 */
ElementLayout checkedElementLayout(const TensorInfo& info, std::size_t dataSize);

/**
 * Decodes elements of `type` into the dense row-major array `out` of `shape`.
 * Result axis k advances `sourceStrides[k]` bytes in the source.
 */
void gatherElements(const std::uint8_t* source, TensorInfo::DataType type, std::span<const std::size_t> shape,
                    std::span<const std::int64_t> sourceStrides, float* out);
void gatherElements(const std::uint8_t* source, TensorInfo::DataType type, std::span<const std::size_t> shape,
                    std::span<const std::int64_t> sourceStrides, double* out);
void gatherElements(const std::uint8_t* source, TensorInfo::DataType type, std::span<const std::size_t> shape,
                    std::span<const std::int64_t> sourceStrides, std::int32_t* out);

/// Encodes `count` values as packed elements of `type` at `out`.
/// Floating values outside an integer type's range saturate; NaN becomes 0.
void encodeElements(const float* values, std::size_t count, TensorInfo::DataType type, std::uint8_t* out);
void encodeElements(const double* values, std::size_t count, TensorInfo::DataType type, std::uint8_t* out);
void encodeElements(const std::int32_t* values, std::size_t count, TensorInfo::DataType type, std::uint8_t* out);
void encodeElements(const std::int8_t* values, std::size_t count, TensorInfo::DataType type, std::uint8_t* out);
void encodeElements(const std::uint8_t* values, std::size_t count, TensorInfo::DataType type, std::uint8_t* out);
void encodeElements(const std::uint16_t* values, std::size_t count, TensorInfo::DataType type, std::uint8_t* out);

/// (x - zeroPoint) * scale for every value: subtraction first, each step rounded.
void dequantize(float* values, std::size_t count, float scale, float zeroPoint);
void dequantize(double* values, std::size_t count, double scale, double zeroPoint);

/// Whether values of T are stored as `type` byte for byte (the same element type).
template <class T>
constexpr bool storesUnchanged(TensorInfo::DataType type) {
    using DataType = TensorInfo::DataType;
    return (std::is_same_v<T, float> && type == DataType::FP32) || (std::is_same_v<T, double> && type == DataType::FP64)
           || (std::is_same_v<T, std::int32_t> && type == DataType::INT) || (std::is_same_v<T, std::int8_t> && type == DataType::I8)
           || (std::is_same_v<T, std::uint8_t> && type == DataType::U8F)
           || (std::is_same_v<T, std::uint16_t> && type == DataType::U16F);
}

/**
 * How a tensor stored in order `from` with `extents` is read in order `to`:
 * for each result axis the source axis it shows, or -1 for a new axis of
 * extent 1.
 * @throws std::runtime_error with the texts of NNData::getTensor
 */
std::vector<int> storageOrderAxes(TensorInfo::StorageOrder from, TensorInfo::StorageOrder to,
                                  std::span<const std::size_t> extents);

}  // namespace tensor

/// NNData message. Carries tensors and their metadata
class NNData : public Buffer, public ProtoSerializable {
   public:
    /// Construct NNData message.
    NNData() = default;
    /**
     * An empty message whose data can grow to `size` bytes before it reallocates.
     *
     * @param size bytes to reserve for tensor data
     */
    explicit NNData(std::size_t size);
    NNData(const NNData&) = default;
    NNData& operator=(const NNData&) = default;
    ~NNData() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::NNData; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::vector<std::uint8_t> serializeProto(bool metadataOnly = false) const override;
    void deserializeProto(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> serializeSchema() const override;

    /// Text form: the sequence number, the layers with their types and shapes, and the data size.
    std::string str() const;

    /**
     * Checks if given layer exists
     *
     * @param name Name of the layer
     * @return True if layer exists, false otherwise
     */
    bool hasLayer(const std::string& name) const;

    /**
     * Returns:
     *     Names of all layers added
     */
    std::vector<std::string> getAllLayerNames() const;

    /**
     * Returns:
     *     All layers and their information
     */
    std::vector<TensorInfo> getAllLayers() const;

    /**
     * Retrieve datatype of a layers tensor
     *
     * @param name Name of the layer
     * @param datatype Receives the datatype of the layer's tensor
     * @return True if layer exists, false otherwise
     */
    bool getLayerDatatype(const std::string& name, TensorInfo::DataType& datatype) const;

    /**
     * Retrieve tensor information
     *
     * @param name Name of the tensor
     * @return Tensor information, or nothing when no tensor has that name
     */
    std::optional<TensorInfo> getTensorInfo(const std::string& name) const;

    /**
     * Get the datatype of a given tensor
     *
     * @throws std::runtime_error "Tensor does not exist" when no tensor has that name
     */
    TensorInfo::DataType getTensorDatatype(const std::string& name) const;

    /// Get the datatype of the first tensor (FP16, the default, when there is none)
    TensorInfo::DataType getFirstTensorDatatype() const;

    /// The record of the first tensor named `name`, valid while the message's lock is held
    /// and no tensor is added. @throws std::runtime_error "Tensor does not exist"
    const TensorInfo& findTensor(const std::string& name) const;

    /**
     * Adds a tensor: its elements converted to `dataType`, packed row-major
     * after the current data at the next multiple of 64 bytes.
     *
     * @throws std::overflow_error when an extent, a byte stride or the offset exceeds 32 bits
     * @throws std::invalid_argument for an unknown data type
     * @throws std::runtime_error when the storage order is unknown or names more dimensions than the tensor has
     * @throws std::length_error when the data would exceed the largest signed 64-bit size
     * @return this message
     */
    template <class T>
    NNData& addTensor(const std::string& name, const xt::xarray<T>& tensor, TensorInfo::DataType dataType,
                      TensorInfo::StorageOrder order) {
        return addTensor<T>(name, std::span<const T>(tensor.data(), tensor.size()),
                            std::span<const std::size_t>(tensor.shape().data(), tensor.dimension()), dataType, order);
    }

    /// The same for dense row-major values of the given shape held elsewhere (not copied first).
    template <class T>
    NNData& addTensor(const std::string& name, std::span<const T> values, std::span<const std::size_t> shape,
                      TensorInfo::DataType dataType, TensorInfo::StorageOrder order);

    /**
     * Convenience function to retrieve values from a tensor
     *
     * @param name Name of the tensor
     * @param dequantize Dequantize the values when the tensor is quantized
     * @return The tensor's values as T, in the tensor's own shape
     */
    template <class T>
    xt::xarray<T> getTensor(const std::string& name, bool dequantize = false) const;

    /// The same, with the dimensions rearranged into `order`.
    template <class T>
    xt::xarray<T> getTensor(const std::string& name, TensorInfo::StorageOrder order, bool dequantize = false) const;

    /// The IEEE 754 single-precision value of a half-precision bit pattern (exact).
    static float fp16_to_fp32(std::uint16_t value);
    /// The half-precision bit pattern nearest to a single-precision value (ties to even).
    static std::uint16_t fp32_to_fp16(float value);

    /// The tensors' records, in the order of addition.
    std::vector<TensorInfo> tensors;
    /// The transformation of the image the tensors were computed from, if known.
    std::optional<ImgTransformation> transformation;

   private:
    /// The data memory as a byte vector held by this message alone (copied if needed).
    VectorMemory& privateVectorMemory();
    /// Appends `bytes` bytes after zero padding to 64 bytes, a copy of `content` when
    /// given (of that size), else zeros; returns the offset of the first.
    std::uint64_t appendAligned(std::uint64_t bytes, std::span<const std::byte> content = {});
    template <class T>
    xt::xarray<T> readTensor(const TensorInfo& info, std::span<const int> axes, bool dequantize) const;
};

// ---------------------------------------------------------------------------
// Templates

template <class T>
NNData& NNData::addTensor(const std::string& name, std::span<const T> values, std::span<const std::size_t> shape,
                          TensorInfo::DataType dataType, TensorInfo::StorageOrder order) {
    constexpr std::uint64_t kMaxField = 0xFFFFFFFFull;
    TensorInfo info;
    info.name = name;
    info.dataType = dataType;
    info.order = order;
    info.numDimensions = static_cast<std::uint32_t>(shape.size());
    info.dims.reserve(shape.size());
    for(const auto extent : shape) {
        if(static_cast<std::uint64_t>(extent) > kMaxField) {
            throw std::overflow_error("Tensor dimension exceeds TensorInfo capacity");
        }
        info.dims.push_back(static_cast<std::uint32_t>(extent));
    }
    const int elementSize = TensorInfo::getDataTypeSize(dataType);
    if(static_cast<std::int32_t>(dataType) < 0 || static_cast<std::int32_t>(dataType) > 6 || elementSize == 0) {
        throw std::invalid_argument("Unsupported tensor datatype");
    }
    info.strides.assign(info.dims.size(), 0);
    // Running byte size, innermost axis first; saturates so that it cannot wrap.
    std::uint64_t running = static_cast<std::uint64_t>(elementSize);
    for(std::size_t k = info.dims.size(); k-- > 0;) {
        if(running > kMaxField) throw std::overflow_error("Tensor byte stride exceeds TensorInfo capacity");
        info.strides[k] = static_cast<std::uint32_t>(running);
        const std::uint64_t extent = info.dims[k];
        running = (extent != 0 && running > UINT64_MAX / extent) ? UINT64_MAX : running * extent;
    }
    info.validateStorageOrder();
    if(running != UINT64_MAX && values.size() * static_cast<std::uint64_t>(elementSize) != running) {
        throw std::invalid_argument("Tensor values do not fill its shape");
    }

    const auto guard = lock();
    // Row-major values: their order is the element order to write. Values that
    // are already the stored type are appended as they are, without first
    // zeroing the space they fill.
    std::uint64_t offset;
    if(tensor::storesUnchanged<T>(dataType)) {
        offset = appendAligned(running, std::as_bytes(values));
    } else {
        offset = appendAligned(running);
        tensor::encodeElements(values.data(), values.size(), dataType, getData().data() + offset);
    }
    info.offset = static_cast<std::uint32_t>(offset);
    tensors.push_back(std::move(info));
    return *this;
}

template <class T>
xt::xarray<T> NNData::readTensor(const TensorInfo& info, std::span<const int> axes, bool dequantize) const {
    const std::span<const std::uint8_t> bytes = std::as_const(*data).getData();
    const tensor::ElementLayout layout = tensor::checkedElementLayout(info, bytes.size());
    std::vector<std::size_t> shape;
    std::vector<std::int64_t> strides;
    shape.reserve(axes.size());
    strides.reserve(axes.size());
    for(const int axis : axes) {
        shape.push_back(axis < 0 ? 1 : info.dims[static_cast<std::size_t>(axis)]);
        strides.push_back(axis < 0 ? 0 : layout.strides[static_cast<std::size_t>(axis)]);
    }
    auto result = xt::xarray<T>::from_shape(shape);
    if(result.size() == 0) return result;
    tensor::gatherElements(bytes.data() + layout.offset, info.dataType, shape, strides, result.data());
    if constexpr(std::is_floating_point_v<T>) {
        if(dequantize && info.quantization) {
            tensor::dequantize(result.data(), result.size(), static_cast<T>(info.qpScale), static_cast<T>(info.qpZp));
        }
    }
    return result;
}

template <class T>
xt::xarray<T> NNData::getTensor(const std::string& name, bool dequantize) const {
    const auto guard = lock();
    const TensorInfo& info = findTensor(name);
    std::vector<int> axes(info.dims.size());
    for(std::size_t k = 0; k < axes.size(); ++k) axes[k] = static_cast<int>(k);
    return readTensor<T>(info, axes, dequantize);
}

template <class T>
xt::xarray<T> NNData::getTensor(const std::string& name, TensorInfo::StorageOrder order, bool dequantize) const {
    const auto guard = lock();
    const TensorInfo& info = findTensor(name);
    // The record is checked before the orders, as a plain read would check it.
    tensor::checkedElementLayout(info, std::as_const(*data).getData().size());
    std::vector<std::size_t> extents(info.dims.begin(), info.dims.end());
    const std::vector<int> axes = tensor::storageOrderAxes(info.order, order, extents);
    // One pass reads, converts and rearranges: no intermediate tensor.
    return readTensor<T>(info, axes, dequantize);
}

}  // namespace vnt
