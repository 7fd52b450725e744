/*
 * Keeps an image's pixel bytes together with the layout, times, camera settings and coordinate
 * transformation that go with them. Pixel memory can be shared, so setFrame, setCvFrame and
 * copyDataFrom write through writeData, which changes bytes in place only for a sole holder, while
 * getCvFrame converts from a snapshot outside the lock. fb describes the stored pixels and
 * sourceFb the image they came from; the remap methods convert coordinates between the two.
 * Methods call each other with the lock held, so it must stay re-entrant.
 */
#include "vantrel/messages/image/ImgFrame.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/BufferMetadata.hpp"
#include "messages/image/FrameSpecs.hpp"
#include "vantrel/messages/image/DepthColorization.hpp"
#include "vantrel/messages/image/FrameConversion.hpp"

namespace vnt {

namespace {

// The key names are shared with specsFromJson, which requires every one of them, so a key renamed
// or dropped here breaks reading.
nlohmann::json specsToJson(const ImgFrame::Specs& s) {
    return {{"type", static_cast<std::int32_t>(s.type)},
            {"width", s.width},
            {"height", s.height},
            {"stride", s.stride},
            {"bytesPP", s.bytesPP},
            {"p1Offset", s.p1Offset},
            {"p2Offset", s.p2Offset},
            {"p3Offset", s.p3Offset}};
}

// A missing key or a value of the wrong kind throws, and deserializeProto turns that into its own
// error. The type number is cast without a check, so an unknown one is kept as read.
ImgFrame::Specs specsFromJson(const nlohmann::json& j) {
    ImgFrame::Specs s;
    s.type = static_cast<ImgFrame::Type>(j.at("type").get<std::int32_t>());
    s.width = j.at("width").get<std::uint32_t>();
    s.height = j.at("height").get<std::uint32_t>();
    s.stride = j.at("stride").get<std::uint32_t>();
    s.bytesPP = j.at("bytesPP").get<std::uint32_t>();
    s.p1Offset = j.at("p1Offset").get<std::uint32_t>();
    s.p2Offset = j.at("p2Offset").get<std::uint32_t>();
    s.p3Offset = j.at("p3Offset").get<std::uint32_t>();
    return s;
}

nlohmann::json cameraToJson(const ImgFrame::CameraSettings& c) {
    return {{"exposureTimeUs", c.exposureTimeUs},
            {"sensitivityIso", c.sensitivityIso},
            {"lensPosition", c.lensPosition},
            {"wbColorTemp", c.wbColorTemp},
            {"lensPositionRaw", c.lensPositionRaw},
            {"fsync", static_cast<std::int32_t>(c.fsync)},
            {"sensorMode", c.sensorMode},
            {"fps", c.fps},
            {"sensorTemperatureC", c.sensorTemperatureC ? nlohmann::json(*c.sensorTemperatureC) : nlohmann::json(nullptr)}};
}

ImgFrame::CameraSettings cameraFromJson(const nlohmann::json& j) {
    ImgFrame::CameraSettings c;
    c.exposureTimeUs = j.at("exposureTimeUs").get<std::int32_t>();
    c.sensitivityIso = j.at("sensitivityIso").get<std::int32_t>();
    c.lensPosition = j.at("lensPosition").get<std::int32_t>();
    c.wbColorTemp = j.at("wbColorTemp").get<std::int32_t>();
    c.lensPositionRaw = j.at("lensPositionRaw").get<float>();
    c.fsync = static_cast<ImgFrame::Fsync>(j.at("fsync").get<std::int32_t>());
    c.sensorMode = j.at("sensorMode").get<std::int32_t>();
    c.fps = j.at("fps").get<float>();
    // The key has to be present even without a reading: cameraToJson writes null for an absent
    // temperature, and here null leaves the optional empty.
    if(!j.at("sensorTemperatureC").is_null()) c.sensorTemperatureC = j.at("sensorTemperatureC").get<float>();
    return c;
}

// The given time is the end of the exposure, so earlier points are found by subtracting. The cast
// comes before the halving to keep fractions: on a nanosecond clock 5 microseconds become 5000 and
// then 2500, where halving first would round down to 2 microseconds.
template <class TimePoint>
TimePoint shiftToExposure(TimePoint end, std::chrono::microseconds exposure, CameraExposureOffset offset) {
    switch(offset) {
        case CameraExposureOffset::START:
            return end - std::chrono::duration_cast<typename TimePoint::duration>(exposure);
        case CameraExposureOffset::MIDDLE:
            return end - std::chrono::duration_cast<typename TimePoint::duration>(exposure) / 2;
        case CameraExposureOffset::END:
            break;
    }
    return end;
}

// The box holds left, top, right and bottom, so {10, 20, 50, 80} becomes a rectangle at (10, 20)
// sized 40 by 60. A rectangle turned by a transformation therefore grows to its enclosing box. The
// normalized flag is taken from like, the rectangle the caller passed in.
Rect boundingRect(const RotatedRect& r, const Rect& like) {
    const auto box = r.getOuterRect();
    if(like.isNormalized()) return Rect(box[0], box[1], box[2] - box[0], box[3] - box[1], true);
    return Rect(box[0], box[1], box[2] - box[0], box[3] - box[1], false);
}

}  // namespace

ImgFrame::ImgFrame(std::size_t size) : Buffer(size) {}

ImgFrame::~ImgFrame() = default;

// ---- Serialisation ----

nlohmann::json ImgFrame::metadataJson() const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["fb"] = specsToJson(fb);
    j["sourceFb"] = specsToJson(sourceFb);
    j["cam"] = cameraToJson(cam);
    j["category"] = category;
    j["instanceNum"] = instanceNum;
    j["event"] = static_cast<std::int32_t>(event);
    j["transformation"] = transformation;
    return j;
}

void ImgFrame::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    const std::string text = metadataJson().dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

std::vector<std::uint8_t> ImgFrame::serializeProto(bool metadataOnly) const {
    const auto guard = lock();
    return encodeEnvelope(DatatypeEnum::ImgFrame, metadataJson(), getRecordData(), metadataOnly);
}

void ImgFrame::deserializeProto(const std::vector<std::uint8_t>& bytes) {
    Envelope envelope = decodeEnvelope(bytes, DatatypeEnum::ImgFrame);
    // Everything is read into a copy first: a malformed message leaves the frame as it was.
    ImgFrame read;
    try {
        const nlohmann::json& j = envelope.metadata;
        detail::readBufferMetadata(read, j);
        read.fb = specsFromJson(j.at("fb"));
        read.sourceFb = specsFromJson(j.at("sourceFb"));
        read.cam = cameraFromJson(j.at("cam"));
        read.category = j.at("category").get<std::uint32_t>();
        read.instanceNum = j.at("instanceNum").get<std::uint32_t>();
        read.event = static_cast<FrameEvent>(j.at("event").get<std::int32_t>());
        read.transformation = j.at("transformation").get<ImgTransformation>();
    } catch(const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("Serialized ImgFrame has malformed metadata: ") + e.what());
    }
    const auto guard = lock();
    read.data = data;  // replaced below only when the message carries data
    *this = std::move(read);
    // Has to follow the move, which overwrites data. A message without pixels thus keeps the
    // memory the frame already had.
    if(envelope.hasData) setData(std::move(envelope.data));
}

// The list is fixed text, so a field added to metadataJson has to be added here by hand.
std::vector<std::uint8_t> ImgFrame::serializeSchema() const {
    const std::string text =
        R"({"message":"ImgFrame","fields":["sequenceNum","ts","tsDevice","tsSystem","fb","sourceFb","cam","category","instanceNum","event","transformation"],"data":"bytes"})";
    return {text.begin(), text.end()};
}

std::string ImgFrame::str() const {
    const auto guard = lock();
    const std::string_view name = frameTypeName(fb.type);
    return fmt::format("ImgFrame(sequenceNum={}, width={}, height={}, type={}, size={})", sequenceNum, fb.width, fb.height,
                       name.empty() ? std::to_string(frameTypeValue(fb.type)) : std::string(name), data->getSize());
}

// ---- Timestamps ----

Buffer::SteadyTimePoint ImgFrame::getTimestamp(CameraExposureOffset offset) const {
    const auto guard = lock();
    return shiftToExposure(ts, getExposureTime(), offset);
}

Buffer::SteadyTimePoint ImgFrame::getTimestampDevice(CameraExposureOffset offset) const {
    const auto guard = lock();
    return shiftToExposure(tsDevice, getExposureTime(), offset);
}

// Gives no value when the frame has no system time, so callers must test the result.
std::optional<Buffer::SystemTimePoint> ImgFrame::getTimestampSystem(CameraExposureOffset offset) const {
    const auto guard = lock();
    if(!tsSystem) return std::nullopt;
    return shiftToExposure(*tsSystem, getExposureTime(), offset);
}

// ---- Geometry and settings ----

std::uint32_t ImgFrame::getPlaneStride(int planeIndex) const {
    // The result is the byte distance from one plane's start to the next, not the length of a
    // line. With stride 640, height 480, p1Offset 0 and p2Offset 307200, plane 0 gives 307200.
    // Where the offsets do not increase, or for an index other than 0 and 1, stride times height
    // is used.
    const auto guard = lock();
    std::uint64_t lineStride = fb.stride;
    if(lineStride == 0) {
        try {
            lineStride = packedFrameStride(fb.type, fb.width);
        } catch(const std::exception&) {
            lineStride = fb.width;  // a type without a layout: one byte per pixel
        }
    }
    // Computed in 64 bits, as stride times height can pass 32 bits, and capped on return: 65536 by
    // 65536 is 4294967296 and comes back as 4294967295.
    const std::uint64_t whole = lineStride * fb.height;
    std::int64_t distance = 0;
    // Subtracted as signed numbers: unsigned, a p2Offset below p1Offset would wrap to a huge
    // distance instead of falling back to whole.
    if(planeIndex == 0) distance = static_cast<std::int64_t>(fb.p2Offset) - fb.p1Offset;
    if(planeIndex == 1) distance = static_cast<std::int64_t>(fb.p3Offset) - fb.p2Offset;
    const std::uint64_t result = distance > 0 ? static_cast<std::uint64_t>(distance) : whole;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(result, std::numeric_limits<std::uint32_t>::max()));
}

// Divides the distance between planes by the line length, so padding lines count: a distance of
// 320000 at stride 640 gives 500 rows even when the height is 480.
std::uint32_t ImgFrame::getPlaneHeight() const {
    const auto guard = lock();
    const std::uint32_t planeStride = getPlaneStride(0);
    std::uint64_t lineStride = fb.stride;
    if(lineStride == 0) {
        try {
            lineStride = packedFrameStride(fb.type, fb.width);
        } catch(const std::exception&) {
            lineStride = fb.width;
        }
    }
    // Stride and width may both be 0, which would otherwise divide by zero.
    return lineStride == 0 ? 0 : static_cast<std::uint32_t>(planeStride / lineStride);
}

float ImgFrame::getBytesPerPixel() const {
    const auto guard = lock();
    return static_cast<float>(frameBytesPerPixel(fb.type));
}

float ImgFrame::getSourceHFov() const {
    const auto guard = lock();
    return transformation.getHFov(true);
}

float ImgFrame::getSourceVFov() const {
    const auto guard = lock();
    return transformation.getVFov(true);
}

float ImgFrame::getSourceDFov() const {
    const auto guard = lock();
    return transformation.getDFov(true);
}

// Both sizes of the transformation must equal those in fb and sourceFb. Narrowing a frame from 640
// to 320 with setWidth alone makes this false until a matching transformation is set.
bool ImgFrame::validateTransformations() const {
    const auto guard = lock();
    if(!transformation.isValid()) return false;
    const auto size = transformation.getSize();
    const auto sourceSize = transformation.getSourceSize();
    return size.first == fb.width && size.second == fb.height && sourceSize.first == sourceFb.width
           && sourceSize.second == sourceFb.height;
}

ImgFrame& ImgFrame::setInstanceNum(std::uint32_t instance) {
    const auto guard = lock();
    instanceNum = instance;
    return *this;
}

ImgFrame& ImgFrame::setCategory(std::uint32_t newCategory) {
    const auto guard = lock();
    category = newCategory;
    return *this;
}

// Stride, plane offsets and transformation are left as they are, so a caller changing the layout
// has to set those too.
ImgFrame& ImgFrame::setWidth(std::uint32_t width) {
    const auto guard = lock();
    fb.width = width;
    return *this;
}

ImgFrame& ImgFrame::setStride(std::uint32_t stride) {
    const auto guard = lock();
    fb.stride = stride;
    return *this;
}

ImgFrame& ImgFrame::setHeight(std::uint32_t height) {
    const auto guard = lock();
    fb.height = height;
    return *this;
}

ImgFrame& ImgFrame::setSize(std::uint32_t width, std::uint32_t height) {
    const auto guard = lock();
    fb.width = width;
    fb.height = height;
    return *this;
}

ImgFrame& ImgFrame::setSize(std::pair<std::uint32_t, std::uint32_t> size) {
    const auto guard = lock();
    return setSize(size.first, size.second);
}

// Keeps bytesPP in step with the type; stride and plane offsets are left alone.
ImgFrame& ImgFrame::setType(Type type) {
    const auto guard = lock();
    fb.type = type;
    fb.bytesPP = static_cast<std::uint32_t>(frameTypeToBpp(type));
    return *this;
}

ImgFrame& ImgFrame::setTransformation(const ImgTransformation& newTransformation) {
    const auto guard = lock();
    transformation = newTransformation;
    return *this;
}

ImgFrame& ImgFrame::setSourceSize(std::uint32_t width, std::uint32_t height) {
    const auto guard = lock();
    sourceFb.width = width;
    sourceFb.height = height;
    return *this;
}

ImgFrame& ImgFrame::setSourceSize(std::pair<std::uint32_t, std::uint32_t> size) {
    const auto guard = lock();
    return setSourceSize(size.first, size.second);
}

// Takes over layout, times and settings but no pixels, so fb may describe bytes that data does not
// hold until the pixels are copied as well.
ImgFrame& ImgFrame::setMetadata(const ImgFrame& sourceFrame) {
    if(&sourceFrame == this) return *this;
    // Copied under the source's lock into a frame nobody else sees, then taken over under this one.
    ImgFrame read;
    {
        const auto source = sourceFrame.lock();
        read.sequenceNum = sourceFrame.sequenceNum;
        read.ts = sourceFrame.ts;
        read.tsDevice = sourceFrame.tsDevice;
        read.tsSystem = sourceFrame.tsSystem;
        read.fb = sourceFrame.fb;
        read.sourceFb = sourceFrame.sourceFb;
        read.cam = sourceFrame.cam;
        read.category = sourceFrame.category;
        read.instanceNum = sourceFrame.instanceNum;
        read.event = sourceFrame.event;
        read.transformation = sourceFrame.transformation;
    }
    // The source's lock is already released here. Holding both at once could deadlock two threads
    // copying between the same frames in opposite directions.
    const auto guard = lock();
    sequenceNum = read.sequenceNum;
    ts = read.ts;
    tsDevice = read.tsDevice;
    tsSystem = read.tsSystem;
    fb = read.fb;
    sourceFb = read.sourceFb;
    cam = read.cam;
    category = read.category;
    instanceNum = read.instanceNum;
    event = read.event;
    transformation = std::move(read.transformation);
    return *this;
}

// The caller must hold the lock, because the sole-holder test and the write belong together. The
// writer gets exactly size bytes and has to fill them: they are the old pixels when memory is
// reused and zeros in a new buffer.
template <class Writer>
void ImgFrame::writeData(std::size_t size, Writer&& write) {
    // Shared memory (a NumPy view, another message, a reader copying without
    // the interpreter lock) must not change under its other holders.
    if(data && data.use_count() == 1 && data->getSize() == size) {
        write(data->getData());
        return;
    }
    // The frame keeps its old memory until the new bytes are complete, so a writer that throws on
    // this path changes nothing.
    std::vector<std::uint8_t> bytes(size);
    write(std::span<std::uint8_t>(bytes));
    setData(std::move(bytes));
}

ImgFrame& ImgFrame::copyDataFrom(const ImgFrame& sourceFrame) {
    if(&sourceFrame == this) return *this;
    // Hold the source's memory: it may be this frame's memory too. Memory is
    // never changed in place while shared, so the bytes stay as they are.
    const std::shared_ptr<const Memory> source = sourceFrame.shareData();
    const std::span<const std::uint8_t> bytes = source->getData();
    const auto guard = lock();
    // Both frames already share this memory, so there is nothing to copy.
    if(source == data) return *this;
    writeData(bytes.size(), [&](std::span<std::uint8_t> out) {
        // An empty span may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if(!bytes.empty()) std::memcpy(out.data(), bytes.data(), bytes.size());
    });
    return *this;
}

std::shared_ptr<ImgFrame> ImgFrame::clone() const {
    const auto guard = lock();
    auto copy = std::make_shared<ImgFrame>(*this);
    copy->setData(std::as_const(*data).getData());
    return copy;
}

// ---- Remapping ----

ImgTransformation ImgFrame::remapTransformation() const {
    const auto guard = lock();
    if(transformation.isValid()) return transformation;
    if(fb.width == 0 || fb.height == 0 || sourceFb.width == 0 || sourceFb.height == 0) {
        throw std::runtime_error(
            "ImgFrame: cannot remap, the frame has no valid transformation and its size or source size is not set");
    }
    // This fallback assumes that the frame is its source merely resized. A source of 1920x1080 and
    // a frame of 640x360 give a factor of 1/3 each way, so the source point (960, 540) lands on
    // (320, 180).
    ImgTransformation scaling(sourceFb.width, sourceFb.height, sourceFb.width, sourceFb.height);
    scaling.addScale(static_cast<float>(fb.width) / static_cast<float>(sourceFb.width),
                     static_cast<float>(fb.height) / static_cast<float>(sourceFb.height));
    scaling.setSize(fb.width, fb.height);
    return scaling;
}

Point2f ImgFrame::remapPointFromSource(const Point2f& point) const {
    const auto guard = lock();
    return remapTransformation().transformPoint(point);
}

Point2f ImgFrame::remapPointToSource(const Point2f& point) const {
    const auto guard = lock();
    return remapTransformation().invTransformPoint(point);
}

Rect ImgFrame::remapRectFromSource(const Rect& rect) const {
    const auto guard = lock();
    return boundingRect(remapTransformation().transformRect(RotatedRect(rect)), rect);
}

Rect ImgFrame::remapRectToSource(const Rect& rect) const {
    const auto guard = lock();
    return boundingRect(remapTransformation().invTransformRect(RotatedRect(rect)), rect);
}

// Takes no lock itself: each remapTransformation call locks its own frame and returns a value, so
// the two locks are not held together here.
Point2f ImgFrame::remapPointBetweenFrames(const Point2f& originPoint, const ImgFrame& originFrame, const ImgFrame& destFrame) {
    return originFrame.remapTransformation().remapPointTo(destFrame.remapTransformation(), originPoint);
}

Rect ImgFrame::remapRectBetweenFrames(const Rect& originRect, const ImgFrame& originFrame, const ImgFrame& destFrame) {
    return boundingRect(originFrame.remapTransformation().remapRectTo(destFrame.remapTransformation(), RotatedRect(originRect)), originRect);
}

// ---- Pixels ----

FrameGeometry ImgFrame::getGeometry() const {
    const auto guard = lock();
    return FrameGeometry{fb.type, fb.width, fb.height, fb.stride, fb.p1Offset, fb.p2Offset, fb.p3Offset};
}

// Both are read under one lock, so they belong to the same moment. Holding the pointer raises the
// use count, which makes writeData write to a new buffer, so the bytes stay fixed after the lock
// is gone.
std::pair<FrameGeometry, std::shared_ptr<const Memory>> ImgFrame::pixelSnapshot() const {
    const auto guard = lock();
    return {getGeometry(), data};
}

cv::Mat ImgFrame::getFrame(bool copy) const {
    const auto guard = lock();
    const cv::Mat view = getFrameView(getGeometry(), std::as_const(*data).getData());
    // With copy set, the caller gets pixels of its own, untouched by later writes to the frame.
    return copy ? view.clone() : view;
}

// Replaces the bytes only; type, size and stride have to be set separately to match.
ImgFrame& ImgFrame::setFrame(cv::Mat frame) {
    const auto guard = lock();
    if(frame.empty()) {
        setData(std::vector<std::uint8_t>{});
        return *this;
    }
    const std::size_t size = frame.total() * frame.elemSize();
    writeData(size, [&frame](std::span<std::uint8_t> out) {
        // Rows of a Mat cut out of a larger one have gaps between them, and a single memcpy would
        // carry the gaps along.
        if(frame.isContinuous()) {
            std::memcpy(out.data(), frame.data, out.size());
            return;
        }
        const std::vector<std::uint8_t> bytes = copyMatBytes(frame);
        std::memcpy(out.data(), bytes.data(), bytes.size());
    });
    return *this;
}

cv::Mat ImgFrame::getCvFrame(cv::MatAllocator* allocator) const {
    // Converted outside the lock (the allocator may call out): the snapshot's
    // memory is shared, so no writer changes it in place meanwhile.
    const auto [geometry, memory] = pixelSnapshot();
    return convertToCvFrame(geometry, memory->getData(), allocator);
}

ImgFrame& ImgFrame::setCvFrame(cv::Mat frame, Type type) {
    const auto guard = lock();
    // OpenCV sets rows and cols to -1 for more than two dimensions, which the unsigned casts below
    // would turn into 4294967295.
    if(frame.dims > 2) {
        throw std::runtime_error("setCvFrame: the image has " + std::to_string(frame.dims)
                                 + " dimensions; a frame takes a two-dimensional image");
    }
    const auto cols = static_cast<std::uint32_t>(frame.empty() ? 0 : frame.cols);
    const auto rows = static_cast<std::uint32_t>(frame.empty() ? 0 : frame.rows);
    const FrameGeometry geometry = packedFrameGeometry(type, cols, rows);  // refuses types it cannot write
    const std::size_t size = packedFrameSize(type, cols, rows);
    writeData(size, [&](std::span<std::uint8_t> out) { convertFromCvFrameInto(frame, geometry, out); });
    // Set last, so the old layout stays if the conversion throws. Any stride and offsets set
    // earlier give way to those of the packed image.
    fb = frameSpecs(geometry);
    return *this;
}

// ---- Depth colourisation of frames ----

ImgFrame utility::colorizeDepthFrame(const ImgFrame& frame, float minDepth, float maxDepth, cv::ColormapTypes colormap, bool useLog) {
    const auto [geometry, memory] = frame.pixelSnapshot();
    PackedFrame colored = colorizeDepthFrame(geometry, memory->getData(), minDepth, maxDepth, colormap, useLog);
    ImgFrame result;
    result.setMetadata(frame);
    result.setData(std::move(colored.data));
    // Has to follow setMetadata, which copied the depth frame's fb; the pixels now have the layout
    // of the coloured image.
    result.fb = frameSpecs(colored.geometry);
    return result;
}

}  // namespace vnt
