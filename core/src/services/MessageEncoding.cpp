#include "services/MessageEncoding.hpp"

#include <csetjmp>
#include <cstdio>
#include <random>
#include <span>
#include <stdexcept>

#include <jpeglib.h>
#include <opencv2/core.hpp>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/ImgAnnotations.hpp"
#include "vantrel/messages/image/FrameConversion.hpp"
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

// libjpeg's output appended to a growing byte container (std::string or
// std::vector<std::uint8_t>): what is already in it stays in front, so a
// caller can put a header there and send the whole without copying the image.
template <class Bytes>
struct AppendDestination {
    jpeg_destination_mgr manager;  // first: libjpeg sees only this part
    Bytes* out;
    std::size_t initialSize;

    static AppendDestination& of(j_compress_ptr info) { return *reinterpret_cast<AppendDestination*>(info->dest); }

    void expose(std::size_t filled) {
        manager.next_output_byte = reinterpret_cast<JOCTET*>(out->data()) + filled;
        manager.free_in_buffer = out->size() - filled;
    }
    static void init(j_compress_ptr info) {
        auto& self = of(info);
        const std::size_t filled = self.out->size();
        self.out->resize(filled + self.initialSize);
        self.expose(filled);
    }
    // Called when the room given is full: all of it was written.
    static boolean grow(j_compress_ptr info) {
        auto& self = of(info);
        const std::size_t filled = self.out->size();
        self.out->resize(filled * 2);
        self.expose(filled);
        return TRUE;
    }
    static void finish(j_compress_ptr info) {
        auto& self = of(info);
        self.out->resize(self.out->size() - self.manager.free_in_buffer);
    }
};

/// Everything with non-trivial destructors lives outside the function that sets the jump.
template <class Bytes>
bool compressRows(const cv::Mat& image, J_COLOR_SPACE space, int quality, std::size_t sizeHint, Bytes& out, JSAMPROW* rows, char* message) {
    jpeg_compress_struct info{};
    JpegError error{};
    const std::size_t before = out.size();
    // A guess of the compressed size; the buffer doubles when it is short. The room is
    // zero-filled first, so a close guess (the last frame's size) saves writing it.
    const std::size_t room = sizeHint > 0 ? sizeHint + sizeHint / 8 : image.total() * image.elemSize() / 10;
    AppendDestination<Bytes> destination{{}, &out, room + 4096};
    destination.manager.init_destination = AppendDestination<Bytes>::init;
    destination.manager.empty_output_buffer = AppendDestination<Bytes>::grow;
    destination.manager.term_destination = AppendDestination<Bytes>::finish;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    if(setjmp(error.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", error.message);
        jpeg_destroy_compress(&info);
        out.resize(before);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &destination.manager;
    info.image_width = static_cast<JDIMENSION>(image.cols);
    info.image_height = static_cast<JDIMENSION>(image.rows);
    info.input_components = image.channels();
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while(info.next_scanline < info.image_height) {
        jpeg_write_scanlines(&info, rows + info.next_scanline, info.image_height - info.next_scanline);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

/// The frame's pixels as 8-bit rows libjpeg reads as they are, without a copy
/// (BGR, RGB, grey); else the frame converted for viewing (colour through BGR,
/// deeper grey and float scaled to 8 bits).
cv::Mat viewableImage(const FrameGeometry& geometry, std::span<const std::uint8_t> data, J_COLOR_SPACE& space) {
    switch(geometry.type) {
        case ImgFrame::Type::BGR888i:
            space = JCS_EXT_BGR;
            return getFrameView(geometry, data);
        case ImgFrame::Type::RGB888i:
            space = JCS_EXT_RGB;
            return getFrameView(geometry, data);
        case ImgFrame::Type::GRAY8:
        case ImgFrame::Type::RAW8:
        case ImgFrame::Type::YUV400p:
            space = JCS_GRAYSCALE;
            return getFrameView(geometry, data);
        default:
            break;
    }
    cv::Mat image = convertToCvFrame(geometry, data);
    if(!image.empty() && image.depth() != CV_8U) {
        // 16-bit and float images are scaled to 8 bits for viewing.
        double low = 0, high = 0;
        cv::minMaxLoc(image.reshape(1), &low, &high);
        cv::Mat scaled;
        image.convertTo(scaled, CV_8U, high > low ? 255.0 / (high - low) : 1.0, high > low ? -low * 255.0 / (high - low) : 0.0);
        image = scaled;
    }
    space = image.channels() == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
    return image;
}

template <class Bytes>
void appendJpegTo(const ImgFrame& frame, Bytes& out, int quality, std::size_t sizeHint) {
    // The snapshot's memory is never changed in place while shared: the view stays valid while it is held.
    const auto [geometry, memory] = frame.pixelSnapshot();
    J_COLOR_SPACE space = JCS_UNKNOWN;
    const cv::Mat image = viewableImage(geometry, memory->getData(), space);
    if(image.empty()) throw std::runtime_error("Cannot encode an empty frame as JPEG");
    if(image.dims != 2 || image.depth() != CV_8U || (image.channels() != 1 && image.channels() != 3)) {
        throw std::runtime_error("Cannot encode a frame of this type as JPEG");
    }
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(image.rows));
    for(int y = 0; y < image.rows; ++y) rows[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(image.ptr<unsigned char>(y));
    char message[JMSG_LENGTH_MAX] = {};
    if(!compressRows(image, space, quality, sizeHint, out, rows.data(), message)) {
        throw std::runtime_error(std::string("JPEG encoding failed: ") + message);
    }
}

}  // namespace jpeg_detail

std::vector<std::uint8_t> encodeJpeg(const ImgFrame& frame, int quality) {
    using namespace jpeg_detail;
    std::vector<std::uint8_t> out;
    appendJpegTo(frame, out, quality, 0);
    return out;
}

void appendJpeg(const ImgFrame& frame, std::string& out, int quality, std::size_t sizeHint) {
    using namespace jpeg_detail;
    appendJpegTo(frame, out, quality, sizeHint);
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
