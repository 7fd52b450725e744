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

// Fills in Python classes and enumerations that PipelineUnitTypes has already declared, so nothing
// here creates a type. Both functions reach the class objects by reference through that struct and
// add members to them. Fields that need no special handling go to defineFields as pairs of Python
// name and member pointer, and enumerators go to defineEnumMembers in the same way. Two members
// are written as lambdas: multiDeviceCalibration, which turns an optional shared container into
// None or a list and back, and setFrom, which controls what its result refers to.
void defineAutoCalibrationMode(PipelineUnitTypes& t) {
    auto& autoCalibrationMode = t.autoCalibrationMode;
    // Each Python name is paired by hand with its enumerator, so a value added to the C++
    // enumeration stays out of this list until it is entered here too.
    defineEnumMembers(autoCalibrationMode, {{"OFF", vnt::PipelineAutoCalibrationMode::OFF},
                                            {"ON_START", vnt::PipelineAutoCalibrationMode::ON_START},
                                            {"CONTINUOUS", vnt::PipelineAutoCalibrationMode::CONTINUOUS}});
}

// The order of the blocks is free, since the types were declared beforehand: recordConfig can
// expose videoEncoding and both enumerations wherever they are filled in. In each Field the string
// is what scripts use and the pointer is the C++ side, so renaming one does not rename the other.
void defineRecords(PipelineUnitTypes& t) {
    auto& globalProperties = t.globalProperties;
    auto& deviceProperties = t.deviceProperties;
    auto& videoEncoding = t.videoEncoding;
    auto& recordReplayState = t.recordReplayState;
    auto& compressionLevel = t.compressionLevel;
    auto& recordConfig = t.recordConfig;
    globalProperties.def(py::init<>());
    defineFields(globalProperties,
                 Field{"pipelineName", &GlobalProperties::pipelineName},
                 Field{"pipelineVersion", &GlobalProperties::pipelineVersion});
    globalProperties
        .def_property(
            "multiDeviceCalibration",
            // Elements are views that co-own their entry: they stay valid when the list is replaced.
            [](const GlobalProperties& self) -> py::typing::Optional<py::typing::List<vnt::MultiDeviceExtrinsics>> {
                // None means that no graph is set. A graph that is set but has no entries takes
                // the other path and goes to sharedItemViews.
                if(!self.multiDeviceCalibration) return py::none();
                return sharedItemViews(*self.multiDeviceCalibration);
            },
            [](GlobalProperties& self, const std::optional<std::vector<vnt::MultiDeviceExtrinsics>>& graph) {
                // Tests whether a value was given, not whether it has entries: None arrives as an
                // empty optional, while [] arrives as a vector of size 0 and is stored as a set
                // graph.
                if(graph) {
                    // The vector was converted from the Python list for this call, so later
                    // changes to that list do not reach the record. A list of two extrinsics gives
                    // a new container built from two entries, which replaces the previous one
                    // instead of editing it.
                    self.multiDeviceCalibration = vnt::SharedItemVector<vnt::MultiDeviceExtrinsics>(*graph);
                } else {
                    // After this the getter returns None.
                    self.multiDeviceCalibration.reset();
                }
            });

    deviceProperties.def(py::init<>());
    defineFields(deviceProperties,
                 Field{"leonCssFrequencyHz", &DeviceProperties::leonCssFrequencyHz},
                 Field{"leonMssFrequencyHz", &DeviceProperties::leonMssFrequencyHz},
                 Field{"calibData", &DeviceProperties::calibData, "Calibration data sent through pipeline"},
                 Field{"eepromId", &DeviceProperties::eepromId, "Unique identifier for the eeprom data in the pipeline."},
                 Field{"cameraTuningBlobSize", &DeviceProperties::cameraTuningBlobSize, "Camera tuning blob size in bytes"},
                 Field{"cameraTuningBlobUri", &DeviceProperties::cameraTuningBlobUri, "Uri which points to camera tuning blob"},
                 Field{"cameraSocketTuningBlobSize", &DeviceProperties::cameraSocketTuningBlobSize,
                       "Socket specific camera tuning blob size in bytes"},
                 Field{"cameraSocketTuningBlobUri", &DeviceProperties::cameraSocketTuningBlobUri, "Socket specific camera tuning blob uri"},
                 Field{"xlinkChunkSize", &DeviceProperties::xlinkChunkSize,
                       "Chunk size for splitting device-sent XLink packets, in bytes. A larger value\n"
                       "could increase performance, with 0 disabling chunking. A negative value won't\n"
                       "modify the device defaults - configured per protocol, currently 64*1024 for both\n"
                       "USB and Ethernet."},
                 Field{"sippBufferSize", &DeviceProperties::sippBufferSize,
                       "SIPP (Signal Image Processing Pipeline) internal memory pool. SIPP is a\n"
                       "framework used to schedule HW filters, e.g. ISP, Warp, Median filter etc.\n"
                       "Changing the size of this pool is meant for advanced use cases, pushing the\n"
                       "limits of the HW. By default memory is allocated in high speed CMX memory.\n"
                       "Setting to 0 will allocate in DDR 256 kilobytes. Units are bytes."},
                 Field{"sippDmaBufferSize", &DeviceProperties::sippDmaBufferSize,
                       "SIPP (Signal Image Processing Pipeline) internal DMA memory pool. SIPP is a\n"
                       "framework used to schedule HW filters, e.g. ISP, Warp, Median filter etc.\n"
                       "Changing the size of this pool is meant for advanced use cases, pushing the\n"
                       "limits of the HW. Memory is allocated in high speed CMX memory Units are bytes."});
    // Chained calls do not all act on one record: in a.setFrom(b).setFrom(c) the first call works
    // on a, but the second works on the copy that the first returned, so c does not reach a. Call
    // a.setFrom(c) separately when a itself must change.
    deviceProperties
        .def(
            "setFrom",
            // The merged record comes back as a new object holding a copy.
            [](DeviceProperties& self, const DeviceProperties& other) { return DeviceProperties(self.setFrom(other)); }, py::arg("other"));

    videoEncoding.def(py::init<>());
    defineFields(videoEncoding,
                 Field{"enabled", &RecordConfig::VideoEncoding::enabled},
                 Field{"bitrate", &RecordConfig::VideoEncoding::bitrate},
                 Field{"profile", &RecordConfig::VideoEncoding::profile},
                 Field{"lossless", &RecordConfig::VideoEncoding::lossless},
                 Field{"quality", &RecordConfig::VideoEncoding::quality});
    // NONE here and NONE in compressionLevel below are values of different enumerations.
    defineEnumMembers(recordReplayState, {{"NONE", RecordConfig::RecordReplayState::NONE},
                                          {"RECORD", RecordConfig::RecordReplayState::RECORD},
                                          {"REPLAY", RecordConfig::RecordReplayState::REPLAY}});
    defineEnumMembers(compressionLevel, {{"NONE", RecordConfig::CompressionLevel::NONE},
                                         {"FASTEST", RecordConfig::CompressionLevel::FASTEST},
                                         {"FAST", RecordConfig::CompressionLevel::FAST},
                                         {"DEFAULT", RecordConfig::CompressionLevel::DEFAULT},
                                         {"SLOW", RecordConfig::CompressionLevel::SLOW},
                                         {"SLOWEST", RecordConfig::CompressionLevel::SLOWEST}});
    recordConfig.def(py::init<>());
    defineFields(recordConfig,
                 Field{"state", &RecordConfig::state},
                 Field{"outputDir", &RecordConfig::outputDir},
                 Field{"videoEncoding", &RecordConfig::videoEncoding},
                 Field{"compressionLevel", &RecordConfig::compressionLevel},
                 Field{"syncCameraOutputs", &RecordConfig::syncCameraOutputs});
}

}  // namespace vantrel
