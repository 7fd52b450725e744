/*
 * Binds the OpenVINO class, its blob types and its two enumerations to Python. The work runs in
 * two stages inside one bind call: the types are declared and the Version members defined, then
 * the chain of binding units is passed on, and the remaining members are defined after that. This
 * order lets other units name these types and use Version values as default arguments while their
 * own members are being defined. Two small helpers serve the second stage, one turning Python
 * bytes into a byte vector and the other exposing a blob's tensor maps as properties.
 */
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/GuardedClass.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/device/OpenVINO.hpp"

namespace vantrel {

namespace py = pybind11;

namespace openvino_unit {

using Blob = vnt::OpenVINO::Blob;
using TensorMap = std::map<std::string, vnt::TensorInfo>;

// Copies the whole bytes object by length, not up to a terminator, so zero bytes inside a blob
// survive: b"\x00\xff" becomes a vector holding 0 and 255.
std::vector<std::uint8_t> bytesOf(const py::bytes& data) {
    // The view points into the Python object's own buffer and is valid only while data lives, so
    // it must not be returned or stored; the vector built from it owns its bytes.
    const std::string_view view = data;
    return {view.begin(), view.end()};
}

// The tensor maps of a blob read as dicts of copies: a Blob is a value owned
// by its Python object, and an item pointing into its map would dangle once
// the map is assigned again. Assign the dict back to change the blob.
void defineTensorMap(RecordClass<Blob>& blob, const char* name, TensorMap Blob::*member, const char* doc) {
    // Both lambdas capture the member pointer by value, since they outlive this call. The getter
    // has no declared return type, so it deduces a plain TensorMap and copies; a reference return
    // type would undo that. The setter replaces the whole map rather than merging: assigning a
    // dict with one key to a map of three leaves one entry.
    blob.def_property(
        name, [member](const Blob& self) { return self.*member; },
        [member](Blob& self, TensorMap value) { self.*member = std::move(value); },
        doc);
}

}  // namespace openvino_unit

// Keep the order declarations, Version members, chain, definitions. pybind11 writes signatures and
// converts default arguments at the moment a method is defined, so a type or enum value that a
// signature needs must already be registered then.
void OpenVINOBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace openvino_unit;
    using vnt::OpenVINO;
    using Version = OpenVINO::Version;
    using Device = OpenVINO::Device;

    // Declarations.
    py::class_<OpenVINO> openvino(m, "OpenVINO",
                                  "Support for basic OpenVINO related actions like version identification of neural\n"
                                  "network blobs,...");
    // Version is scoped inside OpenVINO and so must follow the class object that holds it. It
    // stands before Blob because Blob's version field uses it.
    auto version = declareEnum<Version>(openvino, "Version", "OpenVINO Version supported version information");
    RecordClass<Blob> blob(openvino, "Blob", "OpenVINO Blob");
    // Only the type is registered here; its constructors and methods come after the chain. That is
    // enough for other units to mention SuperBlob in a signature.
    RecordClass<OpenVINO::SuperBlob> superBlob(openvino, "SuperBlob",
                                               "A superblob is an efficient way of storing generated blobs for all different\n"
                                               "number of shaves.");
    // Declared now for the sake of signatures, while its members VPU and VPUX are added only after
    // the chain. A unit that needs one of them as a default argument would need that definition
    // moved up beside Version's.
    auto device = declareEnum<Device>(openvino, "Device", "");

    // Members first: other units use them as default arguments.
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

    // The dividing line of this function: whatever other units need while they bind must stand
    // above it, and what stands below may already rely on types that they declare.
    passChainOn(m, callstack);

    // Definitions.
    openvino
        .def_static("getVersions", &OpenVINO::getVersions, "Returns:\n    Supported versions")
        .def_static("getVersionName", &OpenVINO::getVersionName, py::arg("version"),
                    parameterDoc("Returns string representation of a given version",
                                 {{"version:", "OpenVINO version"}},
                                 "Returns:\n"
                                 "    Name of a given version"))
        .def_static("parseVersionName", &OpenVINO::parseVersionName, py::arg("versionString"),
                    parameterDoc("Creates Version from string representation. Throws if not possible.",
                                 {{"versionString:", "Version as string"}},
                                 "Returns:\n"
                                 "    Version object if successful"))
        .def_static("getBlobVersion", &OpenVINO::getBlobVersion, py::arg("majorVersion"), py::arg("minorVersion"),
                    parameterDoc("Returns OpenVINO version of a given blob minor/major revision.",
                                 {{"majorVersion:", "Major version from OpenVINO blob"},
                                  {"minorVersion:", "Minor version from OpenVINO blob"}},
                                 "Returns:\n"
                                 "    Version of OpenVINO the blob was compiled with"))
        .def_static("getBlobSupportedVersions", &OpenVINO::getBlobSupportedVersions, py::arg("majorVersion"), py::arg("minorVersion"),
                    parameterDoc("Returns a list of potentially supported versions for a specified blob major\n"
                                 "and minor versions.",
                                 {{"majorVersion:", "Major version from OpenVINO blob"},
                                  {"minorVersion:", "Minor version from OpenVINO blob"}},
                                 "Returns:\n"
                                 "    Vector of potentially supported versions"))
        .def_static("getBlobLatestSupportedVersion", &OpenVINO::getBlobLatestSupportedVersion, py::arg("majorVersion"),
                    py::arg("minorVersion"),
                    parameterDoc("Returns latest potentially supported version by a given blob version.",
                                 {{"majorVersion:", "Major version from OpenVINO blob"},
                                  {"minorVersion:", "Minor version from OpenVINO blob"}},
                                 "Returns:\n"
                                 "    Latest potentially supported version"))
        .def_static("areVersionsBlobCompatible", &OpenVINO::areVersionsBlobCompatible, py::arg("v1"), py::arg("v2"),
                    "Checks whether two blob versions are compatible");

    // export_values copies the members that exist at this moment into the enclosing class, so it
    // has to follow defineEnumMembers. Device gets no such call here.
    version.export_values();  // the members are also attributes of OpenVINO
    // Casting a Version to Python needs the enumeration registered, which happened at the top. The
    // attribute holds a value made once during binding, so rebinding it in Python leaves the C++
    // constant as it was.
    openvino.attr("DEFAULT_VERSION") = py::cast(OpenVINO::DEFAULT_VERSION);
    defineEnumMembers(device, {{"VPU", Device::VPU}, {"VPUX", Device::VPUX}});

    // A bytes object is the blob itself, never a file name.
    blob.def(py::init([](const py::bytes& data) { return Blob(bytesOf(data)); }), "Construct a new Blob from data in memory.")
        .def(py::init([](std::vector<std::uint8_t> data) { return Blob(std::move(data)); }),
             parameterDoc("Construct a new Blob from data in memory.", {{"data:", "In memory blob"}}))
        .def(py::init<const std::filesystem::path&>(),
             parameterDoc("Construct a new Blob by loading from a filesystem path",
                          {{"path:", "Filesystem path to the blob"}}));
    // Blob's constructors above are tried in the order they were defined, and the bytes one must
    // stay ahead of the path one: pybind11's path conversion also accepts bytes and would take the
    // blob's content for a file name.
    defineFields(blob,
                 Field{"version", &Blob::version, "OpenVINO version"},
                 Field{"device", &Blob::device, "Device for which the blob is compiled for"});
    // The two maps interrupt the field list because they go through the copying getter; splitting
    // defineFields around them keeps the properties in their intended order.
    defineTensorMap(blob, "networkInputs", &Blob::networkInputs, "Map of input names to additional information");
    defineTensorMap(blob, "networkOutputs", &Blob::networkOutputs, "Map of output names to additional information");
    defineFields(blob,
                 Field{"stageCount", &Blob::stageCount, "Number of network stages"},
                 Field{"numShaves", &Blob::numShaves, "Number of shaves the blob was compiled for"},
                 Field{"numSlices", &Blob::numSlices, "Number of CMX slices the blob was compiled for"},
                 Field{"data", &Blob::data, "Blob data"});

    // The order of the overloads matters here too: a std::string argument also accepts bytes, so
    // the path constructor has to come last. It takes str but not a pathlib.Path, unlike Blob's.
    // The keyword also selects an overload: superblobBytes fits the two data constructors,
    // pathToSuperBlobFile only the third.
    superBlob
        .def(py::init([](const py::bytes& data) { return OpenVINO::SuperBlob(bytesOf(data)); }), py::arg("superblobBytes"),
             "Construct a new SuperBlob object from in-memory superblob data")
        .def(py::init([](std::vector<std::uint8_t> data) { return OpenVINO::SuperBlob(std::move(data)); }), py::arg("superblobBytes"),
             parameterDoc("Construct a new SuperBlob object", {{"superblobBytes:", "Bytes of the superblob"}}))
        .def(py::init([](const std::string& path) { return OpenVINO::SuperBlob(std::filesystem::path(path)); }),
             py::arg("pathToSuperBlobFile"),
             parameterDoc("Construct a new SuperBlob object",
                          {{"pathToSuperBlobFile:", "Path to the superblob file"}}))
        .def("getBlobWithNumShaves", &OpenVINO::SuperBlob::getBlobWithNumShaves, py::arg("numShaves"),
             parameterDoc("Generate a blob with a specific number of shaves",
                          {{"numShaves:",
                            "Number of shaves to generate the blob for. Must be between 1 and\n"
                            "NUMBER_OF_PATCHES."}},
                          "Returns:\n"
                          "    Blob: Blob with the specified number of shaves"))
        .def_property_readonly_static("NUMBER_OF_PATCHES", [](py::handle) { return OpenVINO::SuperBlob::NUMBER_OF_PATCHES; });
}

}  // namespace vantrel
