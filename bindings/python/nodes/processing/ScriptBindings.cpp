// The Script node unit: ScriptProperties and the device-only node Script with its input and output maps.
#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/processing/Script.hpp"

namespace py = pybind11;

namespace vantrel::script_unit {

// Registers ScriptProperties and the device-only Script node. A script reaches the node as a file
// path, as source text or as binary data, each with an optional name; processor selection and the
// input and output maps complete the interface. pybind11/stl/filesystem.h is included so that
// std::filesystem::path arguments and results convert to and from Python path objects. As in the
// other node units, both classes are declared before the chain is passed on and their members are
// defined after it.
const char* const SET_SCRIPT_PATH_DOC =
    parameterDoc("Specify local filesystem path to load the script",
                 {{"path", "Filesystem path to load the script"},
                  {"name",
                   "Optionally set a name of this script, otherwise the name defaults to the\n"
                   "path"}});
const char* const SET_SCRIPT_DOC =
    parameterDoc("Sets script data to be interpreted",
                 {{"script", "Script string to be interpreted"},
                  {"name", "Optionally set a name of this script"}});
// Kept apart from the text version because the two setScript overloads name their first argument
// differently, script there and data here.
const char* const SET_SCRIPT_DATA_DOC =
    parameterDoc("Sets script data to be interpreted",
                 {{"data", "Binary data that represents the script to be interpreted"},
                  {"name", "Optionally set a name of this script"}});

}  // namespace vantrel::script_unit

namespace vantrel {

// setScript is overloaded in C++, so its bare address would be ambiguous; py::overload_cast picks
// one signature for each registration below.
void ScriptBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::ScriptProperties;
    using vnt::node::Script;
    using namespace script_unit;

    // Declarations.
    auto properties = declareProperties<ScriptProperties>(m, "ScriptProperties", "Specify ScriptProperties options such as script uri, script name, ...");
    NodeUnit<Script> unit(m, "Script", NodeKind::Device);
    unit.adoptProperties(properties);

    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties,
                 Field{"scriptUri", &ScriptProperties::scriptUri, "Uri which points to actual script"},
                 Field{"scriptName", &ScriptProperties::scriptName, "Name of script"},
                 Field{"processor", &ScriptProperties::processor, "Which processor should execute the script"});
    // pybind11 tries overloads in the order they are registered, so setScript("print(1)") stops at
    // the text version. Its string conversion also accepts bytes, which means a bytes object
    // passed by position goes there too; writing data= selects the binary version, as the text
    // version has no such keyword. Swapping the two registrations would change which one is tried
    // first.
    unit.def("getScriptPath", &Script::getScriptPath,
             "Returns:\n    filesystem path from where script was loaded, an empty path otherwise")
        .endpoint("inputs", &Script::inputs,
                  "Inputs to Script node. Can be accessed using subscript operator (Eg:\ninputs['in1']) "
                  "By default inputs are set to blocking with queue size 8")
        .endpoint("outputs", &Script::outputs, "Outputs from Script node. Can be accessed subscript operator (Eg:\noutputs['out1'])")
        .def("setScriptPath", &Script::setScriptPath, SET_SCRIPT_PATH_DOC)
        .def("setScript", py::overload_cast<const std::string&, const std::string&>(&Script::setScript), py::arg("script"),
             py::arg("name") = "", SET_SCRIPT_DOC)
        .def("setScript", py::overload_cast<const std::vector<std::uint8_t>&, const std::string&>(&Script::setScript), py::arg("data"),
             py::arg("name") = "", SET_SCRIPT_DATA_DOC)
        .def("setScriptPath", &Script::setScriptPath, py::arg("path"), py::arg("name") = "", SET_SCRIPT_PATH_DOC)
        .def("getScriptName", &Script::getScriptName, "Returns:\n    name of script")
        .def("setProcessor", &Script::setProcessor,
             parameterDoc("Set on which processor the script should run",
                          {{"type", "Processor type - Leon CSS or Leon MSS"}}))
        .def("getProcessor", &Script::getProcessor,
             "Get on which processor the script should run\n\nReturns:\n    Processor type - Leon CSS or Leon MSS");
    unit.finish();
}

}  // namespace vantrel
