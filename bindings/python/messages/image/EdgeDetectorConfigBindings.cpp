// EdgeDetectorConfig and its record EdgeDetectorConfigData.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/image/EdgeDetectorConfig.hpp"

namespace vantrel {

namespace py = pybind11;

// The record is nested in EdgeDetectorConfig in C++ but registered directly on the module, so
// Python code reaches it as EdgeDetectorConfigData without the message's name in front.
void EdgeDetectorConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::EdgeDetectorConfig;
    using Data = EdgeDetectorConfig::EdgeDetectorConfigData;

    // Declarations.
    py::class_<Data> data(m, "EdgeDetectorConfigData", "");
    auto config = declareMessage<EdgeDetectorConfig, vnt::Buffer>(m, "EdgeDetectorConfig", vnt::DatatypeEnum::EdgeDetectorConfig, "EdgeDetectorConfig message. Carries sobel edge filter config.");

    passChainOn(m, callstack);

    // Definitions. Kernels are lists: every read is a new list, every write a copy.
    data.def(py::init<>());
    // Since a read yields a new list, changing an element of that list leaves the record as it
    // was. To edit a kernel from Python, read it, change the list and assign the whole list back.
    // The default kernels sum to zero (1 + 2 + 1 - 1 - 2 - 1), so an evenly lit area gives no
    // gradient.
    defineFields(data,
                 Field{"sobelFilterHorizontalKernel", &Data::sobelFilterHorizontalKernel,
                       "Used for horizontal gradient computation in 3x3 Sobel filter Format - 3x3\n"
                       "matrix, 2nd column must be 0 Default - +1 0 -1; +2 0 -2; +1 0 -1"},
                 Field{"sobelFilterVerticalKernel", &Data::sobelFilterVerticalKernel,
                       "Used for vertical gradient computation in 3x3 Sobel filter Format - 3x3 matrix,\n"
                       "2nd row must be 0 Default - +1 +2 +1; 0 0 0; -1 -2 -1"});

    // Both kernels have the same shape, so swapped positional arguments go unnoticed; the keyword
    // names make the call clear and are part of the Python interface.
    config.def(py::init<>())
        .def("__repr__", &EdgeDetectorConfig::str)
        .def("setSobelFilterKernels", &EdgeDetectorConfig::setSobelFilterKernels, py::arg("horizontalKernel"), py::arg("verticalKernel"),
             parameterDoc("Set sobel filter horizontal and vertical 3x3 kernels",
                          {{"horizontalKernel", "Used for horizontal gradient computation in 3x3 Sobel filter"},
                           {"verticalKernel", "Used for vertical gradient computation in 3x3 Sobel filter"}}))
        .def("getConfigData", &EdgeDetectorConfig::getConfigData,
             "Retrieve configuration data for EdgeDetector\n\n"
             "Returns:\n    EdgeDetectorConfigData: sobel filter horizontal and vertical 3x3 kernels");
}

}  // namespace vantrel
