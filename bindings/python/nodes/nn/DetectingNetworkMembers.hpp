/*
 * Supplies two templates that a network group's unit calls while it fills in its Python class. One
 * adds the common setters and getters by taking member pointers through Group; the other turns a
 * small callable, which picks a part out of the group, into a property getter. Both are
 * instantiated per group type, so a signature that Group lacks stops the build at compile time.
 */
#pragma once
// The members a detecting network group forwards to its NeuralNetwork and
// DetectionParser subnodes (vnt::node::DetectingNetwork), bound once for the
// DetectionNetwork and SpatialDetectionNetwork units.

#include <filesystem>
#include <type_traits>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/TypedObject.hpp"
#include "vantrel/nodes/nn/DetectingNetwork.hpp"

namespace vantrel {

/// The model, blob, inference and threshold members of a detecting network class `cls` (of node type Group).
template <class Group, class Class>
void defineDetectingNetworkMembers(Class& cls) {
    namespace py = pybind11;
    using vnt::node::DetectingNetwork;
    // Where a method is overloaded, overload_cast names the exact signature, since a bare member
    // pointer would be ambiguous. Python then chooses by the arguments: setNNArchive(archive)
    // takes the first form and setNNArchive(archive, 6) the one with numShaves, while setBlob with
    // a str takes the path form. Overloads of the same name that a unit registers before calling
    // this function are tried ahead of these.
    cls.def("setBlobPath", &Group::setBlobPath, py::arg("path"),
            "Load network blob into assets and use once pipeline is started.\n\nThrows:\n"
            "    Error if file doesn't exist or isn't a valid network blob.")
        .def("setNumPoolFrames", &Group::setNumPoolFrames, py::arg("numFrames"), "Specifies how many frames will be available in the pool")
        .def("setNumInferenceThreads", &Group::setNumInferenceThreads, py::arg("numThreads"),
             "How many threads should the node use to run the network.")
        .def("setNumNCEPerInferenceThread", &Group::setNumNCEPerInferenceThread, py::arg("numNCEPerThread"),
             "How many Neural Compute Engines should a single thread use for inference")
        .def("getNumInferenceThreads", &Group::getNumInferenceThreads,
             "How many inference threads will be used to run the network\n\nReturns:\n    Number of threads, 0, 1 or 2. Zero means AUTO")
        .def("setNNArchive", py::overload_cast<const vnt::NNArchive&>(&Group::setNNArchive), py::arg("archive"),
             "Set NNArchive for this Node. If the archive's type is SUPERBLOB, use default\nnumber of shaves.")
        .def("setNNArchive", py::overload_cast<const vnt::NNArchive&, int>(&Group::setNNArchive), py::arg("archive"),
             py::arg("numShaves"), "Set NNArchive for this Node. If the archive's type is SUPERBLOB, use default\nnumber of shaves.")
        .def("setFromModelZoo", py::overload_cast<vnt::NNModelDescription, bool>(&Group::setFromModelZoo), py::arg("description"),
             py::arg("useCached") = true, "Download model from zoo and set it for this Node")
        .def("setBlob", py::overload_cast<vnt::OpenVINO::Blob>(&Group::setBlob), py::arg("blob"),
             "Load network blob into assets and use once pipeline is started.")
        .def("setBlob", py::overload_cast<const std::filesystem::path&>(&Group::setBlob), py::arg("path"),
             "Same functionality as the setBlobPath().")
        .def("setModelPath", &Group::setModelPath, py::arg("modelPath"),
             "Load network model into assets. Custom model files are read lazily and must\nstay available and unchanged until the pipeline is built.")
        .def("setNumShavesPerInferenceThread", &Group::setNumShavesPerInferenceThread, py::arg("numShavesPerInferenceThread"),
             "How many Shaves should a single thread use for inference")
        .def("setBackend", &Group::setBackend, py::arg("setBackend"), "Specifies backend to use")
        .def("setBackendProperties", &Group::setBackendProperties, py::arg("setBackendProperties"), "Set backend properties")
        .def("setConfidenceThreshold", &Group::setConfidenceThreshold, py::arg("thresh"),
             parameterDoc("Specifies confidence threshold at which to filter the rest of the detections.",
                          {{"thresh:", "Detection confidence must be greater than specified threshold to be added to the list"}}))
        .def("getConfidenceThreshold", &Group::getConfidenceThreshold,
             "Retrieves threshold at which to filter the rest of the detections.\n\nReturns:\n    Detection confidence")
        .def("getClasses", &Group::getClasses, "Get classes labels");
}

/// An endpoint or subnode part of a group, returned as a view that keeps the group alive.
template <class Group, class Get>
auto groupPart(Get get) {
    using Part = std::remove_reference_t<std::invoke_result_t<Get&, Group&>>;
    // The getter takes the Python object rather than Group&, because the cast below needs that
    // object as the parent. For a callable returning vnt::Node::Input&, Part is vnt::Node::Input,
    // and ObjectOf<Part> keeps that type in the signature. The callable is stored by value and
    // called through a const lambda, so it must be callable as const.
    return [get](pybind11::object self) -> ObjectOf<Part> {
        auto& group = self.cast<Group&>();
        // With reference_internal nothing is copied: the result refers to the endpoint inside the
        // group, and self is kept alive as long as the result is. The callable must therefore
        // return a reference to something the group owns, not to a temporary.
        return pybind11::cast(get(group), pybind11::return_value_policy::reference_internal, self);
    };
}

}  // namespace vantrel
