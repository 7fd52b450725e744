#pragma once

// How the services put messages on the wire: frames as JPEG, detections and
// other messages as JSON.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vnt {

class ADatatype;
class ImgFrame;
class ImgDetections;

namespace services {

/// JPEG quality of frames sent by the services.
inline constexpr int JPEG_QUALITY = 85;

/**
 * Encodes the frame as JPEG (colour frames through BGR, grey frames as grey).
 * @throws std::runtime_error when the frame is empty or its type cannot be shown
 */
std::vector<std::uint8_t> encodeJpeg(const ImgFrame& frame, int quality = JPEG_QUALITY);

/**
 * As encodeJpeg, appending to `out` (left as it was when encoding fails). BGR,
 * RGB and grey frames are encoded from the frame's own pixels, without a copy.
 * `sizeHint`: the expected compressed size in bytes, such as the last frame's
 * of a stream (0: guessed from the image size).
 */
void appendJpeg(const ImgFrame& frame, std::string& out, int quality = JPEG_QUALITY, std::size_t sizeHint = 0);

/// The detections as JSON: {"detections": [{"label", "labelName", "confidence", "xmin", ..}], ..}.
nlohmann::json detectionsToJson(const ImgDetections& detections);

/// A message's common part: {"datatype", "sequenceNum", "timestamp" (ns, steady clock)} plus what
/// the message type adds (detections, annotations); raw data is left out.
nlohmann::json messageToJson(const ADatatype& message);

/// A random 128-bit identifier as 32 hexadecimal digits.
std::string randomId();

}  // namespace services
}  // namespace vnt
