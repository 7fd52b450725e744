/*
 * Holds line segments with a confidence each, and the transformation of the image their
 * coordinates refer to. Serialising and printing read them under the object's lock, remapping
 * replaces the segments and the transformation together, and drawing works on a copy taken under
 * the lock.
 */
#include "vantrel/messages/beta/Lines.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/beta/GeometricResults.hpp"

namespace vnt::beta {

Lines::~Lines() = default;

void Lines::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    nlohmann::json list = nlohmann::json::array();
    for(const auto& line : lines) {
        list.push_back({{"start", detail::pointJson(line.startPoint)}, {"end", detail::pointJson(line.endPoint)}, {"confidence", line.confidence}});
    }
    j["lines"] = std::move(list);
    detail::finishGeometricMetadata(j, transformation, metadata);
    datatype = getDatatype();
}

void Lines::transformToInternal(const ImgTransformation& target) {
    const auto guard = lock();
    const ImgTransformation& source = detail::remapSource(transformation, "Lines");
    std::vector<Line> remapped = lines;  // a failing point leaves the message as it was
    for(auto& line : remapped) {
        line.startPoint = source.remapPointTo(target, line.startPoint);
        line.endPoint = source.remapPointTo(target, line.endPoint);
    }
    lines = std::move(remapped);
    // source refers to the stored transformation, so that can only be replaced once both ends of
    // each line are remapped; confidences carry over untouched.
    transformation = target;
}

// Throws when no transformation is stored; this message keeps its own coordinates in either case.
Lines Lines::transformTo(const ImgTransformation& target) const {
    return detail::remappedCopy(*this, target);
}

VisualizationMessage Lines::getVisualizationMessage() const {
    std::vector<Line> shown;
    std::optional<ImgTransformation> image;
    {
        const auto guard = lock();
        shown = lines;
        image = transformation.toOptional();
    }
    ImgAnnotation layer;
    const Color color(0.0f, 1.0f, 0.0f, 1.0f);
    for(const auto& line : shown) {
        // Each segment is its own two-point strip; putting all ends in one strip would also join
        // the end of one line to the start of the next.
        layer.points.push_back(detail::drawnPoints(PointsAnnotationType::LINE_STRIP, {line.startPoint, line.endPoint}, color, 2.0f));
    }
    return detail::singleLayerAnnotations(std::move(layer), image);
}

std::string Lines::str() const {
    const auto guard = lock();
    std::string text = fmt::format("Lines(sequenceNum={}, lines=[", sequenceNum);
    for(std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        text += fmt::format("{}Line(start=({}, {}), end=({}, {}), confidence={})", i == 0 ? "" : ", ", l.startPoint.x, l.startPoint.y, l.endPoint.x,
                            l.endPoint.y, l.confidence);
    }
    return text + "])";
}

}  // namespace vnt::beta
