// The least of the Sync node unit that the message base needs: the
// properties class with its TimestampSource enumeration (the timestamp source
// of MessageGroup). The Sync node's own unit completes it.
#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/nodes/media/SyncProperties.hpp"

namespace vantrel {

namespace py = pybind11;

void SyncBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    py::class_<vnt::SyncProperties> syncProperties(m, "SyncProperties", "Specify properties for Sync.");
    auto timestampSource = declareEnum<vnt::SyncProperties::TimestampSource>(syncProperties, "TimestampSource");

    passChainOn(m, callstack);

    // Definitions.
    using Source = vnt::SyncProperties::TimestampSource;
    timestampSource.value("DEFAULT", Source::DEFAULT)
        .value("DEVICE", Source::DEVICE)
        .value("HOST", Source::HOST)
        .value("SYSTEM", Source::SYSTEM);
}

}  // namespace vantrel
