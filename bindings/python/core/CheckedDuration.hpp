// A duration argument read from a datetime.timedelta or float seconds in
// checked arithmetic: pybind11's own chrono conversion wraps around (or is
// undefined) for values beyond the count's range, and takes NaN.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ratio>
#include <stdexcept>

#include <pybind11/pybind11.h>

// After pybind11's, which includes Python.h: the datetime API is declared in terms of it.
#include <datetime.h>

namespace vantrel {

/// A signed 64-bit count of `Period`, converted as the caster below says.
template <class Period>
struct CheckedDuration {
    std::chrono::duration<std::int64_t, Period> value;
};

using CheckedMilliseconds = CheckedDuration<std::milli>;
using CheckedNanoseconds = CheckedDuration<std::nano>;

/// The timeout of a blocking queue call: whole milliseconds, converted as a
/// CheckedMilliseconds, and shown in signatures and stubs with both forms it
/// takes ("datetime.timedelta | float"), so that a type checker accepts the
/// float seconds the call accepts.
struct QueueTimeout {
    std::chrono::milliseconds value;
};

}  // namespace vantrel

namespace pybind11::detail {

/**
 * A timedelta counts (days, seconds, microseconds) exactly and is truncated
 * toward zero to the period; a float is seconds, multiplied and truncated. A
 * value outside the signed 64-bit count (or NaN, an infinity) raises
 * OverflowError; an int or any other type matches no signature (TypeError).
 */
template <class Period>
struct type_caster<vantrel::CheckedDuration<Period>> {
    PYBIND11_TYPE_CASTER(vantrel::CheckedDuration<Period>, const_name("datetime.timedelta"));

    bool load(handle src, bool) {
        if(!PyDateTimeAPI) PyDateTime_IMPORT;
        static_assert(Period::num == 1, "periods of a second or a fraction of one");
        constexpr std::int64_t perSecond = Period::den;
        static const char* const overflow = "the duration is outside the range of a signed 64-bit count";
        if(!PyDateTime_Check(src.ptr()) && PyDelta_Check(src.ptr())) {
            // In microseconds first, then scaled and truncated: a 128-bit count cannot overflow.
            const __int128 micros = static_cast<__int128>(PyDateTime_DELTA_GET_DAYS(src.ptr())) * 86400000000
                                    + static_cast<__int128>(PyDateTime_DELTA_GET_SECONDS(src.ptr())) * 1000000
                                    + PyDateTime_DELTA_GET_MICROSECONDS(src.ptr());
            const __int128 count = micros * perSecond / 1000000;
            if(count > std::numeric_limits<std::int64_t>::max() || count < std::numeric_limits<std::int64_t>::min()) {
                throw std::overflow_error(overflow);
            }
            value.value = std::chrono::duration<std::int64_t, Period>(static_cast<std::int64_t>(count));
            return true;
        }
        if(PyFloat_Check(src.ptr())) {
            const double count = std::trunc(PyFloat_AsDouble(src.ptr()) * static_cast<double>(perSecond));
            // 2^63 is exact in a double; valid counts lie below it.
            if(!std::isfinite(count) || count >= 9223372036854775808.0 || count < -9223372036854775808.0) throw std::overflow_error(overflow);
            value.value = std::chrono::duration<std::int64_t, Period>(static_cast<std::int64_t>(count));
            return true;
        }
        return false;
    }
};

template <>
struct type_caster<vantrel::QueueTimeout> {
    PYBIND11_TYPE_CASTER(vantrel::QueueTimeout, const_name("datetime.timedelta | float"));

    bool load(handle src, bool convert) {
        make_caster<vantrel::CheckedMilliseconds> milliseconds;
        if(!milliseconds.load(src, convert)) return false;
        value.value = cast_op<vantrel::CheckedMilliseconds&>(milliseconds).value;
        return true;
    }
};

}  // namespace pybind11::detail
