#pragma once

// Lines of text laid out top-left over an image, as the visualisation of the
// result messages that carry no spatial data.

#include <memory>
#include <string>
#include <vector>

#include "vantrel/messages/ImgAnnotations.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vnt::beta::detail {

/// One text per line, one below the other, in normalised coordinates of the image `image` describes.
inline std::shared_ptr<ImgAnnotations> textListAnnotations(const ImgTransformation& image, const std::vector<std::string>& lines) {
    const auto [width, height] = image.getSize();
    const float rows = height > 0 ? static_cast<float>(height) : 480.0f;
    const float fontSize = std::max(12.0f, rows / 30.0f);
    const float step = fontSize * 1.5f / rows;
    ImgAnnotation layer;
    for(std::size_t i = 0; i < lines.size(); ++i) {
        TextAnnotation text;
        text.position = Point2f(0.02f, 0.02f + step * static_cast<float>(i + 1), true);
        text.text = lines[i];
        text.fontSize = fontSize;
        text.textColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        text.backgroundColor = Color(0.0f, 0.0f, 0.0f, 0.5f);
        layer.texts.push_back(std::move(text));
    }
    (void)width;
    auto annotations = std::make_shared<ImgAnnotations>();
    annotations->annotations.push_back(std::move(layer));
    annotations->setTransformation(image);
    return annotations;
}

}  // namespace vnt::beta::detail
