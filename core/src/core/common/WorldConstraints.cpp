/*
 * Reads, checks and writes a set of measured marker distances, marker-to-socket distances and
 * marker sizes as JSON. Text goes through a strict parser, then a loop over the top-level keys
 * hands each list entry to a reader that checks types and key names. Rules that depend on several
 * fields, such as which ids a dictionary contains, wait for validate(), which runs once everything
 * has been read. Problems found by these checks are thrown as std::invalid_argument with a path
 * such as markerDistances[2]. Lengths are held in meters, and writing produces the same key names
 * that reading accepts.
 */
#include "vantrel/core/common/WorldConstraints.hpp"

#include "vantrel/core/JsonDepth.hpp"
#include "vantrel/core/RegularFile.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace vnt {

namespace {

using json = nlohmann::json;

// One row ties the JSON name to the enumerator and to the number of ids, so name lookup, writing
// and the id range check share one table.
struct DictionaryInfo {
    const char* name;
    ArucoDictionary value;
    std::int32_t markerCount;
};

// Counts as in OpenCV's predefined dictionaries of the same names.
constexpr DictionaryInfo dictionaries[] = {
    {"DICT_4X4_50", ArucoDictionary::DICT_4X4_50, 50},
    {"DICT_4X4_100", ArucoDictionary::DICT_4X4_100, 100},
    {"DICT_4X4_250", ArucoDictionary::DICT_4X4_250, 250},
    {"DICT_4X4_1000", ArucoDictionary::DICT_4X4_1000, 1000},
    {"DICT_5X5_50", ArucoDictionary::DICT_5X5_50, 50},
    {"DICT_5X5_100", ArucoDictionary::DICT_5X5_100, 100},
    {"DICT_5X5_250", ArucoDictionary::DICT_5X5_250, 250},
    {"DICT_5X5_1000", ArucoDictionary::DICT_5X5_1000, 1000},
    {"DICT_6X6_50", ArucoDictionary::DICT_6X6_50, 50},
    {"DICT_6X6_100", ArucoDictionary::DICT_6X6_100, 100},
    {"DICT_6X6_250", ArucoDictionary::DICT_6X6_250, 250},
    {"DICT_6X6_1000", ArucoDictionary::DICT_6X6_1000, 1000},
    {"DICT_7X7_50", ArucoDictionary::DICT_7X7_50, 50},
    {"DICT_7X7_100", ArucoDictionary::DICT_7X7_100, 100},
    {"DICT_7X7_250", ArucoDictionary::DICT_7X7_250, 250},
    {"DICT_7X7_1000", ArucoDictionary::DICT_7X7_1000, 1000},
    {"DICT_ARUCO_ORIGINAL", ArucoDictionary::DICT_ARUCO_ORIGINAL, 1024},
    {"DICT_APRILTAG_16h5", ArucoDictionary::DICT_APRILTAG_16h5, 30},
    {"DICT_APRILTAG_25h9", ArucoDictionary::DICT_APRILTAG_25h9, 35},
    {"DICT_APRILTAG_36h10", ArucoDictionary::DICT_APRILTAG_36h10, 2320},
    {"DICT_APRILTAG_36h11", ArucoDictionary::DICT_APRILTAG_36h11, 587},
};

// Returns a pointer into the static table, so there is nothing to free. The result is null for a
// number that was cast to the enum without being an enumerator, which readDictionary() permits;
// callers must test for it.
const DictionaryInfo* findDictionary(ArucoDictionary value) {
    for(const auto& d : dictionaries) {
        if(d.value == value) return &d;
    }
    return nullptr;
}

// The enum can hold other values, because readMarkerType() casts a JSON integer without checking
// it.
bool isMarkerType(MarkerType type) {
    return type == MarkerType::ARUCO || type == MarkerType::MORVANE;
}

// The lambda takes unsigned char because std::toupper is undefined for negative values, which a
// plain char can have for non-ASCII bytes.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Being noreturn lets readers end in a call to this without a return value, and lets validate()
// use a pointer after rejecting null.
[[noreturn]] void reject(const std::string& what) {
    throw std::invalid_argument("WorldConstraints: " + what);
}

std::string entryName(const char* list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// Parses exactly one JSON document: comments and trailing text are refused by
// the parser itself; keys repeated within one object (compared without case)
// are refused here, since the parser would silently keep the last one.
json parseStrict(const std::string& text) {
    // A stack with one key set per object that is currently open. Key events belong to the
    // innermost object, so two list entries may both have "marker", while {"marker": 1, "Marker":
    // 2} is refused.
    std::vector<std::set<std::string>> openObjects;
    json::parser_callback_t callback = [&](int, json::parse_event_t event, json& parsed) {
        switch(event) {
            case json::parse_event_t::object_start:
                openObjects.emplace_back();
                break;
            case json::parse_event_t::object_end:
                if(!openObjects.empty()) openObjects.pop_back();
                break;
            case json::parse_event_t::key: {
                const auto& key = parsed.get_ref<const std::string&>();
                if(!openObjects.empty() && !openObjects.back().insert(lower(key)).second) {
                    reject("key \"" + key + "\" is given more than once in one object");
                }
                break;
            }
            default:
                break;
        }
        // Returning true keeps the parsed element; false would make the parser drop it.
        return true;
    };
    try {
        return parseJson(text, "WorldConstraints: the JSON", callback);
    } catch(const json::exception& e) {
        // A duplicate-key rejection is a std::invalid_argument, not a json::exception, so this
        // handler does not match it and its message gets no "invalid JSON" prefix.
        reject(std::string("invalid JSON: ") + e.what());
    }
}

// Converts without silent wrapping. Fractional numbers such as 5.0 are stored as floating point
// and are refused too.
std::int32_t readInt32(const json& value, const std::string& what) {
    if(!value.is_number_integer()) reject(what + " must be an integer");
    // Unsigned values are compared as 64-bit unsigned first: 18446744073709551615 read as a signed
    // number would turn into -1 and pass the range test below.
    if(value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if(v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) reject(what + " is out of range");
        return static_cast<std::int32_t>(v);
    }
    const auto v = value.get<std::int64_t>();
    if(v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) reject(what + " is out of range");
    return static_cast<std::int32_t>(v);
}

// Checks the JSON type and nothing else. Zero and negative lengths get through here and are
// refused by validate(), which also covers constraints built in code.
float readLength(const json& value, const std::string& what) {
    if(!value.is_number()) reject(what + " must be a number (meters)");
    return static_cast<float>(value.get<double>());
}

MarkerType readMarkerType(const json& value) {
    if(value.is_string()) {
        const auto name = lower(value.get<std::string>());
        if(name == "aruco") return MarkerType::ARUCO;
        if(name == "morvane") return MarkerType::MORVANE;
        reject("unknown markerType \"" + value.get<std::string>() + "\" (expected \"aruco\" or \"morvane\")");
    }
    // An integer with no matching enumerator is kept as it is; validate() then reports its number.
    if(value.is_number_integer()) return static_cast<MarkerType>(readInt32(value, "markerType"));
    reject("markerType must be a name or an enumerator number");
}

// Accepts names without regard to case and with or without the prefix: "4x4_50" becomes "4X4_50",
// then "DICT_4X4_50". As with marker types, integers are cast here and checked later.
ArucoDictionary readDictionary(const json& value, const char* key) {
    if(value.is_string()) {
        std::string name = upper(value.get<std::string>());
        if(name.rfind("DICT_", 0) != 0) name = "DICT_" + name;
        for(const auto& d : dictionaries) {
            // The table name is converted as well, since names such as DICT_APRILTAG_16h5 contain
            // a lower-case letter that would never equal the upper-cased input.
            if(upper(d.name) == name) return d.value;
        }
        reject(std::string("unknown ") + key + " \"" + value.get<std::string>() + "\"");
    }
    if(value.is_number_integer()) return static_cast<ArucoDictionary>(readInt32(value, key));
    reject(std::string(key) + " must be a dictionary name or an enumerator number");
}

// Accepts an integer, a string of digits, or a name with or without "CAM_". For example 1, "1",
// "b" and "CAM_B" all give socket number 1. AUTO is readable here, but validate() refuses it for a
// distance.
CameraBoardSocket readSocketOrName(const json& value, const std::string& what) {
    std::int32_t number = 0;
    if(value.is_number_integer()) {
        number = readInt32(value, what);
    } else if(value.is_string()) {
        std::string name = upper(value.get<std::string>());
        // At most three digits reach std::stoi, so it cannot overflow. A longer digit string falls
        // into the name branch and is refused there for not being a single letter.
        if(!name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }) && name.size() < 4) {
            number = std::stoi(name);
        } else {
            if(name.rfind("CAM_", 0) == 0) name = name.substr(4);
            if(name == "AUTO") return CameraBoardSocket::AUTO;
            if(name == "CBA") return CameraBoardSocket::CBA;
            if(name.size() != 1 || name[0] < 'A' || name[0] > 'J') reject(what + " names no camera socket: \"" + value.get<std::string>() + "\"");
            number = name[0] - 'A';
        }
    } else {
        reject(what + " must be a socket name or number");
    }
    // Covers both integers and digit strings; the lower bound of -1 matters for integers alone,
    // because "-1" as text is not all digits.
    if(number < -1 || number > static_cast<std::int32_t>(CameraBoardSocket::CBA)) reject(what + " names no camera socket: " + value.dump());
    return static_cast<CameraBoardSocket>(number);
}

// Looks up the keys of one entry object without case; unknown keys are refused.
class EntryReader {
   public:
    // Refuses unknown keys up front, so a misspelt key is an error rather than an ignored setting.
    // The map stores pointers into the entry, which therefore has to outlive the reader.
    EntryReader(const json& entry, std::string name, std::initializer_list<const char*> keys) : name_(std::move(name)) {
        if(!entry.is_object()) reject(name_ + " must be an object");
        for(const auto& [key, value] : entry.items()) {
            const auto k = lower(key);
            bool known = false;
            for(const char* allowed : keys) known = known || k == lower(allowed);
            if(!known) reject(name_ + ": unknown key \"" + key + "\"");
            // emplace would keep the first of two keys equal without case, but parseStrict() has
            // already refused such an object.
            values_.emplace(k, &value);
        }
    }
    // Returns null for an absent key, which lets callers treat it as optional; require() turns the
    // same case into an error.
    const json* find(const char* key) const {
        auto it = values_.find(lower(key));
        return it == values_.end() ? nullptr : it->second;
    }
    const json& require(const char* key) const {
        const json* value = find(key);
        if(value == nullptr) reject(name_ + ": missing \"" + key + "\"");
        return *value;
    }
    std::string field(const char* key) const {
        return name_ + "." + key;
    }
    const std::string& name() const {
        return name_;
    }

   private:
    std::string name_;
    std::map<std::string, const json*> values_;
};

const json& requireArray(const json& value, const char* key) {
    if(!value.is_array()) reject(std::string(key) + " must be an array");
    return value;
}

// The two ids may come as "markers": [3, 5] or as "markerA" and "markerB". Both forms may appear
// together as long as they agree.
WorldConstraints::MarkerDistance readMarkerDistance(const json& entry, std::size_t index) {
    EntryReader reader(entry, entryName("markerDistances", index), {"markers", "markerA", "markerB", "distance"});
    std::optional<std::pair<std::int32_t, std::int32_t>> fromPair, fromFields;
    if(const json* markers = reader.find("markers")) {
        if(!markers->is_array() || markers->size() != 2) reject(reader.field("markers") + " must be an array of two marker ids");
        fromPair.emplace(readInt32((*markers)[0], reader.field("markers")), readInt32((*markers)[1], reader.field("markers")));
    }
    const json* a = reader.find("markerA");
    const json* b = reader.find("markerB");
    if(a != nullptr || b != nullptr) {
        if(a == nullptr || b == nullptr) reject(reader.name() + ": \"markerA\" and \"markerB\" must be given together");
        fromFields.emplace(readInt32(*a, reader.field("markerA")), readInt32(*b, reader.field("markerB")));
    }
    if(!fromPair && !fromFields) reject(reader.name() + ": missing \"markers\"");
    // The comparison respects order: "markers": [3, 5] with markerA 5 and markerB 3 counts as a
    // disagreement, although validate() treats both orders as the same pair.
    if(fromPair && fromFields && *fromPair != *fromFields) reject(reader.name() + ": \"markers\" and \"markerA\"/\"markerB\" disagree");
    const auto ids = fromPair ? *fromPair : *fromFields;
    WorldConstraints::MarkerDistance result;
    result.markerA = ids.first;
    result.markerB = ids.second;
    result.distance = readLength(reader.require("distance"), reader.field("distance"));
    return result;
}

WorldConstraints::MarkerSocketDistance readSocketDistance(const json& entry, std::size_t index) {
    EntryReader reader(entry, entryName("socketDistances", index), {"marker", "socket", "distance"});
    WorldConstraints::MarkerSocketDistance result;
    result.marker = readInt32(reader.require("marker"), reader.field("marker"));
    result.socket = readSocketOrName(reader.require("socket"), reader.field("socket"));
    result.distance = readLength(reader.require("distance"), reader.field("distance"));
    return result;
}

WorldConstraints::MarkerSize readMarkerSize(const json& entry, std::size_t index) {
    EntryReader reader(entry, entryName("markerSizes", index), {"marker", "size"});
    WorldConstraints::MarkerSize result;
    result.marker = readInt32(reader.require("marker"), reader.field("marker"));
    result.size = readLength(reader.require("size"), reader.field("size"));
    return result;
}

// The shortest decimal that reads back as the same float, so that 0.84f is
// written as 0.84 rather than as the nearest double 0.8399999737739563.
json lengthValue(float value) {
    char buffer[32];
    // Tries more digits until the text converts back to the same float: for 0.84f one digit gives
    // 0.8, which differs, and two digits give 0.84. Nine significant digits are enough for any
    // finite float.
    for(int precision = 1; precision <= 9; precision++) {
        std::snprintf(buffer, sizeof(buffer), "%.*g", precision, static_cast<double>(value));
        const double parsed = std::strtod(buffer, nullptr);
        if(static_cast<float>(parsed) == value) return parsed;
    }
    // Reached for NaN, which compares unequal even to itself.
    return static_cast<double>(value);
}

bool positiveFinite(float value) {
    return std::isfinite(value) && value > 0.0f;
}

}  // namespace

// Returns 0 for a value that is not in the table, so no id counts as contained in it.
std::int32_t arucoDictionaryMarkerCount(ArucoDictionary dictionary) {
    const auto* info = findDictionary(dictionary);
    return info == nullptr ? 0 : info->markerCount;
}

// Converts on construction, so the field holds meters whichever unit the caller used. The JSON
// readers fill the fields directly, as their lengths are already in meters.
WorldConstraints::MarkerDistance::MarkerDistance(std::int32_t markerA, std::int32_t markerB, float distance, LengthUnit unit)
    : markerA(markerA), markerB(markerB), distance(convertLength(distance, unit, LengthUnit::METER)) {}

WorldConstraints::MarkerSocketDistance::MarkerSocketDistance(std::int32_t marker, CameraBoardSocket socket, float distance, LengthUnit unit)
    : marker(marker), socket(socket), distance(convertLength(distance, unit, LengthUnit::METER)) {}

WorldConstraints::MarkerSize::MarkerSize(std::int32_t marker, float size, LengthUnit unit)
    : marker(marker), size(convertLength(size, unit, LengthUnit::METER)) {}

// Builds the result from the top-level object, in which every key is optional but none may be
// unknown. Either a fully validated object is returned or an exception leaves the function.
WorldConstraints WorldConstraints::fromJsonString(const std::string& text) {
    const json document = parseStrict(text);
    if(!document.is_object()) reject("the JSON document must be an object");

    WorldConstraints result;
    // Held back until the loop ends, because whether a dictionary is allowed depends on
    // markerType, and the parsed object yields "arucoDictionary" before "markerType" in its sorted
    // key order.
    std::optional<ArucoDictionary> dictionary;
    std::string dictionaryKey;
    for(const auto& [key, value] : document.items()) {
        const auto k = lower(key);
        if(k == "markertype") {
            result.markerType = readMarkerType(value);
        } else if(k == "arucodictionary" || k == "dictionary") {
            const auto given = readDictionary(value, key.c_str());
            // Both spellings may be present if they resolve to the same dictionary, for example
            // "4X4_50" and "DICT_4X4_50".
            if(dictionary && *dictionary != given) reject("\"" + dictionaryKey + "\" and \"" + key + "\" name different dictionaries");
            dictionary = given;
            dictionaryKey = key;
        } else if(k == "markerdistances") {
            const auto& list = requireArray(value, "markerDistances");
            for(std::size_t i = 0; i < list.size(); i++) result.markerDistances.push_back(readMarkerDistance(list[i], i));
        } else if(k == "socketdistances") {
            const auto& list = requireArray(value, "socketDistances");
            for(std::size_t i = 0; i < list.size(); i++) result.socketDistances.push_back(readSocketDistance(list[i], i));
        } else if(k == "markersizes") {
            const auto& list = requireArray(value, "markerSizes");
            for(std::size_t i = 0; i < list.size(); i++) result.markerSizes.push_back(readMarkerSize(list[i], i));
        } else {
            reject("unknown key \"" + key + "\"");
        }
    }
    if(dictionary) {
        // A dictionary that was given explicitly is refused for other marker types, even if it
        // equals the default. This is why toJson() leaves the key out for them.
        if(result.markerType != MarkerType::ARUCO) reject("\"" + dictionaryKey + "\" is only allowed with markerType \"aruco\"");
        result.arucoDictionary = *dictionary;
    }
    // Must come last: the id limits depend on the final marker type and dictionary, and duplicates
    // can be found only in complete lists.
    result.validate();
    return result;
}

WorldConstraints WorldConstraints::fromFile(const std::filesystem::path& path) {
    std::string content;
    try {
        content = readRegularTextFile(path, MAX_DOCUMENT_FILE_BYTES, "WorldConstraints: cannot open file");
    } catch(const std::runtime_error& e) {
        // Rethrown as std::invalid_argument so that a read failure reaches callers as the same
        // type as a content error.
        throw std::invalid_argument(e.what());
    }
    return fromJsonString(content);
}

// Does not validate, so an object with bad values can still be written. The three lists are
// present even when empty.
json WorldConstraints::toJson() const {
    json out = json::object();
    if(markerType == MarkerType::ARUCO)
        out["markerType"] = "aruco";
    else if(markerType == MarkerType::MORVANE)
        out["markerType"] = "morvane";
    else
        out["markerType"] = static_cast<std::int32_t>(markerType);  // not an enumerator: validation refuses it on reading

    if(markerType == MarkerType::ARUCO) {
        const auto* info = findDictionary(arucoDictionary);
        if(info != nullptr)
            out["arucoDictionary"] = info->name;
        else
            out["arucoDictionary"] = static_cast<std::int32_t>(arucoDictionary);
    }

    out["markerDistances"] = json::array();
    for(const auto& d : markerDistances) {
        out["markerDistances"].push_back({{"markers", {d.markerA, d.markerB}}, {"distance", lengthValue(d.distance)}});
    }
    out["socketDistances"] = json::array();
    for(const auto& d : socketDistances) {
        json socket = toString(d.socket);
        // A socket without a name is written as its number, because readSocketOrName() would
        // refuse the text "UNKNOWN".
        if(socket == "UNKNOWN") socket = static_cast<std::int32_t>(d.socket);
        out["socketDistances"].push_back({{"marker", d.marker}, {"socket", socket}, {"distance", lengthValue(d.distance)}});
    }
    out["markerSizes"] = json::array();
    for(const auto& s : markerSizes) {
        out["markerSizes"].push_back({{"marker", s.marker}, {"size", lengthValue(s.size)}});
    }
    return out;
}

// Looks at the measurements alone; a marker type or dictionary that was set does not make the
// constraints non-empty.
bool WorldConstraints::empty() const {
    return markerDistances.empty() && socketDistances.empty() && markerSizes.empty();
}

// Throws at the first broken rule. Constraints assembled or changed in code have not been through
// these checks until this is called.
void WorldConstraints::validate() const {
    if(!isMarkerType(markerType)) reject("markerType " + std::to_string(static_cast<std::int32_t>(markerType)) + " is not a MarkerType enumerator");
    // The dictionary must be a known one for MORVANE as well, although its marker count is used
    // for ARUCO alone.
    const auto* dictionary = findDictionary(arucoDictionary);
    if(dictionary == nullptr) {
        reject("arucoDictionary " + std::to_string(static_cast<std::int32_t>(arucoDictionary)) + " is not an ArucoDictionary enumerator");
    }

    auto checkId = [&](std::int32_t id, const std::string& where) {
        if(id < 0) reject(where + " names the negative marker id " + std::to_string(id));
        // Ids start at 0, so the count itself is already out of range: DICT_4X4_50 accepts 49 and
        // refuses 50.
        if(markerType == MarkerType::ARUCO && id >= dictionary->markerCount) {
            reject(where + " names marker id " + std::to_string(id) + ", which " + dictionary->name + " does not contain (ids 0 to "
                   + std::to_string(dictionary->markerCount - 1) + ")");
        }
        if(markerType == MarkerType::MORVANE && id > kMorvaneMarkerIdMax) {
            reject(where + " names marker id " + std::to_string(id) + ", above the largest MORVANE id " + std::to_string(kMorvaneMarkerIdMax));
        }
    };
    auto checkLength = [](float value, const std::string& where) {
        if(!positiveFinite(value)) reject(where + " must be positive and finite");
    };

    std::set<std::pair<std::int32_t, std::int32_t>> pairs;
    for(std::size_t i = 0; i < markerDistances.size(); i++) {
        const auto& d = markerDistances[i];
        const auto where = entryName("markerDistances", i);
        checkId(d.markerA, where);
        checkId(d.markerB, where);
        if(d.markerA == d.markerB) reject(where + " refers to marker " + std::to_string(d.markerA) + " twice");
        checkLength(d.distance, where + ".distance");
        // A pair is one measurement whichever way round it is written.
        if(!pairs.insert(std::minmax(d.markerA, d.markerB)).second) {
            reject(where + " measures markers " + std::to_string(d.markerA) + " and " + std::to_string(d.markerB) + " a second time");
        }
    }
    // Keyed by marker and socket together: one marker may be measured to several sockets, and one
    // socket to several markers, but each combination just once.
    std::set<std::pair<std::int32_t, CameraBoardSocket>> markerSockets;
    for(std::size_t i = 0; i < socketDistances.size(); i++) {
        const auto& d = socketDistances[i];
        const auto where = entryName("socketDistances", i);
        checkId(d.marker, where);
        // AUTO does not identify one particular camera, so a distance to it would have no defined
        // end point.
        if(d.socket == CameraBoardSocket::AUTO) reject(where + " names the AUTO socket");
        checkLength(d.distance, where + ".distance");
        if(!markerSockets.emplace(d.marker, d.socket).second) {
            reject(where + " measures marker " + std::to_string(d.marker) + " and socket " + toString(d.socket) + " a second time");
        }
    }
    // A marker can have one size; even a repeated entry with the same value is refused.
    std::set<std::int32_t> sized;
    for(std::size_t i = 0; i < markerSizes.size(); i++) {
        const auto& s = markerSizes[i];
        const auto where = entryName("markerSizes", i);
        checkId(s.marker, where);
        checkLength(s.size, where + ".size");
        if(!sized.insert(s.marker).second) reject(where + " gives the size of marker " + std::to_string(s.marker) + " a second time");
    }
}

}  // namespace vnt
