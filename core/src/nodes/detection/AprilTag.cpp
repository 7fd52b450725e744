/*
 * Finds AprilTags in grey images with the apriltag C library, draws single tags for printing, and
 * runs the detection as a host node. The node loop keeps a current configuration, turns each frame
 * grey if it is BGR and passes both to the detection, which builds the library's detector anew on
 * every call. A processed frame yields three messages: the tags, a copy of the configuration used
 * and the frame itself.
 */
#include "vantrel/nodes/detection/AprilTag.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <opencv2/imgproc.hpp>

extern "C" {
#include <apriltag/apriltag.h>
#include <apriltag/tag16h5.h>
#include <apriltag/tag25h9.h>
#include <apriltag/tag36h10.h>
#include <apriltag/tag36h11.h>
#include <apriltag/tagCircle21h7.h>
#include <apriltag/tagStandard41h12.h>
}

namespace vnt {
namespace apriltag {

namespace {

using FamilyPtr = std::unique_ptr<apriltag_family_t, void (*)(apriltag_family_t*)>;

// Pairs each family with its own destroy function, since the library has one per family. Values
// outside the list throw, so callers never hold a null family.
FamilyPtr makeFamily(AprilTagConfig::Family family) {
    switch(family) {
        case AprilTagConfig::Family::TAG_36H11: return {tag36h11_create(), tag36h11_destroy};
        case AprilTagConfig::Family::TAG_36H10: return {tag36h10_create(), tag36h10_destroy};
        case AprilTagConfig::Family::TAG_25H9: return {tag25h9_create(), tag25h9_destroy};
        case AprilTagConfig::Family::TAG_16H5: return {tag16h5_create(), tag16h5_destroy};
        case AprilTagConfig::Family::TAG_CIR21H7: return {tagCircle21h7_create(), tagCircle21h7_destroy};
        case AprilTagConfig::Family::TAG_STAND41H12: return {tagStandard41h12_create(), tagStandard41h12_destroy};
    }
    throw std::invalid_argument(fmt::format("{} is not an AprilTag family", static_cast<std::int32_t>(family)));
}

}  // namespace

std::vector<AprilTag> detect(const cv::Mat& grey, const AprilTagConfig& config, int numThreads) {
    if(grey.type() != CV_8UC1) throw std::invalid_argument("AprilTag detection needs a single-channel 8-bit image");
    // Declared before the detector so that it is destroyed after it: the detector keeps a pointer
    // to the family and still touches it while being torn down.
    FamilyPtr family = makeFamily(config.family);
    std::unique_ptr<apriltag_detector_t, void (*)(apriltag_detector_t*)> detector(apriltag_detector_create(), apriltag_detector_destroy);
    // The library corrects at most 3 bits (its tables grow steeply beyond).
    apriltag_detector_add_family_bits(detector.get(), family.get(), std::clamp(config.maxHammingDistance, 0, 3));
    // Settings below one are raised to one, which means a single thread here and no decimation in
    // the next line.
    detector->nthreads = std::max(1, numThreads);
    detector->quad_decimate = static_cast<float>(std::max(1, config.quadDecimate));
    detector->quad_sigma = config.quadSigma;
    detector->refine_edges = config.refineEdges;
    detector->decode_sharpening = config.decodeSharpening;
    const auto& q = config.quadThresholds;
    detector->qtp.min_cluster_pixels = q.minClusterPixels;
    detector->qtp.max_nmaxima = q.maxNmaxima;
    detector->qtp.critical_rad = static_cast<float>(q.criticalDegree * M_PI / 180.0);
    // The library compares against the stored cosine, so it has to be derived again whenever the
    // angle is set: 10 degrees give about 0.175 rad and a cosine of about 0.985.
    detector->qtp.cos_critical_rad = std::cos(detector->qtp.critical_rad);
    detector->qtp.max_line_fit_mse = q.maxLineFitMse;
    detector->qtp.min_white_black_diff = q.minWhiteBlackDiff;
    detector->qtp.deglitch = q.deglitch ? 1 : 0;

    cv::Mat image = grey.isContinuous() ? grey : grey.clone();
    // The view only borrows the pixels; `image` must stay alive until detection has returned.
    image_u8_t view{image.cols, image.rows, static_cast<std::int32_t>(image.step[0]), image.data};
    zarray_t* found = apriltag_detector_detect(detector.get(), &view);
    std::vector<AprilTag> tags;
    for(int i = 0; i < zarray_size(found); ++i) {
        // The array holds pointers, so zarray_get copies out a pointer and the detection still
        // belongs to `found`.
        apriltag_detection_t* d = nullptr;
        zarray_get(found, i, &d);
        AprilTag tag;
        tag.id = d->id;
        tag.hamming = d->hamming;
        tag.decisionMargin = d->decision_margin;
        // The library lists the corners counter-clockwise from the bottom left.
        const auto corner = [&](int k) { return Point2f(static_cast<float>(d->p[k][0]), static_cast<float>(d->p[k][1]), false); };
        tag.bottomLeft = corner(0);
        tag.bottomRight = corner(1);
        tag.topRight = corner(2);
        tag.topLeft = corner(3);
        tags.push_back(tag);
    }
    // Frees the detections along with the array, which is possible here because the tags hold
    // copies of every value they need.
    apriltag_detections_destroy(found);
    return tags;
}

cv::Mat render(AprilTagConfig::Family family, int id, int pixelsPerCell) {
    FamilyPtr fam = makeFamily(family);
    // The sign is tested first, because a negative id would turn into a huge number in the cast.
    // Valid ids run from 0 to ncodes - 1.
    if(id < 0 || static_cast<std::uint32_t>(id) >= fam->ncodes) {
        throw std::invalid_argument(fmt::format("Tag id {} is beyond the {} codes of the family", id, fam->ncodes));
    }
    image_u8_t* image = apriltag_to_image(fam.get(), id);
    // Wraps the library's buffer without copying it. The border step below makes the copy, so the
    // library's image may be destroyed only after that.
    cv::Mat cells(image->height, image->width, CV_8UC1, image->buf, static_cast<std::size_t>(image->stride));
    // One more white cell around the tag's own border, as printed.
    cv::Mat padded;
    cv::copyMakeBorder(cells, padded, 1, 1, 1, 1, cv::BORDER_CONSTANT, cv::Scalar(255));
    image_u8_destroy(image);
    cv::Mat result;
    // Nearest neighbour keeps the cell edges sharp. A tag image of 10 by 10 cells is 12 by 12 with
    // the border, and 96 by 96 at 8 pixels per cell.
    cv::resize(padded, result, cv::Size(), std::max(1, pixelsPerCell), std::max(1, pixelsPerCell), cv::INTER_NEAREST);
    return result;
}

}  // namespace apriltag

namespace node {

AprilTag::~AprilTag() = default;

void AprilTag::setWaitForConfigInput(bool wait) {
    properties().inputConfigSync = wait;
}

bool AprilTag::getWaitForConfigInput() const {
    return properties().inputConfigSync;
}

void AprilTag::setNumThreads(std::int32_t numThreads) {
    properties().numThreads = numThreads;
}

std::int32_t AprilTag::getNumThreads() const {
    return properties().numThreads;
}

void AprilTag::runHostImplementation() {
    const auto initial = shareSetting(initialConfig);
    const AprilTagConfig& source = initial ? *initial : properties().initialConfig;
    auto config = [&] {
        const auto guard = source.lock();
        return std::make_shared<AprilTagConfig>(source);
    }();
    // With inputConfigSync on, only the first configuration is waited for; the flag is never
    // cleared again, so later frames use the latest one at hand.
    bool configured = !properties().inputConfigSync;
    // Read once, so a change to the thread count while the loop runs has no effect on it.
    const int threads = properties().numThreads;
    while(mainLoop()) {
        std::vector<std::reference_wrapper<MessageQueue>> queues{inputConfig, inputImage};
        if(!MessageQueue::waitAny(queues)) {
            if(!isRunning()) break;
            continue;
        }
        // Configurations are taken before the frame, and the last one queued wins.
        while(auto c = inputConfig.tryGet<AprilTagConfig>()) {
            config = c;
            configured = true;
        }
        if(!configured) continue;  // frames wait for the first configuration
        auto frame = inputImage.tryGet<ImgFrame>();
        if(!frame) continue;
        auto result = std::make_shared<AprilTags>();
        try {
            cv::Mat image = frame->getCvFrame();
            // Three-channel frames are converted here; other types that are not 8-bit grey make
            // the detection throw, and the frame is then skipped without output.
            if(image.type() == CV_8UC3) cv::cvtColor(image, image, cv::COLOR_BGR2GRAY);
            result->aprilTags = apriltag::detect(image, *config, threads);
        } catch(const std::exception& e) {
            spdlog::warn("AprilTag: frame {} skipped: {}", frame->getSequenceNum(), e.what());
            continue;
        }
        result->setSequenceNum(frame->getSequenceNum());
        result->setTimestamp(frame->getTimestamp());
        result->setTimestampDevice(frame->getTimestampDevice());
        result->setTransformation(frame->getTransformation());
        out.send(result);
        // Sends a copy, so a receiver that changes it cannot alter the configuration in use.
        outConfig.send(std::make_shared<AprilTagConfig>(*config));
        passthroughInputImage.send(frame);
    }
}

}  // namespace node
}  // namespace vnt
