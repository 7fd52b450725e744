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
    throw std::runtime_error(
        fmt::format("Node '{}' (id {}) cannot start: it needs {}, which this build does not include", node.getName(), node.id, library));
}

std::shared_ptr<TransformData> requireTransform(std::shared_ptr<TransformData> transform, const char* what) {
    if(!transform) throw std::invalid_argument(fmt::format("{} needs a TransformData, not an empty reference", what));
    return transform;
}

}  // namespace

// ---- BasaltVIO ----

BasaltVIO::BasaltVIO() = default;
BasaltVIO::~BasaltVIO() = default;

void BasaltVIO::setImuUpdateRate(std::int32_t rate) {
    std::lock_guard lock(settingsMutex);
    settings.imuUpdateRate = rate;
}

void BasaltVIO::setConfigPath(const std::string& path) {
    std::lock_guard lock(settingsMutex);
    settings.configPath = path;
}

void BasaltVIO::setConfig(const VioConfig& config) {
    auto copy = std::make_shared<VioConfig>(config);
    std::lock_guard lock(settingsMutex);
    settings.config = std::move(copy);
}

void BasaltVIO::setAccelBias(const std::vector<double>& bias) {
    std::lock_guard lock(settingsMutex);
    settings.accelBias = bias;
}

void BasaltVIO::setGyroBias(const std::vector<double>& bias) {
    std::lock_guard lock(settingsMutex);
    settings.gyroBias = bias;
}

void BasaltVIO::setAccelNoiseStd(const std::vector<double>& noise) {
    std::lock_guard lock(settingsMutex);
    settings.accelNoiseStd = noise;
}

void BasaltVIO::setGyroNoiseStd(const std::vector<double>& noise) {
    std::lock_guard lock(settingsMutex);
    settings.gyroNoiseStd = noise;
}

void BasaltVIO::runSyncOnHost(bool runOnHost) {
    std::lock_guard lock(settingsMutex);
    settings.syncOnHost = runOnHost;
}

void BasaltVIO::setImuExtrinsics(std::shared_ptr<TransformData> imuExtr) {
    auto checked = requireTransform(std::move(imuExtr), "BasaltVIO.setImuExtrinsics");
    std::lock_guard lock(settingsMutex);
    settings.imuExtrinsics = std::move(checked);
}

void BasaltVIO::setLocalTransform(std::shared_ptr<TransformData> transform) {
    auto checked = requireTransform(std::move(transform), "BasaltVIO.setLocalTransform");
    std::lock_guard lock(settingsMutex);
    settings.localTransform = std::move(checked);
}

BasaltVIO::Settings BasaltVIO::getSettings() const {
    std::lock_guard lock(settingsMutex);
    return settings;
}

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
    std::lock_guard lock(settingsMutex);
    settings.params = params;
}

void RTABMapVIO::setUseFeatures(bool useFeatures) {
    std::lock_guard lock(settingsMutex);
    settings.useFeatures = useFeatures;
}

void RTABMapVIO::setLocalTransform(std::shared_ptr<TransformData> transform) {
    auto checked = requireTransform(std::move(transform), "RTABMapVIO.setLocalTransform");
    std::lock_guard lock(settingsMutex);
    settings.localTransform = std::move(checked);
}

void RTABMapVIO::reset(std::shared_ptr<TransformData> transform) {
    auto checked = requireTransform(std::move(transform), "RTABMapVIO.reset");
    std::lock_guard lock(settingsMutex);
    settings.resetPose = std::move(checked);
}

RTABMapVIO::Settings RTABMapVIO::getSettings() const {
    std::lock_guard lock(settingsMutex);
    return settings;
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
    std::lock_guard lock(settingsMutex);
    settings.params = params;
}

void RTABMapSLAM::setDatabasePath(const std::string& path) {
    std::lock_guard lock(settingsMutex);
    settings.databasePath = path;
}

void RTABMapSLAM::setLoadDatabaseOnStart(bool load) {
    std::lock_guard lock(settingsMutex);
    settings.loadDatabaseOnStart = load;
}

void RTABMapSLAM::setSaveDatabaseOnClose(bool save) {
    std::lock_guard lock(settingsMutex);
    settings.saveDatabaseOnClose = save;
}

void RTABMapSLAM::setSaveDatabasePeriodically(bool save) {
    std::lock_guard lock(settingsMutex);
    settings.saveDatabasePeriodically = save;
}

void RTABMapSLAM::setSaveDatabasePeriod(double period) {
    std::lock_guard lock(settingsMutex);
    settings.saveDatabasePeriod = period;
}

void RTABMapSLAM::setPublishObstacleCloud(bool publish) {
    std::lock_guard lock(settingsMutex);
    settings.publishObstacleCloud = publish;
}

void RTABMapSLAM::setPublishGroundCloud(bool publish) {
    std::lock_guard lock(settingsMutex);
    settings.publishGroundCloud = publish;
}

void RTABMapSLAM::setPublishGrid(bool publish) {
    std::lock_guard lock(settingsMutex);
    settings.publishGrid = publish;
}

void RTABMapSLAM::setFreq(float f) {
    std::lock_guard lock(settingsMutex);
    settings.freq = f;
}

void RTABMapSLAM::setAlphaScaling(float alpha) {
    std::lock_guard lock(settingsMutex);
    settings.alphaScaling = alpha;
}

void RTABMapSLAM::setUseFeatures(bool useFeatures) {
    std::lock_guard lock(settingsMutex);
    settings.useFeatures = useFeatures;
}

void RTABMapSLAM::setLocalTransform(std::shared_ptr<TransformData> transform) {
    auto checked = requireTransform(std::move(transform), "RTABMapSLAM.setLocalTransform");
    std::lock_guard lock(settingsMutex);
    settings.localTransform = std::move(checked);
}

std::shared_ptr<TransformData> RTABMapSLAM::getLocalTransform() const {
    std::lock_guard lock(settingsMutex);
    return settings.localTransform;
}

void RTABMapSLAM::triggerNewMap() {
    std::lock_guard lock(settingsMutex);
    settings.newMapRequested = true;
}

void RTABMapSLAM::checkDatabasePath(const std::string& path) {
    if(path.empty()) {
        throw std::runtime_error("RTABMapSLAM has no database path: set one with setDatabasePath before loading or saving the map");
    }
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file(path);
    // Never follow a link: another user could point it at a file of ours.
    if(fs::is_symlink(fs::symlink_status(file, error))) {
        throw std::runtime_error(fmt::format("RTABMapSLAM database path '{}' is a symbolic link; give the file itself", path));
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if(!fs::is_directory(folder, error)) {
        throw std::runtime_error(fmt::format("RTABMapSLAM database path '{}' is in a folder that does not exist", path));
    }
}

void RTABMapSLAM::saveDatabase() {
    checkDatabasePath(getSettings().databasePath);
    throw std::runtime_error(fmt::format("RTABMapSLAM cannot save its map database: the map needs {}, which this build does not include", LIBRARY));
}

RTABMapSLAM::Settings RTABMapSLAM::getSettings() const {
    std::lock_guard lock(settingsMutex);
    return settings;
}

void RTABMapSLAM::buildStage1() {
    const Settings current = getSettings();
    if(current.loadDatabaseOnStart || current.saveDatabaseOnClose || current.saveDatabasePeriodically) checkDatabasePath(current.databasePath);
    missingLibrary(*this, LIBRARY);
}

void RTABMapSLAM::run() {
    missingLibrary(*this, LIBRARY);
}

}  // namespace vnt::node
