// The VideoEncoder node unit: VideoEncoderProperties with its Profile and
// RateControlMode enumerations, and the device node VideoEncoder.
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/ImplicitPipeline.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/media/VideoEncoder.hpp"

namespace py = pybind11;

namespace vantrel {

namespace videoencoder_unit {

using vnt::VideoEncoderProperties;
using vnt::node::VideoEncoder;
using Profile = VideoEncoderProperties::Profile;
using RateControlMode = VideoEncoderProperties::RateControlMode;

constexpr const char* VIDEO_ENCODER_DOC = "VideoEncoder node. Encodes frames into MJPEG, H264 or H265.";
// This output and the next one carry the same encoded data in different message types. Each text
// names the other as its alternative, so keep the pair in step.
constexpr const char* BITSTREAM_DOC =
    "Outputs ImgFrame message that carries BITSTREAM encoded (MJPEG, H264 or\nH265) frame data. Mutually exclusive with out.";
constexpr const char* OUT_DOC =
    "Outputs EncodedFrame message that carries encoded (MJPEG, H264 or H265)\nframe data. Mutually exclusive with bitstream.";
// Built by parameterDoc, so it can't be written as a constexpr literal like its neighbours. The
// pointer has to remain valid until bind hands the text to pybind11.
const char* const SET_DEFAULT_PROFILE_PRESET_DOC =
    parameterDoc("Sets a default preset based on specified frame rate and profile",
                 {{"fps", "Frame rate in frames per second"},
                  {"profile", "Encoding profile"}});
const char* const SET_NUM_FRAMES_POOL_DOC = parameterDoc("Set number of frames in pool", {{"frames", "Number of pool frames"}});
constexpr const char* GET_NUM_FRAMES_POOL_DOC = "Get number of frames in pool\n\nReturns:\n    Number of pool frames";
// The two bitrate setters differ only in unit: 5000 in the kbps setter corresponds to 5000000 in
// the bps setter.
constexpr const char* SET_BITRATE_DOC = "Set output bitrate in bps, for CBR rate control mode. 0 for auto (based on\nframe size and FPS)";
constexpr const char* SET_BITRATE_KBPS_DOC = "Set output bitrate in kbps, for CBR rate control mode. 0 for auto (based on\nframe size and FPS)";
constexpr const char* SET_KEYFRAME_FREQUENCY_DOC =
    "Set keyframe frequency. Every Nth frame a keyframe is inserted.\n\nApplicable only to H264 and H265 profiles\n\n"
    "Examples:\n\n- 30 FPS video, keyframe frequency: 30. Every 1s a keyframe will be\ninserted\n\n"
    "- 60 FPS video, keyframe frequency: 180. Every 3s a keyframe will be\ninserted";
const char* const SET_QUALITY_DOC = parameterDoc("", {{"quality", "Value between 0-100%. Approximates quality"}});
const char* const SET_LOSSLESS_DOC = parameterDoc("Set lossless mode. Applies only to [M]JPEG profile",
                                                  {{"lossless", "True to enable lossless jpeg encoding, false otherwise"}});
const char* const SET_FRAME_RATE_DOC = parameterDoc("Sets expected frame rate", {{"frameRate", "Frame rate in frames per second"}});

/**
 * A bitrate from Python: narrowed to the nearest 32-bit float, then truncated
 * toward zero. A value whose narrowed form is NaN, infinite or outside the
 * signed 32-bit range is refused (OverflowError) instead of converting to an
 * undefined integer.
 */
std::int32_t bitrateFrom(double value) {
    // 2^31 is exact in a float; valid narrowed values lie below it and at or above -2^31.
    const bool narrowable = std::isfinite(value) && std::fabs(value) < 4294967296.0;
    // Converting a double beyond the float range would be undefined, so the cast runs only after
    // the 2^32 bound has been checked. The 0.0f is a filler that never gets returned, since the
    // next test throws whenever narrowable is false.
    const float bitrate = narrowable ? static_cast<float>(value) : 0.0f;
    // The range is tested on the narrowed value because rounding can cross the limit. 2147483647.0
    // fits a signed 32-bit integer, but its nearest float is 2147483648, so it is refused; the
    // largest float accepted is 2147483520. The lower limit, -2147483648, is itself accepted.
    if(!narrowable || bitrate >= 2147483648.0f || bitrate < -2147483648.0f) {
        // Reports the value as the caller gave it, before narrowing. pybind11 turns
        // std::overflow_error into Python's OverflowError.
        throw std::overflow_error(fmt::format("bitrate {} is outside the range of a signed 32-bit number of bits per second", value));
    }
    // The fraction is dropped, so 2500.9 gives 2500. Above 2^24 a float can't hold every integer:
    // 16777217 lies halfway between two floats, narrows to 16777216, and that is what is returned.
    return static_cast<std::int32_t>(bitrate);
}

/// Steps 1 to 7 of build: link, then every setting (omitted ones take their defaults).
void configure(VideoEncoder& encoder, vnt::Node::Output& input, double bitrate, float frameRate, Profile profile, int keyframeFrequency, bool lossless,
               int quality) {
    // Converted before the input is linked, so a refused bitrate leaves the encoder exactly as it
    // was.
    const std::int32_t bits = bitrateFrom(bitrate);
    // This is the C++ build, which takes only the input; the Python build with all settings ends
    // up here through this function.
    encoder.build(input);
    // From here on every setting is written on every call, including those the caller omitted.
    // Calling build(input) on a node whose bitrate and quality were set earlier therefore puts
    // them back to 0 and 80.
    encoder.setBitrate(bits);
    encoder.setFrameRate(frameRate);
    encoder.setProfile(profile);
    encoder.setKeyframeFrequency(keyframeFrequency);
    encoder.setLossless(lossless);
    encoder.setQuality(quality);
}

/// VideoEncoder(input, ...): a node on the calling thread's implicit pipeline, configured like build.
std::shared_ptr<VideoEncoder> createOnImplicitPipeline(vnt::Node::Output& input, double bitrate, float frameRate, Profile profile, int keyframeFrequency,
                                                       bool lossless, int quality) {
    // Called only for its exception; the result is dropped and configure converts the value again.
    // A bad bitrate thus costs neither a pipeline lookup nor a node.
    bitrateFrom(bitrate);  // refused before anything is made
    vnt::Pipeline* pipeline = getImplicitPipeline();
    // The static cast does no check at run time. It relies on createNode being asked for a
    // VideoEncoder in its template argument, so the two types must change together.
    auto node = std::static_pointer_cast<VideoEncoder>(
        createNode<VideoEncoder, NodeKind::Device>(*pipeline, py::none(), nullptr, NodeConstruction<VideoEncoder>{}));
    // Covers everything after the node has been created, since from then on a failure needs the
    // node removed again.
    try {
        configure(*node, input, bitrate, frameRate, profile, keyframeFrequency, lossless, quality);
    } catch(...) {
        // A half-made node does not stay behind in the pipeline.
        pipeline->remove(node);
        // A bare throw passes on the original exception with its type intact, so Python sees the
        // same error it would have seen without the cleanup.
        throw;
    }
    // Ownership goes to the Python object through the shared pointer, which pybind11 takes as the
    // holder of the new instance.
    return node;
}

}  // namespace videoencoder_unit

// Declares the record with its two enumerations and the node, passes the chain on, then fills
// them. The constructor and build both end in configure, so a node gets the same settings by
// either route; the constructor also chooses the pipeline and creates the node.
void VideoEncoderBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace videoencoder_unit;
    using Props = VideoEncoderProperties;

    // Declarations: the properties class with its enumerations (the record
    // configuration names Profile), the node, its creator.
    auto properties = declareProperties<Props>(m, "VideoEncoderProperties", "Specify properties for VideoEncoder such as profile, bitrate, ...");
    // Nested in the record, so Python reads it as VideoEncoderProperties.Profile. It has to be
    // registered before the constructor and build below use a profile as a default argument.
    auto profile = declareEnum<Profile>(properties, "Profile", "Encoding profile, H264 (AVC), H265 (HEVC) or MJPEG");
    auto rateControlMode = declareEnum<RateControlMode>(properties, "RateControlMode", "Rate control mode specifies if constant or variable bitrate should be used\n(H264 / H265)");
    NodeUnit<VideoEncoder> unit(m, "VideoEncoder", NodeKind::Device, VIDEO_ENCODER_DOC);
    unit.adoptProperties(properties);

    // Both enumeration types exist by now, though still without members; those are added as soon
    // as the chain returns.
    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(profile,
                      {{"H264_BASELINE", Profile::H264_BASELINE},
                       {"H264_HIGH", Profile::H264_HIGH},
                       {"H264_MAIN", Profile::H264_MAIN},
                       {"H265_MAIN", Profile::H265_MAIN},
                       {"MJPEG", Profile::MJPEG}});
    defineEnumMembers(rateControlMode, {{"CBR", RateControlMode::CBR}, {"VBR", RateControlMode::VBR}});

    // Lets Python create a record on its own, with the C++ default values and without a node.
    properties.def(py::init<>());
    defineFields(properties,
                 Field{"frameRate", &Props::frameRate, "Frame rate"},
                 Field{"lossless", &Props::lossless, "Lossless mode ([M]JPEG only)"},
                 Field{"bitrate", &Props::bitrate},
                 Field{"keyframeFrequency", &Props::keyframeFrequency},
                 Field{"maxBitrate", &Props::maxBitrate},
                 Field{"numBFrames", &Props::numBFrames},
                 Field{"numFramesPool", &Props::numFramesPool},
                 Field{"profile", &Props::profile},
                 Field{"quality", &Props::quality},
                 Field{"rateCtrlMode", &Props::rateCtrlMode},
                 Field{"outputFrameSize", &Props::outputFrameSize});

    // A default-constructed record supplies the default profile for the two signatures below, so
    // they follow a change in the C++ defaults. The other defaults are written out as literals and
    // don't.
    const Props defaults;
    // Adds a constructor that takes the input directly. Its defaults are repeated in build below,
    // and the two lists have to be changed together, or VideoEncoder(input) and build(input) would
    // configure a node differently. Defaults are turned into Python objects once, at registration.
    unit.cls().def(py::init(&createOnImplicitPipeline),
                   py::arg("input"),
                   py::arg("bitrate") = 0.0,
                   py::arg("frameRate") = 30.0f,
                   enumDefault("profile", defaults.profile),
                   py::arg("keyframeFrequency") = 30,
                   py::arg("lossless") = false,
                   py::arg("quality") = 80);
    unit.def(
        "build",
        [](VideoEncoder& self, vnt::Node::Output& input, double bitrate, float frameRate, Profile profile, int keyframeFrequency, bool lossless, int quality)
            -> VideoEncoder& {
            // Unlike the constructor, this path removes nothing on failure, as the node already
            // belongs to the caller. If a setter throws, the link and the settings applied before
            // it stay in place.
            configure(self, input, bitrate, frameRate, profile, keyframeFrequency, lossless, quality);
            // Returned by reference, with the policy given below, so that Python gets this node
            // and not a copy and can go on chaining calls.
            return self;
        },
        py::arg("input"),
        py::arg("bitrate") = 0.0,
        py::arg("frameRate") = 30.0f,
        enumDefault("profile", defaults.profile),
        py::arg("keyframeFrequency") = 30,
        py::arg("lossless") = false,
        py::arg("quality") = 80,
        py::return_value_policy::reference_internal);
    // setBitrate is bound straight to the C++ method, so the narrowing and range check of
    // bitrateFrom apply only to the constructor and build. setLossless has no py::arg, so its
    // value can be passed only by position.
    unit.endpoint("input", &VideoEncoder::input, "Input for NV12 ImgFrame to be encoded")
        .endpoint("bitstream", &VideoEncoder::bitstream, BITSTREAM_DOC)
        .endpoint("out", &VideoEncoder::out, OUT_DOC)
        .def("setDefaultProfilePreset", &VideoEncoder::setDefaultProfilePreset, py::arg("fps"), py::arg("profile"), SET_DEFAULT_PROFILE_PRESET_DOC)
        .def("setNumFramesPool", &VideoEncoder::setNumFramesPool, py::arg("frames"), SET_NUM_FRAMES_POOL_DOC)
        .def("getNumFramesPool", &VideoEncoder::getNumFramesPool, GET_NUM_FRAMES_POOL_DOC)
        .def("setRateControlMode", &VideoEncoder::setRateControlMode, py::arg("mode"), "Set rate control mode")
        .def("setProfile", &VideoEncoder::setProfile, py::arg("profile"), "Set encoding profile")
        .def("setBitrate", &VideoEncoder::setBitrate, py::arg("bitrate"), SET_BITRATE_DOC)
        .def("setBitrateKbps", &VideoEncoder::setBitrateKbps, py::arg("bitrateKbps"), SET_BITRATE_KBPS_DOC)
        .def("setKeyframeFrequency", &VideoEncoder::setKeyframeFrequency, py::arg("freq"), SET_KEYFRAME_FREQUENCY_DOC)
        .def("setMaxOutputFrameSize", &VideoEncoder::setMaxOutputFrameSize, py::arg("maxFrameSize"), "Specifies maximum output encoded frame size")
        .def("setNumBFrames", &VideoEncoder::setNumBFrames, py::arg("numBFrames"), "Set number of B frames to be inserted")
        .def("setQuality", &VideoEncoder::setQuality, py::arg("quality"), SET_QUALITY_DOC)
        .def("setLossless", &VideoEncoder::setLossless, SET_LOSSLESS_DOC)
        .def("setFrameRate", &VideoEncoder::setFrameRate, py::arg("frameRate"), SET_FRAME_RATE_DOC)
        .def("getRateControlMode", &VideoEncoder::getRateControlMode, "Get rate control mode")
        .def("getProfile", &VideoEncoder::getProfile, "Get profile")
        .def("getBitrate", &VideoEncoder::getBitrate, "Get bitrate in bps")
        .def("getBitrateKbps", &VideoEncoder::getBitrateKbps, "Get bitrate in kbps")
        .def("getKeyframeFrequency", &VideoEncoder::getKeyframeFrequency, "Get keyframe frequency")
        .def("getNumBFrames", &VideoEncoder::getNumBFrames, "Get number of B frames")
        .def("getQuality", &VideoEncoder::getQuality, "Get quality")
        .def("getFrameRate", &VideoEncoder::getFrameRate, "Get frame rate")
        .def("getLossless", &VideoEncoder::getLossless, "Get lossless mode. Applies only when using [M]JPEG profile.")
        .def("getMaxOutputFrameSize", &VideoEncoder::getMaxOutputFrameSize, "");
    // The constructor was added through cls() and the rest through the unit, but all of it goes
    // onto the same class and comes before this call.
    unit.finish();
}

}  // namespace vantrel
