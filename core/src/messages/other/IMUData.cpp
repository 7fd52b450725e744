/*
 * Converts IMU messages to and from JSON, and to readable text. Pairs of helpers build and parse a
 * timestamp, a report head, a three-axis report and a packet, and the two sides of a pair must
 * agree on keys and positions. metadataJson combines the packets with the buffer metadata;
 * serialize dumps the result, while serializeProto wraps it in an envelope with the record data.
 * deserializeProto takes the reverse path and assigns to the message after all metadata has been
 * parsed.
 */
#include "vantrel/messages/other/IMUData.hpp"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/BufferMetadata.hpp"

namespace vnt {

namespace {

// Two numbers in braces become a JSON array: 5 seconds and 20 nanoseconds give [5,20].
// timestampFrom reads by these positions, so the order is part of the format.
nlohmann::json timestampJson(const Timestamp& t) {
    return {t.sec, t.nsec};
}

// A missing element or a value of the wrong type makes at or get throw a JSON exception, which
// deserializeProto converts.
Timestamp timestampFrom(const nlohmann::json& j) {
    Timestamp t;
    t.sec = j.at(0).get<std::int64_t>();
    t.nsec = j.at(1).get<std::int64_t>();
    return t;
}

// Builds the part that all four reports share. The tsSystem key is written even without a system
// time, as null, because readHead requires the key.
nlohmann::json headJson(const IMUReport& r) {
    return {{"sequence", r.sequence},
            {"accuracy", static_cast<int>(r.accuracy)},
            {"timestamp", timestampJson(r.timestamp)},
            {"tsDevice", timestampJson(r.tsDevice)},
            {"tsSystem", r.tsSystem ? timestampJson(*r.tsSystem) : nlohmann::json(nullptr)}};
}

void readHead(IMUReport& r, const nlohmann::json& j) {
    r.sequence = j.at("sequence").get<std::int32_t>();
    const int accuracy = j.at("accuracy").get<int>();
    // The range is tested before the cast, so 0 to 3 pass and 4 throws. This is a runtime_error
    // and not a JSON exception, so it passes the catch in deserializeProto unchanged.
    if(accuracy < 0 || accuracy > 3) throw std::runtime_error(fmt::format("Serialized IMUData has an unknown accuracy {}", accuracy));
    r.accuracy = static_cast<IMUReport::Accuracy>(accuracy);
    r.timestamp = timestampFrom(j.at("timestamp"));
    r.tsDevice = timestampFrom(j.at("tsDevice"));
    // An explicit null clears the optional; a missing key throws from at.
    if(j.at("tsSystem").is_null()) {
        r.tsSystem.reset();
    } else {
        r.tsSystem = timestampFrom(j.at("tsSystem"));
    }
}

// Report must derive from IMUReport, for headJson and readHead, and have x, y and z. The rotation
// vector has other components, so packetJson and packetFrom handle it themselves.
template <class Report>
nlohmann::json reportJson(const Report& r) {
    nlohmann::json j = headJson(r);
    j["x"] = r.x;
    j["y"] = r.y;
    j["z"] = r.z;
    return j;
}

template <class Report>
void readReport(Report& r, const nlohmann::json& j) {
    readHead(r, j);
    r.x = j.at("x").get<float>();
    r.y = j.at("y").get<float>();
    r.z = j.at("z").get<float>();
}

nlohmann::json packetJson(const IMUPacket& p) {
    nlohmann::json rotation = headJson(p.rotationVector);
    rotation["i"] = p.rotationVector.i;
    rotation["j"] = p.rotationVector.j;
    rotation["k"] = p.rotationVector.k;
    rotation["real"] = p.rotationVector.real;
    rotation["rotationVectorAccuracy"] = p.rotationVector.rotationVectorAccuracy;
    return {{"acceleroMeter", reportJson(p.acceleroMeter)},
            {"gyroscope", reportJson(p.gyroscope)},
            {"magneticField", reportJson(p.magneticField)},
            {"rotationVector", std::move(rotation)}};
}

// Fills a local packet, so an exception halfway through leaves no partly read packet with the
// caller.
IMUPacket packetFrom(const nlohmann::json& j) {
    IMUPacket p;
    readReport(p.acceleroMeter, j.at("acceleroMeter"));
    readReport(p.gyroscope, j.at("gyroscope"));
    readReport(p.magneticField, j.at("magneticField"));
    const nlohmann::json& r = j.at("rotationVector");
    readHead(p.rotationVector, r);
    p.rotationVector.i = r.at("i").get<float>();
    p.rotationVector.j = r.at("j").get<float>();
    p.rotationVector.k = r.at("k").get<float>();
    p.rotationVector.real = r.at("real").get<float>();
    p.rotationVector.rotationVectorAccuracy = r.at("rotationVectorAccuracy").get<float>();
    return p;
}

// A report whose sequence number and timestamps are all zero was never filled in.
bool populated(const IMUReport& r) {
    // Accuracy, tsSystem and the measured values don't count: a report with x set but a zero
    // sequence and zero timestamps still counts as unfilled, and str leaves it out.
    return r.sequence != 0 || r.timestamp.sec != 0 || r.timestamp.nsec != 0 || r.tsDevice.sec != 0 || r.tsDevice.nsec != 0;
}

}  // namespace

IMUData::~IMUData() = default;

nlohmann::json IMUData::metadataJson() const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    // An explicit array, so a message without packets writes [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for(const IMUPacket& p : packets) list.push_back(packetJson(p));
    j["packets"] = std::move(list);
    return j;
}

void IMUData::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const std::string text = metadataJson().dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

std::vector<std::uint8_t> IMUData::serializeProto(bool metadataOnly) const {
    // Held across both reads, so metadata and record data belong to the same state. metadataJson
    // locks again on the same thread, so the lock has to be re-entrant.
    const auto guard = lock();
    return encodeEnvelope(DatatypeEnum::IMUData, metadataJson(), getRecordData(), metadataOnly);
}

void IMUData::deserializeProto(const std::vector<std::uint8_t>& bytes) {
    Envelope envelope = decodeEnvelope(bytes, DatatypeEnum::IMUData);
    // Read into a copy first: a malformed message leaves this one as it was.
    IMUData read;
    try {
        const nlohmann::json& j = envelope.metadata;
        detail::readBufferMetadata(read, j);
        std::vector<IMUPacket> list;
        for(const auto& item : j.at("packets")) list.push_back(packetFrom(item));
        read.packets = list;
    } catch(const nlohmann::json::exception& e) {
        // Missing keys and wrong types both end here, so callers meet a runtime_error and need not
        // know the JSON library.
        throw std::runtime_error(std::string("Serialized IMUData has malformed metadata: ") + e.what());
    }
    // Decoding and parsing worked on locals, so the lock is needed just for the handover below.
    const auto guard = lock();
    // These fields are copied one by one; a further field parsed into read would be lost unless it
    // is assigned here too.
    sequenceNum = read.sequenceNum;
    ts = read.ts;
    tsDevice = read.tsDevice;
    tsSystem = read.tsSystem;
    packets = std::move(read.packets);
    // An envelope without data leaves the data already held in place.
    if(envelope.hasData) setData(std::move(envelope.data));
}

std::vector<std::uint8_t> IMUData::serializeSchema() const {
    // The names are typed by hand and repeat the keys used by the helpers above, so a renamed or
    // added key has to be changed in both places.
    const std::string text =
        R"({"message":"IMUData","fields":["sequenceNum","ts","tsDevice","tsSystem","packets"],)"
        R"("packet":{"acceleroMeter":["x","y","z"],"gyroscope":["x","y","z"],"magneticField":["x","y","z"],)"
        R"("rotationVector":["i","j","k","real","rotationVectorAccuracy"]},)"
        R"("report":["sequence","accuracy","timestamp","tsDevice","tsSystem"]})";
    return {text.begin(), text.end()};
}

std::string IMUData::str() const {
    const auto guard = lock();
    std::string text = fmt::format("IMUData(sequenceNum={}, packets=[", sequenceNum);
    for(std::size_t n = 0; n < packets.size(); ++n) {
        const IMUPacket& p = packets[n];
        if(n != 0) text += ", ";
        text += "IMUPacket(";
        // Tracks whether a separator is due, since any of the four reports may be left out. A
        // packet with no filled report prints as IMUPacket().
        bool first = true;
        const auto part = [&](const std::string& item) {
            if(!first) text += ", ";
            text += item;
            first = false;
        };
        if(populated(p.acceleroMeter)) part(fmt::format("acceleroMeter=({}, {}, {})", p.acceleroMeter.x, p.acceleroMeter.y, p.acceleroMeter.z));
        if(populated(p.gyroscope)) part(fmt::format("gyroscope=({}, {}, {})", p.gyroscope.x, p.gyroscope.y, p.gyroscope.z));
        if(populated(p.magneticField)) part(fmt::format("magneticField=({}, {}, {})", p.magneticField.x, p.magneticField.y, p.magneticField.z));
        if(populated(p.rotationVector)) {
            const auto& r = p.rotationVector;
            part(fmt::format("rotationVector=({}, {}, {}, {})", r.i, r.j, r.k, r.real));
        }
        text += ")";
    }
    return text + "])";
}

}  // namespace vnt
