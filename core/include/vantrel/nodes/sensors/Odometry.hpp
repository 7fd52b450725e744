#pragma once

// The visual-inertial odometry and mapping host nodes. Their algorithms come
// from the Basalt and RTAB-Map libraries, which this build does not include:
// the nodes are configured and linked as usual, and a pipeline that holds one
// fails to start, naming the node and the library it needs.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vantrel/messages/other/TransformData.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

namespace vnt::node {

/**
 * A node's settings under a lock of their own: written from the program's
 * threads, read by the node's thread as a whole copy.
 */
template <class S>
class GuardedSettings {
   public:
    template <class T, class V>
    void set(T S::*field, V&& value) {
        std::lock_guard lock(mutex);
        state.*field = std::forward<V>(value);
    }
    S get() const {
        std::lock_guard lock(mutex);
        return state;
    }

   private:
    mutable std::mutex mutex;
    S state;
};

/// Basalt visual-inertial odometry node: odometry from a stereo pair and IMU data.
class BasaltVIO : public NodeCRTP<ThreadedHostNode, BasaltVIO> {
   public:
    static constexpr const char* NAME = "BasaltVIO";
    /// The library the node's work needs.
    static constexpr const char* LIBRARY = "the Basalt visual-inertial odometry library";

    enum class MatchingGuessType : std::int32_t { SAME_PIXEL = 0,
                                                  REPROJ_FIX_DEPTH = 1,
                                                  REPROJ_AVG_DEPTH = 2 };
    enum class LinearizationType : std::int32_t { ABS_QR = 0,
                                                  ABS_SC = 1,
                                                  REL_SC = 2 };
    enum class KeyframeMargCriteria : std::int32_t { KF_MARG_DEFAULT = 0,
                                                     KF_MARG_FORWARD_VECTOR = 1 };

    /// The tuning of the odometry; value-initialised, everything zero.
    struct VioConfig {
        std::string optical_flow_type;
        std::int32_t optical_flow_detection_grid_size = 0;
        std::int32_t optical_flow_detection_num_points_cell = 0;
        std::int32_t optical_flow_detection_min_threshold = 0;
        std::int32_t optical_flow_detection_max_threshold = 0;
        bool optical_flow_detection_nonoverlap = false;
        float optical_flow_max_recovered_dist2 = 0;
        std::int32_t optical_flow_pattern = 0;
        std::int32_t optical_flow_max_iterations = 0;
        std::int32_t optical_flow_levels = 0;
        float optical_flow_epipolar_error = 0;
        std::int32_t optical_flow_skip_frames = 0;
        MatchingGuessType optical_flow_matching_guess_type = MatchingGuessType::SAME_PIXEL;
        float optical_flow_matching_default_depth = 0;
        float optical_flow_image_safe_radius = 0;
        bool optical_flow_recall_enable = false;
        bool optical_flow_recall_all_cams = false;
        bool optical_flow_recall_num_points_cell = false;
        bool optical_flow_recall_over_tracking = false;
        bool optical_flow_recall_update_patch_viewpoint = false;
        float optical_flow_recall_max_patch_dist = 0;
        std::vector<float> optical_flow_recall_max_patch_norms;
        LinearizationType vio_linearization_type = LinearizationType::ABS_QR;
        bool vio_sqrt_marg = false;
        std::int32_t vio_max_states = 0;
        std::int32_t vio_max_kfs = 0;
        std::int32_t vio_min_frames_after_kf = 0;
        float vio_new_kf_keypoints_thresh = 0;
        bool vio_debug = false;
        bool vio_extended_logging = false;
        std::int32_t vio_max_iterations = 0;
        double vio_obs_std_dev = 0;
        double vio_obs_huber_thresh = 0;
        double vio_min_triangulation_dist = 0;
        bool vio_enforce_realtime = false;
        bool vio_use_lm = false;
        double vio_lm_lambda_initial = 0;
        double vio_lm_lambda_min = 0;
        double vio_lm_lambda_max = 0;
        bool vio_scale_jacobian = false;
        double vio_init_pose_weight = 0;
        double vio_init_ba_weight = 0;
        double vio_init_bg_weight = 0;
        bool vio_marg_lost_landmarks = false;
        bool vio_fix_long_term_keyframes = false;
        double vio_kf_marg_feature_ratio = 0;
        KeyframeMargCriteria vio_kf_marg_criteria = KeyframeMargCriteria::KF_MARG_DEFAULT;
        double mapper_obs_std_dev = 0;
        double mapper_obs_huber_thresh = 0;
        std::int32_t mapper_detection_num_points = 0;
        double mapper_num_frames_to_match = 0;
        double mapper_frames_to_match_threshold = 0;
        double mapper_min_matches = 0;
        double mapper_ransac_threshold = 0;
        double mapper_min_track_length = 0;
        double mapper_max_hamming_distance = 0;
        double mapper_second_best_test_ratio = 0;
        std::int32_t mapper_bow_num_bits = 0;
        double mapper_min_triangulation_dist = 0;
        bool mapper_no_factor_weights = false;
        bool mapper_use_factors = false;
        bool mapper_use_lm = false;
        double mapper_lm_lambda_min = 0;
        double mapper_lm_lambda_max = 0;
    };

    /// The settings as they stand (a copy, taken under the settings lock).
    struct Settings {
        std::int32_t imuUpdateRate = 200;
        std::string configPath;
        std::shared_ptr<VioConfig> config;
        std::vector<double> accelBias, gyroBias, accelNoiseStd, gyroNoiseStd;
        bool syncOnHost = true;
        std::shared_ptr<TransformData> imuExtrinsics, localTransform;
    };

    BasaltVIO();
    ~BasaltVIO() override;

    /// Left image of the stereo pair.
    Input left{*this, {"left", "", false, 8, {{DatatypeEnum::ImgFrame, true}}, true}};
    /// Right image of the stereo pair.
    Input right{*this, {"right", "", false, 8, {{DatatypeEnum::ImgFrame, true}}, true}};
    /// Input IMU data.
    Input imu{*this, {"imu", "", false, 8, {{DatatypeEnum::IMUData, true}}, false}};
    /// Output odometry data.
    Output transform{*this, {"transform", "", {{DatatypeEnum::TransformData, true}}}};
    /// Output passthrough of left image.
    Output passthrough{*this, {"passthrough", "", {{DatatypeEnum::ImgFrame, true}}}};

    void setImuUpdateRate(std::int32_t rate);
    void setConfigPath(const std::string& path);
    void setConfig(const VioConfig& config);
    void setAccelBias(const std::vector<double>& bias);
    void setGyroBias(const std::vector<double>& bias);
    void setAccelNoiseStd(const std::vector<double>& noise);
    void setGyroNoiseStd(const std::vector<double>& noise);
    /// Whether the stereo pair is synchronised on the host.
    void runSyncOnHost(bool runOnHost);
    /// @throws std::invalid_argument for an empty transform
    void setImuExtrinsics(std::shared_ptr<TransformData> imuExtr);
    /// @throws std::invalid_argument for an empty transform
    void setLocalTransform(std::shared_ptr<TransformData> transform);

    Settings getSettings() const;

    /// Fails the start: the node needs LIBRARY.
    void buildStage1() override;
    void run() override;

   private:
    GuardedSettings<Settings> settings;
};

/// RTAB-Map parameters: names and values, as text.
using RTABMapParams = std::map<std::string, std::string>;

/// RTAB-Map visual-inertial odometry node: odometry from a rectified frame, a depth frame and IMU data.
class RTABMapVIO : public NodeCRTP<ThreadedHostNode, RTABMapVIO> {
   public:
    static constexpr const char* NAME = "RTABMapVIO";
    static constexpr const char* LIBRARY = "the RTAB-Map library";

    struct Settings {
        RTABMapParams params;
        bool useFeatures = false;
        std::shared_ptr<TransformData> localTransform;
        /// Pose the odometry restarts from at the next frame (set by reset).
        std::shared_ptr<TransformData> resetPose;
    };

    RTABMapVIO();
    ~RTABMapVIO() override;

    Input rect{*this, {"rect", "", false, 8, {{DatatypeEnum::ImgFrame, true}}, true}};
    Input depth{*this, {"depth", "", false, 8, {{DatatypeEnum::ImgFrame, true}}, true}};
    /// Input IMU data.
    Input imu{*this, {"imu", "", false, 8, {{DatatypeEnum::IMUData, true}}, false}};
    /// Input tracked features on which VIO is performed (optional).
    Input features{*this, {"features", "", false, 8, {{DatatypeEnum::TrackedFeatures, true}}, false}};
    /// Output odometry.
    Output transform{*this, {"transform", "", {{DatatypeEnum::TransformData, true}}}};
    /// Passthrough rectified frame.
    Output passthroughRect{*this, {"passthroughRect", "", {{DatatypeEnum::ImgFrame, true}}}};
    /// Passthrough depth frame.
    Output passthroughDepth{*this, {"passthroughDepth", "", {{DatatypeEnum::ImgFrame, true}}}};
    /// Passthrough features.
    Output passthroughFeatures{*this, {"passthroughFeatures", "", {{DatatypeEnum::TrackedFeatures, true}}}};

    /// Set RTABMap parameters.
    void setParams(const RTABMapParams& params);
    /// Whether to use input features or calculate them internally.
    void setUseFeatures(bool useFeatures);
    /// @throws std::invalid_argument for an empty transform
    void setLocalTransform(std::shared_ptr<TransformData> transform);
    /// Reset Odometry. @throws std::invalid_argument for an empty transform
    void reset(std::shared_ptr<TransformData> transform);

    Settings getSettings() const;

    void buildStage1() override;
    void run() override;

   private:
    GuardedSettings<Settings> settings;
};

/// RTAB-Map SLAM node: mapping on an odometry pose, a rectified frame and a depth frame.
class RTABMapSLAM : public NodeCRTP<ThreadedHostNode, RTABMapSLAM> {
   public:
    static constexpr const char* NAME = "RTABMapSLAM";
    static constexpr const char* LIBRARY = "the RTAB-Map library";

    /**
     * The node's settings. The database path is empty until the program sets
     * one: no shared default file, so loading and saving need an explicit
     * path (and refuse one that is a symbolic link).
     */
    struct Settings {
        RTABMapParams params;
        std::string databasePath;
        bool loadDatabaseOnStart = false;
        bool saveDatabaseOnClose = false;
        bool saveDatabasePeriodically = false;
        double saveDatabasePeriod = 30.0;
        bool publishObstacleCloud = true;
        bool publishGroundCloud = true;
        bool publishGrid = true;
        float freq = 1.0f;
        /// Alpha scaling of the camera model; below 0: the camera's own model.
        float alphaScaling = -1.0f;
        bool useFeatures = false;
        std::shared_ptr<TransformData> localTransform;
        /// A new map starts with the next frame (set by triggerNewMap).
        bool newMapRequested = false;
    };

    RTABMapSLAM();
    ~RTABMapSLAM() override;

    Input rect{*this, {"rect", "", false, 8, {{DatatypeEnum::ImgFrame, true}}, true}};
    Input depth{*this, {"depth", "", false, 8, {{DatatypeEnum::ImgFrame, true}}, true}};
    /// Input tracked features on which SLAM is performed (optional).
    Input features{*this, {"features", "", false, 8, {{DatatypeEnum::TrackedFeatures, true}}, false}};
    /// Input odometry pose.
    Input odom{*this, {"odom", "", false, 8, {{DatatypeEnum::TransformData, true}}, true}};
    /// Output transform.
    Output transform{*this, {"transform", "", {{DatatypeEnum::TransformData, true}}}};
    /// Output odometry correction (map to odom).
    Output odomCorrection{*this, {"odomCorrection", "", {{DatatypeEnum::TransformData, true}}}};
    /// Output obstacle point cloud.
    Output obstaclePCL{*this, {"obstaclePCL", "", {{DatatypeEnum::PointCloudData, true}}}};
    /// Output ground point cloud.
    Output groundPCL{*this, {"groundPCL", "", {{DatatypeEnum::PointCloudData, true}}}};
    /// Output occupancy grid map.
    Output occupancyGridMap{*this, {"occupancyGridMap", "", {{DatatypeEnum::ImgFrame, true}}}};
    /// Output passthrough rectified image.
    Output passthroughRect{*this, {"passthroughRect", "", {{DatatypeEnum::ImgFrame, true}}}};
    /// Output passthrough depth image.
    Output passthroughDepth{*this, {"passthroughDepth", "", {{DatatypeEnum::ImgFrame, true}}}};
    /// Output passthrough features.
    Output passthroughFeatures{*this, {"passthroughFeatures", "", {{DatatypeEnum::TrackedFeatures, true}}}};
    /// Output passthrough odometry pose.
    Output passthroughOdom{*this, {"passthroughOdom", "", {{DatatypeEnum::TransformData, true}}}};

    void setParams(const RTABMapParams& params);
    void setDatabasePath(const std::string& path);
    void setLoadDatabaseOnStart(bool load);
    void setSaveDatabaseOnClose(bool save);
    void setSaveDatabasePeriodically(bool save);
    void setSaveDatabasePeriod(double period);
    void setPublishObstacleCloud(bool publish);
    void setPublishGroundCloud(bool publish);
    void setPublishGrid(bool publish);
    void setFreq(float f);
    void setAlphaScaling(float alpha);
    void setUseFeatures(bool useFeatures);
    /// @throws std::invalid_argument for an empty transform
    void setLocalTransform(std::shared_ptr<TransformData> transform);
    /// The local transform, empty until one is set.
    std::shared_ptr<TransformData> getLocalTransform() const;
    /// Trigger a new map: the next frame starts one.
    void triggerNewMap();
    /**
     * Saves the map database to the database path.
     *
     * @throws std::runtime_error without a database path, for a path that is
     *         a symbolic link, and (in this build) because the map itself
     *         needs LIBRARY
     */
    void saveDatabase();

    Settings getSettings() const;

    /// Checks a database path before the node opens it: not empty, not a
    /// symbolic link, in an existing folder. @throws std::runtime_error
    static void checkDatabasePath(const std::string& path);

    void buildStage1() override;
    void run() override;

   private:
    GuardedSettings<Settings> settings;
};

}  // namespace vnt::node
