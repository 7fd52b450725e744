// The BasaltVIO host node unit and its tuning record VioConfig.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <pybind11/stl.h>

#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/sensors/TransformArgument.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/sensors/Odometry.hpp"

namespace py = pybind11;

namespace vantrel {

namespace basaltvio_unit {

using vnt::node::BasaltVIO;
using VioConfig = BasaltVIO::VioConfig;

// Becomes the Python help text of the class. The class is registered even though the library is
// absent, so the text has to tell users that the failure shows up at pipeline start and not at
// import.
constexpr const char* CLASS_DOC =
    "Basalt Visual Inertial Odometry node. Performs VIO on stereo images and IMU data.\n\n"
    "The odometry needs the Basalt library, which this build does not include: a pipeline\n"
    "with this node fails to start, naming the node and the library.";

/// An enumeration field of the record, read and written as its integer (the core's
/// enumerations have no Python type); values naming no member are refused.
template <class E>
void enumField(py::class_<VioConfig>& cls, const char* name, E VioConfig::*member, std::initializer_list<int> members) {
    // The array behind an initializer_list lives only until the call to enumField ends, but the
    // setter below lives as long as the Python class. Copying into a vector, which the lambda then
    // captures by value, keeps the list from dangling.
    const std::vector<int> valid(members);
    // Both accessors capture the member pointer, so one template serves fields of different
    // enumeration types. The setter also keeps the bare name pointer for its error text, so
    // callers must pass a string that outlives the class, such as a literal. A Python value that
    // is not convertible to int is turned down by pybind11 with a TypeError before the setter body
    // runs.
    cls.def_property(
        name,
        [member](const VioConfig& self) { return static_cast<int>(self.*member); },
        [member, valid, name](VioConfig& self, int value) {
            // A linear search is enough for lists of two or three values. It compares explicit
            // values instead of a range, so an enumeration with gaps would work too.
            for(int v : valid) {
                if(v == value) {
                    // The cast happens only after a match, so no integer outside the list is ever
                    // stored through this property.
                    self.*member = static_cast<E>(value);
                    return;
                }
            }
            // Reached when no entry matched. Nothing has been assigned, so the field keeps its
            // earlier value and Python sees a ValueError. Assigning 2 to vio_kf_marg_criteria,
            // whose list is {0, 1}, gives "VioConfig.vio_kf_marg_criteria has no member of value
            // 2".
            throw py::value_error(std::string("VioConfig.") + name + " has no member of value " + std::to_string(value));
        });
}

}  // namespace basaltvio_unit

// Registers the node and its tuning record before defining members of either, because setConfig
// takes a VioConfig and its signature should show the Python name. The node's members are
// completed first, then the record's fields are added in groups, with the enumeration fields going
// through enumField between them.
void BasaltVIOBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace basaltvio_unit;

    // Declarations.
    NodeUnit<BasaltVIO, vnt::node::ThreadedHostNode> unit(m, "BasaltVIO", NodeKind::Host, CLASS_DOC);
    // VioConfig is nested in BasaltVIO in C++ but is registered on the module, so Python finds it
    // beside the node class and not inside it. No holder type is given, so pybind11 uses its
    // default one. enumField takes exactly py::class_<VioConfig>&, so adding a holder here means
    // changing that parameter as well.
    py::class_<VioConfig> config(m, "VioConfig");

    // Both classes of this unit are already registered when the rest of the chain gets its turn.
    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("left", &BasaltVIO::left)
        .endpoint("right", &BasaltVIO::right)
        .endpoint("imu", &BasaltVIO::imu, "Input IMU data.")
        .endpoint("transform", &BasaltVIO::transform, "Output odometry data.")
        .endpoint("passthrough", &BasaltVIO::passthrough, "Output passthrough of left image.")
        .def("setImuUpdateRate", &BasaltVIO::setImuUpdateRate, py::arg("rate"))
        .def("setConfigPath", &BasaltVIO::setConfigPath, py::arg("path"))
        .def("setConfig", &BasaltVIO::setConfig, py::arg("config"))
        .def("setAccelBias", &BasaltVIO::setAccelBias, py::arg("bias"))
        .def("setGyroBias", &BasaltVIO::setGyroBias, py::arg("bias"))
        .def("setAccelNoiseStd", &BasaltVIO::setAccelNoiseStd, py::arg("noise"))
        .def("setGyroNoiseStd", &BasaltVIO::setGyroNoiseStd, py::arg("noise"))
        .def("runSyncOnHost", &BasaltVIO::runSyncOnHost, py::arg("runOnHost"))
        .def(
            "setImuExtrinsics",
            [](BasaltVIO& vio, std::shared_ptr<vnt::TransformData> imuExtr) {
                // pybind11 turns a Python None into an empty shared_ptr, so the argument goes
                // through requiredTransform before the node gets it. The method name is passed
                // along as text and must be kept in step with the name registered above. The
                // pointer is moved because the lambda owns its copy and has no further use for it.
                vio.setImuExtrinsics(requiredTransform(std::move(imuExtr), "BasaltVIO.setImuExtrinsics"));
            },
            py::arg("imuExtr"))
        .def(
            "setLocalTransform",
            [](BasaltVIO& vio, std::shared_ptr<vnt::TransformData> transform) {
                // The inner call is evaluated first, so if it throws, setLocalTransform is not
                // entered and the node's transform stays as it was.
                vio.setLocalTransform(requiredTransform(std::move(transform), "BasaltVIO.setLocalTransform"));
            },
            py::arg("transform"));
    // Ends the node part. The record below is a separate class_ object, so its fields can still be
    // added afterwards.
    unit.finish();

    // Lets Python create a record holding the C++ defaults, change the fields it cares about and
    // hand it to setConfig.
    config.def(py::init<>());
    // Plain fields whose types Python can convert directly. The list is broken off wherever an
    // enumeration field follows, which keeps the registration in the record's own grouping.
    defineFields(config,
                 Field{"optical_flow_type", &VioConfig::optical_flow_type},
                 Field{"optical_flow_detection_grid_size", &VioConfig::optical_flow_detection_grid_size},
                 Field{"optical_flow_detection_num_points_cell", &VioConfig::optical_flow_detection_num_points_cell},
                 Field{"optical_flow_detection_min_threshold", &VioConfig::optical_flow_detection_min_threshold},
                 Field{"optical_flow_detection_max_threshold", &VioConfig::optical_flow_detection_max_threshold},
                 Field{"optical_flow_detection_nonoverlap", &VioConfig::optical_flow_detection_nonoverlap},
                 Field{"optical_flow_max_recovered_dist2", &VioConfig::optical_flow_max_recovered_dist2},
                 Field{"optical_flow_pattern", &VioConfig::optical_flow_pattern},
                 Field{"optical_flow_max_iterations", &VioConfig::optical_flow_max_iterations},
                 Field{"optical_flow_epipolar_error", &VioConfig::optical_flow_epipolar_error},
                 Field{"optical_flow_levels", &VioConfig::optical_flow_levels},
                 Field{"optical_flow_skip_frames", &VioConfig::optical_flow_skip_frames});
    // Python reads and writes this field as 0, 1 or 2. The list is written by hand, so a member
    // added to the C++ enumeration stays unreachable from Python until its value is added here.
    enumField(config, "optical_flow_matching_guess_type", &VioConfig::optical_flow_matching_guess_type, {0, 1, 2});
    // Continues the optical flow group with the settings that follow the guess type. These entries
    // carry no list of permitted values, unlike the enumField calls around them.
    defineFields(config,
                 Field{"optical_flow_matching_default_depth", &VioConfig::optical_flow_matching_default_depth},
                 Field{"optical_flow_image_safe_radius", &VioConfig::optical_flow_image_safe_radius},
                 Field{"optical_flow_recall_enable", &VioConfig::optical_flow_recall_enable},
                 Field{"optical_flow_recall_all_cams", &VioConfig::optical_flow_recall_all_cams},
                 Field{"optical_flow_recall_num_points_cell", &VioConfig::optical_flow_recall_num_points_cell},
                 Field{"optical_flow_recall_over_tracking", &VioConfig::optical_flow_recall_over_tracking},
                 Field{"optical_flow_recall_update_patch_viewpoint", &VioConfig::optical_flow_recall_update_patch_viewpoint},
                 Field{"optical_flow_recall_max_patch_dist", &VioConfig::optical_flow_recall_max_patch_dist},
                 Field{"optical_flow_recall_max_patch_norms", &VioConfig::optical_flow_recall_max_patch_norms});
    // Three values are accepted; assigning 3 runs through 0, 1 and 2 without a match and raises
    // the ValueError.
    enumField(config, "vio_linearization_type", &VioConfig::vio_linearization_type, {0, 1, 2});
    // Related limits such as vio_lm_lambda_min and vio_lm_lambda_max are separate entries, and
    // nothing here relates one to the other. A script that changes one has to keep the pair
    // consistent itself.
    defineFields(config,
                 Field{"vio_sqrt_marg", &VioConfig::vio_sqrt_marg},
                 Field{"vio_max_states", &VioConfig::vio_max_states},
                 Field{"vio_max_kfs", &VioConfig::vio_max_kfs},
                 Field{"vio_min_frames_after_kf", &VioConfig::vio_min_frames_after_kf},
                 Field{"vio_new_kf_keypoints_thresh", &VioConfig::vio_new_kf_keypoints_thresh},
                 Field{"vio_debug", &VioConfig::vio_debug},
                 Field{"vio_extended_logging", &VioConfig::vio_extended_logging},
                 Field{"vio_obs_std_dev", &VioConfig::vio_obs_std_dev},
                 Field{"vio_obs_huber_thresh", &VioConfig::vio_obs_huber_thresh},
                 Field{"vio_min_triangulation_dist", &VioConfig::vio_min_triangulation_dist},
                 Field{"vio_max_iterations", &VioConfig::vio_max_iterations},
                 Field{"vio_enforce_realtime", &VioConfig::vio_enforce_realtime},
                 Field{"vio_use_lm", &VioConfig::vio_use_lm},
                 Field{"vio_lm_lambda_initial", &VioConfig::vio_lm_lambda_initial},
                 Field{"vio_lm_lambda_min", &VioConfig::vio_lm_lambda_min},
                 Field{"vio_lm_lambda_max", &VioConfig::vio_lm_lambda_max},
                 Field{"vio_scale_jacobian", &VioConfig::vio_scale_jacobian},
                 Field{"vio_init_pose_weight", &VioConfig::vio_init_pose_weight},
                 Field{"vio_init_ba_weight", &VioConfig::vio_init_ba_weight},
                 Field{"vio_init_bg_weight", &VioConfig::vio_init_bg_weight},
                 Field{"vio_marg_lost_landmarks", &VioConfig::vio_marg_lost_landmarks},
                 Field{"vio_fix_long_term_keyframes", &VioConfig::vio_fix_long_term_keyframes},
                 Field{"vio_kf_marg_feature_ratio", &VioConfig::vio_kf_marg_feature_ratio});
    // This enumeration accepts just 0 and 1, so the list must not be copied from the two calls
    // above, which also take 2.
    enumField(config, "vio_kf_marg_criteria", &VioConfig::vio_kf_marg_criteria, {0, 1});
    // The mapper settings have their own observation, matching and lambda fields, separate from
    // the vio_ ones of similar name, so setting vio_use_lm leaves mapper_use_lm unchanged.
    defineFields(config,
                 Field{"mapper_obs_std_dev", &VioConfig::mapper_obs_std_dev},
                 Field{"mapper_obs_huber_thresh", &VioConfig::mapper_obs_huber_thresh},
                 Field{"mapper_detection_num_points", &VioConfig::mapper_detection_num_points},
                 Field{"mapper_num_frames_to_match", &VioConfig::mapper_num_frames_to_match},
                 Field{"mapper_frames_to_match_threshold", &VioConfig::mapper_frames_to_match_threshold},
                 Field{"mapper_min_matches", &VioConfig::mapper_min_matches},
                 Field{"mapper_ransac_threshold", &VioConfig::mapper_ransac_threshold},
                 Field{"mapper_min_track_length", &VioConfig::mapper_min_track_length},
                 Field{"mapper_max_hamming_distance", &VioConfig::mapper_max_hamming_distance},
                 Field{"mapper_second_best_test_ratio", &VioConfig::mapper_second_best_test_ratio},
                 Field{"mapper_bow_num_bits", &VioConfig::mapper_bow_num_bits},
                 Field{"mapper_min_triangulation_dist", &VioConfig::mapper_min_triangulation_dist},
                 Field{"mapper_no_factor_weights", &VioConfig::mapper_no_factor_weights},
                 Field{"mapper_use_factors", &VioConfig::mapper_use_factors},
                 Field{"mapper_use_lm", &VioConfig::mapper_use_lm},
                 Field{"mapper_lm_lambda_min", &VioConfig::mapper_lm_lambda_min},
                 Field{"mapper_lm_lambda_max", &VioConfig::mapper_lm_lambda_max});
}

}  // namespace vantrel
