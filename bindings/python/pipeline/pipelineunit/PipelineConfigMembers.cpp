// The pipeline's accessors: global, default and device properties, the
// settings it hands to its devices, calibration and EEPROM data, automatic
// calibration, its devices with their state, record and replay, debugging and
// the state access points. Lock policy of the device-or-default pairs: see
// DeviceOrDefault.hpp.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/InterpreterLock.hpp"
#include "core/PythonCallable.hpp"
#include "core/TypedObject.hpp"
#include "pipeline/DeviceOrDefault.hpp"
#include "pipeline/DeviceSlot.hpp"
#include "pipeline/pipelineunit/PipelineUnitTypes.hpp"
#include "vantrel/core/common/CalibrationHandler.hpp"
#include "vantrel/device/BoardConfig.hpp"
#include "vantrel/device/DeviceConfig.hpp"
#include "vantrel/device/OpenVINO.hpp"
#include "vantrel/pipeline/InputQueue.hpp"

namespace vantrel {

using vnt::PipelineImpl;

namespace pipeline_unit {

// Defines the pipeline's accessors on the Python class held in PipelineUnitTypes, one function per
// group of members. Most lambdas forward straight to the PipelineImpl behind self.impl(); settings
// that exist both for the default device and for a given one go through the defDefaultForm,
// defDeviceForm and defDeviceOrDefault helpers, which register both under one Python name. What
// differs between members is mainly how they treat the interpreter lock: some keep it, some
// release it around the core call. Python objects are touched only while it is held, so
// conversions stand before or after the released part.
py::typing::List<vnt::Device> devicesToPython(const std::vector<std::shared_ptr<vnt::Device>>& devices) {
    py::typing::List<vnt::Device> result;
    // Devices keep their order, and an empty vector gives an empty list. Both the conversion and
    // the append create or change Python objects, so the caller must hold the interpreter lock.
    for(const auto& device : devices) result.append(deviceToPython(device));
    return result;
}

// Kept as constants because each text is passed twice below, once for the default form and once
// for the device form, so the two overloads cannot drift apart in the Python help.
constexpr const char* SIPP_BUFFER_DOC = "SIPP (Signal Image Processing Pipeline) internal memory pool.";
constexpr const char* SIPP_DMA_BUFFER_DOC = "SIPP (Signal Image Processing Pipeline) internal DMA memory pool.";

// The parameter is a signed int so that a negative value can get through to the core. The binding
// neither checks nor clamps the number.
constexpr const char* XLINK_CHUNK_DOC =
    "Set chunk size for splitting device-sent XLink packets, in bytes. A larger value\n"
    "could increase performance, with 0 disabling chunking. A negative value won't\n"
    "modify the device defaults - configured per protocol, currently 64*1024 for both\n"
    "USB and Ethernet.";

}  // namespace pipeline_unit

// The accessors release the lock around the core, which takes its mutex.
void definePropertyAccessors(PipelineUnitTypes& t) {
    auto& pipeline = t.pipeline;
    // The global properties pair and setOpenVINOVersion call through without callWithoutLock. The
    // four device properties accessors after them use it, and so must keep Python objects out of
    // the lambda they pass to it.
    pipeline
        .def(
            "setGlobalProperties", [](Pipeline& self, const GlobalProperties& properties) { self.setGlobalProperties(properties); },
            py::arg("globalProperties"), "Sets global properties of pipeline")
        .def(
            "setOpenVINOVersion", [](Pipeline& self, vnt::OpenVINO::Version version) { self.impl()->setOpenVINOVersion(version); },
            py::arg("version"), "Forces the OpenVINO version the pipeline's devices are configured for")
        .def("getGlobalProperties", &Pipeline::getGlobalProperties, "Returns:\n    Global properties of current pipeline")
        .def(
            "setDefaultDeviceProperties",
            [](Pipeline& self, const DeviceProperties& properties) {
                // The copy is taken while the lock is still held. The reference points into an
                // object that Python code can reach, and another Python thread could change it as
                // soon as the lock is released.
                DeviceProperties copy = properties;
                // The private copy is moved on, so handing it over costs no second copy. It is not
                // used again after this call.
                callWithoutLock([&] { self.impl()->setDefaultDeviceProperties(std::move(copy)); });
            },
            py::arg("deviceProperties"), "Sets default device properties")
        .def(
            "getDefaultDeviceProperties",
            [](Pipeline& self) { return callWithoutLock([&] { return self.impl()->getDefaultDeviceProperties(); }); },
            "Gets a copy of default device properties. If pipeline is in host only mode,\n"
            "returns host properties, otherwise returns device properties")
        .def(
            "setDeviceProperties",
            [](Pipeline& self, const DeviceArg& device, const DeviceProperties& properties) {
                // Copied under the lock for the same reason as in setDefaultDeviceProperties:
                // after the release, the caller's object may be changed by another thread.
                DeviceProperties copy = properties;
                // The device needs no such copy: the DeviceArg is already a converted C++
                // argument, and the lambda reads its device member without going back to Python.
                callWithoutLock([&] { self.impl()->setDeviceProperties(device.device, std::move(copy)); });
            },
            py::arg("device"), py::arg("deviceProperties"), "Sets device properties of the given pipeline device")
        .def(
            "getDeviceProperties",
            [](Pipeline& self, const DeviceArg& device) {
                // Only the C++ result is produced without the lock. pybind11 turns it into a
                // Python object after the outer lambda has returned, which is when the lock is
                // needed again.
                return callWithoutLock([&] { return self.impl()->getDeviceProperties(device.device); });
            },
            py::arg("device"), "Gets device properties of the given pipeline device");
}

void defineDeviceSettings(PipelineUnitTypes& t) {
    using namespace pipeline_unit;
    auto& pipeline = t.pipeline;
    using Path = const std::filesystem::path&;
    // PipelineImpl::setCameraTuningBlobPath is overloaded, so its bare name is ambiguous. The
    // signature given as template argument says which form is meant: void(Path) here,
    // void(CameraBoardSocket, Path) for the next one. A new overload needs its signature spelled
    // out in the same way.
    defDefaultForm<void(Path)>(pipeline, "setCameraTuningBlobPath", &PipelineImpl::setCameraTuningBlobPath,
                               "Set a camera IQ (Image Quality) tuning blob, used for all cameras", py::arg("path"));
    defDefaultForm<void(vnt::CameraBoardSocket, Path)>(
        pipeline, "setCameraTuningBlobPath", &PipelineImpl::setCameraTuningBlobPath,
        "Set a camera IQ (Image Quality) tuning blob, used for the camera on the given socket", py::arg("socket"), py::arg("path"));
    // The signature and the py::arg list name only the path, although this form works on a given
    // device: the device parameter is left to defDeviceForm. Adding it here as well would make the
    // lists disagree with the helper.
    defDeviceForm<void(Path), DeviceFormLock::held>(pipeline, "setCameraTuningBlobPath", &PipelineImpl::setCameraTuningBlobPath,
                                                    "Set a camera IQ (Image Quality) tuning blob for the cameras of the given device",
                                                    py::arg("path"));
    // This is the fourth overload under one Python name. pybind11 tries overloads in the order of
    // their definition, first without and then with implicit conversions, so the argument types
    // have to tell them apart: path, socket and path, and the same two for a device.
    defDeviceForm<void(vnt::CameraBoardSocket, Path), DeviceFormLock::held>(
        pipeline, "setCameraTuningBlobPath", &PipelineImpl::setCameraTuningBlobPath,
        "Set a camera IQ (Image Quality) tuning blob for the camera on the given socket of the given device", py::arg("socket"),
        py::arg("path"));
    // One call registers both forms. The member pointer and text come twice, first for the default
    // form and then for the device form, while the signature and the py::arg list are given once
    // and serve both. The sizes are therefore called sizeBytes in either form.
    defDeviceOrDefault<void(int), DeviceFormLock::held>(pipeline, "setXLinkChunkSize", &PipelineImpl::setXLinkChunkSize, XLINK_CHUNK_DOC,
                                                        &PipelineImpl::setXLinkChunkSize, XLINK_CHUNK_DOC, py::arg("sizeBytes"));
    defDeviceOrDefault<void(int), DeviceFormLock::held>(pipeline, "setSippBufferSize", &PipelineImpl::setSippBufferSize, SIPP_BUFFER_DOC,
                                                        &PipelineImpl::setSippBufferSize, SIPP_BUFFER_DOC, py::arg("sizeBytes"));
    defDeviceOrDefault<void(int), DeviceFormLock::held>(pipeline, "setSippDmaBufferSize", &PipelineImpl::setSippDmaBufferSize,
                                                        SIPP_DMA_BUFFER_DOC, &PipelineImpl::setSippDmaBufferSize, SIPP_DMA_BUFFER_DOC,
                                                        py::arg("sizeBytes"));
    // The trailing const belongs to the signature: a pointer to a const member function has a
    // different type from one to a non-const function, so dropping it would no longer match the
    // getter.
    defDeviceOrDefault<vnt::DeviceConfig() const, DeviceFormLock::held>(
        pipeline, "getDeviceConfig", &PipelineImpl::getDeviceConfig,
        "The configuration the default device needs for this pipeline: the forced OpenVINO\n"
        "version (else the universal one) and the board configuration set for it",
        &PipelineImpl::getDeviceConfig, "The configuration the given device needs for this pipeline");
    // The default form takes its one argument positionally only.
    defDefaultForm<void(vnt::BoardConfig)>(pipeline, "setBoardConfig", &PipelineImpl::setBoardConfig,
                                           "Sets the board configuration of the default device");
    // The two forms are registered separately because their argument lists differ. Only this one
    // names its argument, so board= works as a keyword when a device is given and is refused
    // without one. A single defDeviceOrDefault call, with its shared py::arg list, could not
    // express that.
    defDeviceForm<void(vnt::BoardConfig), DeviceFormLock::held>(pipeline, "setBoardConfig", &PipelineImpl::setBoardConfig,
                                                                "Sets the board configuration of the given device", py::arg("board"));
    defDeviceOrDefault<vnt::BoardConfig() const, DeviceFormLock::held>(
        pipeline, "getBoardConfig", &PipelineImpl::getBoardConfig,
        "The board configuration of the default device; a default one when none was set", &PipelineImpl::getBoardConfig,
        "The board configuration of the given device; a default one when none was set");
    // The mode belongs to the pipeline as a whole and has no device form, so plain lambdas do here
    // instead of the helpers.
    pipeline
        .def(
            "setAutoCalibrationMode",
            [](Pipeline& self, vnt::PipelineAutoCalibrationMode mode) { self.impl()->setAutoCalibrationMode(mode); }, py::arg("mode"),
            "Set the automatic calibration mode")
        .def(
            "getAutoCalibrationMode", [](Pipeline& self) { return self.impl()->getAutoCalibrationMode(); },
            "Get the automatic calibration mode");
}

void defineCalibrationData(PipelineUnitTypes& t) {
    auto& pipeline = t.pipeline;
    // The pairs in this function use DeviceFormLock::released, where those in defineDeviceSettings
    // use held. The choice is made at each registration, so a new pair has to state the one that
    // suits its core call.
    defDeviceOrDefault<void(const vnt::CalibrationHandler&), DeviceFormLock::released>(
        pipeline, "setCalibrationData", &PipelineImpl::setCalibrationData,
        "Sets the calibration data sent with the pipeline (the handler's EEPROM data)", &PipelineImpl::setCalibrationData,
        "Sets the calibration data of the given device (the handler's EEPROM data)", py::arg("calibrationDataHandler"));
    // This getter returns a plain handler and so has no value for "nothing set", which it reports
    // by raising. Callers can ask isCalibrationDataAvailable first, or use getEepromData, which
    // answers None in that case.
    defDeviceOrDefault<vnt::CalibrationHandler() const, DeviceFormLock::released>(
        pipeline, "getCalibrationData", &PipelineImpl::getCalibrationData,
        "The calibration data sent with the pipeline.\n\nRaises RuntimeError when none is set", &PipelineImpl::getCalibrationData,
        "The calibration data of the given device.\n\nRaises RuntimeError when none is set");
    defDeviceOrDefault<bool() const, DeviceFormLock::released>(
        pipeline, "isCalibrationDataAvailable", &PipelineImpl::isCalibrationDataAvailable,
        "Whether calibration data is set for the pipeline", &PipelineImpl::isCalibrationDataAvailable,
        "Whether calibration data is set for the given device");
    // The optional crosses through pybind11/stl.h, where None becomes an empty optional. The
    // argument has no default, so clearing has to be asked for with an explicit None; calling
    // setEepromData() with nothing is a TypeError.
    defDeviceOrDefault<void(std::optional<vnt::EepromData>), DeviceFormLock::released>(
        pipeline, "setEepromData", &PipelineImpl::setEepromData, "Sets the EEPROM data sent with the pipeline; None clears it",
        &PipelineImpl::setEepromData, "Sets the EEPROM data of the given device; None clears it", py::arg("eepromData"));
    // An empty optional comes back to Python as None, so a value read here can be passed to
    // setEepromData unchanged, whether or not data was set.
    defDeviceOrDefault<std::optional<vnt::EepromData>() const, DeviceFormLock::released>(
        pipeline, "getEepromData", &PipelineImpl::getEepromData, "The EEPROM data, or None when none is set", &PipelineImpl::getEepromData,
        "The EEPROM data of the given device, or None when none is set");
    defDeviceOrDefault<std::uint32_t() const, DeviceFormLock::released>(
        pipeline, "getEepromId", &PipelineImpl::getEepromId, "Unique identifier of the EEPROM data in the pipeline",
        &PipelineImpl::getEepromId, "Unique identifier of the EEPROM data of the given device");
}

void defineAutoCalibration(PipelineUnitTypes& t) {
    auto& pipeline = t.pipeline;
    // The lambdas that set and clear the multi-device graph are registered with ReleaseLock().
    // They work on C++ values only, and must stay that way, since no Python object may be touched
    // while the lock is released. The graph arrives as a vector already converted from the Python
    // list and is moved into the core. The other members here keep the lock.
    pipeline
        .def(
            "setAutoCalibrationWorldConstraints",
            [](Pipeline& self, const vnt::WorldConstraints& constraints) { self.impl()->setAutoCalibrationWorldConstraints(constraints); },
            py::arg("constraints"), "Set the world constraints of automatic calibration")
        .def(
            "setAutoCalibrationWorldConstraintsFromJson",
            [](Pipeline& self, const std::string& json) {
                // Parsed first: a bad text leaves the previous constraints in place.
                auto constraints = vnt::WorldConstraints::fromJsonString(json);
                self.impl()->setAutoCalibrationWorldConstraints(std::move(constraints));
            },
            py::arg("json"), "Set the world constraints of automatic calibration from a JSON text")
        .def(
            "setAutoCalibrationWorldConstraintsFromFile",
            [](Pipeline& self, const std::filesystem::path& path) {
                // Loading comes before the setter here too: when the file cannot be read or parsed
                // and fromFile throws, the setter is not reached and the earlier constraints stay.
                auto constraints = vnt::WorldConstraints::fromFile(path);
                self.impl()->setAutoCalibrationWorldConstraints(std::move(constraints));
            },
            py::arg("path"), "Set the world constraints of automatic calibration from a JSON file")
        .def(
            "clearAutoCalibrationWorldConstraints", [](Pipeline& self) { self.impl()->clearAutoCalibrationWorldConstraints(); },
            "Clear the world constraints of automatic calibration")
        .def(
            "getAutoCalibrationWorldConstraints", [](Pipeline& self) { return self.impl()->getAutoCalibrationWorldConstraints(); },
            "The world constraints of automatic calibration, or None when none are set")
        .def(
            "setMultiDeviceCalibration",
            [](Pipeline& self, std::vector<vnt::MultiDeviceExtrinsics> graph) { self.impl()->setMultiDeviceCalibration(std::move(graph)); },
            ReleaseLock(), py::arg("graph"),
            "Set the cross-device calibration graph.\n\n"
            "Raises ValueError for an invalid graph structure (an edge without a source or\n"
            "target device id, an edge from a camera to itself, the same edge twice)")
        .def(
            "getMultiDeviceCalibration", [](Pipeline& self) { return self.impl()->getMultiDeviceCalibration(); },
            "The cross-device calibration graph, or None when none is set")
        .def(
            "clearMultiDeviceCalibration", [](Pipeline& self) { self.impl()->clearMultiDeviceCalibration(); }, ReleaseLock(),
            "Clear the cross-device calibration graph");
}

void defineDevices(PipelineUnitTypes& t) {
    using namespace pipeline_unit;
    auto& pipeline = t.pipeline;
    // addDevice has two overloads, tried in this order: a value that DeviceArg accepts is added as
    // it is, and a string is used to open a device first. The first form returns what the core's
    // addDevice gives back, the second the device it opened itself.
    pipeline
        .def(
            "getDefaultDevice", [](Pipeline& self) { return deviceToPython(self.getDefaultDevice()); }, "Get the default device")
        .def(
            "addDevice",
            [](Pipeline& self, const DeviceArg& device) -> ObjectOf<vnt::Device> { return deviceToPython(self.impl()->addDevice(device.device)); },
            py::arg("device"), "Add a device to the pipeline")
        .def(
            "addDevice",
            [](Pipeline& self, const std::string& idOrIpOrName) -> ObjectOf<vnt::Device> {
                // Opening a device can take long, so other Python threads may run meanwhile.
                // Opening and adding share one released section; if either throws, the exception
                // leaves through callWithoutLock and no device is returned.
                auto device = callWithoutLock([&] {
                    auto opened = openDevice(vnt::DeviceInfo(idOrIpOrName));
                    self.impl()->addDevice(opened);
                    return opened;
                });
                // The conversion must stay outside the section above, because it makes a Python
                // object and needs the lock.
                return deviceToPython(device);
            },
            py::arg("idOrIpOrName"), "Connect to a device by id, IP or name and add it to the pipeline")
        .def(
            "getDevices", [](Pipeline& self) { return devicesToPython(self.getDevices()); }, "Get all devices of the pipeline")
        .def(
            "getDeviceState", [](Pipeline& self, const DeviceArg& device) { return self.impl()->getDeviceState(device.device); },
            py::arg("device"), "Get the state of a device of the pipeline")
        .def(
            "setDeviceStateCallback",
            [](Pipeline& self, py::function callback) {
                // The callback is kept after this call returns and runs later, when the calling
                // thread may not hold the lock, so it is wrapped in a PythonCallable instead of
                // being captured as a bare py::function. The parameter type accepts callables
                // only: passing None is a TypeError and does not remove a callback.
                PythonCallable holder(std::move(callback));
                self.impl()->setDeviceStateCallback(
                    [holder = std::move(holder)](std::shared_ptr<vnt::Device> device, vnt::DeviceState state) {
                        // Converting the device and the state to Python objects happens inside
                        // withLock together with the call itself. Moving deviceToPython out of
                        // this lambda would create a Python object without the lock.
                        holder.withLock([&](const py::object& function) { function(deviceToPython(device), state); });
                    });
            },
            py::arg("callback"), "Set a callback called with the device and its new state when a device changes state")
        .def(
            "setStopOnDeviceLoss", [](Pipeline& self, bool stop) { self.impl()->setStopOnDeviceLoss(stop); }, py::arg("stop"),
            "Whether the pipeline stops when one of its devices is lost. Can be changed while\nthe pipeline runs")
        .def(
            "getStopOnDeviceLoss", [](Pipeline& self) { return self.impl()->getStopOnDeviceLoss(); },
            "Whether the pipeline stops when one of its devices is lost");
}

void defineRecordReplayAndState(PipelineUnitTypes& t) {
    auto& pipeline = t.pipeline;
    // None of these members releases the lock in its registration. For enablePipelineDebugging, a
    // call without arguments switches debugging on, and switching it off takes an explicit False.
    pipeline
        .def(
            "isHolisticRecordEnabled", [](Pipeline& self) { return self.impl()->isHolisticRecordEnabled(); },
            "Whether holistic record is enabled")
        .def(
            "isHolisticReplayEnabled", [](Pipeline& self) { return self.impl()->isHolisticReplayEnabled(); },
            "Whether holistic replay is enabled")
        .def("isPipelineDebuggingEnabled", &Pipeline::isPipelineDebuggingEnabled, "Whether pipeline debugging is enabled")
        .def(
            "getPipelineStateOut", [](Pipeline& self) { return self.impl()->getPipelineStateOut(); },
            "Queue on which pipeline states arrive")
        .def(
            "getPipelineStateRequest", [](Pipeline& self) { return self.impl()->getPipelineStateRequest(); },
            "Queue that takes pipeline state requests")
        .def(
            "enableHolisticRecord", [](Pipeline& self, const RecordConfig& config) { self.impl()->enableHolisticRecord(config); },
            py::arg("recordConfig"), "Record all messages of the pipeline")
        .def(
            "enableHolisticReplay", [](Pipeline& self, const std::string& path) { self.impl()->enableHolisticReplay(path); },
            py::arg("recordingPath"), "Replay the messages of a recording")
        .def("enablePipelineDebugging", &Pipeline::enablePipelineDebugging, py::arg("enable") = true,
             "Switches pipeline events and state tracking of every node on or off")
        .def("getPipelineState", &Pipeline::getPipelineState, "Query interface over the state of the pipeline's nodes");
}

}  // namespace vantrel
