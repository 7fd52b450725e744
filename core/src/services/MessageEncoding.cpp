#include "services/MessageEncoding.hpp"

#include <cstdio>
#include <csetjmp>
#include <random>
#include <stdexcept>

#include <jpeglib.h>
#include <opencv2/core.hpp>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/ImgAnnotations.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"

namespace vnt::services {

namespace jpeg_detail {

// libjpeg reports errors through a callback that must not return; it jumps
// back to the encoder, which then throws (no C++ exception crosses C frames).
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegFailed(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// Everything with non-trivial destructors lives outside the function that sets the jump.
bool compressRows(const cv::Mat& image, int quality, unsigned char** out, unsigned long* outSize, char* message) {
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    if(setjmp(error.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", error.message);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = static_cast<JDIMENSION>(image.cols);
    info.image_height = static_cast<JDIMENSION>(image.rows);
    info.input_components = image.channels();
    info.in_color_space = image.channels() == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while(info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.ptr<unsigned char>(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace jpeg_detail
using namespace jpeg_detail;

std::vector<std::uint8_t> encodeJpeg(const ImgFrame& frame, int quality) {
    cv::Mat image = frame.getCvFrame();
    if(image.empty()) throw std::runtime_error("Cannot encode an empty frame as JPEG");
    if(image.depth() != CV_8U) {
        // 16-bit and float images are scaled to 8 bits for viewing.
        double low = 0, high = 0;
        cv::minMaxLoc(image.reshape(1), &low, &high);
        cv::Mat scaled;
        image.convertTo(scaled, CV_8U, high > low ? 255.0 / (high - low) : 1.0, high > low ? -low * 255.0 / (high - low) : 0.0);
        image = scaled;
    }
    if(image.channels() != 1 && image.channels() != 3) throw std::runtime_error("Cannot encode a frame of this type as JPEG");
    if(!image.isContinuous()) image = image.clone();
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool ok = compressRows(image, quality, &out, &outSize, message);
    std::vector<std::uint8_t> result;
    if(ok) result.assign(out, out + outSize);
    std::free(out);
    if(!ok) throw std::runtime_error(std::string("JPEG encoding failed: ") + message);
    return result;
}

nlohmann::json detectionsToJson(const ImgDetections& detections) {
    nlohmann::json list = nlohmann::json::array();
    {
        const auto guard = detections.lock();
        for(const auto& d : detections.detections) {
            list.push_back({{"label", d.label},
                            {"labelName", d.labelName},
                            {"confidence", d.confidence},
                            {"xmin", d.xmin},
                            {"ymin", d.ymin},
                            {"xmax", d.xmax},
                            {"ymax", d.ymax}});
        }
    }
    return {{"detections", std::move(list)}};
}

nlohmann::json messageToJson(const ADatatype& message) {
    nlohmann::json out{{"datatype", static_cast<std::int32_t>(message.getDatatype())}};
    if(const auto* buffer = dynamic_cast<const Buffer*>(&message)) {
        out["sequenceNum"] = buffer->getSequenceNum();
        out["timestamp"] = buffer->getTimestamp().time_since_epoch().count();
    }
    if(const auto* detections = dynamic_cast<const ImgDetections*>(&message)) out.update(detectionsToJson(*detections));
    if(const auto* notes = dynamic_cast<const ImgAnnotations*>(&message)) out["annotations"] = notes->annotationsJson();
    return out;
}

std::string randomId() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(generator()),
                  static_cast<unsigned long long>(generator()));
    return text;
}

}  // namespace vnt::services
