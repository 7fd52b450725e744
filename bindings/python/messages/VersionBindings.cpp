/*
 * Exposes the Version value type to Python with its constructors, comparisons and text
 * conversions. The class and its nested enum are registered first, the chain is passed on, and the
 * members follow. The ordering methods all rest on the C++ operator<, so they cannot disagree with
 * one another, while equality uses operator== on its own.
 */
#include <pybind11/stl.h>

#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/messages/Version.hpp"

namespace vantrel {

namespace py = pybind11;

void VersionBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using Version = vnt::Version;
    using PreReleaseType = Version::PreReleaseType;

    // Declarations.
    py::class_<Version> version(m, "Version", "Version structure");
    // The enum is nested in Version, so the class must exist first. The constructors below take
    // the enum as a parameter and use NONE as its default, so it has to be registered before them.
    auto preReleaseType = declareEnum<PreReleaseType>(version, "PreReleaseType");

    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(preReleaseType, {{"ALPHA", PreReleaseType::ALPHA},
                                       {"BETA", PreReleaseType::BETA},
                                       {"RC", PreReleaseType::RC},
                                       {"NONE", PreReleaseType::NONE}});

    // The comparisons are plain methods (not operators that give way to the
    // other operand): another type raises TypeError.
    version.def(py::init<const std::string&>(), py::arg("v"), "Construct Version from string")
        .def(py::init<std::uint32_t, std::uint32_t, std::uint32_t, PreReleaseType, std::optional<std::uint16_t>,
                      std::string>(),
             py::arg("major"), py::arg("minor"), py::arg("patch"), enumDefault("type", PreReleaseType::NONE),
             py::arg("preReleaseVersion") = py::none(), py::arg("buildInfo") = "",
             "Construct Version major, minor, patch, and pre-release information")
        .def(py::init([](std::uint32_t major, std::uint32_t minor, std::uint32_t patch, std::string buildInfo) {
                 // Reached when the fourth positional argument is a string: Version(1, 2, 3,
                 // "abc") does not fit the overload above, which expects a PreReleaseType there.
                 // Version(1, 2, 3) and Version(1, 2, 3, buildInfo="abc") are already taken by
                 // that overload through its defaults, with the same NONE and empty pre-release
                 // number.
                 return Version(major, minor, patch, PreReleaseType::NONE, std::nullopt, std::move(buildInfo));
             }),
             py::arg("major"), py::arg("minor"), py::arg("patch"), py::arg("buildInfo"))
        .def("__str__", &Version::toString, "Convert Version to string")
        .def("toString", &Version::toString, "Convert Version to string")
        .def("__eq__", [](const Version& a, const Version& b) { return a == b; })
        .def("__lt__", [](const Version& a, const Version& b) { return a < b; })
        .def("__gt__", [](const Version& a, const Version& b) { return b < a; })
        .def("__le__", [](const Version& a, const Version& b) { return !(b < a); })
        .def("__ge__", [](const Version& a, const Version& b) { return !(a < b); })
        .def("toStringSemver", &Version::toStringSemver, "Convert Version to semver (no build information) string")
        .def("getBuildInfo", &Version::getBuildInfo, "Get build info");
}

}  // namespace vantrel
