// Results of the spatial location calculator: one entry per region.
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/nn/SpatialLocationCalculatorData.hpp"

namespace vantrel {

namespace py = pybind11;

// Gives Python access to the results of the spatial location calculation, as a message holding one
// entry per region. Each entry combines the configuration used for the region with its depth
// statistics and the resulting coordinates. Both types are declared before the callstack is passed
// on, and their members are attached afterwards.
void SpatialLocationCalculatorDataBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::SpatialLocationCalculatorData;
    using vnt::SpatialLocations;

    // Declarations.
    auto data = declareMessage<SpatialLocationCalculatorData, vnt::Buffer>(
        m, "SpatialLocationCalculatorData", vnt::DatatypeEnum::SpatialLocationCalculatorData,
        "SpatialLocationCalculatorData message. Carries spatial information (X,Y,Z) and\ntheir configuration parameters");
    // Can follow the message that contains it, since the members of the message that refer to this
    // type are defined only later.
    py::class_<SpatialLocations> locations(
        m, "SpatialLocations",
        "SpatialLocations structure\n\n"
        "Contains configuration data, average depth for the calculated ROI on depth map.\n"
        "Together with spatial coordinates: x,y,z relative to the center of depth map.\n"
        "Units are in depth units (millimeter by default).");

    // Splits declaration from definition, so that types registered by this call are known when the
    // fields below, such as config, are defined.
    passChainOn(m, callstack);

    // Definitions.
    locations.def(py::init<>());
    // Which statistics are meaningful depends on the algorithm in use. For depths 1000, 1000 and
    // 1600, AVERAGE, MIN or MAX fill the average 1200, the minimum 1000 and the maximum 1600; MODE
    // fills only depthMode and MEDIAN only depthMedian, both 1000 here. A reader should therefore
    // check the algorithm before picking a field.
    defineFields(
        locations, Field{"config", &SpatialLocations::config, "Configuration for selected ROI"},
        Field{"depthAverage", &SpatialLocations::depthAverage,
              "Average of depth values inside the ROI between the specified thresholds in\n"
              "config. Calculated only if calculation method is set to AVERAGE or MIN oR MAX."},
        Field{"depthMode", &SpatialLocations::depthMode,
              "Most frequent of depth values inside the ROI between the specified thresholds in\n"
              "config. Calculated only if calculation method is set to MODE."},
        Field{"depthMedian", &SpatialLocations::depthMedian,
              "Median of depth values inside the ROI between the specified thresholds in\n"
              "config. Calculated only if calculation method is set to MEDIAN."},
        Field{"depthMin", &SpatialLocations::depthMin,
              "Minimum of depth values inside the ROI between the specified thresholds in\n"
              "config. Calculated only if calculation method is set to AVERAGE or MIN oR MAX."},
        Field{"depthMax", &SpatialLocations::depthMax,
              "Maximum of depth values inside the ROI between the specified thresholds in\n"
              "config. Calculated only if calculation method is set to AVERAGE or MIN oR MAX."},
        Field{"depthAveragePixelCount", &SpatialLocations::depthAveragePixelCount, "Number of depth values used in calculations."},
        Field{"spatialCoordinates", &SpatialLocations::spatialCoordinates,
              "Spatial coordinates - x,y,z; x,y are the relative positions of the center of ROI\nto the center of depth map"});

    // The message, too, is created empty from Python; its entries are read through the getter or
    // the field below.
    data.def(py::init<>())
        .def("__repr__", &SpatialLocationCalculatorData::str)
        .def("getSpatialLocations", &SpatialLocationCalculatorData::getSpatialLocations,
             "Retrieve configuration data for SpatialLocationCalculatorData.\n\nReturns:\n"
             "    Vector of spatial location data, carrying spatial information (X,Y,Z)");
    // Offers the same list as getSpatialLocations, but as an attribute.
    defineFields(data, Field{"spatialLocations", &SpatialLocationCalculatorData::spatialLocations});
}

}  // namespace vantrel
