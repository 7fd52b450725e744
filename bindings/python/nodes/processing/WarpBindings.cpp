// The Warp node unit: WarpProperties and the device-only node Warp.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/processing/Warp.hpp"

namespace py = pybind11;

namespace vantrel {

// Declares the properties and the node, links them, passes the chain on and then fills both in.
// Keeping the member definitions last lets their signatures refer to types that are already
// registered.
void WarpBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::WarpProperties;
    using vnt::node::Warp;

    // Declarations.
    auto properties = declareProperties<WarpProperties>(m, "WarpProperties", "Specify properties for Warp");
    NodeUnit<Warp> unit(m, "Warp", NodeKind::Device, "Warp node. Capability to crop, resize, warp, ... incoming image frames");
    // Ties the properties class to the node, so both objects must exist by this point. It stands
    // before the chain is passed on, while the fields themselves are added later.
    unit.adoptProperties(properties);

    passChainOn(m, callstack);

    // Definitions.
    properties.def(py::init<>());
    // A sizing example for outputFrameSize: a 1920x1080 BGR image needs 1920 * 1080 * 3 = 6220800
    // bytes. The size is its own field, so changing outputWidth or outputHeight through these
    // entries does not recompute it.
    defineFields(properties,
                 Field{"interpolation", &WarpProperties::interpolation},
                 Field{"meshHeight", &WarpProperties::meshHeight, "Custom warp mesh height. Set to zero to disable."},
                 Field{"meshUri", &WarpProperties::meshUri, "Custom warp mesh uri. Set to empty string to disable."},
                 Field{"meshWidth", &WarpProperties::meshWidth, "Custom warp mesh width. Set to zero to disable"},
                 Field{"numFramesPool", &WarpProperties::numFramesPool, "Num frames in output pool"},
                 Field{"outputFrameSize", &WarpProperties::outputFrameSize,
                       "Maximum output frame size in bytes (eg: 300x300 BGR image -> 300*300*3 bytes)"},
                 Field{"outputHeight", &WarpProperties::outputHeight, "Output height"},
                 Field{"outputWidth", &WarpProperties::outputWidth, "Output width"},
                 Field{"warpHwIds", &WarpProperties::warpHwIds, "Warp HW IDs to use, if empty, use auto/default"});
    // pybind11 tries overloads in the order they are registered. A list of float pairs does not
    // load as Point2f and goes on to the second setWarpMesh, while an empty list fits both and
    // takes the Point2f one. The list conversion comes from pybind11/stl.h and builds a new
    // std::vector, so later edits to the Python list do not reach the mesh. The two setOutputSize
    // forms are told apart by argument count: two integers or one tuple.
    unit.endpoint("inputImage", &Warp::inputImage, "Input image to be modified Default queue is blocking with size 8")
        .endpoint("out", &Warp::out, "Outputs ImgFrame message that carries warped image.")
        .def("setOutputSize", py::overload_cast<int, int>(&Warp::setOutputSize),
             parameterDoc("Sets output frame size in pixels",
                          {{"width", "Output frame width"},
                           {"height", "Output frame height"}}))
        .def("setOutputSize", py::overload_cast<const std::tuple<int, int>&>(&Warp::setOutputSize))
        .def("setNumFramesPool", &Warp::setNumFramesPool,
             parameterDoc("Specify number of frames in pool.",
                          {{"numFramesPool", "How many frames should the pool have"}}))
        .def("setMaxOutputFrameSize", &Warp::setMaxOutputFrameSize,
             parameterDoc("Specify maximum size of output image.",
                          {{"maxFrameSize", "Maximum frame size in bytes"}}))
        .def("setWarpMesh", py::overload_cast<const std::vector<vnt::Point2f>&, int, int>(&Warp::setWarpMesh))
        .def("setWarpMesh", py::overload_cast<const std::vector<std::pair<float, float>>&, int, int>(&Warp::setWarpMesh))
        .def("setHwIds", &Warp::setHwIds, parameterDoc("Specify which hardware warp engines to use", {{"ids", "Which warp engines to use (0, 1, 2)"}}))
        .def("getHwIds", &Warp::getHwIds, "Retrieve which hardware warp engines to use")
        .def("setInterpolation", &Warp::setInterpolation,
             parameterDoc("Specify which interpolation method to use",
                          {{"interpolation", "type of interpolation"}}))
        .def("getInterpolation", &Warp::getInterpolation, "Retrieve which interpolation method to use");
    // Closes the unit once both the node's members and the property fields are in place.
    unit.finish();
}

}  // namespace vantrel
