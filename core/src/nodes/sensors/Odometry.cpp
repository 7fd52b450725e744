/*
 * Keeps the settings of three nodes and refuses to start them, because their algorithm libraries
 * are not in this build. Each setter stores one field through the node's settings object, and
 * getSettings returns all fields by value. Values are stored as given, except that an empty
 * transform reference is refused. buildStage1 and run both lead to missingLibrary; RTABMapSLAM
 * first checks its database path if its settings call for loading or saving.
 */
#include "vantrel/nodes/sensors/Odometry.hpp"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace vnt::node {

namespace {

// The start of a node whose algorithm library this build lacks.
[[noreturn]] void missingLibrary(const Node& node, const char* library) {
    // Gives the node's name and id, so that one of several nodes of a kind can be told apart.
    throw std::runtime_error(
        fmt::format("Node '{}' (id {}) cannot start: it needs {}, which this build does not include", node.getName(), node.id, library));
}

// Returns the same pointer, not a copy of the transform. Setters call this before they store, so a
// refused transform leaves the earlier setting in force.
std::shared_ptr<TransformData> requireTransform(std::shared_ptr<TransformData> transform, const char* what) {
    if(!transform) throw std::invalid_argument(fmt::format("{} needs a TransformData, not an empty reference", what));
    return transform;
}

}  // namespace

// ---- BasaltVIO ----

BasaltVIO::BasaltVIO() = default;
BasaltVIO::~BasaltVIO() = default;

void BasaltVIO::setImuUpdateRate(std::int32_t rate) {
    settings.set(&Settings::imuUpdateRate, rate);
}

void BasaltVIO::setConfigPath(const std::string& path) {
    settings.set(&Settings::configPath, path);
}

void BasaltVIO::setConfig(const VioConfig& config) {
    // Copied here, so later edits to the caller's object do not reach the node.
    auto copy = std::make_shared<VioConfig>(config);
    settings.set(&Settings::config, std::move(copy));
}

void BasaltVIO::setAccelBias(const std::vector<double>& bias) {
    settings.set(&Settings::accelBias, bias);
}

void BasaltVIO::setGyroBias(const std::vector<double>& bias) {
    settings.set(&Settings::gyroBias, bias);
}

void BasaltVIO::setAccelNoiseStd(const std::vector<double>& noise) {
    settings.set(&Settings::accelNoiseStd, noise);
}

void BasaltVIO::setGyroNoiseStd(const std::vector<double>& noise) {
    settings.set(&Settings::gyroNoiseStd, noise);
}

void BasaltVIO::runSyncOnHost(bool runOnHost) {
    settings.set(&Settings::syncOnHost, runOnHost);
}

void BasaltVIO::setImuExtrinsics(std::shared_ptr<TransformData> imuExtr) {
    auto checked = requireTransform(std::move(imuExtr), "BasaltVIO.setImuExtrinsics");
    settings.set(&Settings::imuExtrinsics, std::move(checked));
}

void BasaltVIO::setLocalTransform(std::shared_ptr<TransformData> transform) {
    auto checked = requireTransform(std::move(transform), "BasaltVIO.setLocalTransform");
    settings.set(&Settings::localTransform, std::move(checked));
}

// The result does not follow later setter calls, and assigning to its fields does not change the
// node.
BasaltVIO::Settings BasaltVIO::getSettings() const {
    return settings.get();
}

// Throws whatever the settings are, as run does, so either entry point reports the lack.
void BasaltVIO::buildStage1() {
    missingLibrary(*this, LIBRARY);
}

void BasaltVIO::run() {
    missingLibrary(*this, LIBRARY);
}

// ---- RTABMapVIO ----

RTABMapVIO::RTABMapVIO() = default;
RTABMapVIO::~RTABMapVIO() = default;

void RTABMapVIO::setParams(const RTABMapParams& params) {
    settings.set(&Settings::params, params);
}

void RTABMapVIO::setUseFeatures(bool useFeatures) {
    settings.set(&Settings::useFeatures, useFeatures);
}

void RTABMapVIO::setLocalTransform(std::shared_ptr<TransformData> transform) {
    auto checked = requireTransform(std::move(transform), "RTABMapVIO.setLocalTransform");
    settings.set(&Settings::localTransform, std::move(checked));
}

// Only records the pose in resetPose, like any other setting; a second call before it is read
// replaces the first.
void RTABMapVIO::reset(std::shared_ptr<TransformData> transform) {
    auto checked = requireTransform(std::move(transform), "RTABMapVIO.reset");
    settings.set(&Settings::resetPose, std::move(checked));
}

RTABMapVIO::Settings RTABMapVIO::getSettings() const {
    return settings.get();
}

void RTABMapVIO::buildStage1() {
    missingLibrary(*this, LIBRARY);
}

void RTABMapVIO::run() {
    missingLibrary(*this, LIBRARY);
}

// ---- RTABMapSLAM ----

RTABMapSLAM::RTABMapSLAM() = default;
RTABMapSLAM::~RTABMapSLAM() = default;

void RTABMapSLAM::setParams(const RTABMapParams& params) {
    settings.set(&Settings::params, params);
}

// Stored unchecked: checkDatabasePath looks at it when the node starts or saves, so the folder may
// be created after this call.
void RTABMapSLAM::setDatabasePath(const std::string& path) {
    settings.set(&Settings::databasePath, path);
}

void RTABMapSLAM::setLoadDatabaseOnStart(bool load) {
    settings.set(&Settings::loadDatabaseOnStart, load);
}

void RTABMapSLAM::setSaveDatabaseOnClose(bool save) {
    settings.set(&Settings::saveDatabaseOnClose, save);
}

void RTABMapSLAM::setSaveDatabasePeriodically(bool save) {
    settings.set(&Settings::saveDatabasePeriodically, save);
}

// The period alone does not switch periodic saving on; setSaveDatabasePeriodically does, and
// buildStage1 consults that flag, not the period.
void RTABMapSLAM::setSaveDatabasePeriod(double period) {
    settings.set(&Settings::saveDatabasePeriod, period);
}

void RTABMapSLAM::setPublishObstacleCloud(bool publish) {
    settings.set(&Settings::publishObstacleCloud, publish);
}

void RTABMapSLAM::setPublishGroundCloud(bool publish) {
    settings.set(&Settings::publishGroundCloud, publish);
}

void RTABMapSLAM::setPublishGrid(bool publish) {
    settings.set(&Settings::publishGrid, publish);
}

void RTABMapSLAM::setFreq(float f) {
    settings.set(&Settings::freq, f);
}

void RTABMapSLAM::setAlphaScaling(float alpha) {
    settings.set(&Settings::alphaScaling, alpha);
}

void RTABMapSLAM::setUseFeatures(bool useFeatures) {
    settings.set(&Settings::useFeatures, useFeatures);
}

void RTABMapSLAM::setLocalTransform(std::shared_ptr<TransformData> transform) {
    auto checked = requireTransform(std::move(transform), "RTABMapSLAM.setLocalTransform");
    settings.set(&Settings::localTransform, std::move(checked));
}

std::shared_ptr<TransformData> RTABMapSLAM::getLocalTransform() const {
    return settings.get().localTransform;
}

// A flag and not a count: two calls before it is read make one request.
void RTABMapSLAM::triggerNewMap() {
    settings.set(&Settings::newMapRequested, true);
}

// Accepts a file that does not exist yet, as before a first save, but throws on an empty path, a
// link or an absent folder.
void RTABMapSLAM::checkDatabasePath(const std::string& path) {
    if(path.empty()) {
        throw std::runtime_error("RTABMapSLAM has no database path: set one with setDatabasePath before loading or saving the map");
    }
    namespace fs = std::filesystem;
    // With an error code these calls do not throw filesystem_error: a folder that cannot be
    // examined counts as absent. symlink_status looks at the entry itself, where status would
    // follow the link and not report it.
    std::error_code error;
    const fs::path file(path);
    // Never follow a link: another user could point it at a file of ours.
    if(fs::is_symlink(fs::symlink_status(file, error))) {
        throw std::runtime_error(fmt::format("RTABMapSLAM database path '{}' is a symbolic link; give the file itself", path));
    }
    // A bare name such as map.db has no parent, so the current directory is checked; for
    // maps/map.db it is maps.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if(!fs::is_directory(folder, error)) {
        throw std::runtime_error(fmt::format("RTABMapSLAM database path '{}' is in a folder that does not exist", path));
    }
}

// The path check comes first so that a bad path is reported as such; with a good one the call
// still throws, for lack of the library.
void RTABMapSLAM::saveDatabase() {
    checkDatabasePath(getSettings().databasePath);
    throw std::runtime_error(fmt::format("RTABMapSLAM cannot save its map database: the map needs {}, which this build does not include", LIBRARY));
}

RTABMapSLAM::Settings RTABMapSLAM::getSettings() const {
    return settings.get();
}

void RTABMapSLAM::buildStage1() {
    // One copy serves all the tests, so the flags and the path belong together. Without a flag
    // that asks for loading or saving, an empty path is no obstacle.
    const Settings current = getSettings();
    if(current.loadDatabaseOnStart || current.saveDatabaseOnClose || current.saveDatabasePeriodically) checkDatabasePath(current.databasePath);
    missingLibrary(*this, LIBRARY);
}

void RTABMapSLAM::run() {
    missingLibrary(*this, LIBRARY);
}

}  // namespace vnt::node
