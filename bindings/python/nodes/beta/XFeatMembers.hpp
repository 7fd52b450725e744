/*
 * Holds the Python definitions that the mono and stereo XFeat units have in common, as templates
 * over the properties class and the node class. A unit passes its properties class to one template
 * and its ParserUnit to the other, and both add to objects the caller created. Neither creates a
 * class, adds endpoints or closes the unit, so those steps stay with the caller. The host texts at
 * the end are shared in the same way.
 */
#pragma once

// What the XFeat parser units (mono, stereo) share: their class text, the
// properties fields and the setters and getters of their settings.

#include <string>

#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/XFeatParserSettings.hpp"

namespace vantrel {

/// The properties class's attributes, in their order of definition.
template <class Props>
void defineXFeatPropertiesFields(pybind11::class_<Props>& cls) {
    // Works for a Props type that has all six members under these names, since the member pointers
    // are resolved when the template is instantiated; a missing one is a compile error. The
    // strings become the Python attribute names.
    defineFields(cls,
                 Field{"initialConfig", &Props::initialConfig},
                 Field{"outputLayerFeats", &Props::outputLayerFeats},
                 Field{"outputLayerKeypoints", &Props::outputLayerKeypoints},
                 Field{"outputLayerHeatmaps", &Props::outputLayerHeatmaps},
                 Field{"originalSize", &Props::originalSize},
                 Field{"inputSize", &Props::inputSize});
}

/// The setters and getters from setOutputLayerFeats to getMaxKeypoints.
template <class X>
void defineXFeatMembers(ParserUnit<X>& unit, const std::string& configName) {
    namespace py = pybind11;
    // A static local in a function template exists once per X, so mono and stereo each get their
    // own text. It is built on the first call for that X, and a later call for the same X with
    // another configName would keep the first text; each node type therefore goes with one
    // configuration name. Adding configName right after the literal also makes the expression a
    // std::string.
    static const std::string setMaxKeypoints =
        "Sets the maximum number of keypoints to keep per frame.\n\n"
        "This configures startup behaviour: after the pipeline starts, send an\n"
        + configName + parameterDoc(" to inputConfig.", {{"maxKeypoints", "Maximum keypoint count"}});
    // The two sizes have separate roles: positions are decoded in the input size and then scaled
    // to the original size. From 640x352 to 1280x704, for example, a point at (100, 50) lands at
    // (200, 100). Only the original size can be None, since the input size has a default. Width
    // comes first in setters and getters alike.
    unit.def("setOutputLayerFeats", &X::setOutputLayerFeats, py::arg("outputLayerFeats"),
             parameterDoc("Sets the name of the output layer containing the feature map.",
                          {{"outputLayerFeats", "Name of the feature-map output layer"}}))
        .def("getOutputLayerFeats", &X::getOutputLayerFeats, "Returns the name of the output layer containing the feature map.")
        .def("setOutputLayerKeypoints", &X::setOutputLayerKeypoints, py::arg("outputLayerKeypoints"),
             parameterDoc("Sets the name of the output layer containing the keypoint logits.",
                          {{"outputLayerKeypoints", "Name of the keypoint-logit output layer"}}))
        .def("getOutputLayerKeypoints", &X::getOutputLayerKeypoints, "Returns the name of the output layer containing the keypoint logits.")
        .def("setOutputLayerHeatmaps", &X::setOutputLayerHeatmaps, py::arg("outputLayerHeatmaps"),
             parameterDoc("Sets the name of the output layer containing the reliability heat map.",
                          {{"outputLayerHeatmaps", "Name of the heat-map output layer"}}))
        .def("getOutputLayerHeatmaps", &X::getOutputLayerHeatmaps,
             "Returns the name of the output layer containing the reliability heat map.")
        .def("setOriginalSize", &X::setOriginalSize, py::arg("width"), py::arg("height"),
             parameterDoc("Sets the original image size the emitted keypoint positions are scaled to.\n"
                          "\n"
                          "It must be configured before the pipeline starts, explicitly or through head\n"
                          "metadata. Width and height must be greater than 0.",
                          {{"width", "Original image width"},
                           {"height", "Original image height"}}))
        .def("getOriginalSize", &X::getOriginalSize,
             "Returns the original image size as (width, height).\n\n"
             "Returns:\n    The size, or None when it is not configured")
        .def("setInputSize", &X::setInputSize, py::arg("width"), py::arg("height"),
             parameterDoc("Sets the model input image size the keypoint positions are decoded in.\n"
                          "\n"
                          "Defaults to 640x352. Configuring from a full NNArchive takes it from the head\n"
                          "metadata or derives it from the model input's declared shape and layout; the\n"
                          "most recent configuration wins. Width and height must be greater than 0.",
                          {{"width", "Model input width"},
                           {"height", "Model input height"}}))
        .def("getInputSize", &X::getInputSize, "Returns the model input image size as (width, height).")
        .def("setMaxKeypoints", &X::setMaxKeypoints, py::arg("maxKeypoints"), setMaxKeypoints.c_str())
        .def("getMaxKeypoints", &X::getMaxKeypoints, "Returns the maximum number of keypoints to keep per frame.");
}

// As an inline constexpr variable it is one object however many sources include this header.
inline constexpr const char* XFEAT_SET_RUN_ON_HOST_DOC = "Specify whether to run on host or device.\n\nBy default, the node will run on device.";
// Pairs with the setter text above: this one belongs to the query for the current choice.
inline constexpr const char* XFEAT_RUN_ON_HOST_DOC = "Check if the node is set to run on host.";

}  // namespace vantrel
