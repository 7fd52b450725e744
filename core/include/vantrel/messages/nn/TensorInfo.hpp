#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "vantrel/core/CheckedArithmetic.hpp"

namespace vnt {

/**
 * TensorInfo structure
 *
 * Describes one tensor (layer) of an NNData message: element type, storage
 * order, dimensions, byte strides, byte offset inside the message's data and
 * quantization parameters.
 */
struct TensorInfo {
    /// Element type of a tensor.
    enum class DataType : std::int32_t {
        FP16 = 0,  ///< 16-bit floating point
        U8F = 1,   ///< unsigned 8-bit integer
        INT = 2,   ///< signed 32-bit integer
        FP32 = 3,  ///< 32-bit floating point
        I8 = 4,    ///< signed 8-bit integer
        FP64 = 5,  ///< 64-bit floating point
        U16F = 6,  ///< unsigned 16-bit integer
    };

    /**
     * Storage order: one hexadecimal digit per dimension, the outermost in the
     * most significant digit, with N = 4, C = 3, H = 2 and W = 1. The i-th letter
     * of the name names entry i of dims and strides.
     */
    enum class StorageOrder : std::int32_t {
        NHWC = 0x4213,
        NHCW = 0x4231,
        NCHW = 0x4321,
        HWC = 0x213,
        CHW = 0x321,
        WHC = 0x123,
        HCW = 0x231,
        WCH = 0x132,
        CWH = 0x312,
        NC = 0x43,
        CN = 0x34,
        C = 0x3,
        H = 0x2,
        W = 0x1,
    };

    StorageOrder order = StorageOrder::NCHW;
    DataType dataType = DataType::FP16;
    std::uint32_t numDimensions = 0;  ///< as recorded by the producer; not kept equal to dims.size()
    std::vector<std::uint32_t> dims;
    std::vector<std::uint32_t> strides;  ///< bytes between consecutive elements along each dimension
    std::string name;
    std::uint32_t offset = 0;  ///< byte offset of the first element inside the message's data
    bool quantization = false;
    float qpScale = 1.0f;
    float qpZp = 0.0f;

    /// Element size in bytes of a data type; 0 for a value outside the enumeration.
    static constexpr int getDataTypeSize(DataType type) {
        switch(type) {
            case DataType::FP16:
            case DataType::U16F:
                return 2;
            case DataType::U8F:
            case DataType::I8:
                return 1;
            case DataType::INT:
            case DataType::FP32:
                return 4;
            case DataType::FP64:
                return 8;
        }
        return 0;
    }

    /// Number of dimensions (letters) of a named storage order; 0 for any other value.
    static constexpr int storageOrderRank(StorageOrder order) {
        switch(order) {
            case StorageOrder::NHWC:
            case StorageOrder::NHCW:
            case StorageOrder::NCHW:
                return 4;
            case StorageOrder::HWC:
            case StorageOrder::CHW:
            case StorageOrder::WHC:
            case StorageOrder::HCW:
            case StorageOrder::WCH:
            case StorageOrder::CWH:
                return 3;
            case StorageOrder::NC:
            case StorageOrder::CN:
                return 2;
            case StorageOrder::C:
            case StorageOrder::H:
            case StorageOrder::W:
                return 1;
        }
        return 0;
    }

    /**
     * The letters of a storage order, outermost first ('N', 'C', 'H', 'W').
     * Any value whose hexadecimal digits are all between 1 and 4 decodes; an
     * empty result means the value names no dimensions at all or holds another digit.
     */
    static std::string storageOrderLetters(StorageOrder order) {
        auto value = static_cast<std::uint32_t>(order);
        std::string letters;
        while(value != 0) {
            switch(value & 0xFu) {
                case 4: letters.insert(letters.begin(), 'N'); break;
                case 3: letters.insert(letters.begin(), 'C'); break;
                case 2: letters.insert(letters.begin(), 'H'); break;
                case 1: letters.insert(letters.begin(), 'W'); break;
                default: return {};
            }
            value >>= 4;
        }
        return letters;
    }

    /// Checks that the order is known and that dims has at least as many entries as it has letters.
    /// @throws std::runtime_error otherwise
    void validateStorageOrder() const {
        const int rank = storageOrderRank(order);
        if(rank == 0) throw std::runtime_error("Invalid storage order type in TensorInfo");
        if(dims.size() < static_cast<std::size_t>(rank)) {
            throw std::runtime_error("Not enough dimensions (needs at least " + std::to_string(rank)
                                     + ") for the storage order in TensorInfo");
        }
    }

    /**
     * Number of bytes the tensor covers: the first non-zero stride times its
     * extent, in 64 bits. One element when every extent is 1 (or there are
     * none); the packed size (element size times every extent) when no stride
     * applies.
     */
    std::uint64_t getTensorSize() const {
        const auto elementSize = static_cast<std::uint64_t>(getDataTypeSize());
        bool allOnes = true;
        for(const auto d : dims) allOnes = allOnes && d == 1;
        if(allOnes) return elementSize;
        for(std::size_t k = 0; k < strides.size() && k < dims.size(); ++k) {
            if(strides[k] != 0) return static_cast<std::uint64_t>(strides[k]) * dims[k];
        }
        // No usable stride: the packed size, saturating rather than wrapping.
        std::uint64_t size = elementSize;
        for(const auto d : dims) size = saturatingMul(size, std::uint64_t{d});
        return size;
    }

    int getDataTypeSize() const { return getDataTypeSize(dataType); }

    int getWidth() const { return static_cast<int>(dimensionOf('W', dims).value_or(0)); }
    int getHeight() const { return static_cast<int>(dimensionOf('H', dims).value_or(0)); }
    int getChannels() const { return static_cast<int>(dimensionOf('C', dims).value_or(0)); }
    std::uint64_t getChannelStride() const { return dimensionOf('C', strides).value_or(0); }
    std::uint64_t getHeightStride() const { return dimensionOf('H', strides).value_or(0); }
    std::uint64_t getWidthStride() const { return dimensionOf('W', strides).value_or(0); }

   private:
    // The entry of `values` at the position of `letter` in the order's name;
    // nothing when the order has no such letter or the list is too short.
    std::optional<std::uint32_t> dimensionOf(char letter, const std::vector<std::uint32_t>& values) const {
        validateStorageOrder();
        const std::string letters = storageOrderLetters(order);
        const auto position = letters.find(letter);
        if(position == std::string::npos || position >= values.size()) return std::nullopt;
        return values[position];
    }
};

}  // namespace vnt
