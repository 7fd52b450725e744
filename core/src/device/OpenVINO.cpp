/*
 * Reads and writes the blob and superblob containers, and maps blob revisions to OpenVINO
 * versions. Both containers share one layout: an 8-byte magic, a 4-byte little-endian length, a
 * JSON header of that length, then the payload. The compose functions build it through withHeader
 * and the constructors take it apart through readHeader, so the two must change together. A
 * superblob's payload is a complete blob, which is parsed again for each requested shave count.
 * The version functions all work from VERSION_TABLE, whose row order decides which version counts
 * as the latest.
 */
#include "vantrel/device/OpenVINO.hpp"

#include <array>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "vantrel/core/JsonDepth.hpp"
#include "vantrel/core/RegularFile.hpp"

namespace vnt {

namespace openvino_blob_detail {

// One OpenVINO version with its printable name and the blob revision it belongs to. Several rows
// may carry the same revision.
struct VersionRow {
    OpenVINO::Version version;
    const char* name;
    std::uint32_t major;  // blob revision this version compiles
    std::uint32_t minor;
};

// Blob revisions: versions that share a revision run each other's blobs.
constexpr std::array<VersionRow, 8> VERSION_TABLE{{
    {OpenVINO::Version::VERSION_2020_3, "2020.3", 6, 0},
    {OpenVINO::Version::VERSION_2020_4, "2020.4", 6, 0},
    {OpenVINO::Version::VERSION_2021_1, "2021.1", 6, 1},
    {OpenVINO::Version::VERSION_2021_2, "2021.2", 6, 1},
    {OpenVINO::Version::VERSION_2021_3, "2021.3", 6, 1},
    {OpenVINO::Version::VERSION_2021_4, "2021.4", 7, 0},
    {OpenVINO::Version::VERSION_2022_1, "2022.1", 7, 1},
    {OpenVINO::Version::VERSION_UNIVERSAL, "universal", 8, 0},
}};

// The returned reference points into the static table, so it stays valid for the whole program. A
// value outside the table, such as one cast from an integer, throws.
const VersionRow& rowOf(OpenVINO::Version version) {
    for(const auto& row : VERSION_TABLE) {
        if(row.version == version) return row;
    }
    throw std::invalid_argument("Unknown OpenVINO version value " + std::to_string(static_cast<int>(version)));
}

// Nine chars hold eight letters and the terminating null; just the first eight are written and
// compared.
constexpr char BLOB_MAGIC[9] = "VNTBLOB1";
constexpr char SUPER_MAGIC[9] = "VNTSUPER";
// Upper limit for the JSON header, 16 MiB, tested before the text is handed to the parser.
constexpr std::size_t MAX_HEADER = 16 * 1024 * 1024;

std::vector<std::uint8_t> readFile(const std::filesystem::path& path, const char* what) {
    return readRegularFile(path, MAX_DATA_FILE_BYTES, std::string("Cannot open ") + what + " file");
}

// The JSON header after an 8-byte magic; `rest` receives the offset of what follows.
nlohmann::json readHeader(const std::vector<std::uint8_t>& bytes, const char* magic, const char* what, std::size_t& rest) {
    // 12 is the magic plus the length field. The size is tested first, so neither memcmp nor the
    // length bytes below can read past the end of short or empty data.
    if(bytes.size() < 12 || std::memcmp(bytes.data(), magic, 8) != 0) {
        throw std::runtime_error(std::string("Data is not a ") + what + " of this library (bad magic)");
    }
    // Little-endian: the bytes 2C 01 00 00 give 0x12C, or 300. The top byte is cast to unsigned
    // before the shift, since a value of 0x80 or more would otherwise reach the sign bit of an
    // int.
    const std::uint32_t length = bytes[8] | (bytes[9] << 8) | (bytes[10] << 16) | (static_cast<std::uint32_t>(bytes[11]) << 24);
    // After this test `rest` is at most bytes.size(), which the superblob constructor relies on
    // when it subtracts. A header that ends exactly at the end of the data is accepted and leaves
    // an empty payload.
    if(length > MAX_HEADER || 12 + std::size_t{length} > bytes.size()) throw std::runtime_error(std::string(what) + " header is truncated");
    rest = 12 + std::size_t{length};
    try {
        // The view points into `bytes` without copying, so the vector must stay unchanged while
        // the header is parsed.
        return parseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()) + 12, length), what);
    } catch(const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string(what) + " header is not valid: " + e.what());
    }
}

std::vector<std::uint8_t> withHeader(const char* magic, const nlohmann::json& header, const std::vector<std::uint8_t>& payload) {
    const auto text = header.dump();
    std::vector<std::uint8_t> bytes(magic, magic + 8);
    const auto length = static_cast<std::uint32_t>(text.size());
    // Writes the length from the lowest byte up, matching the order readHeader expects on any
    // host: 300 becomes 2C 01 00 00.
    for(int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(length >> shift));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

nlohmann::json tensorsToJson(const std::map<std::string, TensorInfo>& tensors) {
    // Starting from an explicit object makes an empty map come out as {} instead of null.
    auto j = nlohmann::json::object();
    for(const auto& [name, info] : tensors) {
        // The enums are stored as plain integers, so renumbering them would change the meaning of
        // blobs already written. The number of dimensions is not stored, because it follows from
        // dims.
        j[name] = {{"dims", info.dims}, {"order", static_cast<std::int32_t>(info.order)}, {"dataType", static_cast<std::int32_t>(info.dataType)}};
    }
    return j;
}

std::map<std::string, TensorInfo> tensorsFromJson(const nlohmann::json& j) {
    std::map<std::string, TensorInfo> tensors;
    // The key is the tensor's name, and at() throws when a field is absent; parseBlob turns that
    // into its own error.
    for(const auto& [name, value] : j.items()) {
        TensorInfo info;
        info.name = name;
        info.dims = value.at("dims").get<std::vector<std::uint32_t>>();
        info.numDimensions = static_cast<std::uint32_t>(info.dims.size());
        info.order = static_cast<TensorInfo::StorageOrder>(value.at("order").get<std::int32_t>());
        info.dataType = static_cast<TensorInfo::DataType>(value.at("dataType").get<std::int32_t>());
        tensors.emplace(name, std::move(info));
    }
    return tensors;
}

// Fills the blob from the header and then hands it the bytes. Takes the vector by value so that it
// can be moved instead of copied at the end.
void parseBlob(OpenVINO::Blob& blob, std::vector<std::uint8_t> bytes) {
    std::size_t rest = 0;
    const auto header = readHeader(bytes, BLOB_MAGIC, "blob", rest);
    try {
        const auto revision = header.at("revision").get<std::vector<std::uint32_t>>();
        // This runtime_error passes through both handlers below unchanged, since they catch JSON
        // errors and invalid_argument.
        if(revision.size() != 2) throw std::runtime_error("blob revision must be [major, minor]");
        // A revision shared by several versions yields the newest of them: [6, 1] gives 2021.3. An
        // unknown revision throws invalid_argument, which is turned into a runtime_error below, so
        // callers see one type for a bad header.
        blob.version = OpenVINO::getBlobVersion(revision[0], revision[1]);
        const auto device = header.at("device").get<std::string>();
        if(device != "VPU" && device != "VPUX") throw std::runtime_error("unknown blob device '" + device + "'");
        blob.device = device == "VPU" ? OpenVINO::Device::VPU : OpenVINO::Device::VPUX;
        blob.networkInputs = tensorsFromJson(header.at("inputs"));
        blob.networkOutputs = tensorsFromJson(header.at("outputs"));
        blob.stageCount = header.at("stageCount").get<std::uint32_t>();
        blob.numShaves = header.at("numShaves").get<std::uint32_t>();
        blob.numSlices = header.at("numSlices").get<std::uint32_t>();
    } catch(const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("Blob header is not valid: ") + e.what());
    } catch(const std::invalid_argument& e) {
        throw std::runtime_error(std::string("Blob header is not valid: ") + e.what());
    }
    // Moved last, after the header has been read from it. The blob keeps the whole container,
    // magic and header included, not just the network.
    blob.data = std::move(bytes);
}

}  // namespace openvino_blob_detail

OpenVINO::Blob::Blob(std::vector<std::uint8_t> bytes) { openvino_blob_detail::parseBlob(*this, std::move(bytes)); }

OpenVINO::Blob::Blob(const std::filesystem::path& path) { openvino_blob_detail::parseBlob(*this, openvino_blob_detail::readFile(path, "blob")); }

std::vector<std::uint8_t> OpenVINO::Blob::compose(std::uint32_t majorVersion,
                                                  std::uint32_t minorVersion,
                                                  Device device,
                                                  const std::map<std::string, TensorInfo>& inputs,
                                                  const std::map<std::string, TensorInfo>& outputs,
                                                  std::uint32_t stageCount,
                                                  std::uint32_t numShaves,
                                                  std::uint32_t numSlices,
                                                  const std::vector<std::uint8_t>& network) {
    using namespace openvino_blob_detail;
    // The revision pair becomes a JSON array because its first element is a number; the outer
    // pairs start with a string and so become the members of an object. parseBlob looks up these
    // same keys, so a renamed key must change in both places.
    const nlohmann::json header = {{"revision", {majorVersion, minorVersion}},
                                   {"device", device == Device::VPU ? "VPU" : "VPUX"},
                                   {"inputs", tensorsToJson(inputs)},
                                   {"outputs", tensorsToJson(outputs)},
                                   {"stageCount", stageCount},
                                   {"numShaves", numShaves},
                                   {"numSlices", numSlices}};
    return withHeader(BLOB_MAGIC, header, network);
}

OpenVINO::SuperBlob::SuperBlob(std::vector<std::uint8_t> bytes) {
    using namespace openvino_blob_detail;
    std::size_t rest = 0;
    const auto header = readHeader(bytes, SUPER_MAGIC, "superblob", rest);
    std::uint64_t base = 0;
    try {
        base = header.at("base").get<std::uint64_t>();
    } catch(const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("Superblob header is not valid: ") + e.what());
    }
    // Written as a subtraction because `rest + base` could overflow with a huge stored size. With
    // 100 bytes and `rest` at 30, a base of up to 70 is accepted; bytes after the base are
    // ignored.
    if(base > bytes.size() - rest) throw std::runtime_error("Superblob is truncated");
    baseBlob.assign(bytes.begin() + static_cast<std::ptrdiff_t>(rest), bytes.begin() + static_cast<std::ptrdiff_t>(rest + base));
    Blob check(baseBlob);  // a superblob whose base is no blob is refused here, not at first use
    (void)check;
}

OpenVINO::SuperBlob::SuperBlob(const std::filesystem::path& path) : SuperBlob(openvino_blob_detail::readFile(path, "superblob")) {}

OpenVINO::Blob OpenVINO::SuperBlob::getBlobWithNumShaves(int numShaves) const {
    // Tested while still signed, so a negative count is refused before the cast to unsigned below
    // could turn it into a large one.
    if(numShaves < 1 || numShaves > static_cast<int>(NUMBER_OF_PATCHES)) {
        throw std::invalid_argument("Invalid number of shaves: " + std::to_string(numShaves) + " (must be between 1 and "
                                    + std::to_string(NUMBER_OF_PATCHES) + ")");
    }
    // Parses a fresh blob from the stored bytes on each call, so setting the count does not alter
    // the superblob or blobs returned earlier.
    Blob blob(baseBlob);
    blob.numShaves = static_cast<std::uint32_t>(numShaves);
    return blob;
}

std::vector<std::uint8_t> OpenVINO::SuperBlob::compose(const std::vector<std::uint8_t>& base) {
    using namespace openvino_blob_detail;
    return withHeader(SUPER_MAGIC, {{"base", base.size()}}, base);
}

std::vector<OpenVINO::Version> OpenVINO::getVersions() {
    using namespace openvino_blob_detail;
    std::vector<OpenVINO::Version> versions;
    for(const auto& row : VERSION_TABLE) versions.push_back(row.version);
    return versions;
}

std::string OpenVINO::getVersionName(OpenVINO::Version version) { return openvino_blob_detail::rowOf(version).name; }

OpenVINO::Version OpenVINO::parseVersionName(const std::string& versionString) {
    using namespace openvino_blob_detail;
    for(const auto& row : VERSION_TABLE) {
        // The match is exact and case-sensitive: "2021.4" is found, "2021.4.0" is not.
        if(versionString == row.name) return row.version;
    }
    throw std::invalid_argument("Cannot parse version name: " + versionString);
}

// Returns the matches in table order, and an empty list rather than an exception for an unknown
// revision. Revision 6.1 gives 2021.1, 2021.2 and 2021.3.
std::vector<OpenVINO::Version> OpenVINO::getBlobSupportedVersions(std::uint32_t majorVersion, std::uint32_t minorVersion) {
    using namespace openvino_blob_detail;
    std::vector<OpenVINO::Version> versions;
    for(const auto& row : VERSION_TABLE) {
        if(row.major == majorVersion && row.minor == minorVersion) versions.push_back(row.version);
    }
    return versions;
}

OpenVINO::Version OpenVINO::getBlobLatestSupportedVersion(std::uint32_t majorVersion, std::uint32_t minorVersion) {
    const auto versions = getBlobSupportedVersions(majorVersion, minorVersion);
    if(versions.empty()) {
        throw std::invalid_argument("Unknown blob version " + std::to_string(majorVersion) + "." + std::to_string(minorVersion));
    }
    // back() is the newest version because of the table order, and the test above makes sure that
    // there is one.
    return versions.back();
}

OpenVINO::Version OpenVINO::getBlobVersion(std::uint32_t majorVersion, std::uint32_t minorVersion) {
    return getBlobLatestSupportedVersion(majorVersion, minorVersion);
}

// Versions are compatible when their revisions are equal: 2021.1 and 2021.3 share 6.1, while
// 2021.4 (7.0) and 2022.1 (7.1) differ in the minor number. A value missing from the table throws
// instead of returning false.
bool OpenVINO::areVersionsBlobCompatible(OpenVINO::Version v1, OpenVINO::Version v2) {
    using namespace openvino_blob_detail;
    const auto& a = rowOf(v1);
    const auto& b = rowOf(v2);
    return a.major == b.major && a.minor == b.minor;
}

}  // namespace vnt
