/*
 * Binds the Clusters message and its element type Cluster into the Python submodule beta. Both
 * types are registered before the chain is passed on, and their members are defined after it, so
 * the signatures pybind11 writes into the docstrings can use the Python names.
 */
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/Clusters.hpp"

namespace vantrel {

namespace py = pybind11;

void ClustersBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::Cluster;
    using vnt::beta::Clusters;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    // Cluster is a plain value and not a message, so it is registered directly, with no datatype,
    // message base or trampoline.
    py::class_<Cluster> cluster(beta, "Cluster", "Cluster of 2D points.\n\nThe serialised value type held by the Clusters message.");
    auto clusters = declareMessage<Clusters, vnt::Buffer, vnt::Transformable>(
        beta, "Clusters", vnt::DatatypeEnum::Clusters,
        "Clusters message.\n\nCarries clusters of 2D points, each with an integer label. Parsers emit clusters\n"
        "with sequential labels starting at 0 and point image coordinates normalised to\n"
        "[0, 1]. A cluster may be empty (for example a lane without enough detected\npoints).");

    passChainOn(m, callstack);

    // Definitions.
    cluster.def(py::init<>());
    // A new Cluster can be filled through these two properties and then placed in the clusters
    // field of a message.
    defineFields(cluster,
                 Field{"label", &Cluster::label, "Label of the cluster."},
                 Field{"points", &Cluster::points, "Points in the cluster."});

    clusters.def(py::init<>()).def("__repr__", &Clusters::str);
    defineFields(clusters, Field{"clusters", &Clusters::clusters, "Detected clusters of points."});
    // Remapping needs a source transformation, so set one on the message before calling
    // transformTo. The drawing limit is inclusive: 255 clusters can be drawn, 256 raise.
    clusters
        .def("transformTo", &Clusters::transformTo, py::arg("target"),
             parameterDoc("Returns a new message whose cluster point image coordinates are remapped from\n"
                          "this message's transformation into the target transformation.",
                          {{"target", "Target image transformation."}},
                          "Raises a runtime error when this message carries no transformation."))
        .def("getVisualizationMessage", &Clusters::getVisualizationMessage,
             "Returns ImgAnnotations with each cluster drawn as points in a distinct colour\n"
             "sampled from a rainbow colour map.\n\n"
             "Raises a runtime error when the message holds more than 255 clusters.");
}

}  // namespace vantrel
