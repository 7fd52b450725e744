/*
 * Builds a description of image edits: an ordered list of operations plus settings for the output,
 * with no pixel work here. The add methods append one step each in call order and the setters
 * overwrite settings, all returning the object for chaining. The lock is taken per call, so a
 * chain is not one atomic change. opText renders a step as text for both serialize and str. Only
 * background colours and the output size are range-checked; other values are stored as given.
 */
#include "vantrel/messages/image/ImageManipConfig.hpp"

#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "vantrel/core/ImageLimits.hpp"

namespace vnt {

namespace {

// Inherits the call operator of each lambda, so std::visit can pick one by the type held in the
// variant. A ManipOp alternative that no lambda accepts stops the build.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Lets the compiler work out Fs from the lambdas given, whose types have no names to write out.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

const char* resizeModeName(ImageManipConfig::ResizeMode mode) {
    switch(mode) {
        case ImageManipConfig::ResizeMode::NONE:
            return "NONE";
        case ImageManipConfig::ResizeMode::STRETCH:
            return "STRETCH";
        case ImageManipConfig::ResizeMode::LETTERBOX:
            return "LETTERBOX";
        case ImageManipConfig::ResizeMode::CENTER_CROP:
            return "CENTER_CROP";
    }
    // Reached by a value that none of the cases lists, such as one cast from an integer.
    return "unknown";
}

const char* colormapName(Colormap colormap) {
    switch(colormap) {
        case Colormap::NONE:
            return "NONE";
        case Colormap::TURBO:
            return "TURBO";
        case Colormap::JET:
            return "JET";
        case Colormap::STEREO_TURBO:
            return "STEREO_TURBO";
        case Colormap::STEREO_JET:
            return "STEREO_JET";
    }
    return "unknown";
}

std::string pointText(const Point2f& p) {
    return fmt::format("({}, {})", p.x, p.y);
}

// Feeds the serialized metadata as well as str, so a change of wording here changes what serialize
// writes. A Resize of 0.5 by 0.5 reads Resize(scaleX=0.5, scaleY=0.5).
std::string opText(const ManipOp& op) {
    return std::visit(
        Overloaded{
            [](const Translate& t) { return fmt::format("Translate(x={}, y={}, normalized={})", t.x, t.y, t.normalized); },
            [](const Rotate& r) { return fmt::format("Rotate(angle={}, center={})", r.angle, pointText(r.center)); },
            [](const Resize& r) { return fmt::format("Resize(scaleX={}, scaleY={})", r.scaleX, r.scaleY); },
            [](const Flip& f) {
                return std::string(f.direction == ImageManipOpsEnums::Direction::HORIZONTAL ? "Flip(HORIZONTAL)" : "Flip(VERTICAL)");
            },
            [](const Affine& a) { return fmt::format("Affine(matrix=[{}])", fmt::join(a.matrix, ", ")); },
            [](const Perspective& p) { return fmt::format("Perspective(matrix=[{}])", fmt::join(p.matrix, ", ")); },
            [](const FourPoints& f) {
                return fmt::format("FourPoints(src=[{}, {}, {}, {}], dst=[{}, {}, {}, {}], normalized={})", pointText(f.src[0]),
                                   pointText(f.src[1]), pointText(f.src[2]), pointText(f.src[3]), pointText(f.dst[0]), pointText(f.dst[1]),
                                   pointText(f.dst[2]), pointText(f.dst[3]), f.normalized);
            },
            [](const Crop& c) {
                return fmt::format("Crop(x={}, y={}, width={}, height={}, normalized={})", c.x, c.y, c.width, c.height, c.normalized);
            },
            [](const CropRotated& c) {
                return fmt::format("CropRotated(center={}, size=({}, {}), angle={}, normalized={})", pointText(c.rect.center),
                                   c.rect.size.width, c.rect.size.height, c.rect.angle, c.normalized);
            },
        },
        op);
}

// Accepts 0 and 255 and refuses 256. The argument is unsigned, so a caller's -1 arrives as
// 4294967295 and is refused too.
void checkColorComponent(std::uint32_t value) {
    if(value > 255) throw std::invalid_argument("ImageManipConfig: background color components must lie in 0..255, got " + std::to_string(value));
}

}  // namespace

ImageManipConfig::~ImageManipConfig() = default;

// Operations go out as readable strings, while resizeMode, colormap and the frame type go out as
// numbers, unlike in str, which prints names.
void ImageManipConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        // Starting from an explicit array makes an empty list serialize as [] instead of null.
        nlohmann::json ops = nlohmann::json::array();
        for(const ManipOp& op : operations) ops.push_back(opText(op));
        j["operations"] = ops;
        j["outputWidth"] = outputWidth;
        j["outputHeight"] = outputHeight;
        j["resizeMode"] = static_cast<int>(resizeMode);
        j["center"] = center;
        j["background"] = background;
        j["colormap"] = static_cast<int>(colormap);
        j["outputFrameType"] = frameTypeValue(outputFrameType);
        j["undistort"] = undistort;
        j["reusePreviousImage"] = reusePreviousImage;
        j["skipCurrentImage"] = skipCurrentImage;
    });
}

std::string ImageManipConfig::str() const {
    const auto guard = lock();
    std::vector<std::string> ops;
    ops.reserve(operations.size());
    for(const ManipOp& op : operations) ops.push_back(opText(op));
    // An empty name means the type has none, and its number is printed in its place.
    const std::string_view typeName = frameTypeName(outputFrameType);
    return fmt::format(
        "ImageManipConfig(operations=[{}], outputSize={}x{}, resizeMode={}, center={}, background=({}, {}, {}), colormap={}, "
        "frameType={}, undistort={}, reusePreviousImage={}, skipCurrentImage={})",
        fmt::join(ops, ", "), outputWidth, outputHeight, resizeModeName(resizeMode), center, background[0], background[1],
        background[2], colormapName(colormap), typeName.empty() ? std::to_string(frameTypeValue(outputFrameType)) : std::string(typeName),
        undistort, reusePreviousImage, skipCurrentImage);
}

// Drops the steps alone; output size, background, colormap and the flags keep their values.
ImageManipConfig& ImageManipConfig::clearOps() {
    const auto guard = lock();
    operations.clear();
    return *this;
}

// These are pixel coordinates, hence the false flag. A float holds whole numbers exactly up to
// 16777216; 16777217 would be stored as 16777216.
ImageManipConfig& ImageManipConfig::addCrop(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    const auto guard = lock();
    operations.emplace_back(Crop{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), false});
    return *this;
}

// The units come from normalizedCoords alone. The rectangle's own normalized flag is not
// consulted, so the caller has to pass the value that matches its numbers.
ImageManipConfig& ImageManipConfig::addCrop(const Rect& rect, bool normalizedCoords) {
    const auto guard = lock();
    operations.emplace_back(Crop{rect.x, rect.y, rect.width, rect.height, normalizedCoords});
    return *this;
}

ImageManipConfig& ImageManipConfig::addCropRotatedRect(const RotatedRect& rect, bool normalizedCoords) {
    const auto guard = lock();
    operations.emplace_back(CropRotated{rect, normalizedCoords});
    return *this;
}

ImageManipConfig& ImageManipConfig::addScale(float scaleX, float scaleY) {
    const auto guard = lock();
    operations.emplace_back(Resize{scaleX, scaleY});
    return *this;
}

// Repeated flips are not merged: two calls leave two Flip entries.
ImageManipConfig& ImageManipConfig::addFlipHorizontal() {
    const auto guard = lock();
    operations.emplace_back(Flip{ImageManipOpsEnums::Direction::HORIZONTAL});
    return *this;
}

ImageManipConfig& ImageManipConfig::addFlipVertical() {
    const auto guard = lock();
    operations.emplace_back(Flip{ImageManipOpsEnums::Direction::VERTICAL});
    return *this;
}

// The centre is given in relative coordinates, so it is the middle at whatever size: (320, 240) in
// a 640x480 image.
ImageManipConfig& ImageManipConfig::addRotateDeg(float angle) {
    const auto guard = lock();
    operations.emplace_back(Rotate{angle, Point2f(0.5f, 0.5f, true)});
    return *this;
}

ImageManipConfig& ImageManipConfig::addRotateDeg(float angle, Point2f rotationCenter) {
    const auto guard = lock();
    operations.emplace_back(Rotate{angle, rotationCenter});
    return *this;
}

ImageManipConfig& ImageManipConfig::addTransformAffine(std::array<float, 4> matrix) {
    const auto guard = lock();
    operations.emplace_back(Affine{matrix});
    return *this;
}

ImageManipConfig& ImageManipConfig::addTransformPerspective(std::array<float, 9> matrix) {
    const auto guard = lock();
    operations.emplace_back(Perspective{matrix});
    return *this;
}

// One flag covers both point sets, so src and dst have to be in the same units.
ImageManipConfig& ImageManipConfig::addTransformFourPoints(std::array<Point2f, 4> src, std::array<Point2f, 4> dst, bool normalizedCoords) {
    const auto guard = lock();
    operations.emplace_back(FourPoints{src, dst, normalizedCoords});
    return *this;
}

ImageManipConfig& ImageManipConfig::setColormap(Colormap newColormap) {
    const auto guard = lock();
    colormap = newColormap;
    return *this;
}

// All three components are checked before the assignment, so (10, 20, 300) throws and leaves the
// old colour whole.
ImageManipConfig& ImageManipConfig::setBackgroundColor(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    const auto guard = lock();
    checkColorComponent(red);
    checkColorComponent(green);
    checkColorComponent(blue);
    background = {red, green, blue};
    return *this;
}

// Gives a grey. The inner call takes the lock again while it is held here, which requires a
// re-entrant lock.
ImageManipConfig& ImageManipConfig::setBackgroundColor(std::uint32_t val) {
    const auto guard = lock();
    return setBackgroundColor(val, val, val);
}

ImageManipConfig& ImageManipConfig::setOutputSize(std::uint32_t w, std::uint32_t h, ResizeMode mode) {
    // 0 leaves a side to the aspect ratio; any other side is bounded as the frame it sizes.
    if(w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE) {
        // Thrown before the first assignment, so a refused size leaves size and mode as they were.
        // A side equal to MAX_IMAGE_SIDE passes.
        throw std::invalid_argument(fmt::format("ImageManipConfig: the output size {}x{} is larger than {} on a side", w, h, MAX_IMAGE_SIDE));
    }
    // Size and mode change under one lock, so a reader holding it cannot see the new width with
    // the old mode.
    const auto guard = lock();
    outputWidth = w;
    outputHeight = h;
    resizeMode = mode;
    return *this;
}

ImageManipConfig& ImageManipConfig::setOutputCenter(bool c) {
    const auto guard = lock();
    center = c;
    return *this;
}

ImageManipConfig& ImageManipConfig::setReusePreviousImage(bool reuse) {
    const auto guard = lock();
    reusePreviousImage = reuse;
    return *this;
}

ImageManipConfig& ImageManipConfig::setSkipCurrentImage(bool skip) {
    const auto guard = lock();
    skipCurrentImage = skip;
    return *this;
}

// A type without a name is accepted too; str then shows its number.
ImageManipConfig& ImageManipConfig::setFrameType(FrameType frameType) {
    const auto guard = lock();
    outputFrameType = frameType;
    return *this;
}

ImageManipConfig& ImageManipConfig::setUndistort(bool newUndistort) {
    const auto guard = lock();
    undistort = newUndistort;
    return *this;
}

}  // namespace vnt
