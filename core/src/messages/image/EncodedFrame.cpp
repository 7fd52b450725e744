/*
 * Represents one encoded JPEG, AVC or HEVC picture together with its metadata. metadataJson builds
 * the JSON that serialize and serializeProto send, and deserializeProto reads the same keys back.
 * getFrameType works out I, P or B by splitting the stream into NAL units and parsing the start of
 * a slice header, then remembers the answer in type. Methods that hold the lock call others that
 * take it again, so lock() has to allow nesting within one thread.
 */
#include "vantrel/messages/image/EncodedFrame.hpp"

#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/BufferMetadata.hpp"

namespace vnt {

namespace {

// The final return serves values outside the enumeration, which can occur because deserializeProto
// casts plain integers to it.
const char* frameProfileName(EncodedFrame::Profile profile) {
    switch(profile) {
        case EncodedFrame::Profile::JPEG:
            return "JPEG";
        case EncodedFrame::Profile::AVC:
            return "AVC";
        case EncodedFrame::Profile::HEVC:
            return "HEVC";
    }
    return "unknown";
}

const char* frameTypeText(EncodedFrame::FrameType type) {
    switch(type) {
        case EncodedFrame::FrameType::I:
            return "I";
        case EncodedFrame::FrameType::P:
            return "P";
        case EncodedFrame::FrameType::B:
            return "B";
        case EncodedFrame::FrameType::Unknown:
            return "Unknown";
    }
    return "unknown";
}

// Reads bits of a NAL unit's payload, skipping emulation-prevention bytes (00 00 03).
class BitReader {
   public:
    // Strips the prevention bytes up front, so that bit positions count payload bits alone: 00 00
    // 03 01 is stored as 00 00 01.
    explicit BitReader(std::span<const std::uint8_t> bytes) {
        int zeros = 0;
        for(std::uint8_t b : bytes) {
            if(zeros >= 2 && b == 3) {
                // Counting restarts after a dropped byte, so in 00 00 03 00 00 03 both 03 bytes
                // are removed.
                zeros = 0;
                continue;
            }
            zeros = b == 0 ? zeros + 1 : 0;
            rbsp.push_back(b);
        }
    }

    // Delivers the most significant bit first. Running out of data gives no value, which is how a
    // truncated slice header ends as Unknown in the classifiers.
    std::optional<std::uint32_t> bit() {
        if(pos >= rbsp.size() * 8) return std::nullopt;
        const std::uint32_t value = (rbsp[pos / 8] >> (7 - pos % 8)) & 1U;
        ++pos;
        return value;
    }

    // Unsigned Exp-Golomb code.
    std::optional<std::uint32_t> ue() {
        // Counts zeros up to the first 1, then reads that many more bits. For 00101 there are two
        // zeros and the trailing bits 01, so the result is 4 - 1 + 1 = 4.
        int leadingZeros = 0;
        while(true) {
            const auto b = bit();
            if(!b) return std::nullopt;
            if(*b == 1) break;
            // With at most 31 zeros the largest result is 2^32 - 2, which still fits the 32-bit
            // return value.
            if(++leadingZeros > 31) return std::nullopt;
        }
        std::uint64_t value = 0;
        for(int i = 0; i < leadingZeros; ++i) {
            const auto b = bit();
            if(!b) return std::nullopt;
            value = (value << 1) | *b;
        }
        return static_cast<std::uint32_t>((1ULL << leadingZeros) - 1 + value);
    }

   private:
    std::vector<std::uint8_t> rbsp;
    std::size_t pos = 0;
};

// The NAL units of an Annex B stream (without their start codes).
std::vector<std::span<const std::uint8_t>> nalUnits(std::span<const std::uint8_t> stream) {
    // Collects the position after each 00 00 01 first and cuts the units afterwards. The returned
    // spans point into stream, so its bytes must outlive them.
    std::vector<std::size_t> starts;
    // Adding to i instead of subtracting from size() keeps streams shorter than three bytes from
    // wrapping the unsigned bound.
    for(std::size_t i = 0; i + 2 < stream.size(); ++i) {
        if(stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1) {
            starts.push_back(i + 3);
            i += 2;
        }
    }
    std::vector<std::span<const std::uint8_t>> units;
    for(std::size_t k = 0; k < starts.size(); ++k) {
        // In 00 00 01 67 42 00 00 00 01 68 the units start at 3 and 9. The first end is 9 - 3 = 6,
        // and trimming the extra zero of the four-byte start code leaves 67 42.
        std::size_t end = k + 1 < starts.size() ? starts[k + 1] - 3 : stream.size();
        while(end > starts[k] && stream[end - 1] == 0) --end;  // trailing zeros belong to the next start code
        units.push_back(stream.subspan(starts[k], end - starts[k]));
    }
    return units;
}

EncodedFrame::FrameType classifyAvc(std::span<const std::uint8_t> nal) {
    using FT = EncodedFrame::FrameType;
    // The unit type sits in the low five bits, so 0x65 gives 5. The unit must not be empty;
    // classifyH26xFrame skips empty ones.
    const int type = nal[0] & 0x1F;
    if(type == 5) return FT::I;  // IDR picture
    if(type != 1) return FT::Unknown;
    BitReader reader(nal.subspan(1));
    if(!reader.ue()) return FT::Unknown;  // first_mb_in_slice
    const auto sliceType = reader.ue();
    if(!sliceType) return FT::Unknown;
    switch(*sliceType % 5) {
        case 0:
        case 3:  // SP
            return FT::P;
        case 1:
            return FT::B;
        default:  // I, SI
            return FT::I;
    }
}

EncodedFrame::FrameType classifyHevc(std::span<const std::uint8_t> nal) {
    using FT = EncodedFrame::FrameType;
    // The HEVC unit header is two bytes long, and slice data starts after it.
    if(nal.size() < 2) return FT::Unknown;
    // The type occupies the six bits below the top one: 0x26 gives 19, a random access picture.
    const int type = (nal[0] >> 1) & 0x3F;
    if(type >= 16 && type <= 23) return FT::I;  // random access point pictures
    BitReader reader(nal.subspan(2));
    const auto firstSliceInPicture = reader.bit();
    if(!firstSliceInPicture || *firstSliceInPicture == 0) return FT::Unknown;  // later slices need the PPS
    if(!reader.ue()) return FT::Unknown;                                       // slice_pic_parameter_set_id
    const auto sliceType = reader.ue();
    if(!sliceType) return FT::Unknown;
    // The numbering differs from AVC: here 0 is B and 1 is P.
    switch(*sliceType) {
        case 0:
            return FT::B;
        case 1:
            return FT::P;
        case 2:
            return FT::I;
        default:
            return FT::Unknown;
    }
}

}  // namespace

// Parameter sets and other units without picture data are passed over, and the first slice found
// settles the answer, even if that is Unknown. Profiles other than AVC and HEVC also end as
// Unknown.
EncodedFrame::FrameType classifyH26xFrame(EncodedFrame::Profile profile, std::span<const std::uint8_t> stream) {
    for(const auto nal : nalUnits(stream)) {
        if(nal.empty()) continue;
        if(profile == EncodedFrame::Profile::AVC) {
            const int type = nal[0] & 0x1F;
            if(type == 1 || type == 5) return classifyAvc(nal);
        } else if(profile == EncodedFrame::Profile::HEVC) {
            const int type = (nal[0] >> 1) & 0x3F;
            if(type <= 31) return classifyHevc(nal);  // the first picture slice decides
        }
    }
    return EncodedFrame::FrameType::Unknown;
}

EncodedFrame::~EncodedFrame() = default;

nlohmann::json EncodedFrame::metadataJson() const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    // Enumerations are written as integers, and a missing sensor temperature as null.
    // deserializeProto requires these keys to be present, so both functions have to change
    // together.
    j["cam"] = {{"exposureTimeUs", cam.exposureTimeUs},
                {"sensitivityIso", cam.sensitivityIso},
                {"lensPosition", cam.lensPosition},
                {"wbColorTemp", cam.wbColorTemp},
                {"lensPositionRaw", cam.lensPositionRaw},
                {"fsync", static_cast<std::int32_t>(cam.fsync)},
                {"sensorMode", cam.sensorMode},
                {"fps", cam.fps},
                {"sensorTemperatureC", cam.sensorTemperatureC ? nlohmann::json(*cam.sensorTemperatureC) : nlohmann::json(nullptr)}};
    j["instanceNum"] = instanceNum;
    j["width"] = width;
    j["height"] = height;
    j["quality"] = quality;
    j["bitrate"] = bitrate;
    j["profile"] = static_cast<int>(profile);
    j["lossless"] = lossless;
    j["type"] = static_cast<int>(type);
    j["frameOffset"] = frameOffset;
    j["frameSize"] = frameSize;
    j["transformation"] = transformation;
    return j;
}

void EncodedFrame::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    // metadataJson locks again; holding the lock here as well keeps the text and the datatype from
    // one state.
    const std::string text = metadataJson().dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

std::vector<std::uint8_t> EncodedFrame::serializeProto(bool metadataOnly) const {
    const auto guard = lock();
    return encodeEnvelope(DatatypeEnum::EncodedFrame, metadataJson(), getRecordData(), metadataOnly);
}

void EncodedFrame::deserializeProto(const std::vector<std::uint8_t>& bytes) {
    const auto guard = lock();
    Envelope envelope = decodeEnvelope(bytes, DatatypeEnum::EncodedFrame);
    // Reading into a separate object means that a missing or mistyped key throws before this frame
    // has changed.
    EncodedFrame read;
    try {
        const nlohmann::json& j = envelope.metadata;
        detail::readBufferMetadata(read, j);
        const auto& c = j.at("cam");
        read.cam.exposureTimeUs = c.at("exposureTimeUs").get<std::int32_t>();
        read.cam.sensitivityIso = c.at("sensitivityIso").get<std::int32_t>();
        read.cam.lensPosition = c.at("lensPosition").get<std::int32_t>();
        read.cam.wbColorTemp = c.at("wbColorTemp").get<std::int32_t>();
        read.cam.lensPositionRaw = c.at("lensPositionRaw").get<float>();
        read.cam.fsync = static_cast<ImgFrame::Fsync>(c.at("fsync").get<std::int32_t>());
        read.cam.sensorMode = c.at("sensorMode").get<std::int32_t>();
        read.cam.fps = c.at("fps").get<float>();
        // Null leaves the optional temperature unset.
        if(!c.at("sensorTemperatureC").is_null()) read.cam.sensorTemperatureC = c.at("sensorTemperatureC").get<float>();
        read.instanceNum = j.at("instanceNum").get<std::uint32_t>();
        read.width = j.at("width").get<std::uint32_t>();
        read.height = j.at("height").get<std::uint32_t>();
        read.quality = j.at("quality").get<std::uint32_t>();
        read.bitrate = j.at("bitrate").get<std::uint32_t>();
        read.profile = static_cast<Profile>(j.at("profile").get<std::uint8_t>());
        read.lossless = j.at("lossless").get<bool>();
        read.type = static_cast<FrameType>(j.at("type").get<std::uint8_t>());
        read.frameOffset = j.at("frameOffset").get<std::uint32_t>();
        read.frameSize = j.at("frameSize").get<std::uint32_t>();
        read.transformation = j.at("transformation").get<ImgTransformation>();
    } catch(const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("Serialized EncodedFrame has malformed metadata: ") + e.what());
    }
    read.data = data;  // the data is replaced below only when the message carries it
    *this = std::move(read);
    // Must follow the assignment above, which would otherwise replace the received data with the
    // old.
    if(envelope.hasData) setData(std::move(envelope.data));
}

// The field list is a fixed text, so a key added to metadataJson has to be added here by hand.
std::vector<std::uint8_t> EncodedFrame::serializeSchema() const {
    const auto guard = lock();
    const std::string text =
        R"({"message":"EncodedFrame","fields":["sequenceNum","ts","tsDevice","tsSystem","cam","instanceNum","width","height",)"
        R"("quality","bitrate","profile","lossless","type","frameOffset","frameSize","transformation"],"data":"bytes"})";
    return {text.begin(), text.end()};
}

std::string EncodedFrame::str() const {
    const auto guard = lock();
    return fmt::format("EncodedFrame(sequenceNum={}, width={}, height={}, profile={}, type={}, size={})", sequenceNum, width, height,
                       frameProfileName(profile), frameTypeText(type), data->getSize());
}

EncodedFrame::FrameType EncodedFrame::getFrameType() {
    const auto guard = lock();
    if(profile == Profile::JPEG) return FrameType::I;
    if(type != FrameType::Unknown) return type;
    std::span<const std::uint8_t> bytes = std::as_const(*data).getData();
    // Subtracting the offset avoids a 32-bit sum of offset and size that could wrap. If the size
    // is zero or the range does not fit, the whole buffer is searched.
    if(frameSize != 0 && frameOffset <= bytes.size() && frameSize <= bytes.size() - frameOffset) {
        bytes = bytes.subspan(frameOffset, frameSize);
    }
    type = classifyH26xFrame(profile, bytes);
    return type;
}

// Copies the metadata alone: the result is marked BITSTREAM and its data is not set here.
ImgFrame EncodedFrame::getImgFrameMeta() const {
    const auto guard = lock();
    ImgFrame frame;
    frame.sequenceNum = sequenceNum;
    frame.ts = ts;
    frame.tsDevice = tsDevice;
    frame.tsSystem = tsSystem;
    frame.cam = cam;
    frame.instanceNum = instanceNum;
    frame.setType(ImgFrame::Type::BITSTREAM);
    frame.setSize(width, height);
    const auto source = transformation.getSourceSize();
    frame.setSourceSize(static_cast<std::uint32_t>(source.first), static_cast<std::uint32_t>(source.second));
    // Assigned after the size setters, so this frame's transformation is what remains.
    frame.transformation = transformation;
    return frame;
}

// The setters return the frame itself, so calls can be chained.
EncodedFrame& EncodedFrame::setInstanceNum(std::uint32_t instance) {
    const auto guard = lock();
    instanceNum = instance;
    return *this;
}

EncodedFrame& EncodedFrame::setWidth(std::uint32_t newWidth) {
    const auto guard = lock();
    width = newWidth;
    return *this;
}

EncodedFrame& EncodedFrame::setHeight(std::uint32_t newHeight) {
    const auto guard = lock();
    height = newHeight;
    return *this;
}

EncodedFrame& EncodedFrame::setSize(std::uint32_t newWidth, std::uint32_t newHeight) {
    const auto guard = lock();
    width = newWidth;
    height = newHeight;
    return *this;
}

EncodedFrame& EncodedFrame::setSize(std::pair<std::uint32_t, std::uint32_t> size) {
    const auto guard = lock();
    return setSize(size.first, size.second);
}

EncodedFrame& EncodedFrame::setQuality(std::uint32_t newQuality) {
    const auto guard = lock();
    quality = newQuality;
    return *this;
}

EncodedFrame& EncodedFrame::setBitrate(std::uint32_t newBitrate) {
    const auto guard = lock();
    bitrate = newBitrate;
    return *this;
}

// Setting Unknown makes the next getFrameType call parse the stream again, unless the profile is
// JPEG.
EncodedFrame& EncodedFrame::setFrameType(FrameType newType) {
    const auto guard = lock();
    type = newType;
    return *this;
}

EncodedFrame& EncodedFrame::setLossless(bool newLossless) {
    const auto guard = lock();
    lossless = newLossless;
    return *this;
}

// Leaves type as it is; after setFrameType(Unknown) the type is derived again under the new
// profile.
EncodedFrame& EncodedFrame::setProfile(Profile newProfile) {
    const auto guard = lock();
    profile = newProfile;
    return *this;
}

EncodedFrame& EncodedFrame::setTransformation(const ImgTransformation& newTransformation) {
    const auto guard = lock();
    transformation = newTransformation;
    return *this;
}

}  // namespace vnt
