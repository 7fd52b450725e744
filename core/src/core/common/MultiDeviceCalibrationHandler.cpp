/*
 * Holds a graph with devices as nodes and extrinsics between their camera sockets as edges, and
 * works out the transform from one device to another. Construction checks that the graph is a
 * forest with one socket per device, so at most one path joins two devices and no route has to be
 * chosen. Queries find that path, multiply its edge matrices in meters, inverting those walked
 * backwards, and pack the product into Extrinsics. Loading from JSON ends in the same constructor
 * and so meets the same checks; the JSON form carries centimeters.
 */
#include "vantrel/core/common/MultiDeviceCalibrationHandler.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <opencv2/core.hpp>

#include "core/common/CalibrationFile.hpp"
#include "core/common/RigidTransform.hpp"
#include "vantrel/core/JsonDepth.hpp"
#include "vantrel/core/RegularFile.hpp"

namespace vnt::beta {
namespace multi_device_handler {

using Mat4 = cv::Matx44d;

// One edge used along a path: its index and whether it is walked backwards.
struct Step {
    std::size_t edge;
    bool inverted;
};

// Maps source coordinates to destination coordinates. Scaling to meters here is what allows edges
// stored in different units to be multiplied together.
Mat4 edgeMatrix(const MultiDeviceExtrinsics& edge, bool useSpecTranslation) {
    const auto& e = edge.extrinsics;
    Mat4 t = Mat4::eye();
    const auto rotation = e.getRotationMatrix();
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) t(i, j) = rotation[i][j];
    }
    const Point3f& p = useSpecTranslation ? e.specTranslation : e.translation;
    // The scale counts units per meter, so a scale of 100 turns a stored 250 into 2.5.
    const double toMeters = 1.0 / static_cast<double>(lengthUnitScale(e.lengthUnit));
    t(0, 3) = p.x * toMeters;
    t(1, 3) = p.y * toMeters;
    t(2, 3) = p.z * toMeters;
    return t;
}

std::string edgeName(std::size_t i) {
    return "Edge " + std::to_string(i);
}

// The socket each device uses, checking every edge on the way.
std::map<std::string, CameraBoardSocket> validate(const std::vector<MultiDeviceExtrinsics>& graph) {
    std::map<std::string, CameraBoardSocket> sockets;
    std::map<std::string, std::string> parent;  // union-find over devices
    // Climbs to the root of a device's tree. The ID is taken by value because the loop overwrites
    // it, and at() throws for a device not yet in parent.
    auto find = [&](std::string d) {
        while(parent.at(d) != d) d = parent.at(d);
        return d;
    };
    for(std::size_t i = 0; i < graph.size(); ++i) {
        const auto& edge = graph[i];
        const auto& to = edge.extrinsics.toDeviceId;
        const auto toSocket = edge.extrinsics.toCameraSocket;
        if(edge.fromDeviceId.empty() || to.empty()) throw std::invalid_argument(edgeName(i) + " needs both a source and a destination device ID");
        if(edge.fromDeviceId == to) throw std::invalid_argument(edgeName(i) + " connects device " + to + " to itself");
        if(edge.fromSocket == CameraBoardSocket::AUTO || toSocket == CameraBoardSocket::AUTO) {
            throw std::invalid_argument(edgeName(i) + " needs both sockets; AUTO names no coordinate system");
        }
        if(!rigid::isRotation(edge.extrinsics.rotationMatrix)) throw std::invalid_argument(edgeName(i) + " has no valid 3x3 rotation matrix");
        for(const auto& [device, socket] : {std::pair{edge.fromDeviceId, edge.fromSocket}, std::pair{to, toSocket}}) {
            // emplace keeps the first socket seen for a device, so a later edge that names a
            // different one is caught here. Without this rule, chained edges would meet at
            // different origins on the same device.
            auto [it, inserted] = sockets.emplace(device, socket);
            if(!inserted && it->second != socket) {
                throw std::invalid_argument("Device " + device + " appears with two sockets (" + toString(it->second) + " and " + toString(socket)
                                            + "); every edge endpoint must be the device's local calibration origin");
            }
            // Does nothing for a known device, which must keep its place in the tree built so far.
            parent.emplace(device, device);
        }
        // Both endpoints were added to parent just above, as find requires. Equal roots mean the
        // devices are already connected, so the edge would open a second route: after A-B and B-C,
        // an edge A-C is refused, and so is a repeated or reversed A-B.
        const auto a = find(edge.fromDeviceId), b = find(to);
        if(a == b) {
            throw std::invalid_argument("The calibration graph is not a forest: " + edgeName(i) + " closes a cycle through devices " + edge.fromDeviceId
                                        + " and " + to);
        }
        // Merges the two trees, so later edges see all their devices as connected.
        parent[a] = b;
    }
    return sockets;
}

// The steps from one device to another, or none when they are not connected.
std::optional<std::vector<Step>> path(const std::vector<MultiDeviceExtrinsics>& graph, const std::string& from, const std::string& to) {
    // Doubles as the visited set: maps each device reached to the one it was reached from and the
    // step taken.
    std::map<std::string, std::pair<std::string, Step>> cameFrom;
    std::deque<std::string> queue{from};
    // The start needs an entry so that the search does not enter it again. Its placeholder step is
    // not read, because the walk back stops at from.
    cameFrom.emplace(from, std::pair{from, Step{0, false}});
    while(!queue.empty()) {
        const auto device = queue.front();
        queue.pop_front();
        if(device == to) break;
        for(std::size_t i = 0; i < graph.size(); ++i) {
            const auto& edge = graph[i];
            std::string next;
            bool inverted = false;
            if(edge.fromDeviceId == device) {
                next = edge.extrinsics.toDeviceId;
            } else if(edge.extrinsics.toDeviceId == device) {
                next = edge.fromDeviceId;
                // The edge points at the current device, so leaving through it goes against its
                // direction and compose must invert it.
                inverted = true;
            } else {
                continue;
            }
            // emplace fails for a device already reached, so each device is queued once and the
            // search ends.
            if(cameFrom.emplace(next, std::pair{device, Step{i, inverted}}).second) queue.push_back(next);
        }
    }
    if(cameFrom.count(to) == 0) return std::nullopt;
    // Collected from the destination backwards, hence the reverse. When from equals to the list
    // stays empty, which differs from nullopt: compose turns it into the identity.
    std::vector<Step> steps;
    for(std::string device = to; device != from; device = cameFrom.at(device).first) steps.push_back(cameFrom.at(device).second);
    std::reverse(steps.begin(), steps.end());
    return steps;
}

Mat4 compose(const std::vector<MultiDeviceExtrinsics>& graph, const std::vector<Step>& steps, bool useSpecTranslation) {
    Mat4 t = Mat4::eye();
    for(const auto& step : steps) {
        const Mat4 e = edgeMatrix(graph[step.edge], useSpecTranslation);
        // Points are column vectors, so each later step multiplies on the left: A to B to C gives
        // T_BC * T_AB. Swapping the factors would apply the steps in the wrong order.
        t = (step.inverted ? rigid::inverse(e) : e) * t;
    }
    return t;
}

// The rotation comes from t alone, and spec supplies only its last column. Both products share one
// rotation, since the choice of translation does not affect it. The inputs must be in meters, as
// the unit is fixed below.
Extrinsics toExtrinsics(const Mat4& t, const Mat4& spec, CameraBoardSocket socket, const std::string& device) {
    Extrinsics e;
    e.rotationMatrix.assign(3, std::vector<float>(3));
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) e.rotationMatrix[i][j] = static_cast<float>(t(i, j));
    }
    e.translation = Point3f(static_cast<float>(t(0, 3)), static_cast<float>(t(1, 3)), static_cast<float>(t(2, 3)));
    e.specTranslation = Point3f(static_cast<float>(spec(0, 3)), static_cast<float>(spec(1, 3)), static_cast<float>(spec(2, 3)));
    e.toCameraSocket = socket;
    e.toDeviceId = device;
    e.lengthUnit = LengthUnit::METER;
    return e;
}

nlohmann::json vectorJson(const Point3f& p) {
    return nlohmann::json::array({static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)});
}

// Does not return, so code after a refused check can rely on it having passed; key dereferences
// its iterator on that basis.
[[noreturn]] void refuse(const std::string& what) {
    throw std::invalid_argument("Multi-device calibration JSON: " + what);
}

// Takes integers as well as fractions, so 1 and 1.0 read the same.
float number(const nlohmann::json& j, const std::string& what) {
    if(!j.is_number()) refuse(what + " must be a number");
    return static_cast<float>(j.get<double>());
}

Point3f point(const nlohmann::json& j, const std::string& what) {
    if(!j.is_array() || j.size() != 3) refuse(what + " must be a list of 3 numbers");
    return Point3f(number(j[0], what), number(j[1], what), number(j[2], what));
}

CameraBoardSocket socket(const nlohmann::json& j, const std::string& what) {
    // The range is tested in 64 bits before narrowing, so 4294967296 is refused and cannot wrap to
    // 0. The lower bound also keeps out AUTO, which is -1.
    if(!j.is_number_integer() || j.get<std::int64_t>() < 0 || j.get<std::int64_t>() > static_cast<std::int64_t>(CameraBoardSocket::CBA)) {
        refuse(what + " must be a camera socket number");
    }
    return static_cast<CameraBoardSocket>(j.get<std::int32_t>());
}

std::string text(const nlohmann::json& j, const std::string& what) {
    if(!j.is_string()) refuse(what + " must be a string");
    return j.get<std::string>();
}

// Returns a reference into j, so the document must outlive its use.
const nlohmann::json& key(const nlohmann::json& j, const char* name, const std::string& where) {
    auto it = j.find(name);
    if(it == j.end()) refuse(where + " has no '" + name + "'");
    return *it;
}

}  // namespace multi_device_handler

namespace mdh = multi_device_handler;

MultiDeviceCalibrationHandler::MultiDeviceCalibrationHandler(std::vector<MultiDeviceExtrinsics> graph) : graph(std::move(graph)) {
    // this-> is required, because the plain name means the parameter that was just moved from. The
    // returned map is dropped; the call is made for its exceptions.
    mdh::validate(this->graph);
}

MultiDeviceCalibrationHandler::MultiDeviceCalibrationHandler(const std::filesystem::path& calibrationDataPath) {
    const auto content = readRegularTextFile(calibrationDataPath, MAX_DOCUMENT_FILE_BYTES, "Cannot open multi-device calibration file");
    nlohmann::json json;
    // Only parsing sits inside the try, so a syntax error becomes a runtime_error naming the file,
    // while the invalid_argument that fromJson throws for bad content reaches the caller as it is.
    try {
        json = parseJson(content, "Multi-device calibration file '" + calibrationDataPath.string() + "'");
    } catch(const nlohmann::json::parse_error& e) {
        throw std::runtime_error("Multi-device calibration file '" + calibrationDataPath.string() + "' is not valid JSON: " + e.what());
    }
    *this = fromJson(json);
}

MultiDeviceCalibrationHandler MultiDeviceCalibrationHandler::fromJson(const nlohmann::json& j) {
    if(!j.is_object()) mdh::refuse("the document must be an object");
    // A missing unit is read as centimeters. Another unit is refused, not converted.
    if(auto it = j.find("unit"); it != j.end() && *it != "cm") mdh::refuse("translations must be in centimeters (\"unit\": \"cm\")");
    const auto& edges = mdh::key(j, "edges", "the document");
    if(!edges.is_array()) mdh::refuse("'edges' must be a list");
    std::vector<MultiDeviceExtrinsics> graph;
    for(std::size_t i = 0; i < edges.size(); ++i) {
        const auto& e = edges[i];
        const std::string where = "edges[" + std::to_string(i) + "]";
        if(!e.is_object()) mdh::refuse(where + " must be an object");
        MultiDeviceExtrinsics edge;
        edge.fromDeviceId = mdh::text(mdh::key(e, "fromDeviceId", where), where + ".fromDeviceId");
        edge.fromSocket = mdh::socket(mdh::key(e, "fromSocket", where), where + ".fromSocket");
        edge.extrinsics.toDeviceId = mdh::text(mdh::key(e, "toDeviceId", where), where + ".toDeviceId");
        edge.extrinsics.toCameraSocket = mdh::socket(mdh::key(e, "toSocket", where), where + ".toSocket");
        const auto& rotation = mdh::key(e, "rotationMatrix", where);
        if(!rotation.is_array() || rotation.size() != 3) mdh::refuse(where + ".rotationMatrix must be 3 rows of 3 numbers");
        for(const auto& row : rotation) {
            if(!row.is_array() || row.size() != 3) mdh::refuse(where + ".rotationMatrix must be 3 rows of 3 numbers");
            edge.extrinsics.rotationMatrix.push_back({mdh::number(row[0], where), mdh::number(row[1], where), mdh::number(row[2], where)});
        }
        edge.extrinsics.translation = mdh::point(mdh::key(e, "translation", where), where + ".translation");
        // Optional in the document; when absent, the field keeps its default value.
        if(auto it = e.find("specTranslation"); it != e.end()) edge.extrinsics.specTranslation = mdh::point(*it, where + ".specTranslation");
        edge.extrinsics.lengthUnit = LengthUnit::CENTIMETER;
        graph.push_back(std::move(edge));
    }
    // Rules that span edges, such as no cycles and one socket per device, are left to this
    // constructor, as is the test that the nine numbers form a rotation.
    return MultiDeviceCalibrationHandler(std::move(graph));
}

nlohmann::json MultiDeviceCalibrationHandler::toJson() const {
    nlohmann::json edges = nlohmann::json::array();
    for(const auto& edge : graph) {
        // Converting a copy makes the fixed "cm" below true for edges held in another unit, and
        // leaves the stored graph alone.
        const auto e = edge.extrinsics.withLengthUnit(LengthUnit::CENTIMETER);
        edges.push_back({{"fromDeviceId", edge.fromDeviceId},
                         {"fromSocket", static_cast<std::int32_t>(edge.fromSocket)},
                         {"toDeviceId", e.toDeviceId},
                         {"toSocket", static_cast<std::int32_t>(e.toCameraSocket)},
                         {"rotationMatrix", e.getRotationMatrix()},
                         {"translation", mdh::vectorJson(e.translation)},
                         {"specTranslation", mdh::vectorJson(e.specTranslation)}});
    }
    return {{"version", 1}, {"unit", "cm"}, {"edges", std::move(edges)}};
}

bool MultiDeviceCalibrationHandler::toJsonFile(const std::filesystem::path& destPath) const {
    return writeCalibrationFile(destPath, toJson());
}

std::vector<MultiDeviceExtrinsics> MultiDeviceCalibrationHandler::getGraph() const {
    // Callers get a copy in meters whatever units the edges were given in, and changing it does
    // not affect the handler.
    auto out = graph;
    for(auto& edge : out) edge.extrinsics = edge.extrinsics.withLengthUnit(LengthUnit::METER);
    return out;
}

// The first mention of the device settles the answer, because validation guarantees the same
// socket on all of its edges. A device that appears on no edge gives nullopt.
std::optional<CameraBoardSocket> MultiDeviceCalibrationHandler::getDeviceSocket(const std::string& deviceId) const {
    for(const auto& edge : graph) {
        if(edge.fromDeviceId == deviceId) return edge.fromSocket;
        if(edge.extrinsics.toDeviceId == deviceId) return edge.extrinsics.toCameraSocket;
    }
    return std::nullopt;
}

// Picks the smallest (ID, socket) pair among the devices connected to this one, so members of a
// component agree on the origin whatever the edge order. IDs compare as text, so "10" comes before
// "9".
std::optional<std::string> MultiDeviceCalibrationHandler::getComponentOrigin(const std::string& deviceId) const {
    const auto own = getDeviceSocket(deviceId);
    if(!own) return std::nullopt;
    std::pair<std::string, CameraBoardSocket> lowest{deviceId, *own};
    for(const auto& edge : graph) {
        for(const auto& [device, socket] : {std::pair{edge.fromDeviceId, edge.fromSocket}, std::pair{edge.extrinsics.toDeviceId, edge.extrinsics.toCameraSocket}}) {
            // The cheap comparison goes first, so the graph is searched only for a device that
            // would replace the current lowest.
            if(std::pair{device, socket} < lowest && mdh::path(graph, deviceId, device)) lowest = {device, socket};
        }
    }
    return lowest.first;
}

std::optional<Extrinsics> MultiDeviceCalibrationHandler::getExtrinsicsToOrigin(const std::string& deviceId, CameraBoardSocket localOriginSocket) const {
    const auto own = getDeviceSocket(deviceId);
    if(!own) return std::nullopt;
    // An unknown device gives nullopt, but a known one queried with the wrong socket throws, since
    // the transform would start from a different coordinate system.
    if(*own != localOriginSocket) {
        throw std::invalid_argument("Device " + deviceId + " uses " + toString(*own) + " as its local calibration origin in the graph, not "
                                    + toString(localOriginSocket));
    }
    // These dereferences hold: the device was found above, and the origin is either the device
    // itself or one reachable from it. For a device that is its own origin, the steps are empty
    // and the result is the identity.
    const auto origin = *getComponentOrigin(deviceId);
    const auto steps = *mdh::path(graph, deviceId, origin);
    return mdh::toExtrinsics(mdh::compose(graph, steps, false), mdh::compose(graph, steps, true), *getDeviceSocket(origin), origin);
}

Extrinsics MultiDeviceCalibrationHandler::getExtrinsics(const std::string& fromDeviceId, const std::string& toDeviceId) const {
    // Must come before the path search. path succeeds with no steps when both IDs are equal, even
    // for a device outside the graph, and the socket lookup in the return statement would then
    // have no value to dereference.
    for(const auto& device : {fromDeviceId, toDeviceId}) {
        if(!getDeviceSocket(device)) throw std::runtime_error("Device " + device + " takes no part in the multi-device calibration graph");
    }
    const auto steps = mdh::path(graph, fromDeviceId, toDeviceId);
    if(!steps) throw std::runtime_error("Devices " + fromDeviceId + " and " + toDeviceId + " are not connected by the multi-device calibration graph");
    // The path is composed twice, once per kind of translation, and the result is labeled with the
    // destination's own socket and ID.
    return mdh::toExtrinsics(mdh::compose(graph, *steps, false), mdh::compose(graph, *steps, true), *getDeviceSocket(toDeviceId), toDeviceId);
}

}  // namespace vnt::beta
