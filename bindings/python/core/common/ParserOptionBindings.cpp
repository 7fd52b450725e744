/*
 * Makes the options for parsing detection-network output available to Python, along with the
 * enumerations for networks, USB speed, processors and serialization. Construction registers the
 * types, and define() adds enumeration members first and the option fields last. Options start
 * from an empty constructor and are then filled field by field. The pybind11/stl.h header converts
 * standard containers and optional values, with None standing for an absent optional.
 */
#include <pybind11/stl.h>

#include "core/FieldBindings.hpp"
#include "core/common/CommonTypeBindings.hpp"

namespace vantrel {

// DetectionNetworkType and YoloDecodingFamily are written without vnt::, matching the handle types
// in the class; the template argument of declareEnum has to name the same C++ type as the handle
// that receives it.
ParserOptionBindings::ParserOptionBindings(py::module_& m)
    : usbSpeed(declareEnum<vnt::UsbSpeed>(m, "UsbSpeed", "Get USB Speed")),
      processorType(declareEnum<vnt::ProcessorType>(m, "ProcessorType")),
      detectionNetworkType(declareEnum<DetectionNetworkType>(m, "DetectionNetworkType")),
      yoloDecodingFamily(declareEnum<YoloDecodingFamily>(m, "YoloDecodingFamily")),
      serializationType(declareEnum<vnt::SerializationType>(m, "SerializationType")),
      detectionParserOptions(m, "DetectionParserOptions", "DetectionParserOptions\n\nSpecifies how to parse output of detection networks") {}

void ParserOptionBindings::define() {
    using namespace vnt;

    // The number behind a member comes from the C++ enumerator, so reordering a list like this one
    // changes the order of registration and not any value.
    defineEnumMembers(usbSpeed,
                      {{"UNKNOWN", UsbSpeed::UNKNOWN},
                       {"LOW", UsbSpeed::LOW},
                       {"FULL", UsbSpeed::FULL},
                       {"HIGH", UsbSpeed::HIGH},
                       {"SUPER", UsbSpeed::SUPER},
                       {"SUPER_PLUS", UsbSpeed::SUPER_PLUS}});
    defineEnumMembers(processorType,
                      {{"LEON_CSS", ProcessorType::LEON_CSS},
                       {"LEON_MSS", ProcessorType::LEON_MSS},
                       {"CPU", ProcessorType::CPU},
                       {"DSP", ProcessorType::DSP}});
    defineEnumMembers(serializationType,
                      {{"LIBNOP", SerializationType::LIBNOP}, {"JSON", SerializationType::JSON}, {"JSON_MSGPACK", SerializationType::JSON_MSGPACK}});
    defineEnumMembers(detectionNetworkType, {{"YOLO", DetectionNetworkType::YOLO}, {"MOBILENET", DetectionNetworkType::MOBILENET}});
    // Registration order differs from value order.
    defineEnumMembers(yoloDecodingFamily,
                      {{"TLBR", YoloDecodingFamily::TLBR},
                       {"v5AB", YoloDecodingFamily::v5AB},
                       {"v3AB", YoloDecodingFamily::v3AB},
                       {"R1AF", YoloDecodingFamily::R1AF}});

    using Options = DetectionParserOptions;
    auto& options = detectionParserOptions;
    options.def(py::init<>());
    // Where pybind11/stl.h converts a member, reading it builds a new Python container: appending
    // to the result does not reach the options, so assign the whole value back. The flattened
    // anchors and anchorsV2 are separate members, and setting one does not fill the other. In
    // anchorsV2, [0][2][1] is the second dimension of the third anchor in the first layer. A value
    // of 17 stored as nKeypoints also reads as 17 through numKeypoints, since both names point to
    // one member.
    defineFields(options,
                 Field{"classNames", &Options::classNames, "Class names, or None"},
                 Field{"decodeSegmentation", &Options::decodeSegmentation, "Decode segmentation masks too"},
                 Field{"keypointLabelNames", &Options::keypointLabelNames, "Names of the keypoints"},
                 Field{"nKeypoints", &Options::nKeypoints, "Number of keypoints per detection, or None"},
                 Field{"outputNamesToUse", &Options::outputNamesToUse, "Names of the network outputs to parse"},
                 Field{"strides", &Options::strides, "Strides of the YOLO output heads"},
                 Field{"subtype", &Options::subtype, "Decoding subtype within the family, e.g. yolov5 or yolov8"},
                 Field{"nnFamily", &Options::nnFamily, "Network family whose output is parsed"},
                 Field{"confidenceThreshold", &Options::confidenceThreshold, "Confidence threshold of the detections"},
                 Field{"classes", &Options::classes, "Number of classes"},
                 Field{"coordinates", &Options::coordinates, "Number of box coordinates"},
                 Field{"anchors", &Options::anchors, "Anchors of anchor-based YOLO models, flattened (older form)"},
                 Field{"anchorMasks", &Options::anchorMasks, "Anchor masks of anchor-based YOLO models"},
                 Field{"iouThreshold", &Options::iouThreshold, "Overlap threshold of non-maximum suppression"},
                 Field{"decodingFamily", &Options::decodingFamily, "Decoding family of YOLO outputs"},
                 Field{"keypointEdges", &Options::keypointEdges, "Skeleton edges as pairs of keypoint indices"},
                 Field{"anchorsV2", &Options::anchorsV2, "Anchors indexed [layer][anchor][dimension]"},
                 Field{"decodeKeypoints", &Options::decodeKeypoints, "Decode keypoints too"});
    // Second names of the same members.
    defineFields(options,
                 Field{"numKeypoints", &Options::nKeypoints, "Number of keypoints per detection, or None (same as nKeypoints)"},
                 Field{"outputNames", &Options::outputNamesToUse, "Names of the network outputs to parse (same as outputNamesToUse)"});
}

}  // namespace vantrel
