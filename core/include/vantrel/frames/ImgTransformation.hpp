#pragma once

// The least of the image transformation that the message base needs: a value
// with the source and image sizes. The frames area completes it.

#include <cstddef>
#include <utility>

namespace vnt {

/// How an image was derived from the image of its source sensor.
class ImgTransformation {
   public:
    ImgTransformation() = default;
    ImgTransformation(std::size_t width, std::size_t height)
        : srcWidth(width), srcHeight(height), width(width), height(height) {}
    ImgTransformation(std::size_t srcWidth, std::size_t srcHeight, std::size_t width, std::size_t height)
        : srcWidth(srcWidth), srcHeight(srcHeight), width(width), height(height) {}

    /// Size of the image: width, height.
    std::pair<std::size_t, std::size_t> getSize() const { return {width, height}; }
    /// Size of the source image: width, height.
    std::pair<std::size_t, std::size_t> getSourceSize() const { return {srcWidth, srcHeight}; }

   private:
    std::size_t srcWidth = 0;
    std::size_t srcHeight = 0;
    std::size_t width = 0;
    std::size_t height = 0;
};

}  // namespace vnt
