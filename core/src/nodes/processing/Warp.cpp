/*
 * Warps, resizes or passes on image frames on the host with OpenCV. The setters fill the
 * properties and the mesh; the run loop copies the properties once, then handles one input frame
 * at a time. With a mesh, warpMeshMaps turns the coarse grid into per-pixel lookup maps for
 * cv::remap, and these are kept until the output size changes. Without one, the frame is scaled if
 * its size differs from the output size. Configure the node before it runs, since the loop does
 * not see later property changes.
 */
#include "vantrel/nodes/processing/Warp.hpp"

#include <functional>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "vantrel/core/ImageLimits.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt {

namespace warp_node {

int interpolationFlag(Interpolation interpolation) {
    switch(interpolation) {
        case Interpolation::BICUBIC:
            return cv::INTER_CUBIC;
        case Interpolation::NEAREST_NEIGHBOR:
            return cv::INTER_NEAREST;
        // Bilinear, and any value not listed above, ends up here.
        default:
            return cv::INTER_LINEAR;
    }
}

// A grid cell needs four corners, so each side must have at least two points; this is what keeps
// the row + 1 and col + 1 lookups in warpMeshMaps within the mesh. The side check comes first, so
// negative sides never reach the casts to an unsigned type.
void checkMesh(std::size_t points, int width, int height) {
    if(width < 2 || height < 2) throw std::invalid_argument(fmt::format("Warp: a warp mesh needs at least 2 x 2 points, not {} x {}", width, height));
    if(points != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument(fmt::format("Warp: a {} x {} warp mesh has {} points, not {}", width, height,
                                                static_cast<std::size_t>(width) * height, points));
    }
}

}  // namespace warp_node

// Builds the two maps cv::remap needs: for each output pixel, the x and y in the source to sample.
// The mesh is stored row by row, and its points are source positions in pixels, not fractions.
// Each output pixel is placed in a grid cell, and the cell's four corners are blended bilinearly.
std::pair<cv::Mat, cv::Mat> warpMeshMaps(const std::vector<Point2f>& mesh, int meshWidth, int meshHeight, cv::Size output) {
    warp_node::checkMesh(mesh.size(), meshWidth, meshHeight);
    if(output.width < 1 || output.height < 1) throw std::invalid_argument("Warp: the output size must be positive");
    cv::Mat mapX(output, CV_32F), mapY(output, CV_32F);
    for(int y = 0; y < output.height; ++y) {
        // Output pixel centres, in grid units: the grid spans the output from edge to edge.
        const double v = (y + 0.5) / output.height * (meshHeight - 1);
        // The last cell starts at meshHeight - 2, so the clamp keeps row + 1 a valid row even if
        // rounding brings v up to meshHeight - 1.
        const int row = std::min(static_cast<int>(v), meshHeight - 2);
        const double fy = v - row;
        for(int x = 0; x < output.width; ++x) {
            // With 3 mesh columns and an output 4 wide, x = 3 gives u = 3.5 / 4 * 2 = 1.75, so col
            // is 1 and fx is 0.75.
            const double u = (x + 0.5) / output.width * (meshWidth - 1);
            const int col = std::min(static_cast<int>(u), meshWidth - 2);
            const double fx = u - col;
            const Point2f& a = mesh[row * meshWidth + col];
            const Point2f& b = mesh[row * meshWidth + col + 1];
            const Point2f& c = mesh[(row + 1) * meshWidth + col];
            const Point2f& d = mesh[(row + 1) * meshWidth + col + 1];
            const double px = (1 - fy) * ((1 - fx) * a.x + fx * b.x) + fy * ((1 - fx) * c.x + fx * d.x);
            const double py = (1 - fy) * ((1 - fx) * a.y + fx * b.y) + fy * ((1 - fx) * c.y + fx * d.y);
            // Mesh points measure from the image edge, while cv::remap puts pixel centres at whole
            // numbers, hence the half pixel. A 2 x 2 mesh on the corners of a 4 x 4 image, with a
            // 4 x 4 output, gives px = 1.5 for x = 1, which maps to 1.0, the same pixel.
            mapX.at<float>(y, x) = static_cast<float>(px - 0.5);
            mapY.at<float>(y, x) = static_cast<float>(py - 0.5);
        }
    }
    return {mapX, mapY};
}

namespace node {

Warp::~Warp() = default;

void Warp::setOutputSize(int width, int height) {
    // 0 (or less) on either side keeps the input's size.
    if(width > 0 && height > 0) checkImageSize("Warp: the output size", width, height);
    properties().outputWidth = width;
    properties().outputHeight = height;
}

void Warp::setOutputSize(const std::tuple<int, int>& size) {
    setOutputSize(std::get<0>(size), std::get<1>(size));
}

void Warp::setNumFramesPool(int numFramesPool) {
    properties().numFramesPool = numFramesPool;
}

void Warp::setMaxOutputFrameSize(int maxFrameSize) {
    properties().outputFrameSize = maxFrameSize;
}

void Warp::setWarpMesh(const std::vector<Point2f>& meshData, int width, int height) {
    // Checked before anything is stored, so a rejected mesh leaves the previous one in place.
    warp_node::checkMesh(meshData.size(), width, height);
    mesh = meshData;
    properties().meshWidth = width;
    properties().meshHeight = height;
}

void Warp::setWarpMesh(const std::vector<std::pair<float, float>>& meshData, int width, int height) {
    std::vector<Point2f> points;
    points.reserve(meshData.size());
    for(const auto& [x, y] : meshData) points.emplace_back(x, y);
    setWarpMesh(points, width, height);
}

void Warp::setHwIds(const std::vector<int>& ids) {
    properties().warpHwIds = ids;
}

std::vector<int> Warp::getHwIds() const {
    return properties().warpHwIds;
}

void Warp::setInterpolation(Interpolation interpolation) {
    properties().interpolation = interpolation;
}

Interpolation Warp::getInterpolation() const {
    return properties().interpolation;
}

void Warp::runHostImplementation() {
    // A copy for the whole run, whereas the mesh is read from the member each time the maps are
    // built, so its size must still match these dimensions.
    const WarpProperties settings = properties();
    const int interpolation = warp_node::interpolationFlag(settings.interpolation);
    // A negative limit counts as 0, which then rejects any frame that holds data.
    const auto maxFrameSize = static_cast<std::size_t>(std::max(0, settings.outputFrameSize));
    const bool hasMesh = settings.meshWidth > 0 && settings.meshHeight > 0 && !mesh.empty();
    cv::Size mapsFor;
    cv::Mat mapX, mapY;
    while(mainLoop()) {
        if(!MessageQueue::waitAny({std::ref<MessageQueue>(inputImage)})) {
            // A wait that ends with no message is not an error: the loop stops if the node has
            // stopped, and otherwise waits again.
            if(!isRunning()) break;
            continue;
        }
        auto image = inputImage.tryGet<ImgFrame>();
        if(!image) continue;
        const cv::Mat pixels = image->getCvFrame();
        // If either side is 0 or less, both sides come from the input, so the output size can
        // change from frame to frame.
        const cv::Size output = settings.outputWidth > 0 && settings.outputHeight > 0 ? cv::Size(settings.outputWidth, settings.outputHeight)
                                                                                      : pixels.size();
        // The properties record may be written directly, past the setter.
        if(output != pixels.size()) checkImageSize("Warp: the output size", output.width, output.height);
        cv::Mat warped;
        if(hasMesh) {
            // The maps depend on the mesh and the output size, not on the input's pixels, so a
            // constant output size needs a single build.
            if(output != mapsFor) {
                std::tie(mapX, mapY) = warpMeshMaps(mesh, settings.meshWidth, settings.meshHeight, output);
                mapsFor = output;
            }
            // Output pixels that map outside the source are filled with zeros.
            cv::remap(pixels, warped, mapX, mapY, interpolation, cv::BORDER_CONSTANT, cv::Scalar::all(0));
        } else if(output != pixels.size()) {
            cv::resize(pixels, warped, output, 0, 0, interpolation);
        } else {
            // Shares the pixel buffer with the input Mat; nothing is copied here.
            warped = pixels;
        }
        auto result = std::make_shared<ImgFrame>();
        result->setMetadata(*image);
        result->setCvFrame(warped, image->getType());
        // Measured on the stored data, after conversion to the input's image type, because that
        // type decides the byte count. Exceeding the limit ends the run with an exception instead
        // of dropping the frame.
        if(result->getData().size() > maxFrameSize) {
            throw std::runtime_error(fmt::format(
                "Warp: the output frame needs {} bytes, more than the maximum output frame size "
                "of {} bytes (setMaxOutputFrameSize)",
                result->getData().size(), maxFrameSize));
        }
        // Without a mesh the output is the input scaled; a mesh has no matrix form, so the frame keeps its source's.
        if(!hasMesh && output != pixels.size()) {
            ImgTransformation transformation = image->getTransformation();
            // The scale is added only if the transformation describes the size of the pixels just
            // read; otherwise the factors would apply to another size. Going from 1920 x 1080 to
            // 640 x 360 adds a factor of one third on both axes.
            if(transformation.getSize() == std::pair<std::size_t, std::size_t>(pixels.cols, pixels.rows)) {
                transformation.addScale(static_cast<float>(output.width) / pixels.cols, static_cast<float>(output.height) / pixels.rows);
                result->setTransformation(transformation);
            }
        }
        // Declared outside the if so that the event, when enabled, lives until the end of this
        // pass and covers the send.
        std::optional<BlockPipelineEvent> event;
        if(eventsEnabled()) event.emplace(outputBlockEvent());
        out.send(result);
    }
}

}  // namespace node
}  // namespace vnt
