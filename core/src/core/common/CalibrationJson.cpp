// The calibration record's JSON form. Every field is written under its own
// name; floats are written as the exact double of the stored float, so a
// record read back from its JSON equals the original bit for bit. Cameras are
// a list of [socket, camera] pairs sorted by socket, so the text does not
// depend on the map's order.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "vantrel/core/common/CalibrationHandler.hpp"

namespace vnt {
namespace calibration_json {

using json = nlohmann::json;

// Widening float to double loses nothing, so 0.1f is stored as 0.10000000149011612, and the
// narrowing cast in readFloat gives back the same float.
json floatValue(float value) {
    // JSON has no NaN or infinity: they are written as null and read back as NaN.
    if(!std::isfinite(value)) return nullptr;
    return static_cast<double>(value);
}

// Writes a list of rows, each as long as its own vector, so rows of unequal length keep their
// shape. The explicit json::array() matters for empty input: a default json is null, which
// readMatrix refuses, while an empty array reads back as an empty matrix.
json matrixValue(const std::vector<std::vector<float>>& matrix) {
    json rows = json::array();
    for(const auto& row : matrix) {
        json values = json::array();
        for(float v : row) values.push_back(floatValue(v));
        // The row can be moved out because a fresh one is made on each pass.
        rows.push_back(std::move(values));
    }
    return rows;
}

// As in matrixValue, starting from json::array() makes an empty vector come out as [] and not as
// null.
json vectorValue(const std::vector<float>& vector) {
    json values = json::array();
    for(float v : vector) values.push_back(floatValue(v));
    return values;
}

json pointValue(const Point3f& p) {
    // nlohmann::json turns a braced list into an object when every element is a two-element list
    // starting with a string. The other writers here that return braces depend on the same rule.
    return {{"x", floatValue(p.x)}, {"y", floatValue(p.y)}, {"z", floatValue(p.z)}};
}

// Enums are written as their integer values, so renumbering an enumerator would change the meaning
// of records already written. readExtrinsics checks the same integers against the enum's range.
json extrinsicsValue(const Extrinsics& e) {
    return {{"rotationMatrix", matrixValue(e.rotationMatrix)},
            {"translation", pointValue(e.translation)},
            {"specTranslation", pointValue(e.specTranslation)},
            {"toCameraSocket", static_cast<std::int32_t>(e.toCameraSocket)},
            {"toDeviceId", e.toDeviceId},
            {"lengthUnit", static_cast<std::uint32_t>(e.lengthUnit)}};
}

// A template because the accelerometer and gyroscope axis structs are separate types that share
// these three field names.
template <typename Axis>
json axisValue(const Axis& a) {
    return {{"noiseDensity", floatValue(a.noiseDensity)}, {"randomWalk", floatValue(a.randomWalk)}, {"biasStability", floatValue(a.biasStability)}};
}

template <typename Sensor>
json sensorNoiseValue(const Sensor& s) {
    return {{"x", axisValue(s.x)}, {"y", axisValue(s.y)}, {"z", axisValue(s.z)}};
}

// --- reading ------------------------------------------------------------------

[[noreturn]] void refuse(const std::string& path, const std::string& what) {
    // The path leads to the exact element, for example "Calibration JSON: 'cameraData[0][1].width'
    // is out of range". Being [[noreturn]], it lets readers go on after a failed check without a
    // return of their own.
    throw std::invalid_argument("Calibration JSON: '" + path + "' " + what);
}

// Returns null when the key is absent, which callers take to mean that the field keeps its
// default. A key that is present with a JSON null still gives a valid pointer, so readFloat turns
// it into NaN and the other readers refuse it. The pointer refers into the object, so it must not
// outlive or be used after changes to it.
const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Has to run before member: find on a value that isn't an object simply finds nothing, so a list
// or a number in the wrong place would otherwise pass as an object with every field missing.
void requireObject(const json& value, const std::string& path) {
    if(!value.is_object()) refuse(path, "must be an object");
}

float readFloat(const json& value, const std::string& path) {
    // Null has to be handled before the number check, which would refuse it.
    if(value.is_null()) return std::numeric_limits<float>::quiet_NaN();
    // Integers count as numbers too, so a hand-written 1 reads as 1.0f.
    if(!value.is_number()) refuse(path, "must be a number");
    return static_cast<float>(value.get<double>());
}

// Reads an integer and refuses one that Int can't hold, where a plain cast would wrap: for
// std::uint8_t, 256 is refused and does not become 0. A number with a fraction part, even 3.0, is
// stored as a float and refused as not an integer.
template <typename Int>
Int readInt(const json& value, const std::string& path) {
    if(!value.is_number_integer()) refuse(path, "must be an integer");
    // The library keeps integers as either unsigned or signed. Parsed text gives unsigned for
    // non-negative values, while a json built in memory from a signed int stays signed even when
    // positive, so both branches are needed. The unsigned case comes first because a value above
    // the int64 maximum would not survive get<std::int64_t>().
    if(value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if(v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) refuse(path, "is out of range");
        return static_cast<Int>(v);
    }
    const auto v = value.get<std::int64_t>();
    // The two cases need different comparisons: with Int as std::uint64_t, casting its maximum to
    // int64 would give -1, and the signed test would then refuse every non-negative value.
    if constexpr(std::is_unsigned_v<Int>) {
        // The sign test must come before the cast to unsigned. Without it, -1 would become
        // 18446744073709551615, which is within range when Int is std::uint64_t.
        if(v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) refuse(path, "is out of range");
    } else {
        if(v < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) || v > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
            refuse(path, "is out of range");
        }
    }
    return static_cast<Int>(v);
}

std::string readString(const json& value, const std::string& path) {
    // Checking the type first keeps the failure an invalid_argument with a path; get on the wrong
    // type would throw the library's own exception instead.
    if(!value.is_string()) refuse(path, "must be a string");
    return value.get<std::string>();
}

// Only true and false are accepted; 0 and 1 are refused.
bool readBool(const json& value, const std::string& path) {
    if(!value.is_boolean()) refuse(path, "must be a boolean");
    return value.get<bool>();
}

std::vector<float> readVector(const json& value, const std::string& path) {
    if(!value.is_array()) refuse(path, "must be a list of numbers");
    std::vector<float> out;
    out.reserve(value.size());
    // The index becomes part of the path, so a bad third element of distortionCoeff is reported as
    // distortionCoeff[2].
    for(std::size_t i = 0; i < value.size(); ++i) out.push_back(readFloat(value[i], path + "[" + std::to_string(i) + "]"));
    return out;
}

// Each row goes through readVector, which adds its own index, giving paths such as
// intrinsicMatrix[2][0]. Only the nesting and the numbers are checked: the count of rows and their
// lengths are taken as they come.
std::vector<std::vector<float>> readMatrix(const json& value, const std::string& path) {
    if(!value.is_array()) refuse(path, "must be a list of rows");
    std::vector<std::vector<float>> out;
    out.reserve(value.size());
    for(std::size_t i = 0; i < value.size(); ++i) out.push_back(readVector(value[i], path + "[" + std::to_string(i) + "]"));
    return out;
}

// Accepts -1 up to the value of CBA, so a socket numbered above CBA would be refused until this
// bound is raised. Fields that may not hold AUTO need a further check by the caller, as cameraData
// does.
CameraBoardSocket readSocket(const json& value, const std::string& path) {
    const auto v = readInt<std::int32_t>(value, path);
    if(v < -1 || v > static_cast<std::int32_t>(CameraBoardSocket::CBA)) refuse(path, "is not a camera socket");
    return static_cast<CameraBoardSocket>(v);
}

Point3f readPoint(const json& value, const std::string& path) {
    requireObject(value, path);
    Point3f p;
    if(auto* v = member(value, "x")) p.x = readFloat(*v, path + ".x");
    if(auto* v = member(value, "y")) p.y = readFloat(*v, path + ".y");
    if(auto* v = member(value, "z")) p.z = readFloat(*v, path + ".z");
    return p;
}

// Reads over a default-constructed Extrinsics, so a missing key leaves that field as the struct
// sets it up. Keys not named here are ignored without an error.
Extrinsics readExtrinsics(const json& value, const std::string& path) {
    requireObject(value, path);
    Extrinsics e;
    if(auto* v = member(value, "rotationMatrix")) e.rotationMatrix = readMatrix(*v, path + ".rotationMatrix");
    if(auto* v = member(value, "translation")) e.translation = readPoint(*v, path + ".translation");
    if(auto* v = member(value, "specTranslation")) e.specTranslation = readPoint(*v, path + ".specTranslation");
    if(auto* v = member(value, "toCameraSocket")) e.toCameraSocket = readSocket(*v, path + ".toCameraSocket");
    if(auto* v = member(value, "toDeviceId")) e.toDeviceId = readString(*v, path + ".toDeviceId");
    if(auto* v = member(value, "lengthUnit")) {
        const auto unit = readInt<std::uint32_t>(*v, path + ".lengthUnit");
        // Reading as unsigned has already refused negative values, so only the upper bound is left
        // to test. CUSTOM must stay the highest unit for this check to hold.
        if(unit > static_cast<std::uint32_t>(LengthUnit::CUSTOM)) refuse(path + ".lengthUnit", "is not a length unit");
        e.lengthUnit = static_cast<LengthUnit>(unit);
    }
    return e;
}

template <typename Axis>
Axis readAxis(const json& value, const std::string& path) {
    requireObject(value, path);
    Axis a;
    if(auto* v = member(value, "noiseDensity")) a.noiseDensity = readFloat(*v, path + ".noiseDensity");
    if(auto* v = member(value, "randomWalk")) a.randomWalk = readFloat(*v, path + ".randomWalk");
    if(auto* v = member(value, "biasStability")) a.biasStability = readFloat(*v, path + ".biasStability");
    return a;
}

// Axis can't be deduced from the arguments, so callers name both the sensor struct and its axis
// struct, and the two must match.
template <typename Sensor, typename Axis>
Sensor readSensorNoise(const json& value, const std::string& path) {
    requireObject(value, path);
    Sensor s;
    if(auto* v = member(value, "x")) s.x = readAxis<Axis>(*v, path + ".x");
    if(auto* v = member(value, "y")) s.y = readAxis<Axis>(*v, path + ".y");
    if(auto* v = member(value, "z")) s.z = readAxis<Axis>(*v, path + ".z");
    return s;
}

CameraInfo readCamera(const json& value, const std::string& path) {
    requireObject(value, path);
    CameraInfo c;
    // The width of the integer type is the range check: width and height go up to 65535 and
    // lensPosition up to 255.
    if(auto* v = member(value, "width")) c.width = readInt<std::uint16_t>(*v, path + ".width");
    if(auto* v = member(value, "height")) c.height = readInt<std::uint16_t>(*v, path + ".height");
    if(auto* v = member(value, "lensPosition")) c.lensPosition = readInt<std::uint8_t>(*v, path + ".lensPosition");
    if(auto* v = member(value, "intrinsicMatrix")) c.intrinsicMatrix = readMatrix(*v, path + ".intrinsicMatrix");
    if(auto* v = member(value, "distortionCoeff")) c.distortionCoeff = readVector(*v, path + ".distortionCoeff");
    if(auto* v = member(value, "extrinsics")) c.extrinsics = readExtrinsics(*v, path + ".extrinsics");
    if(auto* v = member(value, "specHfovDeg")) c.specHfovDeg = readFloat(*v, path + ".specHfovDeg");
    if(auto* v = member(value, "cameraType")) {
        const auto model = readInt<std::int32_t>(*v, path + ".cameraType");
        // The model is read as signed, so both ends need a test before the cast to the enum. A
        // model added after Cylindrical is refused until this bound moves.
        if(model < 0 || model > static_cast<std::int32_t>(CameraModel::Cylindrical)) refuse(path + ".cameraType", "is not a camera model");
        c.cameraType = static_cast<CameraModel>(model);
    }
    return c;
}

// Key names here must match those in recordFromJson letter for letter. The reader skips unknown
// keys and leaves missing ones at their defaults, so a mismatch would lose the field without any
// error. The order of the fields below does not matter, since nlohmann::json keeps object keys
// sorted.
nlohmann::json recordToJson(const EepromData& d) {
    json cameras = json::array();
    std::vector<CameraBoardSocket> sockets;
    for(const auto& entry : d.cameraData) sockets.push_back(entry.first);
    // Sorts by the enum's numeric value, so cameras on sockets 2, 0 and 1 are written as 0, 1, 2.
    std::sort(sockets.begin(), sockets.end());
    for(auto socket : sockets) {
        // The socket was taken from this same map, so at() always finds it; unlike operator[], it
        // also works on a const map.
        const auto& c = d.cameraData.at(socket);
        // Each entry is a two-element list, the shape recordFromJson insists on: the socket number
        // first, then the camera object.
        cameras.push_back(json::array({static_cast<std::int32_t>(socket),
                                       {{"width", c.width},
                                        {"height", c.height},
                                        {"lensPosition", c.lensPosition},
                                        {"intrinsicMatrix", matrixValue(c.intrinsicMatrix)},
                                        {"distortionCoeff", vectorValue(c.distortionCoeff)},
                                        {"extrinsics", extrinsicsValue(c.extrinsics)},
                                        {"specHfovDeg", floatValue(c.specHfovDeg)},
                                        {"cameraType", static_cast<std::int32_t>(c.cameraType)}}}));
    }
    const auto& s = d.stereoRectificationData;
    const auto& imu = d.imuCalibrationParams;
    return {{"version", d.version},
            {"productName", d.productName},
            {"boardCustom", d.boardCustom},
            {"boardName", d.boardName},
            {"boardRev", d.boardRev},
            {"boardConf", d.boardConf},
            {"hardwareConf", d.hardwareConf},
            {"deviceName", d.deviceName},
            {"batchName", d.batchName},
            {"batchTime", d.batchTime},
            {"boardOptions", d.boardOptions},
            {"cameraData", std::move(cameras)},
            {"stereoRectificationData",
             {{"rectifiedRotationLeft", matrixValue(s.rectifiedRotationLeft)},
              {"rectifiedRotationRight", matrixValue(s.rectifiedRotationRight)},
              {"leftCameraSocket", static_cast<std::int32_t>(s.leftCameraSocket)},
              {"rightCameraSocket", static_cast<std::int32_t>(s.rightCameraSocket)}}},
            {"imuExtrinsics", extrinsicsValue(d.imuExtrinsics)},
            {"housingExtrinsics", extrinsicsValue(d.housingExtrinsics)},
            {"miscellaneousData", d.miscellaneousData},
            {"stereoUseSpecTranslation", d.stereoUseSpecTranslation},
            {"stereoEnableDistortionCorrection", d.stereoEnableDistortionCorrection},
            {"verticalCameraSocket", static_cast<std::int32_t>(d.verticalCameraSocket)},
            {"imuCalibrationParams",
             {{"noise",
               {{"name", imu.noise.name},
                {"accelerometer", sensorNoiseValue(imu.noise.accelerometer)},
                {"gyroscope", sensorNoiseValue(imu.noise.gyroscope)}}},
              {"accelerometer", matrixValue(imu.accelerometer)},
              {"gyroscope", matrixValue(imu.gyroscope)}}}};
}

// Fills a local record field by field and returns it only at the end, so when a check throws the
// caller gets no half-read record. An empty object is valid input and gives a default record.
EepromData recordFromJson(const nlohmann::json& j) {
    requireObject(j, "$");
    EepromData d;
    if(auto* v = member(j, "version")) d.version = readInt<std::uint32_t>(*v, "version");
    // Pairs each text key with the address of its field in d, so one loop can fill them all. The
    // pointers stay good because d is a local that isn't moved while the loop runs.
    const std::pair<const char*, std::string*> texts[] = {{"productName", &d.productName},
                                                          {"boardCustom", &d.boardCustom},
                                                          {"boardName", &d.boardName},
                                                          {"boardRev", &d.boardRev},
                                                          {"boardConf", &d.boardConf},
                                                          {"hardwareConf", &d.hardwareConf},
                                                          {"deviceName", &d.deviceName},
                                                          {"batchName", &d.batchName}};
    for(const auto& [key, field] : texts) {
        // These fields sit at the top level, so the key alone serves as the error path.
        if(auto* v = member(j, key)) *field = readString(*v, key);
    }
    if(auto* v = member(j, "batchTime")) d.batchTime = readInt<std::uint64_t>(*v, "batchTime");
    if(auto* v = member(j, "boardOptions")) d.boardOptions = readInt<std::uint32_t>(*v, "boardOptions");
    if(auto* v = member(j, "cameraData")) {
        if(!v->is_array()) refuse("cameraData", "must be a list of [socket, camera] pairs");
        for(std::size_t i = 0; i < v->size(); ++i) {
            const std::string path = "cameraData[" + std::to_string(i) + "]";
            const auto& pair = (*v)[i];
            // The size must be checked before pair[0] and pair[1] are used, because indexing a
            // const json array past its end is undefined.
            if(!pair.is_array() || pair.size() != 2) refuse(path, "must be a [socket, camera] pair");
            const auto socket = readSocket(pair[0], path + "[0]");
            // readSocket lets AUTO through because other fields may hold it, but a camera entry
            // has to belong to a definite socket.
            if(socket == CameraBoardSocket::AUTO) refuse(path + "[0]", "must name a camera socket, not AUTO");
            // emplace does nothing when the key exists, so without this check a second entry for
            // the same socket would be dropped silently. If two entries both name socket 1, the
            // later one is refused and its position given.
            if(d.cameraData.count(socket) != 0) refuse(path + "[0]", "repeats socket " + toString(socket));
            d.cameraData.emplace(socket, readCamera(pair[1], path + "[1]"));
        }
    }
    if(auto* v = member(j, "stereoRectificationData")) {
        const std::string path = "stereoRectificationData";
        requireObject(*v, path);
        // Bound by reference so that the reads below write straight into d, and keys that are
        // absent leave its defaults alone.
        auto& s = d.stereoRectificationData;
        if(auto* w = member(*v, "rectifiedRotationLeft")) s.rectifiedRotationLeft = readMatrix(*w, path + ".rectifiedRotationLeft");
        if(auto* w = member(*v, "rectifiedRotationRight")) s.rectifiedRotationRight = readMatrix(*w, path + ".rectifiedRotationRight");
        if(auto* w = member(*v, "leftCameraSocket")) s.leftCameraSocket = readSocket(*w, path + ".leftCameraSocket");
        if(auto* w = member(*v, "rightCameraSocket")) s.rightCameraSocket = readSocket(*w, path + ".rightCameraSocket");
    }
    if(auto* v = member(j, "imuExtrinsics")) d.imuExtrinsics = readExtrinsics(*v, "imuExtrinsics");
    if(auto* v = member(j, "housingExtrinsics")) d.housingExtrinsics = readExtrinsics(*v, "housingExtrinsics");
    if(auto* v = member(j, "miscellaneousData")) {
        if(!v->is_array()) refuse("miscellaneousData", "must be a list of bytes");
        // Bytes are held as a plain list of numbers, and readInt limits each to 0 to 255.
        for(std::size_t i = 0; i < v->size(); ++i) d.miscellaneousData.push_back(readInt<std::uint8_t>((*v)[i], "miscellaneousData[" + std::to_string(i) + "]"));
    }
    if(auto* v = member(j, "stereoUseSpecTranslation")) d.stereoUseSpecTranslation = readBool(*v, "stereoUseSpecTranslation");
    if(auto* v = member(j, "stereoEnableDistortionCorrection")) d.stereoEnableDistortionCorrection = readBool(*v, "stereoEnableDistortionCorrection");
    if(auto* v = member(j, "verticalCameraSocket")) d.verticalCameraSocket = readSocket(*v, "verticalCameraSocket");
    if(auto* v = member(j, "imuCalibrationParams")) {
        const std::string path = "imuCalibrationParams";
        requireObject(*v, path);
        auto& imu = d.imuCalibrationParams;
        // The noise block is optional on its own, so a record can carry the matrices below without
        // it.
        if(auto* n = member(*v, "noise")) {
            requireObject(*n, path + ".noise");
            if(auto* w = member(*n, "name")) imu.noise.name = readString(*w, path + ".noise.name");
            if(auto* w = member(*n, "accelerometer")) {
                // Accelerometer and gyroscope noise have the same JSON shape but land in different
                // structs, hence the explicit type pairs here and for the gyroscope.
                imu.noise.accelerometer = readSensorNoise<AccelerometerNoiseParams, AccelAxisNoiseParams>(*w, path + ".noise.accelerometer");
            }
            if(auto* w = member(*n, "gyroscope")) imu.noise.gyroscope = readSensorNoise<GyroscopeNoiseParams, GyroAxisNoiseParams>(*w, path + ".noise.gyroscope");
        }
        if(auto* w = member(*v, "accelerometer")) imu.accelerometer = readMatrix(*w, path + ".accelerometer");
        if(auto* w = member(*v, "gyroscope")) imu.gyroscope = readMatrix(*w, path + ".gyroscope");
    }
    return d;
}

}  // namespace calibration_json

nlohmann::json eepromDataToJson(const EepromData& data) {
    return calibration_json::recordToJson(data);
}

// Throws std::invalid_argument, naming the field, when a value has the wrong type or is out of
// range.
EepromData eepromDataFromJson(const nlohmann::json& json) {
    return calibration_json::recordFromJson(json);
}

}  // namespace vnt
