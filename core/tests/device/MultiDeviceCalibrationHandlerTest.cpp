/*
 * Builds small calibration graphs by hand and checks the transforms, errors and JSON that the
 * handler derives from them. Each edge maps one device's camera frame into another's, and the
 * handler has to chain edges, invert them where they are walked backwards and convert units on the
 * way. The edge builder feeds a shared three-device chain, which the tests use as it is, extend or
 * damage. Results go through one comparison helper that expects metres, so a missed conversion
 * fails even where the rotation is right.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "vantrel/core/common/MultiDeviceCalibrationHandler.hpp"
#include "vantrel/messages/beta/MultiDeviceCalibrationResult.hpp"

namespace {

using vnt::CameraBoardSocket;
using vnt::LengthUnit;
using vnt::MultiDeviceExtrinsics;
using vnt::beta::MultiDeviceCalibrationHandler;
using Matrix = std::vector<std::vector<float>>;

const Matrix IDENTITY = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const Matrix ROT_Z_90 = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
// The transpose of a rotation is its inverse, so this is what an edge with ROT_Z_90 contributes
// when walked backwards. It turns (0, 0.5, 0) into (0.5, 0, 0).
const Matrix ROT_Z_90_T = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};

MultiDeviceExtrinsics edge(std::string from, CameraBoardSocket fromSocket, std::string to, CameraBoardSocket toSocket, Matrix r, vnt::Point3f t, LengthUnit unit) {
    MultiDeviceExtrinsics e;
    e.fromDeviceId = std::move(from);
    e.fromSocket = fromSocket;
    e.extrinsics = vnt::Extrinsics(std::move(r), t, toSocket, unit);
    // Set after the assignment above, which replaces the whole extrinsics object and would wipe an
    // earlier value.
    e.extrinsics.toDeviceId = std::move(to);
    return e;
}

// A -> B (Rz 90, 100 cm along x) and C -> B (0.5 m along y): a chain A - B - C.
std::vector<MultiDeviceExtrinsics> chain() {
    // Both edges point at B, so a path between A and C takes one edge forwards and the other
    // backwards. The units differ as well: 100 cm and 0.5 m can only be combined after conversion.
    return {edge("A", CameraBoardSocket::CAM_A, "B", CameraBoardSocket::CAM_B, ROT_Z_90, {100, 0, 0}, LengthUnit::CENTIMETER),
            edge("C", CameraBoardSocket::CAM_A, "B", CameraBoardSocket::CAM_B, IDENTITY, {0, 0.5f, 0}, LengthUnit::METER)};
}

// Compares a transform element by element within 1e-6. The unit is checked first because the
// expected translation is in metres: 100 cm must arrive as 1, not 100.
void expectTransform(const vnt::Extrinsics& e, const Matrix& r, vnt::Point3f t) {
    EXPECT_EQ(e.lengthUnit, LengthUnit::METER);
    for(int i = 0; i < 3; ++i) {
        for(int j = 0; j < 3; ++j) EXPECT_NEAR(e.rotationMatrix[i][j], r[i][j], 1e-6) << i << "," << j;
    }
    EXPECT_NEAR(e.translation.x, t.x, 1e-6);
    EXPECT_NEAR(e.translation.y, t.y, 1e-6);
    EXPECT_NEAR(e.translation.z, t.z, 1e-6);
}

TEST(MultiDeviceCalibrationHandler, ResolvesDirectInverseAndTwoHopTransforms) {
    const MultiDeviceCalibrationHandler h(chain());
    // The origin is A although both edges lead to B; the direction of an edge does not decide it.
    EXPECT_EQ(h.getComponentOrigin("C"), "A");
    EXPECT_EQ(h.getDeviceSocket("B"), CameraBoardSocket::CAM_B);
    EXPECT_EQ(h.getDeviceSocket("X"), std::nullopt);

    // The origin mapped to itself still yields a full transform: identity, zero translation, and
    // its own id and socket as the target.
    const auto a = h.getExtrinsicsToOrigin("A", CameraBoardSocket::CAM_A);
    ASSERT_TRUE(a);
    expectTransform(*a, IDENTITY, {0, 0, 0});
    EXPECT_EQ(a->toDeviceId, "A");
    EXPECT_EQ(a->toCameraSocket, CameraBoardSocket::CAM_A);
    // B -> A walks A -> B backwards: [Rz^T | -Rz^T (1, 0, 0)].
    expectTransform(*h.getExtrinsicsToOrigin("B", CameraBoardSocket::CAM_B), ROT_Z_90_T, {0, 1, 0});
    // C -> A = (B -> A)(C -> B): translation Rz^T (0, 0.5, 0) + (0, 1, 0).
    expectTransform(*h.getExtrinsicsToOrigin("C", CameraBoardSocket::CAM_A), ROT_Z_90_T, {0.5f, 1, 0});
    // The stored edge itself, with its 100 cm expressed as 1 m.
    expectTransform(h.getExtrinsics("A", "B"), ROT_Z_90, {1, 0, 0});
    // A -> C applies A -> B and then C -> B backwards: (1, 0, 0) - (0, 0.5, 0) = (1, -0.5, 0). The
    // rotation is unchanged because C -> B does not rotate.
    expectTransform(h.getExtrinsics("A", "C"), ROT_Z_90, {1, -0.5f, 0});

    // An unknown device gives an empty result, while a known device asked for with a socket the
    // graph does not use for it throws, as the next call shows.
    EXPECT_EQ(h.getExtrinsicsToOrigin("X", CameraBoardSocket::CAM_A), std::nullopt);
    try {
        h.getExtrinsicsToOrigin("B", CameraBoardSocket::CAM_A);
        FAIL() << "accepted";
    } catch(const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Device B uses CAM_B as its local calibration origin in the graph, not CAM_A");
    }
    const auto graph = h.getGraph();
    // Edge 0 went in as centimetres; the graph handed back is already in metres.
    EXPECT_EQ(graph[0].extrinsics.lengthUnit, LengthUnit::METER);
    EXPECT_FLOAT_EQ(graph[0].extrinsics.translation.x, 1.0f);
}

TEST(MultiDeviceCalibrationHandler, KeepsComponentsApartAndRefusesInvalidGraphs) {
    auto graph = chain();
    // Shares no device with the chain, so it forms a second component with an origin of its own.
    graph.push_back(edge("E", CameraBoardSocket::CAM_A, "D", CameraBoardSocket::CAM_C, IDENTITY, {1, 2, 3}, LengthUnit::CENTIMETER));
    const MultiDeviceCalibrationHandler h(graph);
    EXPECT_EQ(h.getComponentOrigin("E"), "D");
    expectTransform(*h.getExtrinsicsToOrigin("E", CameraBoardSocket::CAM_A), IDENTITY, {0.01f, 0.02f, 0.03f});
    try {
        // Both devices are known, but no path joins them. Unlike the lookup to the origin, this
        // call has no empty result to return and throws; the unknown device Z below is treated the
        // same way.
        h.getExtrinsics("A", "D");
        FAIL() << "accepted";
    } catch(const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Devices A and D are not connected by the multi-device calibration graph");
    }
    EXPECT_THROW(h.getExtrinsics("A", "Z"), std::runtime_error);

    auto cycle = chain();
    // A and C are already joined through B, so this third edge, index 2 counted from zero, would
    // give a second path between them.
    cycle.push_back(edge("A", CameraBoardSocket::CAM_A, "C", CameraBoardSocket::CAM_A, IDENTITY, {0, 0, 0}, LengthUnit::METER));
    try {
        MultiDeviceCalibrationHandler{cycle};
        FAIL() << "accepted";
    } catch(const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The calibration graph is not a forest: Edge 2 closes a cycle through devices A and C");
    }
    auto twoSockets = chain();
    // B is now CAM_B in edge 0 and CAM_C in edge 1. A device may have just one local origin
    // socket, because the edges meeting at it are chained without a transform between its own
    // cameras.
    twoSockets[1].extrinsics.toCameraSocket = CameraBoardSocket::CAM_C;
    EXPECT_THROW(MultiDeviceCalibrationHandler{twoSockets}, std::invalid_argument);
    auto badRotation = chain();
    // Doubles x, so the matrix is no longer a rotation and its transpose would not be its inverse.
    badRotation[0].extrinsics.rotationMatrix = {{2, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_THROW(MultiDeviceCalibrationHandler{badRotation}, std::invalid_argument);
}

TEST(MultiDeviceCalibrationHandler, JsonRoundTripsInCentimetres) {
    const MultiDeviceCalibrationHandler h(chain());
    const auto json = h.toJson();
    EXPECT_EQ(json["unit"], "cm");
    // The 0.5 m edge is written as 50 cm, whatever unit it was given in.
    EXPECT_EQ(json["edges"][1]["translation"], nlohmann::json::parse("[0.0, 50.0, 0.0]"));
    EXPECT_EQ(MultiDeviceCalibrationHandler::fromJson(json).toJson(), json);

    // The process id keeps test processes running at the same time from using the same file.
    const auto path = std::filesystem::temp_directory_path() / ("multi-device-" + std::to_string(::getpid()) + ".json");
    ASSERT_TRUE(h.toJsonFile(path));
    const MultiDeviceCalibrationHandler fromFile(path);
    // Removed before the comparison, so the handler must have read everything in its constructor.
    std::filesystem::remove(path);
    EXPECT_EQ(fromFile.toJson(), json);

    auto broken = json;
    // Removing one key from one edge shows that the error names both the edge index and the key.
    broken["edges"][0].erase("toSocket");
    try {
        MultiDeviceCalibrationHandler::fromJson(broken);
        FAIL() << "accepted";
    } catch(const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Multi-device calibration JSON: edges[0] has no 'toSocket'");
    }
}

TEST(MultiDeviceCalibrationResult, HandlerOnlyWithAGraph) {
    vnt::beta::MultiDeviceCalibrationResult result("why");
    EXPECT_FALSE(result.getHandler());
    // The graph is filled in after construction, so getHandler() has to look at the current field
    // and not at what the constructor saw.
    result.graph = chain();
    ASSERT_TRUE(result.getHandler());
    EXPECT_EQ(result.getHandler()->getComponentOrigin("B"), "A");
    std::vector<std::uint8_t> metadata;
    vnt::DatatypeEnum datatype{};
    result.serialize(metadata, datatype);
    EXPECT_EQ(datatype, vnt::DatatypeEnum::MultiDeviceCalibrationResult);
}

}  // namespace
