#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/nodes/nn/OpenVINO.hpp"

namespace vantrel {

namespace py = pybind11;

// OpenVINO and its Version enumeration, which device configurations and
// pipelines name. Blobs, superblobs, the Device enumeration and the static
// version functions belong to the neural-network unit's later work.
void OpenVINOBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using Version = vnt::OpenVINO::Version;

    // Declarations.
    py::class_<vnt::OpenVINO> openvino(m, "OpenVINO",
                                       "Support for basic OpenVINO related actions like version identification of neural\n"
                                       "network blobs,...");
    auto version = declareEnum<Version>(openvino, "Version", "OpenVINO Version supported version information");

    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(version, {
                                   {"VERSION_2020_3", Version::VERSION_2020_3},
                                   {"VERSION_2020_4", Version::VERSION_2020_4},
                                   {"VERSION_2021_1", Version::VERSION_2021_1},
                                   {"VERSION_2021_2", Version::VERSION_2021_2},
                                   {"VERSION_2021_3", Version::VERSION_2021_3},
                                   {"VERSION_2021_4", Version::VERSION_2021_4},
                                   {"VERSION_2022_1", Version::VERSION_2022_1},
                                   {"VERSION_UNIVERSAL", Version::VERSION_UNIVERSAL},
                               });
    version.export_values();  // the members are also attributes of OpenVINO
    openvino.attr("DEFAULT_VERSION") = py::cast(vnt::OpenVINO::DEFAULT_VERSION);
}

}  // namespace vantrel
