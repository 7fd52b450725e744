// Thermal, the ToF/stereo fusion node and the odometry/mapping host nodes: settings, and the clear
// start failures where the chip, the sensor or the algorithm library is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "TestSupport.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/sensors/Odometry.hpp"
#include "vantrel/nodes/sensors/Thermal.hpp"
#include "vantrel/nodes/sensors/ToFStereoFusion.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

using vnt::testing::errorText;
using vnt::testing::ScopedEnv;

// Checks the settings and the failures of the thermal, odometry, mapping and ToF/stereo fusion
// nodes. Bad arguments are refused by the setter or build call itself, while a missing sensor,
// library or set of weights is reported by Pipeline::start, which leaves the pipeline not running.
// An unsuitable chip is refused earlier still, when the fusion node is created. Most messages are
// compared word for word, with node ids and device names filled in at run time.
TEST(ThermalNode, StartFailsNamingTheNodeAndTheSocketWithoutAThermalSensor) {
    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "1"};
    ScopedEnv timeout{vnt::SEARCH_TIMEOUT_ENV, "200"};
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto thermal = pipeline.create<vnt::node::Thermal>(device);
    EXPECT_EQ(thermal->properties().numFramesPool, 4);
    EXPECT_EQ(thermal->properties().fps, 25.0f);
    // The emulated device's thermal module is on CAM_E; CAM_A is a colour camera.
    EXPECT_EQ(&thermal->build(vnt::CameraBoardSocket::CAM_A), thermal.get());
    // A negative rate is refused at once, unlike the wrong socket, which build() accepts and
    // start() reports.
    EXPECT_THROW(thermal->setFps(-1.0f), std::invalid_argument);
    EXPECT_EQ(errorText([&] { pipeline.start(); }),
              "Node 'Thermal' (id " + std::to_string(thermal->id) + ") cannot run on device " + device->getDeviceInfo().name
                  + ": the device has no thermal sensor on socket CAM_A");
    EXPECT_FALSE(pipeline.isRunning());
}

TEST(OdometryNodes, StartFailsNamingTheNodeAndTheLibrary) {
    // The node types differ, so each case brings a function that creates its node and returns it
    // as the common base type.
    struct Case {
        std::function<std::shared_ptr<vnt::Node>(vnt::Pipeline&)> make;
        const char* library;
    };
    for(const Case& c : {Case{[](vnt::Pipeline& p) { return p.create<vnt::node::BasaltVIO>(); }, "the Basalt visual-inertial odometry library"},
                         Case{[](vnt::Pipeline& p) { return p.create<vnt::node::RTABMapVIO>(); }, "the RTAB-Map library"},
                         Case{[](vnt::Pipeline& p) { return p.create<vnt::node::RTABMapSLAM>(); }, "the RTAB-Map library"}}) {
        vnt::Pipeline pipeline(false);
        // Creating the node works without the library; only the start needs it.
        auto node = c.make(pipeline);
        EXPECT_EQ(errorText([&] { pipeline.start(); }),
                  std::string("Node '") + node->getName() + "' (id " + std::to_string(node->id) + ") cannot start: it needs " + c.library
                      + ", which this build does not include");
        EXPECT_FALSE(pipeline.isRunning());
    }
}

TEST(OdometryNodes, SettingsAreKeptAndEmptyTransformsRefused) {
    vnt::node::BasaltVIO vio;
    vio.setConfigPath("/etc/vio.json");
    vio.setAccelBias({0.1, 0.2, 0.3});
    vnt::node::BasaltVIO::VioConfig config;
    config.optical_flow_type = "frame_to_frame";
    vio.setConfig(config);
    config.optical_flow_type = "changed";
    EXPECT_EQ(vio.getSettings().config->optical_flow_type, "frame_to_frame");  // copied in
    EXPECT_EQ(vio.getSettings().accelBias, (std::vector<double>{0.1, 0.2, 0.3}));
    // Null is refused when it is set, so the mistake shows at the caller and not later, when the
    // transform is used.
    EXPECT_THROW(vio.setImuExtrinsics(nullptr), std::invalid_argument);
    EXPECT_THROW(vio.setLocalTransform(nullptr), std::invalid_argument);

    vnt::node::RTABMapVIO odometry;
    odometry.setParams({{"Odom/Strategy", "1"}});
    EXPECT_EQ(odometry.getSettings().params.at("Odom/Strategy"), "1");
    EXPECT_THROW(odometry.reset(nullptr), std::invalid_argument);
    // A reset before any start is only noted down: the settings carry the request in resetPose.
    odometry.reset(std::make_shared<vnt::TransformData>());
    EXPECT_TRUE(odometry.getSettings().resetPose);

    vnt::node::RTABMapSLAM slam;
    EXPECT_EQ(slam.getSettings().databasePath, "");  // no shared default file
    EXPECT_EQ(slam.getLocalTransform(), nullptr);
    slam.setFreq(0.1f);
    slam.setSaveDatabasePeriod(0.1);
    // The literal types matter for exact comparison: freq is compared as a float and the period as
    // a double, and 0.1f is not equal to 0.1.
    EXPECT_EQ(slam.getSettings().freq, 0.1f);
    EXPECT_EQ(slam.getSettings().saveDatabasePeriod, 0.1);
    slam.triggerNewMap();
    // As with the odometry reset, the trigger is kept as a request in the settings.
    EXPECT_TRUE(slam.getSettings().newMapRequested);
}

TEST(OdometryNodes, SettingsWrittenWhileReadAreNeverTorn) {
    vnt::node::RTABMapSLAM slam;
    // The two paths differ in both length and letter, so a mix of them would equal neither.
    const std::string a(200, 'a'), b(300, 'b');
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for(int i = 0; !stop; ++i) slam.setDatabasePath(i % 2 ? a : b);
    });
    for(int i = 0; i < 20000; ++i) {
        // The path is copied out before the checks, so all three comparisons look at the same
        // value. It is empty until the writer's first call.
        const std::string path = slam.getSettings().databasePath;
        ASSERT_TRUE(path.empty() || path == a || path == b);
    }
    // The flag must be set before the join, because the writer loops until it sees it.
    stop = true;
    writer.join();
}

TEST(OdometryNodes, DatabasePathsAreCheckedBeforeUse) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs that overlap in separate folders.
    const fs::path folder = fs::temp_directory_path() / ("vantrel-slam-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path target = folder / "real.db";
    const fs::path link = folder / "link.db";
    // Creating a symbolic link fails if the name is taken, so one left behind under the same
    // process id is removed first.
    fs::remove(link);
    // The target does not exist yet, so the link dangles. It must still be refused as a link,
    // which means that the check looks at the path itself and does not follow it.
    fs::create_symlink(target, link);
    vnt::node::RTABMapSLAM slam;
    EXPECT_EQ(errorText([&] { slam.saveDatabase(); }),
              "RTABMapSLAM has no database path: set one with setDatabasePath before loading or saving the map");
    slam.setDatabasePath(link.string());
    EXPECT_EQ(errorText([&] { slam.saveDatabase(); }),
              "RTABMapSLAM database path '" + link.string() + "' is a symbolic link; give the file itself");
    slam.setDatabasePath((folder / "missing" / "map.db").string());
    EXPECT_NE(errorText([&] { slam.saveDatabase(); }).find("is in a folder that does not exist"), std::string::npos);
    // This path is a plain file name in an existing folder, so it passes the path checks and the
    // missing library is the reason that remains.
    slam.setDatabasePath(target.string());
    EXPECT_EQ(errorText([&] { slam.saveDatabase(); }),
              "RTABMapSLAM cannot save its map database: the map needs the RTAB-Map library, which this build does not include");
    // A failed save must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(target));
    fs::remove_all(folder);
}

TEST(ToFStereoFusionConfig, ThresholdsOutsideTheUnitRangeAndNaNAreRefused) {
    vnt::beta::ToFStereoFusionConfig config;
    EXPECT_EQ(config.confidenceThreshold, 0.5f);
    EXPECT_FALSE(config.cropToOverlap);
    // Both ends of the range are accepted, and the setter returns the config so that calls can be
    // chained.
    EXPECT_EQ(config.setConfidenceThreshold(0.0f).confidenceThreshold, 0.0f);
    EXPECT_EQ(config.setConfidenceThreshold(1.0f).confidenceThreshold, 1.0f);
    // NaN needs its own case: all ordering comparisons with it are false, so a check written as
    // "below 0 or above 1" would let it through.
    for(float bad : {-0.01f, 1.01f, std::nanf("")}) {
        try {
            config.setConfidenceThreshold(bad);
            ADD_FAILURE() << bad;
        } catch(const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "confidence threshold must be between 0 and 1");
        }
    }
    // The refused values leave the last accepted one, 1.0, in place.
    EXPECT_EQ(config.confidenceThreshold, 1.0f);
    EXPECT_TRUE(config.setCropToOverlap(true).cropToOverlap);
}

TEST(ToFStereoFusion, CreatedOnZqv4OnlyAndStartFailsForWantOfTheNetworkWeights) {
    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "1"};
    ScopedEnv timeout{vnt::SEARCH_TIMEOUT_ENV, "200"};
    using vnt::beta::node::ToFStereoFusion;
    {
        // With no platform given, the emulated device is a ZQV2. The block ends this setting and
        // its device before the ZQV4 part begins.
        ScopedEnv chip{vnt::EMULATED_PLATFORM_ENV, std::nullopt};
        auto device = std::make_shared<vnt::Device>();
        vnt::Pipeline pipeline(device);
        EXPECT_EQ(errorText([&] { pipeline.create<ToFStereoFusion>(device); }),
                  "ToFStereoFusion is supported on ZQV4 devices only; device " + device->getDeviceInfo().name + " is ZQV2");
        // The refused creation must not leave a half-made node in the pipeline.
        EXPECT_TRUE(pipeline.getAllNodes().empty());
    }
    ScopedEnv chip{vnt::EMULATED_PLATFORM_ENV, "ZQV4"};
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto left = pipeline.create<vnt::node::Camera>(device);
    auto right = pipeline.create<vnt::node::Camera>(device);
    auto fusion = pipeline.create<ToFStereoFusion>(device);
    // The fusion node's input is the inner depth node's own input, not a second one that forwards
    // to it.
    EXPECT_EQ(&fusion->inputLeft, &fusion->neuralDepth->left());
    EXPECT_THROW(fusion->build(nullptr, right), std::invalid_argument);
    // The cameras exist but have no socket yet. They must be built before the fusion node, which
    // checks the left one first.
    EXPECT_EQ(errorText([&] { fusion->build(left, right); }), "ToFStereoFusion.build: call build() on the left camera first");
    left->build(vnt::CameraBoardSocket::CAM_B);
    right->build(vnt::CameraBoardSocket::CAM_C);
    // The cameras have no outputs of their own accord; the fusion node's build below is what
    // connects them to its inputs.
    EXPECT_TRUE(left->getRequestedOutputs().empty());
    EXPECT_EQ(&fusion->build(left, right), fusion.get());
    EXPECT_EQ(fusion->tof->tofBaseNode->properties().fps, 30.0f);
    EXPECT_TRUE(fusion->inputLeft.isConnected() && fusion->inputRight.isConnected());
    EXPECT_EQ(errorText([&] { pipeline.start(); }),
              "Node 'ToFStereoFusion' (id " + std::to_string(fusion->id) + ") cannot run on device " + device->getDeviceInfo().name
                  + ": the neural stereo and fusion network weights are not available");
    EXPECT_FALSE(pipeline.isRunning());
}
