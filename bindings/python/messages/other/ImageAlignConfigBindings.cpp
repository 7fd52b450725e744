/*
 * Exposes ImageAlignConfig to Python as a message with a default constructor, a text form and one
 * field for a fixed depth plane.
 */
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/ImageAlignConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void ImageAlignConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::ImageAlignConfig;

    auto config = declareMessage<ImageAlignConfig, vnt::Buffer>(m, "ImageAlignConfig", vnt::DatatypeEnum::ImageAlignConfig,
                                                                "ImageAlignConfig configuration structure");

    // The class is registered by now, so units reached through this call can name it in their
    // signatures.
    passChainOn(m, callstack);

    config.def(py::init<>())
        .def("__repr__", &ImageAlignConfig::str);
    defineFields(config, Field{"staticDepthPlane", &ImageAlignConfig::staticDepthPlane,
                               "Optional static depth plane to align to, in depth units, by default millimeters"});
}

}  // namespace vantrel
