#include "vantrel/messages/DatatypeEnum.hpp"

namespace vnt {

DatatypeEnum datatypeParent(DatatypeEnum type) {
    switch(type) {
        case DatatypeEnum::ADatatype:
        case DatatypeEnum::Buffer:
        case DatatypeEnum::COUNT:
            return DatatypeEnum::ADatatype;
        // Messages that carry an optional image transformation.
        case DatatypeEnum::ImgDetections:
        case DatatypeEnum::SpatialImgDetections:
        case DatatypeEnum::AprilTags:
        case DatatypeEnum::Tracklets:
        case DatatypeEnum::PointCloudData:
        case DatatypeEnum::Map2D:
        case DatatypeEnum::Predictions:
        case DatatypeEnum::Classifications:
        case DatatypeEnum::Clusters:
        case DatatypeEnum::Keypoints:
        case DatatypeEnum::Lines:
            return DatatypeEnum::Transformable;
        default:
            return DatatypeEnum::Buffer;
    }
}

bool isDatatypeSubclassOf(DatatypeEnum parent, DatatypeEnum child) {
    // Values outside the enumeration name no message and descend from nothing.
    const auto inRange = [](DatatypeEnum t) {
        const auto v = static_cast<std::int32_t>(t);
        return v >= 0 && v < static_cast<std::int32_t>(DatatypeEnum::COUNT);
    };
    if(!inRange(parent) || !inRange(child)) return parent == child;
    for(DatatypeEnum t = child;; t = datatypeParent(t)) {
        if(t == parent) return true;
        if(t == DatatypeEnum::ADatatype) return false;
    }
}

}  // namespace vnt
