#include "core/RegistrationUnits.hpp"
#include "core/common/CommonTypeBindings.hpp"

namespace vantrel {

namespace py = pybind11;

// Common value types and enumerations: declared before every other unit and
// defined after all of them, so that every unit can name them in signatures.
void CommonBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    bindVectorUInt8(m);
    BasicTypeBindings basicTypes(m);
    UnitBindings units(m);  // with members: other units use them as default arguments
    RectBindings rects(m);
    CameraTypeBindings cameras(m);
    DeviceStatsBindings deviceStats(m);
    CalibrationBindings calibration(m);
    ParserOptionBindings parserOptions(m);
    cameras.declareStereoPair(m);
    MarkerBindings markers(m);
    ColorBindings color(m);
    ImageEnumBindings imageEnums(m);
    KeypointBindings keypoints(m);

    passChainOn(m, callstack);

    // Definitions.
    cameras.defineConnectionInterfaceAlias(m);
    basicTypes.define();
    rects.define();
    cameras.define();
    deviceStats.define();
    calibration.define();
    parserOptions.define();
    markers.define(m);
    color.define();
    keypoints.define(m);
    imageEnums.define();
    calibration.defineAliases(m);
}

}  // namespace vantrel
