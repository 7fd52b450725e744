#pragma once

// Sizes read from messages and files are multiplied here and nowhere else:
// a product of untrusted extents must be known not to wrap (unsigned) or
// overflow (signed, undefined behaviour) before it is compared with a cap or
// used to size anything.

#include <concepts>
#include <limits>
#include <optional>
#include <utility>

namespace vnt {

/// a * b, or nothing when the product does not fit T.
template <std::integral T>
constexpr std::optional<T> checkedMul(T a, T b) noexcept {
    T product{};
    if(__builtin_mul_overflow(a, b, &product)) return std::nullopt;
    return product;
}

/// a + b, or nothing when the sum does not fit T.
template <std::integral T>
constexpr std::optional<T> checkedAdd(T a, T b) noexcept {
    T sum{};
    if(__builtin_add_overflow(a, b, &sum)) return std::nullopt;
    return sum;
}

/// a * b for non-negative operands, held at the largest T when it would not fit.
template <std::integral T>
constexpr T saturatingMul(T a, T b) noexcept {
    return checkedMul(a, b).value_or(std::numeric_limits<T>::max());
}

/// The product of `values` (converted to T), or nothing when any partial product does not fit T.
template <std::integral T, class Range>
constexpr std::optional<T> checkedProduct(const Range& values) noexcept {
    T product = 1;
    for(const auto value : values) {
        if(!std::in_range<T>(value)) return std::nullopt;
        const auto next = checkedMul(product, static_cast<T>(value));
        if(!next) return std::nullopt;
        product = *next;
    }
    return product;
}

}  // namespace vnt
