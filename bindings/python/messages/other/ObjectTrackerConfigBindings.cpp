/*
 * Exposes the object tracker's run-time configuration to Python. The field and the two forceRemove
 * methods share one list of tracklet IDs: assigning the field replaces it, while the methods add
 * to it and skip IDs already there. Forcing 3, 5 and 3 again on an empty list leaves 3, 5.
 */
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/ObjectTrackerConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void ObjectTrackerConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::ObjectTrackerConfig;

    auto config = declareMessage<ObjectTrackerConfig, vnt::Buffer>(m, "ObjectTrackerConfig", vnt::DatatypeEnum::ObjectTrackerConfig,
                                                                   "ObjectTrackerConfig message. Carries configuration for the object tracker at run time.");

    passChainOn(m, callstack);

    // The setters return the configuration itself: the same Python object.
    config.def(py::init<>());
    // Since a read gives a new list, config.trackletIdsToRemove.append(7) does not reach the
    // message. Assign a whole list or call forceRemoveID(7).
    defineFields(config, Field{"trackletIdsToRemove", &ObjectTrackerConfig::trackletIdsToRemove,
                               "Tracklet IDs the tracker is to remove (they pass into the REMOVED state). Reads as a new list."});
    config.def("__repr__", &ObjectTrackerConfig::str)
        .def("forceRemoveID", &ObjectTrackerConfig::forceRemoveID,
             parameterDoc("Asks the tracker to remove one tracklet: adds its ID to trackletIdsToRemove unless listed.",
                          {{"id", "Tracklet ID to remove"}}))
        .def("forceRemoveIDs", &ObjectTrackerConfig::forceRemoveIDs,
             parameterDoc("Asks the tracker to remove tracklets: adds each ID not yet listed, in order.",
                          {{"ids", "Tracklet IDs to remove"}}));
}

}  // namespace vantrel
