/*
 * Keeps a point cloud as packed records in one byte buffer, 12 bytes for x, y and z or 16 with a
 * colour, and converts it to and from vectors, split arrays, JSON and envelopes. The color flag
 * decides how the bytes are divided into records, so flag and buffer must agree. The point setters
 * go through installPoints, which gets memory from recordBytes, sets color and adjusts width and
 * height before the records are copied in. The bounding box isn't part of that path: it changes
 * through updateBoundingBox, its own setters or deserializeProto.
 */
#include "vantrel/messages/other/PointCloudData.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/BufferMetadata.hpp"

namespace vnt {

// The bulk copies below move whole arrays of these structs to and from the buffer. Padding would
// shift every record after the first, so a build with other sizes stops here.
static_assert(sizeof(Point3f) == 12 && sizeof(Point3fRGBA) == 16, "point records are packed");

namespace {

// Point sets of a few megabytes and more are read and written in long
// streams: on huge pages the processor's prefetchers run on across them
// instead of stopping at every 4 KiB page boundary (NumPy asks the same for its
// own large arrays, the other side of every copy in or out).
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// The limit itself takes the huge-page path: 4194304 bytes are aligned, 4194303 come from malloc.
constexpr std::size_t kHugeFrom = std::size_t{4} << 20;

// Both malloc and aligned_alloc memory must go back through free; the default deleter of the array
// pointer would call delete[].
struct FreeRecords {
    void operator()(std::uint8_t* bytes) const {
        std::free(bytes);
    }
};

std::unique_ptr<std::uint8_t[], FreeRecords> allocateRecords(std::size_t size) {
    if(size < kHugeFrom) {
        // malloc(0) may return null, which the next line would take for a failure, so an empty
        // cloud asks for one byte.
        auto* bytes = static_cast<std::uint8_t*>(std::malloc(std::max<std::size_t>(size, 1)));
        if(bytes == nullptr) throw std::bad_alloc();
        return std::unique_ptr<std::uint8_t[], FreeRecords>(bytes);
    }
    // Rounds up to whole huge pages, which gives aligned_alloc a multiple of its alignment and
    // lets the advice cover complete pages: 5 MiB becomes 6 MiB, and 4 MiB stays as it is.
    const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    auto* bytes = static_cast<std::uint8_t*>(std::aligned_alloc(kHugePage, rounded));
    if(bytes == nullptr) throw std::bad_alloc();
#if defined(__linux__)
    madvise(bytes, rounded, MADV_HUGEPAGE);  // advice only: without it the pages are ordinary ones
#endif
    return std::unique_ptr<std::uint8_t[], FreeRecords>(bytes);
}

// The bytes of a new point set: written in full right after allocation, so
// they are not zeroed first (a cloud of a million points would pay for it).
class RecordMemory final : public Memory {
   public:
    // The capacity is the size asked for; extra bytes from rounding up are not counted in it.
    explicit RecordMemory(std::size_t size) : bytes_(allocateRecords(size)), size_(size), capacity_(size) {}
    std::span<std::uint8_t> getData() override { return {bytes_.get(), size_}; }
    std::span<const std::uint8_t> getData() const override { return {bytes_.get(), size_}; }
    std::size_t getMaxSize() const override { return capacity_; }
    // Changes just the visible length. No bytes are moved or cleared, and after shrinking the
    // memory can grow again up to its capacity.
    void setSize(std::size_t size) override {
        if(size > capacity_) {
            throw std::length_error(fmt::format("Point memory of {} bytes cannot hold {} bytes", capacity_, size));
        }
        size_ = size;
    }

   private:
    std::unique_ptr<std::uint8_t[], FreeRecords> bytes_;
    std::size_t size_;
    std::size_t capacity_;
};

}  // namespace

PointCloudData::~PointCloudData() = default;

std::span<std::uint8_t> PointCloudData::recordBytes(std::size_t size) {
    // A cloud refilled with about as many points (a stream of clouds) writes over its own
    // records when nothing else holds them: a new buffer each time is cold memory, and the
    // old one stays in the caches' way until it is dropped.
    auto* own = dynamic_cast<RecordMemory*>(data.get());
    // A use count of 1 means no other owner would see its records overwritten. The last test keeps
    // a small cloud from holding on to a large block: with a capacity of 1600 bytes, sizes 800 to
    // 1600 reuse it and 799 allocates. If there is no buffer yet, or it is another kind of Memory,
    // the cast gave null and a new one is made.
    if(own != nullptr && data.use_count() == 1 && size <= own->getMaxSize() && own->getMaxSize() / 2 <= size) {
        own->setSize(size);
        return own->getData();
    }
    auto memory = std::make_shared<RecordMemory>(size);
    // The span is taken before the move, which leaves memory null. It stays valid because the
    // records themselves don't move when ownership passes to data.
    const std::span<std::uint8_t> bytes = memory->getData();
    data = std::move(memory);
    return bytes;
}

// Common first step of the point setters, which call it with the lock held. The returned bytes are
// uninitialised or still hold old points, so the caller has to fill all of them.
std::span<std::uint8_t> PointCloudData::installPoints(std::size_t count, std::size_t recordSize) {
    // A cloud without a matching shape is stored as one row, so its count must fit the 32-bit
    // width. The test comes before any member changes.
    if(count > std::numeric_limits<std::uint32_t>::max()) {
        throw std::invalid_argument(fmt::format("A point cloud holds at most {} points, not {}", std::numeric_limits<std::uint32_t>::max(), count));
    }
    const std::span<std::uint8_t> bytes = recordBytes(count * recordSize);
    color = recordSize == kColorPointSize;
    // A shape that still fits is kept: 640 by 480 survives a new set of 307200 points, while
    // 307199 points become one row of 307199. The product is taken in 64 bits so that it can't
    // wrap and match by accident.
    if(static_cast<std::uint64_t>(width) * height != count) {
        width = static_cast<std::uint32_t>(count);
        height = 1;
    }
    return bytes;
}

std::size_t PointCloudData::getPointCount() const {
    const auto guard = lock();
    // The count comes from the bytes and not from width and height. The division rounds down, so
    // an incomplete record at the end isn't counted.
    return getData().size() / (color ? kColorPointSize : kPointSize);
}

std::vector<Point3f> PointCloudData::getPoints() const {
    const auto guard = lock();
    const std::span<const std::uint8_t> bytes = getData();
    const std::size_t recordSize = color ? kColorPointSize : kPointSize;
    std::vector<Point3f> points(bytes.size() / recordSize);
    // Copies the first 12 bytes of each record, so a coloured cloud works too and its colours are
    // skipped: with 16-byte records, point 2 is read from offset 32.
    for(std::size_t i = 0; i < points.size(); ++i) std::memcpy(&points[i], bytes.data() + i * recordSize, sizeof(Point3f));
    return points;
}

std::vector<Point3fRGBA> PointCloudData::getPointsRGB() const {
    const auto guard = lock();
    // Records without colour are 12 bytes long, so reading them as 16-byte ones would mix up
    // neighbouring points.
    if(!color) throw std::runtime_error("PointCloudData does not contain color data");
    const std::span<const std::uint8_t> bytes = getData();
    std::vector<Point3fRGBA> points(bytes.size() / kColorPointSize);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if(!points.empty()) std::memcpy(points.data(), bytes.data(), points.size() * kColorPointSize);
    return points;
}

PointCloudData& PointCloudData::setPoints(std::span<const Point3f> points) {
    const auto guard = lock();
    // The source must lie outside this cloud's own buffer, because installPoints may reuse or
    // release that buffer before the copy.
    const std::span<std::uint8_t> bytes = installPoints(points.size(), kPointSize);
    if(!points.empty()) std::memcpy(bytes.data(), points.data(), bytes.size());
    return *this;
}

PointCloudData& PointCloudData::setPointsRGB(std::span<const Point3fRGBA> points) {
    const auto guard = lock();
    // Passing the colour record size is also what sets color to true.
    const std::span<std::uint8_t> bytes = installPoints(points.size(), kColorPointSize);
    if(!points.empty()) std::memcpy(bytes.data(), points.data(), bytes.size());
    return *this;
}

PointCloudData& PointCloudData::setPointsRGB(std::span<const Point3f> points, std::span<const std::array<std::uint8_t, 4>> colors) {
    const auto guard = lock();
    // Compared before installPoints, so a mismatch throws with the old cloud intact;
    // joinColorRecords takes one count for both inputs.
    if(points.size() != colors.size()) {
        throw std::invalid_argument(fmt::format("{} points but {} colors", points.size(), colors.size()));
    }
    std::uint8_t* out = installPoints(points.size(), kColorPointSize).data();
    joinColorRecords(reinterpret_cast<const float*>(points.data()), reinterpret_cast<const std::uint8_t*>(colors.data()), points.size(), out);
    return *this;
}

// Four records are four 16-byte lanes (x, y, z, colour); shuffles move them
// between the interleaved and the packed layouts without touching the bits.
void PointCloudData::splitColorRecords(const std::uint8_t* records, std::size_t count, float* xyz, std::uint8_t* rgba) {
    // Both loops share i: the vector loop takes groups of four and the plain loop finishes the
    // rest. Ten points mean two groups, then points 8 and 9 singly; without SSE2 the plain loop
    // does them all.
    std::size_t i = 0;
#if defined(__SSE2__)
    for(; i + 4 <= count; i += 4) {
        const auto* in = reinterpret_cast<const float*>(records + i * kColorPointSize);
        // Unaligned loads and stores are used throughout, so the caller's arrays need no 16-byte
        // alignment.
        const __m128 r0 = _mm_loadu_ps(in), r1 = _mm_loadu_ps(in + 4), r2 = _mm_loadu_ps(in + 8), r3 = _mm_loadu_ps(in + 12);
        const __m128 z0x1 = _mm_shuffle_ps(r0, r1, _MM_SHUFFLE(0, 0, 2, 2));  // z0 z0 x1 x1
        const __m128 z2x3 = _mm_shuffle_ps(r2, r3, _MM_SHUFFLE(0, 0, 2, 2));  // z2 z2 x3 x3
        // Four points fill twelve floats, hence three stores of four: the group at i = 4 starts at
        // float 12.
        float* out = xyz + 3 * i;
        _mm_storeu_ps(out, _mm_shuffle_ps(r0, z0x1, _MM_SHUFFLE(2, 0, 1, 0)));      // x0 y0 z0 x1
        _mm_storeu_ps(out + 4, _mm_shuffle_ps(r1, r2, _MM_SHUFFLE(1, 0, 2, 1)));    // y1 z1 x2 y2
        _mm_storeu_ps(out + 8, _mm_shuffle_ps(z2x3, r3, _MM_SHUFFLE(2, 1, 2, 0)));  // z2 x3 y3 z3
        // unpackhi yields z0 z1 c0 c1 and z2 z3 c2 c3. movehl puts the upper half of its second
        // argument first, so the result is c0 c1 c2 c3 and the argument order matters.
        const __m128 colours = _mm_movehl_ps(_mm_unpackhi_ps(r2, r3), _mm_unpackhi_ps(r0, r1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rgba + 4 * i), _mm_castps_si128(colours));
    }
#endif
    for(; i < count; ++i) {
        std::memcpy(xyz + 3 * i, records + i * kColorPointSize, sizeof(Point3f));
        std::memcpy(rgba + 4 * i, records + i * kColorPointSize + sizeof(Point3f), 4);
    }
}

// Inverse of splitColorRecords. The output needs room for 16 bytes per point.
void PointCloudData::joinColorRecords(const float* xyz, const std::uint8_t* rgba, std::size_t count, std::uint8_t* records) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for(; i + 4 <= count; i += 4) {
        const float* in = xyz + 3 * i;
        const __m128 a = _mm_loadu_ps(in), b = _mm_loadu_ps(in + 4), c = _mm_loadu_ps(in + 8);  // x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3
        // Colours are only relabelled as floats for the shuffles. No arithmetic touches them, so
        // any byte pattern passes through unchanged.
        const __m128 colours = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + 4 * i)));
        const __m128 z0c0 = _mm_shuffle_ps(a, colours, _MM_SHUFFLE(0, 0, 2, 2));  // z0 z0 c0 c0
        const __m128 x1y1 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 3, 3));        // x1 x1 y1 y1
        const __m128 z1c1 = _mm_shuffle_ps(b, colours, _MM_SHUFFLE(1, 1, 1, 1));  // z1 z1 c1 c1
        const __m128 z2c2 = _mm_shuffle_ps(c, colours, _MM_SHUFFLE(2, 2, 0, 0));  // z2 z2 c2 c2
        const __m128 z3c3 = _mm_shuffle_ps(c, colours, _MM_SHUFFLE(3, 3, 3, 3));  // z3 z3 c3 c3
        auto* out = reinterpret_cast<float*>(records + i * kColorPointSize);
        // Each store writes one complete record: x0 y0 z0 c0 here, then points 1, 2 and 3. The
        // helper vectors hold every value twice, so lanes 0 and 2 pick one of each.
        _mm_storeu_ps(out, _mm_shuffle_ps(a, z0c0, _MM_SHUFFLE(2, 0, 1, 0)));
        _mm_storeu_ps(out + 4, _mm_shuffle_ps(x1y1, z1c1, _MM_SHUFFLE(2, 0, 2, 0)));
        _mm_storeu_ps(out + 8, _mm_shuffle_ps(b, z2c2, _MM_SHUFFLE(2, 0, 3, 2)));
        _mm_storeu_ps(out + 12, _mm_shuffle_ps(c, z3c3, _MM_SHUFFLE(2, 0, 2, 1)));
    }
#endif
    for(; i < count; ++i) {
        std::memcpy(records + i * kColorPointSize, xyz + 3 * i, sizeof(Point3f));
        std::memcpy(records + i * kColorPointSize + sizeof(Point3f), rgba + 4 * i, 4);
    }
}

PointCloudData& PointCloudData::updateBoundingBox() {
    const auto guard = lock();
    const std::span<const std::uint8_t> bytes = getData();
    const std::size_t recordSize = color ? kColorPointSize : kPointSize;
    const std::size_t count = bytes.size() / recordSize;
    // Without points the search below would leave its infinite start values, so an empty cloud
    // gets a box of zeros.
    if(count == 0) {
        minx = miny = minz = maxx = maxy = maxz = 0.0f;
        return *this;
    }
    // Starting at plus and minus infinity lets the first point set both ends: x values 3 and -1
    // take lo from infinity to 3 to -1, while hi stays at 3.
    float lo[3] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    float hi[3] = {-lo[0], -lo[1], -lo[2]};
    for(std::size_t i = 0; i < count; ++i) {
        float p[3];
        std::memcpy(p, bytes.data() + i * recordSize, sizeof(p));
        for(int k = 0; k < 3; ++k) {
            // With the running value as first argument, a NaN coordinate compares false and is
            // skipped; swapping the arguments would let it in. An axis that is NaN in every point
            // keeps its infinite bounds.
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    minx = lo[0];
    miny = lo[1];
    minz = lo[2];
    maxx = hi[0];
    maxy = hi[1];
    maxz = hi[2];
    return *this;
}

// The shape setters don't resize the buffer or compare width times height with the point count.
// The next point setter keeps the shape if it matches and otherwise replaces it.
PointCloudData& PointCloudData::setWidth(std::uint32_t value) {
    const auto guard = lock();
    width = value;
    return *this;
}
PointCloudData& PointCloudData::setHeight(std::uint32_t value) {
    const auto guard = lock();
    height = value;
    return *this;
}
PointCloudData& PointCloudData::setSize(std::uint32_t w, std::uint32_t h) {
    const auto guard = lock();
    width = w;
    height = h;
    return *this;
}
PointCloudData& PointCloudData::setSize(std::pair<std::uint32_t, std::uint32_t> size) {
    const auto guard = lock();
    // Forwards with the lock held, and the other overload locks again.
    return setSize(size.first, size.second);
}
// The six bound setters store the value as given, without comparing minimum and maximum; a later
// updateBoundingBox overwrites them.
PointCloudData& PointCloudData::setMinX(float value) {
    const auto guard = lock();
    minx = value;
    return *this;
}
PointCloudData& PointCloudData::setMinY(float value) {
    const auto guard = lock();
    miny = value;
    return *this;
}
PointCloudData& PointCloudData::setMinZ(float value) {
    const auto guard = lock();
    minz = value;
    return *this;
}
PointCloudData& PointCloudData::setMaxX(float value) {
    const auto guard = lock();
    maxx = value;
    return *this;
}
PointCloudData& PointCloudData::setMaxY(float value) {
    const auto guard = lock();
    maxy = value;
    return *this;
}
PointCloudData& PointCloudData::setMaxZ(float value) {
    const auto guard = lock();
    maxz = value;
    return *this;
}
PointCloudData& PointCloudData::setInstanceNum(std::uint32_t value) {
    const auto guard = lock();
    instanceNum = value;
    return *this;
}
// Changes how the present bytes are read without converting them: 48 bytes are four points without
// colour but three with it.
PointCloudData& PointCloudData::setColor(bool value) {
    const auto guard = lock();
    color = value;
    return *this;
}

void PointCloudData::transformToInternal(const ImgTransformation& target) {
    const auto guard = lock();
    transformation = target;
}

PointCloudData PointCloudData::transformTo(const ImgTransformation&) const {
    PointCloudData copy;
    {
        const auto guard = lock();
        copy = *this;
    }
    return copy;
}

// Gives out the buffer together with its record size. While the result keeps a share of the
// buffer, recordBytes sees a use count above 1 and puts new points in fresh memory.
PointCloudData::PointRecords PointCloudData::getPointRecords() const {
    const auto guard = lock();
    return {data, color ? kColorPointSize : kPointSize};
}

nlohmann::json PointCloudData::metadataJson() const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["width"] = width;
    j["height"] = height;
    j["instanceNum"] = instanceNum;
    // The order is part of the format: three minimums, then three maximums, which deserializeProto
    // picks out by position.
    j["bounds"] = {minx, miny, minz, maxx, maxy, maxz};
    j["color"] = color;
    return j;
}

void PointCloudData::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    // Taken again inside metadataJson, so this too counts on a re-entrant lock.
    const auto guard = lock();
    const std::string text = metadataJson().dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

std::vector<std::uint8_t> PointCloudData::serializeProto(bool metadataOnly) const {
    return encodeEnvelope(DatatypeEnum::PointCloudData, metadataJson(), getRecordData(), metadataOnly);
}

void PointCloudData::deserializeProto(const std::vector<std::uint8_t>& bytes) {
    Envelope envelope = decodeEnvelope(bytes, DatatypeEnum::PointCloudData);
    try {
        const nlohmann::json& j = envelope.metadata;
        // The cloud's own fields are read into locals first, so a missing key or wrong type among
        // them throws before any member has changed.
        const auto w = j.at("width").get<std::uint32_t>();
        const auto h = j.at("height").get<std::uint32_t>();
        const auto instance = j.at("instanceNum").get<std::uint32_t>();
        // Fewer than six values throw here, so the positions used below exist.
        const auto bounds = j.at("bounds").get<std::array<float, 6>>();
        const auto hasColor = j.at("color").get<bool>();
        const auto guard = lock();
        detail::readBufferMetadata(*this, j);
        width = w;
        height = h;
        instanceNum = instance;
        minx = bounds[0];
        miny = bounds[1];
        minz = bounds[2];
        maxx = bounds[3];
        maxy = bounds[4];
        maxz = bounds[5];
        // From here on this flag sets the record size for the buffer, so it has to describe the
        // data that came in the same envelope.
        color = hasColor;
    } catch(const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("Serialized PointCloudData has malformed metadata: ") + e.what());
    }
    if(envelope.hasData) setData(std::move(envelope.data));
}

std::vector<std::uint8_t> PointCloudData::serializeSchema() const {
    // The delimiter j is needed because the text itself contains a closing bracket followed by a
    // quote, after "16 bytes", which would end a plain raw string early.
    const std::string text =
        R"j({"message":"PointCloudData","fields":["sequenceNum","ts","tsDevice","tsSystem","width","height","instanceNum",)j"
        R"j("bounds","color"],"data":"packed points: x,y,z float32 (12 bytes), with color r,g,b,a uint8 (16 bytes)"})j";
    return {text.begin(), text.end()};
}

std::string PointCloudData::str() const {
    const auto guard = lock();
    // Prints the count worked out from the bytes next to width and height, so a shape that doesn't
    // fit the data shows up in the text.
    return fmt::format(
        "PointCloudData(sequenceNum={}, points={}, color={}, width={}, height={}, instanceNum={}, min=({}, {}, {}), max=({}, {}, {}))",
        sequenceNum, getPointCount(), color, width, height, instanceNum, minx, miny, minz, maxx, maxy, maxz);
}

}  // namespace vnt
