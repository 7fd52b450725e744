#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vnt {

/// The bytes of a message. Messages share their memory through shared
/// pointers, so a view handed out (a NumPy array, a matrix) can keep the bytes
/// alive after the message itself is gone.
class Memory {
   public:
    virtual ~Memory();
    /// The bytes in use: start and length. The start may be null when empty.
    virtual std::span<std::uint8_t> getData() = 0;
    virtual std::span<const std::uint8_t> getData() const = 0;
    /// How many bytes the memory can hold without reallocating.
    virtual std::size_t getMaxSize() const = 0;
    /// Changes the number of bytes in use; fails with std::length_error
    /// beyond what the memory can hold.
    virtual void setSize(std::size_t size) = 0;
    std::size_t getSize() const { return getData().size(); }
};

/// Memory held in a byte vector of its own.
class VectorMemory final : public Memory {
   public:
    VectorMemory() = default;
    explicit VectorMemory(std::size_t size) : bytes_(size) {}
    explicit VectorMemory(std::vector<std::uint8_t>&& bytes) : bytes_(std::move(bytes)) {}

    std::span<std::uint8_t> getData() override { return {bytes_.data(), bytes_.size()}; }
    std::span<const std::uint8_t> getData() const override { return {bytes_.data(), bytes_.size()}; }
    std::size_t getMaxSize() const override { return bytes_.capacity(); }
    /// Never reallocates: a view taken before must stay valid.
    void setSize(std::size_t size) override;

    /// Grows or shrinks the bytes, reallocating when needed; new bytes are zero.
    /// Only for an owner that holds this memory alone: views taken before may dangle.
    void resize(std::size_t size) { bytes_.resize(size); }
    /// Makes room for `size` bytes without changing the bytes in use (same caveat as resize).
    void reserve(std::size_t size) { bytes_.reserve(size); }
    /// Appends a copy of `bytes`, which must not lie inside this memory (same caveat as resize).
    void append(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

   private:
    std::vector<std::uint8_t> bytes_;
};

/// Memory of bytes that start undefined, for a writer that fills every one of them: a vector would first zero
/// them for nothing (a frame's megabytes, per frame).
class UninitializedMemory final : public Memory {
   public:
    explicit UninitializedMemory(std::size_t size);

    std::span<std::uint8_t> getData() override { return {bytes_.get(), size_}; }
    std::span<const std::uint8_t> getData() const override { return {bytes_.get(), size_}; }
    std::size_t getMaxSize() const override { return capacity_; }
    /// Never reallocates; bytes brought back into use are zero, as a vector's would be.
    void setSize(std::size_t size) override;

   private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace vnt
