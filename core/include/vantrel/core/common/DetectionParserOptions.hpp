#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// Network family whose output a detection parser decodes.
enum class DetectionNetworkType : std::int32_t { YOLO = 0,
                                                 MOBILENET = 1 };

/// Decoding family of YOLO outputs.
enum class YoloDecodingFamily : std::int32_t {
    TLBR = 0,  ///< top-left, bottom-right boxes, anchor free
    R1AF = 1,  ///< anchor free
    v5AB = 2,  ///< YOLOv5-style, anchor based
    v3AB = 3,  ///< YOLOv3-style, anchor based
};

namespace vnt {

/**
 * DetectionParserOptions
 *
 * Specifies how to parse output of detection networks
 */
struct DetectionParserOptions {
    DetectionNetworkType nnFamily = DetectionNetworkType::YOLO;
    std::string subtype;  ///< decoding subtype as text, e.g. yolov5 or yolov8
    float confidenceThreshold = 0.0f;
    YoloDecodingFamily decodingFamily = YoloDecodingFamily::TLBR;
    bool decodeKeypoints = false;
    bool decodeSegmentation = false;
    std::int32_t classes = 0;
    std::optional<std::vector<std::string>> classNames;
    std::int32_t coordinates = 0;
    std::optional<std::int32_t> nKeypoints;
    std::vector<std::int32_t> strides = {8, 16, 32};
    std::vector<float> anchors;  ///< flattened anchors (older form)
    std::map<std::string, std::vector<std::int32_t>> anchorMasks;
    std::vector<std::string> outputNamesToUse;
    std::vector<std::vector<std::vector<float>>> anchorsV2;  ///< [layer][anchor][dimension]
    float iouThreshold = 0.0f;
    std::vector<std::array<std::uint32_t, 2>> keypointEdges;
    std::vector<std::string> keypointLabelNames;
};

}  // namespace vnt
