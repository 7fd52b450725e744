// The least of the VideoEncoder node unit that the record configuration
// needs: the properties class with its Profile enumeration. The VideoEncoder
// node's own unit completes it.
#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/nodes/media/VideoEncoderProperties.hpp"

namespace vantrel {

namespace py = pybind11;

void VideoEncoderBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    py::class_<vnt::VideoEncoderProperties> properties(
        m, "VideoEncoderProperties", "Specify properties for VideoEncoder such as profile, bitrate, ...");
    auto profile = declareEnum<vnt::VideoEncoderProperties::Profile>(properties, "Profile", "Encoding profile, H264 (AVC), H265 (HEVC) or MJPEG");

    passChainOn(m, callstack);

    // Definitions.
    using Profile = vnt::VideoEncoderProperties::Profile;
    profile.value("H264_BASELINE", Profile::H264_BASELINE)
        .value("H264_HIGH", Profile::H264_HIGH)
        .value("H264_MAIN", Profile::H264_MAIN)
        .value("H265_MAIN", Profile::H265_MAIN)
        .value("MJPEG", Profile::MJPEG);
}

}  // namespace vantrel
