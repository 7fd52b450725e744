/*
 * Builds the Python side of the pipeline: the pipeline class, its global and device properties,
 * the recording configuration and the classes for querying state. Constructing PipelineUnitTypes
 * registers these classes and enums under their Python names; bind then passes the chain on and
 * hands the same set of types to a fixed series of define functions that fill them in.
 */
#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeErrorTranslator.hpp"
#include "pipeline/pipelineunit/PipelineUnitTypes.hpp"

namespace py = pybind11;

namespace vantrel {

namespace pipeline_unit {

// Docstring of NodesStateApi. The adjacent literals join into one string, so an entry split over
// two of them carries its newline only at the end of the second.
constexpr const char* NODES_STATE_API_DOC =
    "pipeline.getState().nodes({nodeId1}).summary() -> std::unordered_map<Node::Id, NodeState>;\n"
    "pipeline.getState().nodes({nodeId1}).detailed() -> std::unordered_map<Node::Id, NodeState>;\n"
    "pipeline.getState().nodes(nodeId1).detailed() -> NodeState;\n"
    "pipeline.getState().nodes({nodeId1}).outputs() -> std::unordered_map<Node::Id, std::unordered_map<std::string, OutputQueueState>>;\n"
    "pipeline.getState().nodes({nodeId1}).outputs({outputName1}) -> std::unordered_map<Node::Id, std::unordered_map<std::string, "
    "OutputQueueState>>;\n"
    "pipeline.getState().nodes(nodeId1).outputs(outputName) -> OutputQueueState;\n"
    "pipeline.getState().nodes({nodeId1}).events();\n"
    "pipeline.getState().nodes(nodeId1).inputs() -> std::unordered_map<std::string, InputQueueState>;\n"
    "pipeline.getState().nodes(nodeId1).otherTimings() -> std::unordered_map<std::string, Timing>;";

}  // namespace pipeline_unit

// C++ initialises members in the order the class declares them, not the order of this list, so
// recordConfig must be declared ahead of the three types nested in it, and pipeline ahead of
// autoCalibrationMode.
PipelineUnitTypes::PipelineUnitTypes(py::module_& m)
    : globalProperties(m, "GlobalProperties", "Specify properties which apply for whole pipeline"),
      deviceProperties(m, "DeviceProperties", "Specify properties which apply for a device"),
      recordConfig(m, "RecordConfig", "Configuration for recording and replaying messages"),
      videoEncoding(recordConfig, "VideoEncoding"),
      recordReplayState(declareEnum<RecordConfig::RecordReplayState>(recordConfig, "RecordReplayState")),
      compressionLevel(declareEnum<RecordConfig::CompressionLevel>(recordConfig, "CompressionLevel")),
      pipelineStateApi(m, "PipelineStateApi", ""),
      deviceState(declareEnum<vnt::DeviceState>(m, "DeviceState", "State of a device that is part of a running pipeline.")),
      nodesStateApi(m, "NodesStateApi", pipeline_unit::NODES_STATE_API_DOC),
      nodeStateApi(m, "NodeStateApi", ""),
      pipeline(m, "Pipeline"),
      autoCalibrationMode(declareEnum<vnt::PipelineAutoCalibrationMode>(pipeline, "AutoCalibrationMode")) {
    // Its members are in place before the chain is passed on.
    defineEnumMembers(deviceState, {{"RUNNING", vnt::DeviceState::RUNNING},
                                    {"DISCONNECTED", vnt::DeviceState::DISCONNECTED},
                                    {"RECONNECTING", vnt::DeviceState::RECONNECTING},
                                    {"FAILED", vnt::DeviceState::FAILED}});
}

void PipelineBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace vantrel;

    registerNodeErrorTranslator();

    // Declarations.
    PipelineUnitTypes types(m);

    // pybind11 writes a signature's text when def runs, with the Python names registered by then,
    // so units further along the chain get to register theirs before the definitions below.
    passChainOn(m, callstack);

    // Definitions, in the unit's fixed order.
    defineAutoCalibrationMode(types);
    defineRecords(types);
    defineStateApi(types);
    defineConstructionAndRun(types);
    definePropertyAccessors(types);
    defineDeviceSettings(types);
    defineCalibrationData(types);
    defineAutoCalibration(types);
    defineDevices(types);
    defineRecordReplayAndState(types);
    // Takes no types, unlike the calls above: it works without the class handles.
    defineExitHook();
}

}  // namespace vantrel
