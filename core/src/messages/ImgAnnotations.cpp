/*
 * Converts layers of circles, points and texts to JSON and back, and packs them with the data
 * bytes into an envelope. Both ways of writing go through metadataJson, which gathers the Buffer
 * fields, the layers and the optional transformation under one lock. Reading builds everything in
 * local objects first and swaps it in only once it has parsed. The key names in layerJson,
 * layerFromJson and serializeSchema have to agree, so a field must be changed in all three.
 */
#include "vantrel/messages/ImgAnnotations.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "messages/BufferMetadata.hpp"

namespace vnt {

namespace {

// Gives an array such as [0.5, 0.25]; the reader relies on x coming first, as there are no keys.
nlohmann::json annotationPointJson(const Point2f& p) {
    return {p.x, p.y};
}

// A missing coordinate makes at() throw a JSON exception, which deserializeProto turns into its
// own error. Further elements are ignored.
Point2f annotationPointFromJson(const nlohmann::json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>()};
}

nlohmann::json annotationColorJson(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

Color annotationColorFromJson(const nlohmann::json& j) {
    Color c;  // stored as given, like every other annotation value
    c.r = j.at(0).get<float>();
    c.g = j.at(1).get<float>();
    c.b = j.at(2).get<float>();
    // Alpha has no fallback: a colour with only three numbers throws here.
    c.a = j.at(3).get<float>();
    return c;
}

nlohmann::json layerJson(const ImgAnnotation& layer) {
    // Created as an array so that a layer without circles is written as [] and not as null; the
    // same holds for the lists below.
    nlohmann::json circles = nlohmann::json::array();
    for(const auto& c : layer.circles) {
        circles.push_back({{"position", annotationPointJson(c.position)},
                           {"diameter", c.diameter},
                           {"thickness", c.thickness},
                           {"fillColor", annotationColorJson(c.fillColor)},
                           {"outlineColor", annotationColorJson(c.outlineColor)}});
    }
    nlohmann::json points = nlohmann::json::array();
    for(const auto& p : layer.points) {
        nlohmann::json coordinates = nlohmann::json::array();
        for(const auto& point : p.points) coordinates.push_back(annotationPointJson(point));
        nlohmann::json outlineColors = nlohmann::json::array();
        for(const auto& color : p.outlineColors) outlineColors.push_back(annotationColorJson(color));
        // The type is stored as its number, so renumbering the enumeration would change the
        // meaning of data already written.
        points.push_back({{"type", static_cast<int>(p.type)},
                          {"points", std::move(coordinates)},
                          {"outlineColor", annotationColorJson(p.outlineColor)},
                          {"outlineColors", std::move(outlineColors)},
                          {"fillColor", annotationColorJson(p.fillColor)},
                          {"thickness", p.thickness}});
    }
    nlohmann::json texts = nlohmann::json::array();
    for(const auto& t : layer.texts) {
        texts.push_back({{"position", annotationPointJson(t.position)},
                         {"text", t.text},
                         {"fontSize", t.fontSize},
                         {"textColor", annotationColorJson(t.textColor)},
                         {"backgroundColor", annotationColorJson(t.backgroundColor)}});
    }
    return {{"circles", std::move(circles)}, {"points", std::move(points)}, {"texts", std::move(texts)}};
}

ImgAnnotation layerFromJson(const nlohmann::json& j) {
    ImgAnnotation layer;
    for(const auto& c : j.at("circles")) {
        CircleAnnotation circle;
        circle.position = annotationPointFromJson(c.at("position"));
        circle.diameter = c.at("diameter").get<float>();
        circle.thickness = c.at("thickness").get<float>();
        circle.fillColor = annotationColorFromJson(c.at("fillColor"));
        circle.outlineColor = annotationColorFromJson(c.at("outlineColor"));
        layer.circles.push_back(std::move(circle));
    }
    for(const auto& p : j.at("points")) {
        PointsAnnotation points;
        const int type = p.at("type").get<int>();
        // Checked before the cast so that no number without an enumerator gets in. LINE_LIST
        // serves as the highest value, so an enumerator placed after it is refused until this
        // bound is moved. The error thrown isn't a JSON exception and so passes the catch in
        // deserializeProto unchanged.
        if(type < 0 || type > static_cast<int>(PointsAnnotationType::LINE_LIST)) {
            throw std::runtime_error("Serialized ImgAnnotations has an unknown points type " + std::to_string(type));
        }
        points.type = static_cast<PointsAnnotationType>(type);
        for(const auto& point : p.at("points")) points.points.push_back(annotationPointFromJson(point));
        points.outlineColor = annotationColorFromJson(p.at("outlineColor"));
        for(const auto& color : p.at("outlineColors")) points.outlineColors.push_back(annotationColorFromJson(color));
        points.fillColor = annotationColorFromJson(p.at("fillColor"));
        points.thickness = p.at("thickness").get<float>();
        layer.points.push_back(std::move(points));
    }
    for(const auto& t : j.at("texts")) {
        TextAnnotation text;
        text.position = annotationPointFromJson(t.at("position"));
        text.text = t.at("text").get<std::string>();
        text.fontSize = t.at("fontSize").get<float>();
        text.textColor = annotationColorFromJson(t.at("textColor"));
        text.backgroundColor = annotationColorFromJson(t.at("backgroundColor"));
        layer.texts.push_back(std::move(text));
    }
    return layer;
}

}  // namespace

ImgAnnotations::ImgAnnotations(const std::vector<ImgAnnotation>& annotations) : annotations(annotations) {}

ImgAnnotations::~ImgAnnotations() = default;

// Returns a copy made under the lock; changing it leaves the message as it is.
std::optional<ImgTransformation> ImgAnnotations::getTransformation() const {
    const auto guard = lock();
    return transformation_;
}

void ImgAnnotations::setTransformation(const std::optional<ImgTransformation>& transformation) {
    // Declared before the guard so that the old transformation is destroyed after the lock is
    // released.
    std::optional<ImgTransformation> previous;
    const auto guard = lock();
    previous = std::exchange(transformation_, transformation);
}

nlohmann::json ImgAnnotations::annotationsJson() const {
    // metadataJson calls this with the lock already held, so the lock must allow the same thread
    // to take it again.
    const auto guard = lock();
    nlohmann::json layers = nlohmann::json::array();
    for(const auto& layer : annotations) layers.push_back(layerJson(layer));
    return layers;
}

nlohmann::json ImgAnnotations::metadataJson() const {
    // Held to the end so that no other thread can change the layers between the writing of the
    // Buffer fields and of the transformation.
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    j["annotations"] = annotationsJson();
    // The key is written even without a transformation, because the reader demands it and takes
    // null to mean none.
    j["transformation"] = transformation_ ? nlohmann::json(*transformation_) : nlohmann::json(nullptr);
    return j;
}

void ImgAnnotations::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    // The text is made from a finished JSON copy, so the message needn't stay locked during the
    // dump.
    const std::string text = metadataJson().dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

std::vector<std::uint8_t> ImgAnnotations::serializeProto(bool metadataOnly) const {
    const nlohmann::json metadata = metadataJson();
    const auto data = shareData();  // the bytes stay alive while they are copied out
    return encodeEnvelope(DatatypeEnum::ImgAnnotations, metadata, std::as_const(*data).getData(), metadataOnly);
}

// Metadata that doesn't parse leaves the message as it was. Errors from decodeEnvelope arise
// outside the try block and reach the caller as they are.
void ImgAnnotations::deserializeProto(const std::vector<std::uint8_t>& bytes) {
    Envelope envelope = decodeEnvelope(bytes, DatatypeEnum::ImgAnnotations);
    SharedItemVector<ImgAnnotation> layers;
    std::optional<ImgTransformation> transformation;
    try {
        const nlohmann::json& j = envelope.metadata;
        for(const auto& layer : j.at("annotations")) layers.push_back(layerFromJson(layer));
        if(!j.at("transformation").is_null()) transformation = j.at("transformation").get<ImgTransformation>();
        const auto guard = lock();
        // Must come before the swaps: it can still throw, but assigns nothing until all its fields
        // are read, so a failure here leaves the layers untouched too.
        detail::readBufferMetadata(*this, j);
        // The old layers move into the local variable, which outlives the guard, so they are freed
        // after the unlock.
        std::swap(annotations, layers);
        std::swap(transformation_, transformation);
    } catch(const nlohmann::json::exception& e) {
        // Callers thus see a runtime_error for bad metadata and needn't know the JSON library's
        // exceptions.
        throw std::runtime_error(std::string("Serialized ImgAnnotations has malformed metadata: ") + e.what());
    }
    // Comes last so that the bytes are replaced only after the metadata was accepted. An envelope
    // without data keeps the bytes the message already has.
    if(envelope.hasData) setData(std::move(envelope.data));
}

std::vector<std::uint8_t> ImgAnnotations::serializeSchema() const {
    // The adjacent literals join into one JSON text. It is written by hand and doesn't follow
    // changes to the fields by itself.
    const std::string text =
        R"({"message":"ImgAnnotations","fields":["sequenceNum","ts","tsDevice","tsSystem","annotations","transformation"],)"
        R"("annotation":["circles","points","texts"],)"
        R"("circle":["position","diameter","thickness","fillColor","outlineColor"],)"
        R"("points":["type","points","outlineColor","outlineColors","fillColor","thickness"],)"
        R"("text":["position","text","fontSize","textColor","backgroundColor"],"color":["r","g","b","a"]})";
    return {text.begin(), text.end()};
}

}  // namespace vnt
