// The DetectionParser node unit, as far as the detection network needs it:
// its properties, endpoints, archive and thresholds.
#include <pybind11/stl.h>

#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/nn/DetectionNetwork.hpp"

namespace py = pybind11;

namespace vantrel {

void DetectionParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::DetectionParserProperties;
    using vnt::node::DetectionParser;

    // Declarations.
    NodeUnit<DetectionParser> unit(m, "DetectionParser", NodeKind::HostCapable,
                                   "DetectionParser node. Parses detection results from different neural networks and is being used "
                                   "internally by MobileNetDetectionNetwork and YoloDetectionNetwork.");
    auto properties = unit.properties<DetectionParserProperties>("DetectionParserProperties", "Specify properties for DetectionParser");

    passChainOn(m, callstack);

    // Definitions.
    properties.def(py::init<>());
    defineFields(properties, Field{"parser", &DetectionParserProperties::parser}, Field{"classes", &DetectionParserProperties::classes},
                 Field{"numClasses", &DetectionParserProperties::numClasses},
                 Field{"confidenceThreshold", &DetectionParserProperties::confidenceThreshold},
                 Field{"iouThreshold", &DetectionParserProperties::iouThreshold},
                 Field{"inputWidth", &DetectionParserProperties::inputWidth}, Field{"inputHeight", &DetectionParserProperties::inputHeight},
                 Field{"subtype", &DetectionParserProperties::subtype});
    unit.endpoint("input", &DetectionParser::input, "Input NN results with detection data to parse Default queue size: 5 Blocking: True")
        .endpoint("out", &DetectionParser::out, "Outputs image frame with detected edges")
        .def("setNNArchive", &DetectionParser::setNNArchive, py::arg("nnArchive"), "Set NNArchive for this Node.")
        .def("setConfidenceThreshold", &DetectionParser::setConfidenceThreshold, py::arg("thresh"),
             "Specifies confidence threshold at which to filter the rest of the detections.")
        .def("getConfidenceThreshold", &DetectionParser::getConfidenceThreshold,
             "Retrieves threshold at which to filter the rest of the detections.")
        .def("setIouThreshold", &DetectionParser::setIouThreshold, py::arg("thresh"), "Set Iou threshold")
        .def("getIouThreshold", &DetectionParser::getIouThreshold, "Get Iou threshold")
        .def("setNumClasses", &DetectionParser::setNumClasses, py::arg("numClasses"), "Set num classes")
        .def("getNumClasses", &DetectionParser::getNumClasses, "Get num classes")
        .def("setClasses", &DetectionParser::setClasses, py::arg("classes"), "Set class names")
        .def("getClasses", &DetectionParser::getClasses, "Get class names")
        .runOnHost("Check if the node is set to run on host")
        .setRunOnHost("Set whether the node runs on the host");
    unit.finish();
}

}  // namespace vantrel
