#pragma once

#include <Python.h>

#include <pybind11/pybind11.h>
#include <opencv2/core.hpp>

/// Matrix allocator whose storage blocks are NumPy arrays, so that a matrix
/// built by the core library with it reaches Python without a copy.
class NumpyAllocator : public cv::MatAllocator {
   public:
    NumpyAllocator();
    ~NumpyAllocator() override;

    /// Wraps an existing array (one reference handed over) in a storage record.
    /// The caller holds the interpreter lock.
    cv::UMatData* allocateFromArray(PyObject* array, int dims, const int* sizes, int type, size_t* step) const;

    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data, size_t* step, cv::AccessFlag flags,
                           cv::UMatUsageFlags usageFlags) const override;
    bool allocate(cv::UMatData* u, cv::AccessFlag accessFlags, cv::UMatUsageFlags usageFlags) const override;
    void deallocate(cv::UMatData* u) const override;

    const cv::MatAllocator* stdAllocator;
};

/// The module's one NumPy-backed allocator; a matrix whose allocator is this
/// object keeps its pixels in a NumPy array.
extern NumpyAllocator globalNumpyAllocator;

class NDArrayConverter {
   public:
    /// Python object (None, int, float, tuple of numbers, ndarray) to matrix.
    /// On false a TypeError (or NumPy's own error) is pending. Lock held.
    static bool toMat(PyObject* o, cv::Mat& m);
    /// Matrix to a new reference to an ndarray (None for an empty matrix), or
    /// nullptr with an error pending. Lock held; released around the copy.
    static PyObject* toNDArray(const cv::Mat& m);
};

/// Formats a printf-style message (at most 999 characters) as the pending TypeError.
void setConversionTypeError(const char* fmt, ...);

/// Raises a matrix library error as RuntimeError. Its text quotes file and
/// function names and need not be UTF-8: bytes that are not become U+FFFD.
void setMatrixError(const cv::Exception& error);

namespace pybind11::detail {

template <>
struct type_caster<cv::Mat> {
    PYBIND11_TYPE_CASTER(cv::Mat, const_name("numpy.ndarray"));

    bool load(handle src, bool) {
        if(!NDArrayConverter::toMat(src.ptr(), value)) {
            PyErr_Clear();  // let pybind11 try the next overload
            return false;
        }
        return true;
    }

    static handle cast(const cv::Mat& m, return_value_policy, handle) {
        PyObject* o = NDArrayConverter::toNDArray(m);
        if(o == nullptr) throw error_already_set();
        return o;
    }
};

}  // namespace pybind11::detail
