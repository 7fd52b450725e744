/*
 * Checks how marker and camera distance constraints are read from JSON, written back and
 * validated. Reading accepts several spellings of keys and values but refuses duplicates, unknown
 * keys and text that is not plain JSON, and the writer produces one fixed form. Validation looks
 * at the set as a whole, since the permitted marker ids depend on the marker type and dictionary.
 * Refusals arrive as std::invalid_argument, which the helpers turn into a message or a flag.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "vantrel/core/common/WorldConstraints.hpp"

using namespace vnt;

namespace {

const char* example = R"({"markerType": "aruco", "arucoDictionary": "DICT_4X4_50",
    "markerDistances": [{"markers": [37, 43], "distance": 0.84}],
    "socketDistances": [{"marker": 37, "socket": "CAM_A", "distance": 1.68}],
    "markerSizes": [{"marker": 37, "size": 0.10}]})";

// An empty result means the text was accepted. An exception of an unrelated type passes through
// and fails the test.
std::string rejectionOf(const std::string& text) {
    try {
        WorldConstraints::fromJsonString(text);
    } catch(const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(WorldConstraints, ReadsAndWritesTheDocumentedForm) {
    const auto wc = WorldConstraints::fromJsonString(example);
    ASSERT_EQ(wc.markerDistances.size(), 1u);
    EXPECT_EQ(wc.markerDistances[0].markerB, 43);
    EXPECT_EQ(wc.socketDistances[0].socket, CameraBoardSocket::CAM_A);
    EXPECT_FLOAT_EQ(wc.markerSizes[0].size, 0.1f);
    // The writer orders keys alphabetically, unlike the input. The float 0.1 must also print as
    // 0.1, not with the extra digits it gains when widened to double.
    EXPECT_EQ(wc.toJson().dump(),
              R"({"arucoDictionary":"DICT_4X4_50","markerDistances":[{"distance":0.84,"markers":[37,43]}],)"
              R"("markerSizes":[{"marker":37,"size":0.1}],"markerType":"aruco",)"
              R"("socketDistances":[{"distance":1.68,"marker":37,"socket":"CAM_A"}]})");
    const auto back = WorldConstraints::fromJsonString(wc.toJson().dump());
    // Exact comparison: the short decimal text must read back as the identical float.
    EXPECT_EQ(back.markerSizes[0].size, wc.markerSizes[0].size);
    EXPECT_EQ(back.socketDistances[0].distance, wc.socketDistances[0].distance);
}

TEST(WorldConstraints, MorvaneSetsCarryNoDictionary) {
    WorldConstraints wc;
    wc.markerType = MarkerType::MORVANE;
    // Sizes are held in meters whatever unit is passed in, so 5 cm is stored as 0.05.
    wc.markerSizes.emplace_back(5, 5.0f, LengthUnit::CENTIMETER);
    EXPECT_FLOAT_EQ(wc.markerSizes[0].size, 0.05f);
    // A dictionary has no meaning for this marker type, and the reader refuses one there, so
    // writing it would break the round trip below.
    EXPECT_FALSE(wc.toJson().contains("arucoDictionary"));
    EXPECT_EQ(WorldConstraints::fromJsonString(wc.toJson().dump()).markerType, MarkerType::MORVANE);
}

TEST(WorldConstraints, StrictReading) {
    // Repeating a key is an error even when the values agree. Keys are matched without regard to
    // case, so the next line is a repeat too.
    EXPECT_NE(rejectionOf(R"({"a": 1, "a": 1})").find("more than once"), std::string::npos);
    EXPECT_NE(rejectionOf(R"({"markerType": "aruco", "MARKERTYPE": "aruco"})").find("more than once"), std::string::npos);
    EXPECT_NE(rejectionOf(R"({"lengthUnit": "METER"})").find("unknown key"), std::string::npos);
    // The whole text must be one JSON value: neither trailing words nor a comment may follow it.
    EXPECT_NE(rejectionOf(R"({} trailing)").find("invalid JSON"), std::string::npos);
    EXPECT_NE(rejectionOf(R"({} // comment)").find("invalid JSON"), std::string::npos);
    EXPECT_NE(rejectionOf(R"({"markerType": "morvane", "dictionary": "4x4_50"})").find("only allowed"), std::string::npos);
    // Both keys name the same setting, so conflicting values are refused instead of letting one of
    // them win.
    EXPECT_NE(rejectionOf(R"({"dictionary": "4x4_50", "arucoDictionary": "4x4_100"})").find("different"), std::string::npos);
    EXPECT_NE(rejectionOf("[]").find("must be an object"), std::string::npos);
    // Accepted: markerA and markerB can replace the markers array. Id 99 is the last one in a
    // dictionary of 100, and would be refused under a 50-marker dictionary.
    EXPECT_EQ(rejectionOf(R"({"Dictionary": "4x4_100", "markerDistances": [{"MarkerA": 1, "markerB": 99, "distance": 2}]})"), "");
}

TEST(WorldConstraints, CompatibilityForms) {
    // Numbers and shortened names are accepted too. The dictionary may drop its DICT_ prefix and
    // change case, and a socket can be a letter, a number counted from 0 (3 is CAM_D) or a
    // lower-case name.
    const auto wc = WorldConstraints::fromJsonString(
        R"({"markertype": 0, "dictionary": "apriltag_36H11", "socketDistances": [{"marker": 1, "socket": "c", "distance": 1},)"
        R"({"marker": 2, "socket": 3, "distance": 1}, {"marker": 3, "socket": "cam_e", "distance": 1}]})");
    EXPECT_EQ(wc.arucoDictionary, ArucoDictionary::DICT_APRILTAG_36h11);
    EXPECT_EQ(wc.socketDistances[0].socket, CameraBoardSocket::CAM_C);
    EXPECT_EQ(wc.socketDistances[1].socket, CameraBoardSocket::CAM_D);
    EXPECT_EQ(wc.socketDistances[2].socket, CameraBoardSocket::CAM_E);
}

TEST(WorldConstraints, ValidationRules) {
    // True when validate throws std::invalid_argument. The captured set is not changed, so a test
    // can go on editing it.
    auto rejected = [](const WorldConstraints& wc) {
        try {
            wc.validate();
        } catch(const std::invalid_argument&) {
            return true;
        }
        return false;
    };
    WorldConstraints wc;
    EXPECT_FALSE(rejected(wc));
    // Ids count from 0, so the default dictionary of 50 markers ends at 49 and the 50 below is
    // refused.
    wc.markerSizes = {{49, 0.1f}};
    EXPECT_FALSE(rejected(wc));
    wc.markerSizes = {{50, 0.1f}};
    EXPECT_TRUE(rejected(wc));
    wc.markerType = MarkerType::MORVANE;
    // For this marker type the highest accepted id is 5, independent of the dictionary.
    wc.markerSizes = {{5, 0.1f}};
    EXPECT_FALSE(rejected(wc));
    wc.markerSizes = {{6, 0.1f}};
    EXPECT_TRUE(rejected(wc));
    // Starts afresh, so that the marker type and sizes left from above cannot cause the rejections
    // that follow.
    wc = WorldConstraints();
    // A distance has no direction: 1 to 2 and 2 to 1 are the same pair and may be given only once.
    wc.markerDistances = {{1, 2, 1.0f}, {2, 1, 1.5f}};
    EXPECT_TRUE(rejected(wc));
    wc.markerDistances = {{1, 1, 1.0f}};
    EXPECT_TRUE(rejected(wc));
    wc.markerDistances = {{1, 2, 0.0f}};
    EXPECT_TRUE(rejected(wc));
    wc.markerDistances.clear();
    // AUTO does not say which camera is meant, so a distance to it cannot be used.
    wc.socketDistances = {{1, CameraBoardSocket::AUTO, 1.0f}};
    EXPECT_TRUE(rejected(wc));
    // One marker may be measured from several cameras. Only the combination of marker and socket
    // has to differ.
    wc.socketDistances = {{1, CameraBoardSocket::CAM_A, 1.0f}, {1, CameraBoardSocket::CAM_B, 1.0f}};
    EXPECT_FALSE(rejected(wc));
    // The cast makes a value outside the enum, which validation must catch even though no marker
    // is listed under a size or a pair distance.
    wc.arucoDictionary = static_cast<ArucoDictionary>(21);
    EXPECT_TRUE(rejected(wc));
    EXPECT_EQ(arucoDictionaryMarkerCount(ArucoDictionary::DICT_ARUCO_ORIGINAL), 1024);
    EXPECT_EQ(arucoDictionaryMarkerCount(ArucoDictionary::DICT_APRILTAG_36h11), 587);
}

TEST(WorldConstraints, FromFile) {
    // Named by the process: ctest runs tests as parallel processes, and other checkouts' runs share the folder.
    const auto path = std::filesystem::temp_directory_path() / ("vantrel-world-constraints-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(path);
        out << example;
    }
    EXPECT_EQ(WorldConstraints::fromFile(path).markerSizes.size(), 1u);
    std::filesystem::remove(path);
    // A missing file raises the same exception type as bad content, so callers need one handler.
    EXPECT_THROW(WorldConstraints::fromFile(path), std::invalid_argument);
}
