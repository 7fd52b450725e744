#define VANTREL_DEFINE_NUMPY_API
#include "core/NumpyApi.hpp"
// NumpyApi.hpp first: it fixes the NumPy table's symbol before anything includes NumPy.
#include "external/pybind11_opencv_numpy/ndarray_converter.h"

#include "core/ExceptionTranslation.hpp"
#include "core/InterpreterLock.hpp"

#include <cstdarg>
#include <cstdio>
#include <limits>

namespace {

// Name given to the converted value in every conversion message.
const char* conversionArgumentName = "return value";

// The matrix library refuses more dimensions than this.
constexpr int kMaxMatrixDims = 32;

// Python is gone or going: no object may be touched, no lock taken.
bool interpreterUnavailable() {
    return !Py_IsInitialized() || Py_IsFinalizing();
}

int depthToTypenum(int depth) {
    switch(depth) {
        case CV_8U: return NPY_UBYTE;
        case CV_8S: return NPY_BYTE;
        case CV_16U: return NPY_USHORT;
        case CV_16S: return NPY_SHORT;
        case CV_32S: return NPY_INT;
        case CV_32F: return NPY_FLOAT;
        case CV_64F: return NPY_DOUBLE;
        case CV_16F: return NPY_HALF;
        default: return -1;
    }
}

class GilEnsure {
   public:
    GilEnsure() : state(PyGILState_Ensure()) {}
    ~GilEnsure() { PyGILState_Release(state); }
    GilEnsure(const GilEnsure&) = delete;
    GilEnsure& operator=(const GilEnsure&) = delete;

   private:
    PyGILState_STATE state;
};

// Reads a Python int as a double through a signed 64-bit integer. An int out
// of that range is refused with a TypeError rather than left as a pending
// OverflowError behind a successful conversion.
bool intToDouble(PyObject* o, double& out) {
    int overflow = 0;
    long long v = PyLong_AsLongLongAndOverflow(o, &overflow);
    if(overflow != 0) {
        setConversionTypeError("%s holds an integer outside the signed 64-bit range", conversionArgumentName);
        return false;
    }
    if(v == -1 && PyErr_Occurred()) return false;
    out = static_cast<double>(v);
    return true;
}

// The numeric value of an int or float (or subclass) item; false with a
// TypeError pending otherwise. notNumeric tells the two failures apart.
bool numberToDouble(PyObject* o, double& out, bool& notNumeric) {
    notNumeric = false;
    if(PyLong_Check(o)) return intToDouble(o, out);
    if(PyFloat_Check(o)) {
        out = PyFloat_AsDouble(o);
        return true;
    }
    notNumeric = true;
    return false;
}

}  // namespace

NumpyAllocator globalNumpyAllocator;

void setConversionTypeError(const char* fmt, ...) {
    char message[1000];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(message, sizeof(message), fmt, args);
    va_end(args);
    // Decoded with replacement: a cut may fall inside a character.
    vantrel::setPythonError(PyExc_TypeError, message);
}

void setMatrixError(const cv::Exception& error) {
    vantrel::setPythonError(PyExc_RuntimeError, error.what());
}

int importNumpyCApi() {
    return _import_array();
}

NumpyAllocator::NumpyAllocator() : stdAllocator(cv::Mat::getStdAllocator()) {}

NumpyAllocator::~NumpyAllocator() = default;

cv::UMatData* NumpyAllocator::allocateFromArray(PyObject* o, int dims, const int* sizes, int type, size_t* step) const {
    (void)sizes;
    auto* u = new cv::UMatData(&globalNumpyAllocator);
    auto* array = reinterpret_cast<PyArrayObject*>(o);
    u->data = u->origdata = static_cast<uchar*>(PyArray_DATA(array));
    const npy_intp* strides = PyArray_STRIDES(array);
    for(int i = 0; i < dims - 1; i++) step[i] = static_cast<size_t>(strides[i]);
    step[dims - 1] = CV_ELEM_SIZE(type);
    u->size = static_cast<size_t>(sizes[0]) * step[0];
    u->userdata = o;
    return u;
}

cv::UMatData* NumpyAllocator::allocate(int dims0, const int* sizes, int type, void* data, size_t* step, cv::AccessFlag flags,
                                       cv::UMatUsageFlags usageFlags) const {
    if(data != nullptr) {
        cv::error(cv::Error::StsAssert, "The data should normally be NULL!", "allocate", __FILE__, __LINE__);
    }
    // A matrix born during interpreter shutdown (a core thread still running)
    // gets ordinary memory: no Python object can be created any more.
    if(interpreterUnavailable()) return stdAllocator->allocate(dims0, sizes, type, data, step, flags, usageFlags);

    GilEnsure gil;
    int depth = CV_MAT_DEPTH(type);
    int cn = CV_MAT_CN(type);
    const int maxDims = 32;
    npy_intp shape[maxDims + 1];
    int dims = dims0;
    for(int i = 0; i < dims; i++) shape[i] = sizes[i];
    if(cn > 1) shape[dims++] = cn;
    int typenum = depthToTypenum(depth);
    PyObject* o = typenum < 0 ? nullptr : PyArray_SimpleNew(dims, shape, typenum);
    if(o == nullptr) {
        PyErr_Clear();
        cv::error(cv::Error::StsError,
                  cv::format("The numpy array of typenum=%d, ndims=%d can not be created", typenum, dims), "allocate",
                  __FILE__, __LINE__);
    }
    return allocateFromArray(o, dims0, sizes, type, step);
}

bool NumpyAllocator::allocate(cv::UMatData* u, cv::AccessFlag accessFlags, cv::UMatUsageFlags usageFlags) const {
    return stdAllocator->allocate(u, accessFlags, usageFlags);
}

void NumpyAllocator::deallocate(cv::UMatData* u) const {
    if(u == nullptr) return;
    if(interpreterUnavailable()) {
        // The array cannot be released without the interpreter; at this point
        // the process is ending, so only the record is freed.
        CV_Assert(u->urefcount >= 0);
        CV_Assert(u->refcount >= 0);
        if(u->refcount == 0) delete u;
        return;
    }
    GilEnsure gil;
    if(u->urefcount < 0) cv::error(cv::Error::StsAssert, "u->urefcount >= 0", "deallocate", __FILE__, __LINE__);
    if(u->refcount < 0) cv::error(cv::Error::StsAssert, "u->refcount >= 0", "deallocate", __FILE__, __LINE__);
    if(u->refcount == 0) {
        Py_XDECREF(static_cast<PyObject*>(u->userdata));
        delete u;
    }
}

bool NDArrayConverter::toMat(PyObject* o, cv::Mat& m) {
    if(o == nullptr || o == Py_None) {
        if(!m.data) m.allocator = &globalNumpyAllocator;
        return true;
    }

    if(PyLong_Check(o) || PyFloat_Check(o)) {
        double value = 0;
        bool notNumeric = false;
        if(!numberToDouble(o, value, notNumeric)) return false;
        m = cv::Mat(4, 1, CV_64F, cv::Scalar(0));
        m.at<double>(0) = value;
        return true;
    }

    if(PyTuple_Check(o)) {
        const Py_ssize_t n = PyTuple_Size(o);
        m = cv::Mat(static_cast<int>(n), 1, CV_64F);
        for(Py_ssize_t i = 0; i < n; i++) {
            double value = 0;
            bool notNumeric = false;
            if(!numberToDouble(PyTuple_GetItem(o, i), value, notNumeric)) {
                if(notNumeric) setConversionTypeError("%s is not a numerical tuple", conversionArgumentName);
                m.release();
                return false;
            }
            m.at<double>(static_cast<int>(i)) = value;
        }
        return true;
    }

    if(!PyArray_Check(o)) {
        setConversionTypeError("%s is not a numpy array, neither a scalar", conversionArgumentName);
        return false;
    }

    auto* oarr = reinterpret_cast<PyArrayObject*>(o);
    bool needcopy = false, needcast = false;
    int typenum = PyArray_TYPE(oarr);
    int type;
    switch(typenum) {
        case NPY_UBYTE: type = CV_8U; break;
        case NPY_BYTE: type = CV_8S; break;
        case NPY_USHORT: type = CV_16U; break;
        case NPY_SHORT: type = CV_16S; break;
        case NPY_INT:
        case NPY_UINT: type = CV_32S; break;  // uint32 is read as signed, not converted
        case NPY_LONG:
        case NPY_ULONG:
            needcast = true;
            type = CV_32S;
            break;
        case NPY_FLOAT: type = CV_32F; break;
        case NPY_DOUBLE: type = CV_64F; break;
        case NPY_HALF: type = CV_16F; break;
        default:
            setConversionTypeError("%s data type = %d is not supported", conversionArgumentName, typenum);
            return false;
    }

    int ndims = PyArray_NDIM(oarr);
    if(ndims >= kMaxMatrixDims) {
        setConversionTypeError("%s dimensionality (=%d) is too high", conversionArgumentName, ndims);
        return false;
    }

    const npy_intp* sizes = PyArray_DIMS(oarr);
    for(int i = 0; i < ndims; i++) {
        if(sizes[i] > std::numeric_limits<int>::max()) {
            setConversionTypeError("%s extent (=%lld) exceeds the 32-bit matrix limit", conversionArgumentName,
                                   static_cast<long long>(sizes[i]));
            return false;
        }
    }

    size_t elemsize = CV_ELEM_SIZE1(type);
    const npy_intp* strides = PyArray_STRIDES(oarr);
    // A last extent of 0 has no channel form; such an array stays three-dimensional.
    bool ismultichannel = ndims == 3 && sizes[2] >= 1 && sizes[2] <= CV_CN_MAX;

    for(int i = ndims - 1; i >= 0 && !needcopy; i--) {
        if((i == ndims - 1 && sizes[i] > 1 && strides[i] != static_cast<npy_intp>(elemsize))
           || (i < ndims - 1 && sizes[i] > 1 && strides[i] < strides[i + 1])) {
            needcopy = true;
        }
    }
    if(ismultichannel && strides[1] != static_cast<npy_intp>(elemsize) * sizes[2]) needcopy = true;
    if(needcast) needcopy = true;

    if(needcopy) {
        if(needcast) {
            o = PyArray_CastToType(oarr, PyArray_DescrFromType(NPY_INT), 0);
        } else if(PyArray_IS_C_CONTIGUOUS(oarr)) {
            Py_INCREF(o);
        } else {
            o = PyArray_NewCopy(oarr, NPY_CORDER);
        }
        if(o == nullptr) return false;  // NumPy's error is pending
        oarr = reinterpret_cast<PyArrayObject*>(o);
        strides = PyArray_STRIDES(oarr);
    }

    int size[kMaxMatrixDims + 1] = {};
    size_t step[kMaxMatrixDims + 1] = {};
    size_t defaultStep = elemsize;
    for(int i = ndims - 1; i >= 0; --i) {
        size[i] = static_cast<int>(sizes[i]);
        if(size[i] > 1) {
            step[i] = static_cast<size_t>(strides[i]);
            defaultStep = step[i] * size[i];
        } else {
            step[i] = defaultStep;
            defaultStep *= size[i];
        }
    }
    if(ndims == 0) {
        size[ndims] = 1;
        step[ndims] = elemsize;
        ndims++;
    }
    if(ismultichannel) {
        ndims--;
        type |= CV_MAKETYPE(0, size[2]);
    }

    m = cv::Mat(ndims, size, type, PyArray_DATA(oarr), step);
    m.u = globalNumpyAllocator.allocateFromArray(o, ndims, size, type, step);
    m.addref();
    if(!needcopy) Py_INCREF(o);
    m.allocator = &globalNumpyAllocator;
    return true;
}

namespace {

// Shape and strides of a matrix as NumPy sees it: its dimensions, plus one for
// channels when there is more than one.
int matrixLayout(const cv::Mat& m, npy_intp* shape, npy_intp* strides) {
    int dims = m.dims;
    for(int i = 0; i < dims; i++) {
        shape[i] = m.size[i];
        strides[i] = static_cast<npy_intp>(m.step[i]);
    }
    if(m.channels() > 1) {
        shape[dims] = m.channels();
        strides[dims] = static_cast<npy_intp>(m.elemSize1());
        dims++;
    }
    return dims;
}

}  // namespace

PyObject* NDArrayConverter::toNDArray(const cv::Mat& m) {
    if(!m.data) Py_RETURN_NONE;

    cv::Mat temp;
    const cv::Mat* p = &m;
    if(p->u == nullptr || p->allocator != &globalNumpyAllocator) {
        temp.allocator = &globalNumpyAllocator;
        // The copy may be large: let other Python threads run meanwhile.
        try {
            vantrel::callWithoutLock([&] { m.copyTo(temp); });
        } catch(const cv::Exception& e) {
            setMatrixError(e);
            return nullptr;
        }
        p = &temp;
    }

    auto* array = static_cast<PyObject*>(p->u->userdata);
    auto* arr = reinterpret_cast<PyArrayObject*>(array);

    // The matrix may cover only a region of its array (a sub-matrix): hand out
    // exactly what the matrix covers, never the whole array.
    npy_intp shape[kMaxMatrixDims + 1], strides[kMaxMatrixDims + 1];
    int dims = matrixLayout(*p, shape, strides);
    const bool sameStart = static_cast<void*>(p->data) == PyArray_DATA(arr);
    const bool sameCount = static_cast<npy_intp>(p->total() * p->channels()) == PyArray_SIZE(arr);
    bool sameLayout = dims == PyArray_NDIM(arr);
    for(int i = 0; sameLayout && i < dims; i++) {
        sameLayout = shape[i] == PyArray_DIMS(arr)[i] && (shape[i] <= 1 || strides[i] == PyArray_STRIDES(arr)[i]);
    }
    const bool wholeContiguous = p->isContinuous() && PyArray_IS_C_CONTIGUOUS(arr);
    if(sameStart && sameCount && (sameLayout || wholeContiguous)) {
        Py_INCREF(array);
        return array;
    }

    PyArray_Descr* descr = PyArray_DescrFromType(depthToTypenum(p->depth()));
    PyObject* view = PyArray_NewFromDescr(&PyArray_Type, descr, dims, shape, strides, p->data,
                                          PyArray_FLAGS(arr) & NPY_ARRAY_WRITEABLE, nullptr);
    if(view == nullptr) return nullptr;
    Py_INCREF(array);
    if(PyArray_SetBaseObject(reinterpret_cast<PyArrayObject*>(view), array) < 0) {
        Py_DECREF(view);
        return nullptr;
    }
    return view;
}
