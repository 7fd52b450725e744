// The records of the pipeline unit (each crossing copies them) and the
// enumeration of the automatic calibration mode.
#include <optional>
#include <vector>

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "pipeline/pipelineunit/PipelineUnitTypes.hpp"

namespace vantrel {

void defineAutoCalibrationMode(PipelineUnitTypes& t) {
    auto& autoCalibrationMode = t.autoCalibrationMode;
    defineEnumMembers(autoCalibrationMode, {{"OFF", vnt::PipelineAutoCalibrationMode::OFF},
                                            {"ON_START", vnt::PipelineAutoCalibrationMode::ON_START},
                                            {"CONTINUOUS", vnt::PipelineAutoCalibrationMode::CONTINUOUS}});
}

void defineRecords(PipelineUnitTypes& t) {
    auto& globalProperties = t.globalProperties;
    auto& deviceProperties = t.deviceProperties;
    auto& videoEncoding = t.videoEncoding;
    auto& recordReplayState = t.recordReplayState;
    auto& compressionLevel = t.compressionLevel;
    auto& recordConfig = t.recordConfig;
    globalProperties.def(py::init<>())
        .def_readwrite("pipelineName", &GlobalProperties::pipelineName)
        .def_readwrite("pipelineVersion", &GlobalProperties::pipelineVersion)
        .def_property(
            "multiDeviceCalibration",
            // Elements are views that co-own their entry: they stay valid when the list is replaced.
            [](const GlobalProperties& self) -> py::object {
                if(!self.multiDeviceCalibration) return py::none();
                return sharedItemViews(*self.multiDeviceCalibration);
            },
            [](GlobalProperties& self, const std::optional<std::vector<vnt::MultiDeviceExtrinsics>>& graph) {
                if(graph) {
                    self.multiDeviceCalibration = vnt::SharedItemVector<vnt::MultiDeviceExtrinsics>(*graph);
                } else {
                    self.multiDeviceCalibration.reset();
                }
            });

    deviceProperties.def(py::init<>())
        .def_readwrite("leonCssFrequencyHz", &DeviceProperties::leonCssFrequencyHz)
        .def_readwrite("leonMssFrequencyHz", &DeviceProperties::leonMssFrequencyHz);
    defineFields(deviceProperties, Field{"calibData", &DeviceProperties::calibData, "Calibration data sent through pipeline"});
    deviceProperties.def_readwrite("eepromId", &DeviceProperties::eepromId, "Unique identifier for the eeprom data in the pipeline.")
        .def_readwrite("cameraTuningBlobSize", &DeviceProperties::cameraTuningBlobSize, "Camera tuning blob size in bytes")
        .def_readwrite("cameraTuningBlobUri", &DeviceProperties::cameraTuningBlobUri, "Uri which points to camera tuning blob")
        .def_readwrite("cameraSocketTuningBlobSize", &DeviceProperties::cameraSocketTuningBlobSize,
                       "Socket specific camera tuning blob size in bytes")
        .def_readwrite("cameraSocketTuningBlobUri", &DeviceProperties::cameraSocketTuningBlobUri, "Socket specific camera tuning blob uri")
        .def_readwrite("xlinkChunkSize", &DeviceProperties::xlinkChunkSize,
                       "Chunk size for splitting device-sent XLink packets, in bytes. A larger value\n"
                       "could increase performance, with 0 disabling chunking. A negative value won't\n"
                       "modify the device defaults - configured per protocol, currently 64*1024 for both\n"
                       "USB and Ethernet.")
        .def_readwrite("sippBufferSize", &DeviceProperties::sippBufferSize,
                       "SIPP (Signal Image Processing Pipeline) internal memory pool. SIPP is a\n"
                       "framework used to schedule HW filters, e.g. ISP, Warp, Median filter etc.\n"
                       "Changing the size of this pool is meant for advanced use cases, pushing the\n"
                       "limits of the HW. By default memory is allocated in high speed CMX memory.\n"
                       "Setting to 0 will allocate in DDR 256 kilobytes. Units are bytes.")
        .def_readwrite("sippDmaBufferSize", &DeviceProperties::sippDmaBufferSize,
                       "SIPP (Signal Image Processing Pipeline) internal DMA memory pool. SIPP is a\n"
                       "framework used to schedule HW filters, e.g. ISP, Warp, Median filter etc.\n"
                       "Changing the size of this pool is meant for advanced use cases, pushing the\n"
                       "limits of the HW. Memory is allocated in high speed CMX memory Units are bytes.")
        .def(
            "setFrom",
            // The merged record comes back as a new object holding a copy.
            [](DeviceProperties& self, const DeviceProperties& other) { return DeviceProperties(self.setFrom(other)); }, py::arg("other"));

    videoEncoding.def(py::init<>())
        .def_readwrite("enabled", &RecordConfig::VideoEncoding::enabled)
        .def_readwrite("bitrate", &RecordConfig::VideoEncoding::bitrate)
        .def_readwrite("profile", &RecordConfig::VideoEncoding::profile)
        .def_readwrite("lossless", &RecordConfig::VideoEncoding::lossless)
        .def_readwrite("quality", &RecordConfig::VideoEncoding::quality);
    defineEnumMembers(recordReplayState, {{"NONE", RecordConfig::RecordReplayState::NONE},
                                          {"RECORD", RecordConfig::RecordReplayState::RECORD},
                                          {"REPLAY", RecordConfig::RecordReplayState::REPLAY}});
    defineEnumMembers(compressionLevel, {{"NONE", RecordConfig::CompressionLevel::NONE},
                                         {"FASTEST", RecordConfig::CompressionLevel::FASTEST},
                                         {"FAST", RecordConfig::CompressionLevel::FAST},
                                         {"DEFAULT", RecordConfig::CompressionLevel::DEFAULT},
                                         {"SLOW", RecordConfig::CompressionLevel::SLOW},
                                         {"SLOWEST", RecordConfig::CompressionLevel::SLOWEST}});
    recordConfig.def(py::init<>())
        .def_readwrite("state", &RecordConfig::state)
        .def_readwrite("outputDir", &RecordConfig::outputDir)
        .def_readwrite("videoEncoding", &RecordConfig::videoEncoding)
        .def_readwrite("compressionLevel", &RecordConfig::compressionLevel)
        .def_readwrite("syncCameraOutputs", &RecordConfig::syncCameraOutputs);
}

}  // namespace vantrel
