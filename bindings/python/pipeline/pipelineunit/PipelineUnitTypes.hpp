// The Python types that PipelineBindings::bind declares before it passes the
// chain on, and the functions (one per family, in the sources of this folder)
// that define their members after the chain has returned.
#pragma once

#include <memory>

#include <pybind11/pybind11.h>

#include "vantrel/device/DeviceProperties.hpp"
#include "vantrel/device/DeviceState.hpp"
#include "vantrel/pipeline/GlobalProperties.hpp"
#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/PipelineStateApi.hpp"
#include "vantrel/pipeline/RecordReplay.hpp"

namespace vantrel {

namespace py = pybind11;

using vnt::DeviceProperties;
using vnt::GlobalProperties;
using vnt::Pipeline;
using vnt::RecordConfig;

/// Drops a pipeline handle with the interpreter lock released: dropping the
/// last handle stops and joins the node threads, which may need the lock to
/// finish. Once the interpreter is finalising, a pipeline still held is left
/// as it is: the process is ending, and its threads could not finish.
struct PipelineHandleDeleter {
    void operator()(Pipeline* pipeline) const;
};

using PipelineClass = py::class_<Pipeline, std::unique_ptr<Pipeline, PipelineHandleDeleter>>;

struct PipelineUnitTypes {
    explicit PipelineUnitTypes(py::module_& m);

    py::class_<GlobalProperties> globalProperties;
    py::class_<DeviceProperties> deviceProperties;
    py::class_<RecordConfig> recordConfig;
    py::class_<RecordConfig::VideoEncoding> videoEncoding;
    py::enum_<RecordConfig::RecordReplayState> recordReplayState;
    py::enum_<RecordConfig::CompressionLevel> compressionLevel;
    py::class_<vnt::PipelineStateApi> pipelineStateApi;
    py::enum_<vnt::DeviceState> deviceState;
    py::class_<vnt::NodesStateApi> nodesStateApi;
    py::class_<vnt::NodeStateApi> nodeStateApi;
    PipelineClass pipeline;
    py::enum_<vnt::PipelineAutoCalibrationMode> autoCalibrationMode;
};

// Member groups, in the order PipelineBindings::bind defines them.
void defineAutoCalibrationMode(PipelineUnitTypes& t);
void defineRecords(PipelineUnitTypes& t);             // GlobalProperties, DeviceProperties, RecordConfig
void defineStateApi(PipelineUnitTypes& t);            // PipelineStateApi, NodesStateApi, NodeStateApi
void defineConstructionAndRun(PipelineUnitTypes& t);  // constructors, with, nodes, create, run
/// `create`, defined by defineConstructionAndRun among the node methods.
void defineCreate(PipelineClass& pipeline);
void definePropertyAccessors(PipelineUnitTypes& t);  // global, default and device properties
void defineDeviceSettings(PipelineUnitTypes& t);
void defineCalibrationData(PipelineUnitTypes& t);  // calibration and EEPROM data
void defineAutoCalibration(PipelineUnitTypes& t);  // world constraints, cross-device graph
void defineDevices(PipelineUnitTypes& t);
void defineRecordReplayAndState(PipelineUnitTypes& t);
/// Registers the exit hook that stops the pipelines still running.
void defineExitHook();

}  // namespace vantrel
