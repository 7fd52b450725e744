/*
 * Converts between raw frame bytes, described by a FrameGeometry, and OpenCV matrices.
 * checkFrameLayout first turns the geometry into plane offsets and strides, and the helpers
 * address the bytes through that layout. For reading, getFrameView exposes the stored samples,
 * without a copy where the planes allow it, while convertToCvFrame produces BGR, grey or raw
 * values. For writing, convertFromCvFrameInto brings the image into the form its frame type needs
 * and fills the planes; convertFromCvFrame allocates a packed frame for it. Colour matrices are in
 * BGR order, and types without a conversion throw.
 */
#include "vantrel/messages/image/FrameConversion.hpp"

#include <cstring>
#include <opencv2/imgproc.hpp>
#include <stdexcept>
#include <string>
#include <utility>

#include "messages/image/SemiPlanarDecode.hpp"
#include "messages/image/YuvKernels.hpp"

namespace vnt {

namespace {

using T = FrameType;

int cvDepthOf(FrameSampleType sample) {
    switch(sample) {
        case FrameSampleType::U16:
            return CV_16U;
        case FrameSampleType::F16:
            return CV_16F;
        case FrameSampleType::U8:
            break;
    }
    return CV_8U;
}

std::string describeMat(const cv::Mat& m) {
    // Indexed by the matrix depth, so the order must follow OpenCV's numbering from CV_8U = 0 to
    // CV_16F = 7.
    static const char* const kDepths[] = {"8-bit unsigned", "8-bit signed", "16-bit unsigned", "16-bit signed",
                                          "32-bit signed", "32-bit float", "64-bit float", "16-bit float"};
    return std::string(kDepths[m.depth()]) + " image with " + std::to_string(m.channels()) + " channel"
           + (m.channels() == 1 ? "" : "s");
}

// Being marked noreturn lets asBgr8 and asGray8 end with this call instead of a return value.
[[noreturn]] void refuseImage(const cv::Mat& image, FrameType type, const char* accepted) {
    throw std::runtime_error("setCvFrame: cannot make a " + describeFrameType(type) + " frame from a " + describeMat(image)
                             + "; it takes " + accepted);
}

// A matrix over plane k of a checked layout. The layout guarantees that every
// row lies inside the data; the element type only decides how the row bytes
// are grouped.
cv::Mat planeMat(const FrameLayout& layout, int k, const std::uint8_t* base, int cvType) {
    const FramePlane& p = layout.planes[static_cast<std::size_t>(k)];
    // The column count comes from the row's bytes rather than the frame width: a 640-byte NV12
    // chroma row seen as CV_8UC2 has 320 columns.
    const int cols = static_cast<int>(p.rowBytes / CV_ELEM_SIZE(cvType));
    // cv::Mat has no constructor for const data, hence the cast; callers that pass read-only bytes
    // must not write through the result. The stride becomes the row step, so padding is skipped.
    return cv::Mat(static_cast<int>(p.rows), cols, cvType, const_cast<std::uint8_t*>(base) + p.offset, p.stride);
}

// Both layouts must describe the same type and size and may differ in offsets and strides alone.
// Just the used bytes of a row are copied, so padding in the target keeps its content.
void copyPlanes(const FrameLayout& from, const std::uint8_t* src, const FrameLayout& to, std::uint8_t* dst) {
    for(int k = 0; k < from.planeCount; ++k) {
        const FramePlane& s = from.planes[static_cast<std::size_t>(k)];
        const FramePlane& d = to.planes[static_cast<std::size_t>(k)];
        for(std::uint32_t r = 0; r < s.rows; ++r) {
            std::memcpy(dst + d.offset + r * d.stride, src + s.offset + r * s.stride, s.rowBytes);
        }
    }
}

FrameLayout packedLayoutLike(const FrameLayout& layout) {
    const FrameGeometry& g = layout.geometry;
    // The largest possible size stands in for the data length, as there are no bytes yet and just
    // the offsets and strides are wanted.
    return checkFrameLayout(packedFrameGeometry(g.type, g.width, g.height), ~std::size_t{0});
}

// Whether the planes of a planar YUV 4:2:0 / 4:2:2 frame sit exactly where
// OpenCV's stacked single-matrix form expects them (no row padding).
bool isStackedYuv(const FrameLayout& layout) {
    const auto& p = layout.planes;
    return p[0].stride == p[0].rowBytes && p[1].stride == p[1].rowBytes && p[2].stride == p[2].rowBytes
           && p[1].offset == p[0].offset + p[0].rowBytes * p[0].rows && p[2].offset == p[1].offset + p[1].rowBytes * p[1].rows;
}

cv::Mat allocateOutput(int rows, int cols, int type, cv::MatAllocator* allocator) {
    cv::Mat out;
    // The allocator has to be in place before create obtains the memory.
    if(allocator != nullptr) out.allocator = allocator;
    out.create(rows, cols, type);
    return out;
}

// Calls fn from several threads at once with different row numbers, so fn may write to its own row
// but not to shared state.
template <typename RowFn>
void forEachRow(int rows, RowFn&& fn) {
    cv::parallel_for_(cv::Range(0, rows), [&fn](const cv::Range& range) {
        for(int r = range.start; r < range.end; ++r) fn(r);
    });
}

// Works in place and steps three floats per pixel, so the matrix must be CV_32FC3.
void swapRedBlue32f(cv::Mat& bgr) {
    forEachRow(bgr.rows, [&bgr](int r) {
        auto* px = bgr.ptr<float>(r);
        for(int x = 0; x < bgr.cols; ++x, px += 3) std::swap(px[0], px[2]);
    });
}

// The image as 8-bit BGR (a header over it when it already is).
cv::Mat asBgr8(const cv::Mat& image, FrameType type) {
    if(image.depth() == CV_8U) {
        // No pixels are copied here: the result refers to the caller's image and must be treated
        // as read-only.
        if(image.channels() == 3) return image;
        cv::Mat bgr;
        if(image.channels() == 1) {
            cv::cvtColor(image, bgr, cv::COLOR_GRAY2BGR);
            return bgr;
        }
        if(image.channels() == 4) {
            cv::cvtColor(image, bgr, cv::COLOR_BGRA2BGR);
            return bgr;
        }
    }
    refuseImage(image, type, "8-bit images with 1, 3 or 4 channels");
}

// The callers accept different inputs, so the text for the error message is passed in. A grey
// image comes back as a header over the caller's pixels.
cv::Mat asGray8(const cv::Mat& image, FrameType type, const char* accepted) {
    if(image.depth() == CV_8U) {
        if(image.channels() == 1) return image;
        cv::Mat gray;
        if(image.channels() == 3) {
            cv::cvtColor(image, gray, cv::COLOR_BGR2GRAY);
            return gray;
        }
        if(image.channels() == 4) {
            cv::cvtColor(image, gray, cv::COLOR_BGRA2GRAY);
            return gray;
        }
    }
    refuseImage(image, type, accepted);
}

// Brings the image to 32-bit float with one or three channels, the two counts that the code below
// can produce. Values are not rescaled, so an 8-bit 255 becomes 255.0.
cv::Mat asFloat(const cv::Mat& image, FrameType type, int channels) {
    const int cn = image.channels();
    if(cn != 1 && cn != 3 && cn != 4) refuseImage(image, type, "images with 1, 3 or 4 channels");
    // f first shares the caller's pixels. convertTo gives it memory of its own when the depth
    // differs; otherwise the result may still be the caller's image.
    cv::Mat f = image;
    if(image.depth() != CV_32F) image.convertTo(f, CV_32F);
    if(cn == channels) return f;
    cv::Mat out;
    if(channels == 3) {
        cv::cvtColor(f, out, cn == 1 ? cv::COLOR_GRAY2BGR : cv::COLOR_BGRA2BGR);
    } else {
        cv::cvtColor(f, out, cn == 3 ? cv::COLOR_BGR2GRAY : cv::COLOR_BGRA2GRAY);
    }
    return out;
}

// RAW10..RAW14 hold their value in the low bits; a larger value would be cut off.
void checkRawRange(const cv::Mat& image16, FrameType type) {
    const std::uint32_t bits = framePixelFormat(type).significantBits;
    // Types that use the full 16 bits cannot overflow, which saves the scan over the image.
    if(bits >= 16) return;
    double largest = 0;
    cv::minMaxLoc(image16, nullptr, &largest);
    // Twelve bits allow at most 4096 - 1 = 4095, so a value of 4096 is refused.
    const double limit = static_cast<double>((1U << bits) - 1);
    if(largest > limit) {
        throw std::runtime_error("setCvFrame: value " + std::to_string(static_cast<long>(largest)) + " does not fit a "
                                 + describeFrameType(type) + " frame (at most " + std::to_string(static_cast<long>(limit)) + ")");
    }
}

// Whether the packed frame bytes are exactly the image's bytes.
bool storesImageAsIs(const cv::Mat& image, FrameType type) {
    // Compares the pixel format alone; convertFromCvFrame also makes sure that the rows are
    // continuous before it copies the bytes as one block.
    switch(type) {
        case T::BGR888i:
            return image.type() == CV_8UC3;
        case T::GRAY8:
        case T::RAW8:
        case T::YUV400p:
            return image.type() == CV_8UC1;
        case T::RAW10:
        case T::RAW12:
        case T::RAW14:
        case T::RAW16:
            return image.type() == CV_16UC1;
        default:
            return false;
    }
}

[[noreturn]] void sizeMismatch(const cv::Mat& image, const FrameLayout& layout) {
    throw std::runtime_error("setCvFrame: the " + std::to_string(image.cols) + "x" + std::to_string(image.rows)
                             + " image does not match the " + describeFrameType(layout.geometry.type) + " frame of "
                             + std::to_string(layout.geometry.width) + "x" + std::to_string(layout.geometry.height));
}

void convertI420Based(const cv::Mat& bgr, const FrameLayout& layout, std::uint8_t* base) {
    const FrameGeometry& g = layout.geometry;
    const int w = static_cast<int>(g.width);
    const int h = static_cast<int>(g.height);
    if(g.type == T::YUV420p && isStackedYuv(layout)) {
        // The luma takes h rows, and the two quarter-size chroma planes together fill another h /
        // 2: a 640x480 frame becomes 720 rows of 640 bytes. As the header already has the size and
        // type of the result, cvtColor writes straight into the frame.
        cv::Mat stacked(h * 3 / 2, w, CV_8UC1, base + layout.planes[0].offset);
        cv::cvtColor(bgr, stacked, cv::COLOR_BGR2YUV_I420);
        return;
    }
    cv::Mat i420;
    cv::cvtColor(bgr, i420, cv::COLOR_BGR2YUV_I420);
    // The packed layout tells where U and V start in the temporary I420 image, which has no row
    // padding.
    const FrameLayout packed = checkFrameLayout(packedFrameGeometry(T::YUV420p, g.width, g.height), ~std::size_t{0});
    if(g.type == T::YUV420p) {
        copyPlanes(packed, i420.data, layout, base);
        return;
    }
    // NV12 / NV21: luma as is, chroma planes interleaved into pairs.
    const FramePlane& y = layout.planes[0];
    const FramePlane& uv = layout.planes[1];
    const std::uint8_t* srcU = i420.data + packed.planes[1].offset;
    const std::uint8_t* srcV = i420.data + packed.planes[2].offset;
    const std::size_t cw = packed.planes[1].rowBytes;
    const bool nv21 = g.type == T::NV21;
    // Row r of the temporary luma starts at r * w, while the frame's rows follow its own stride.
    for(std::uint32_t r = 0; r < y.rows; ++r) std::memcpy(base + y.offset + r * y.stride, i420.data + std::size_t{r} * w, y.rowBytes);
    forEachRow(static_cast<int>(uv.rows), [&](int r) {
        std::uint8_t* out = base + uv.offset + static_cast<std::size_t>(r) * uv.stride;
        const std::uint8_t* u = srcU + static_cast<std::size_t>(r) * cw;
        const std::uint8_t* v = srcV + static_cast<std::size_t>(r) * cw;
        for(std::size_t x = 0; x < cw; ++x) {
            // NV12 stores U before V in each pair, NV21 the reverse.
            out[2 * x] = nv21 ? v[x] : u[x];
            out[2 * x + 1] = nv21 ? u[x] : v[x];
        }
    });
}

// The checked layout of the frame `image` is written into: the image must be
// two-dimensional and of the frame's size (empty for an empty frame).
FrameLayout targetLayout(const cv::Mat& image, const FrameGeometry& target, std::span<std::uint8_t> data) {
    const FrameLayout layout = checkFrameLayout(target, std::span<const std::uint8_t>(data.data(), data.size()));
    if(image.dims > 2) {
        throw std::runtime_error("setCvFrame: the image has " + std::to_string(image.dims)
                                 + " dimensions; a frame takes a two-dimensional image");
    }
    // Image and frame must be both empty or both filled, and sizes are compared just in the second
    // case.
    if(image.empty() != layout.empty() || (!image.empty() && (image.cols != static_cast<int>(target.width) || image.rows != static_cast<int>(target.height)))) {
        sizeMismatch(image, layout);
    }
    return layout;
}

// Row r of plane k (of bytes read or written).
template <typename Byte>
Byte* planeRow(const FrameLayout& layout, Byte* base, int k, int r) {
    // Byte may be const or not, so the readers and the writers share this calculation.
    const FramePlane& p = layout.planes[static_cast<std::size_t>(k)];
    return base + p.offset + p.stride * static_cast<std::size_t>(r);
}

// Frame types written from 8-bit BGR: the colour types and every YUV type but YUV400p.
bool isBgrFamily(FrameType type) {
    switch(type) {
        case T::BGR888i:
        case T::RGB888i:
        case T::BGR888p:
        case T::RGB888p:
        case T::YUV444p:
        case T::YUV444i:
        case T::YUV422p:
        case T::YUV422i:
        case T::YUV420p:
        case T::NV12:
        case T::NV21:
            return true;
        default:
            return false;
    }
}

bool isHalfFloat(FrameType type) {
    return type == T::BGRF16F16F16i || type == T::RGBF16F16F16i || type == T::BGRF16F16F16p || type == T::RGBF16F16F16p
           || type == T::GRAYF16;
}

// The YUV rows our own kernels encode (OpenCV has no encoder for these layouts).
void writeYuvRows(const cv::Mat& bgr, const FrameLayout& layout, std::uint8_t* base) {
    const int w = static_cast<int>(layout.geometry.width);
    const int h = static_cast<int>(layout.geometry.height);
    auto bgrRow = [&bgr](int r) { return bgr.ptr<std::uint8_t>(r); };
    auto row = [&](int k, int r) { return planeRow(layout, base, k, r); };
    switch(layout.geometry.type) {
        case T::YUV444p:
            forEachRow(h, [&](int r) { yuv::encodeRow<1, 0, 1>(bgrRow(r), w, row(0, r), row(1, r), row(2, r)); });
            break;
        case T::YUV444i:
            forEachRow(h, [&](int r) {
                // A pixel takes three bytes in the order Y, U, V, hence the starting points p, p +
                // 1 and p + 2.
                std::uint8_t* p = row(0, r);
                yuv::encodeRow<3, 0, 3>(bgrRow(r), w, p, p + 1, p + 2);
            });
            break;
        case T::YUV422p:
            forEachRow(h, [&](int r) { yuv::encodeRow<1, 1, 1>(bgrRow(r), w, row(0, r), row(1, r), row(2, r)); });
            break;
        default:  // YUV422i
            forEachRow(h, [&](int r) {
                // Two pixels share four bytes, Y U Y V: luma comes at every second byte, and U and
                // V at every fourth, starting at p + 1 and p + 3.
                std::uint8_t* p = row(0, r);
                yuv::encodeRow<2, 1, 4>(bgrRow(r), w, p, p + 1, p + 3);
            });
            break;
    }
}

// An 8-bit BGR image into a colour or YUV frame of its size.
void writeBgr(const cv::Mat& bgr, const FrameLayout& layout, std::uint8_t* base) {
    const FrameType type = layout.geometry.type;
    switch(type) {
        case T::BGR888i: {
            // dst already has the size and type of the result, so OpenCV keeps its memory and
            // writes into the frame. Were the two to differ, a new buffer would be allocated and
            // the frame left unchanged; the other writers depend on this too.
            cv::Mat dst = planeMat(layout, 0, base, CV_8UC3);
            bgr.copyTo(dst);
            break;
        }
        case T::RGB888i: {
            cv::Mat dst = planeMat(layout, 0, base, CV_8UC3);
            cv::cvtColor(bgr, dst, cv::COLOR_BGR2RGB);
            break;
        }
        case T::BGR888p:
        case T::RGB888p: {
            cv::Mat planes[3] = {planeMat(layout, 0, base, CV_8UC1), planeMat(layout, 1, base, CV_8UC1), planeMat(layout, 2, base, CV_8UC1)};
            // Swapping the headers moves no pixels. It makes split send blue, its first channel,
            // to the third plane, as RGB order needs.
            if(type == T::RGB888p) std::swap(planes[0], planes[2]);
            cv::split(bgr, planes);
            break;
        }
        case T::YUV444p:
        case T::YUV444i:
        case T::YUV422p:
        case T::YUV422i:
            writeYuvRows(bgr, layout, base);
            break;
        default:  // YUV420p, NV12, NV21
            // These three types share OpenCV's I420 encoder and differ in where the chroma ends
            // up.
            convertI420Based(bgr, layout, base);
            break;
    }
}

// A 16-bit image as it is (checked against the type's bit depth), or an 8-bit
// one scaled up to the type's range.
void writeRaw(const cv::Mat& image, const FrameLayout& layout, std::uint8_t* base) {
    const FrameType type = layout.geometry.type;
    const std::uint32_t bits = layout.format->significantBits;
    cv::Mat dst = planeMat(layout, 0, base, CV_16UC1);
    if(image.type() == CV_16UC1) {
        // Checked before the copy, so an image with too large a value leaves the frame as it was.
        checkRawRange(image, type);
        image.copyTo(dst);
    } else {
        const cv::Mat gray = asGray8(image, type, "16-bit unsigned single-channel images or 8-bit images with 1, 3 or 4 channels");
        // The factor lifts eight bits to the type's depth: 4 for RAW10, 16 for RAW12, where 255
        // becomes 4080, and 256 for RAW16.
        gray.convertTo(dst, CV_16U, static_cast<double>(1U << (bits - 8)));
    }
}

// Any image with 1, 3 or 4 channels, as float, into a half-precision frame.
void writeHalfFloat(const cv::Mat& image, const FrameLayout& layout, std::uint8_t* base) {
    const FrameType type = layout.geometry.type;
    switch(type) {
        case T::BGRF16F16F16i:
        case T::RGBF16F16F16i: {
            cv::Mat f = asFloat(image, type, 3);
            if(type == T::RGBF16F16F16i) {
                // A separate matrix is needed because f may still share the caller's pixels, and
                // swapping channels in place would alter that image.
                cv::Mat rgb;
                cv::cvtColor(f, rgb, cv::COLOR_BGR2RGB);
                f = rgb;
            }
            cv::Mat dst = planeMat(layout, 0, base, CV_16FC3);
            f.convertTo(dst, CV_16F);
            break;
        }
        case T::BGRF16F16F16p:
        case T::RGBF16F16F16p: {
            const cv::Mat f = asFloat(image, type, 3);
            cv::Mat channels[3];
            cv::split(f, channels);
            for(int c = 0; c < 3; ++c) {
                // Channel 0 is blue: it goes to plane 0 in BGR order and to plane 2 - 0 = 2 in RGB
                // order, while green stays in the middle.
                cv::Mat dst = planeMat(layout, type == T::RGBF16F16F16p ? 2 - c : c, base, CV_16FC1);
                channels[c].convertTo(dst, CV_16F);
            }
            break;
        }
        default: {  // GRAYF16
            cv::Mat dst = planeMat(layout, 0, base, CV_16FC1);
            // Colour images are reduced to grey first, and the values keep their scale.
            asFloat(image, type, 1).convertTo(dst, CV_16F);
            break;
        }
    }
}

// NV12 / NV21 into `out` (H x W BGR): our own decoder, or OpenCV's where it has no fast path.
void readSemiPlanar(const FrameLayout& layout, const std::uint8_t* base, cv::Mat& out) {
    const cv::Mat y = planeMat(layout, 0, base, CV_8UC1);
    // Seen as two-channel elements, a chroma row has one column for each pair of U and V bytes.
    const cv::Mat uv = planeMat(layout, 1, base, CV_8UC2);
    const bool nv21 = layout.geometry.type == T::NV21;
    if(!yuv::decodeSemiPlanar(y, uv, nv21, out)) cv::cvtColorTwoPlane(y, uv, out, nv21 ? cv::COLOR_YUV2BGR_NV21 : cv::COLOR_YUV2BGR_NV12);
}

// The YUV rows our own kernels decode (OpenCV has no decoder for these layouts).
void readYuvRows(const FrameLayout& layout, const std::uint8_t* base, cv::Mat& out) {
    // Serves three types, with YUV444i as the default branch, so convertToCvFrame must route no
    // others here. Rows are decoded independently and in parallel.
    const int w = static_cast<int>(layout.geometry.width);
    auto row = [&](int k, int r) { return planeRow(layout, base, k, r); };
    switch(layout.geometry.type) {
        case T::YUV444p:
            forEachRow(out.rows, [&](int r) { yuv::decodeRow<1, 0, 1>(row(0, r), row(1, r), row(2, r), w, out.ptr<std::uint8_t>(r)); });
            break;
        case T::YUV422p:
            forEachRow(out.rows, [&](int r) { yuv::decodeRow<1, 1, 1>(row(0, r), row(1, r), row(2, r), w, out.ptr<std::uint8_t>(r)); });
            break;
        default:  // YUV444i
            forEachRow(out.rows, [&](int r) {
                const std::uint8_t* p = row(0, r);
                yuv::decodeRow<3, 0, 3>(p, p + 1, p + 2, w, out.ptr<std::uint8_t>(r));
            });
            break;
    }
}

// Three half-precision planes into interleaved float BGR, a row of each plane at a time.
void readPlanarHalfFloat(const FrameLayout& layout, const std::uint8_t* base, cv::Mat& out) {
    const int w = static_cast<int>(layout.geometry.width);
    const bool rgb = layout.geometry.type == T::RGBF16F16F16p;
    cv::parallel_for_(cv::Range(0, out.rows), [&](const cv::Range& range) {
        // The scratch rows belong to one range of rows, so threads do not share them and the
        // allocation is not repeated for each row.
        cv::Mat rowF(3, w, CV_32F);
        for(int r = range.start; r < range.end; ++r) {
            for(int c = 0; c < 3; ++c) {
                cv::Mat src(1, w, CV_16FC1, const_cast<std::uint8_t*>(planeRow(layout, base, c, r)));
                // A row header with the right size and type makes convertTo write into rowF
                // itself.
                cv::Mat dst = rowF.row(c);
                src.convertTo(dst, CV_32F);
            }
            // Blue has to come first in the output; in RGB order it lies in plane 2, so the outer
            // planes trade places.
            const float* first = rowF.ptr<float>(rgb ? 2 : 0);
            const float* second = rowF.ptr<float>(1);
            const float* third = rowF.ptr<float>(rgb ? 0 : 2);
            auto* px = out.ptr<float>(r);
            for(int x = 0; x < w; ++x, px += 3) {
                px[0] = first[x];
                px[1] = second[x];
                px[2] = third[x];
            }
        }
    });
}

}  // namespace

FrameViewShape describeFrameView(const FrameLayout& layout) {
    // Guards the divisions and plane lookups below; getFrameView returns early for an empty frame
    // and does not get here with one.
    if(layout.format == nullptr || layout.empty()) throw std::runtime_error("ImgFrame: an empty frame has no view shape");
    const FramePixelFormat& f = *layout.format;
    const FrameGeometry& g = layout.geometry;
    const int w = static_cast<int>(g.width);
    const int h = static_cast<int>(g.height);
    const int depth = cvDepthOf(f.sample);
    const auto& p = layout.planes;
    FrameViewShape s;
    s.offset = p[0].offset;
    if(f.planeCount == 1) {
        // The channel count is the element size over the sample size: six bytes with two-byte
        // samples make three channels.
        s.cvType = CV_MAKETYPE(depth, static_cast<int>(f.planes[0].bytesPerElement / f.sampleBytes));
        s.sizes = {h, w};
        // OpenCV takes one step fewer than there are dimensions, as the last step is the element
        // size. Row padding is covered by this step and needs no copy.
        s.steps = {p[0].stride};
        return s;
    }
    if(f.planeCount == 3 && f.planes[1].xDivisor == 1) {
        // Three full-size planes: one 3 x H x W block when they are evenly spaced.
        s.cvType = CV_MAKETYPE(depth, 1);
        s.sizes = {3, h, w};
        // The subtraction is unsigned and wraps if plane 1 lies before plane 0. The order
        // comparisons in zeroCopy reject that case before the step is used.
        const std::size_t planeStep = p[1].offset - p[0].offset;
        s.zeroCopy = p[1].offset > p[0].offset && p[2].offset > p[1].offset && p[2].offset - p[1].offset == planeStep
                     && planeStep >= p[0].stride * p[0].rows;
        s.steps = {planeStep, p[0].stride};
    } else if(f.planeCount == 2) {
        s.cvType = CV_8UC1;
        // Half as many chroma rows as luma rows follow below the luma, so 480 rows become 720.
        s.sizes = {h * 3 / 2, w};
        s.zeroCopy = p[1].offset == p[0].offset + p[0].stride * p[0].rows;
        s.steps = {p[0].stride};
    } else {
        s.cvType = CV_8UC1;
        // Adds the rows that both chroma planes fill at full width. At 640x480, 4:2:0 gives 240 *
        // 320 * 2 / 640 = 240 extra rows and 4:2:2 gives 480.
        s.sizes = {h + static_cast<int>(p[1].rows * p[1].rowBytes * 2 / g.width), w};
        s.zeroCopy = isStackedYuv(layout);
        s.steps = {p[0].stride};
    }
    // The planes do not fit one matrix as they lie, so offset and steps describe the packed copy
    // that getFrameView makes instead.
    if(!s.zeroCopy) {
        const FrameLayout packed = packedLayoutLike(layout);
        s.offset = 0;
        s.steps = s.sizes.size() == 3 ? std::vector<std::size_t>{packed.planes[0].stride * packed.planes[0].rows, packed.planes[0].stride}
                                      : std::vector<std::size_t>{packed.planes[0].stride};
    }
    return s;
}

// The result either points into data or owns a packed copy, depending on the layout. Callers must
// therefore keep the bytes alive as long as the view and must not write through it.
cv::Mat getFrameView(const FrameGeometry& geometry, std::span<const std::uint8_t> data) {
    const FrameLayout layout = checkFrameLayout(geometry, data);
    if(layout.empty()) return {};
    const FrameViewShape s = describeFrameView(layout);
    const int dims = static_cast<int>(s.sizes.size());
    if(s.zeroCopy) {
        return cv::Mat(dims, s.sizes.data(), s.cvType, const_cast<std::uint8_t*>(data.data()) + s.offset, s.steps.data());
    }
    // A newly created matrix has no gaps, which matches the packed layout that copyPlanes fills.
    cv::Mat packed(dims, s.sizes.data(), s.cvType);
    copyPlanes(layout, data.data(), packedLayoutLike(layout), packed.data);
    return packed;
}

int cvFrameType(FrameType type) {
    framePixelFormat(type);  // refuses types without a layout, naming them
    switch(type) {
        case T::GRAY8:
        case T::RAW8:
        case T::YUV400p:
            return CV_8UC1;
        case T::RAW10:
        case T::RAW12:
        case T::RAW14:
        case T::RAW16:
            return CV_16UC1;
        // Half-precision frames are handed out as 32-bit float.
        case T::RGBF16F16F16i:
        case T::BGRF16F16F16i:
        case T::RGBF16F16F16p:
        case T::BGRF16F16F16p:
            return CV_32FC3;
        case T::GRAYF16:
            return CV_32FC1;
        default:
            return CV_8UC3;
    }
}

// The returned matrix has its own memory in each case, so it does not depend on data afterwards.
// An empty frame gives an empty matrix without using the allocator.
cv::Mat convertToCvFrame(const FrameGeometry& geometry, std::span<const std::uint8_t> data, cv::MatAllocator* allocator) {
    const FrameLayout layout = checkFrameLayout(geometry, data);
    if(layout.empty()) return {};
    const FrameType type = geometry.type;
    const std::uint8_t* base = data.data();
    auto plane = [&](int k, int cvType) { return planeMat(layout, k, base, cvType); };

    // One conversion, straight into the matrix that is returned.
    cv::Mat out = allocateOutput(static_cast<int>(geometry.height), static_cast<int>(geometry.width), cvFrameType(type), allocator);
    switch(type) {
        case T::BGR888i:
            // out already has the matching size and type, so this fills the memory obtained from
            // the allocator.
            plane(0, CV_8UC3).copyTo(out);
            break;
        case T::GRAY8:
        case T::RAW8:
        case T::YUV400p:
            plane(0, CV_8UC1).copyTo(out);
            break;
        case T::RAW10:
        case T::RAW12:
        case T::RAW14:
        case T::RAW16:
            plane(0, CV_16UC1).copyTo(out);
            break;
        case T::RGB888i:
            cv::cvtColor(plane(0, CV_8UC3), out, cv::COLOR_RGB2BGR);
            break;
        case T::BGR888p:
        case T::RGB888p: {
            cv::Mat planes[3] = {plane(0, CV_8UC1), plane(1, CV_8UC1), plane(2, CV_8UC1)};
            // merge expects blue first, and swapping the headers puts the blue plane of an RGB
            // frame there.
            if(type == T::RGB888p) std::swap(planes[0], planes[2]);
            cv::merge(planes, 3, out);
            break;
        }
        case T::YUV422i:
            cv::cvtColor(plane(0, CV_8UC2), out, cv::COLOR_YUV2BGR_YUY2);
            break;
        case T::NV12:
        case T::NV21:
            readSemiPlanar(layout, base, out);
            break;
        case T::YUV420p:
            // OpenCV reads I420 only as one stacked matrix; padded layouts are packed first.
            cv::cvtColor(getFrameView(geometry, data), out, cv::COLOR_YUV2BGR_I420);
            break;
        case T::YUV444p:
        case T::YUV422p:
        case T::YUV444i:
            readYuvRows(layout, base, out);
            break;
        case T::BGRF16F16F16i:
        case T::RGBF16F16F16i:
            plane(0, CV_16FC3).convertTo(out, CV_32F);
            // The swap runs on the converted output, so the frame's own bytes stay untouched.
            if(type == T::RGBF16F16F16i) swapRedBlue32f(out);
            break;
        case T::BGRF16F16F16p:
        case T::RGBF16F16F16p:
            readPlanarHalfFloat(layout, base, out);
            break;
        case T::GRAYF16:
            plane(0, CV_16FC1).convertTo(out, CV_32F);
            break;
        default:
            throw std::runtime_error("getCvFrame: ImgFrame type " + describeFrameType(type) + " cannot be converted");
    }
    return out;
}

void convertFromCvFrameInto(const cv::Mat& image, const FrameGeometry& target, std::span<std::uint8_t> data) {
    // The image must have the frame's shape; an empty image fills an empty frame.
    const FrameLayout layout = targetLayout(image, target, data);
    // targetLayout has already established that the frame is empty too, so there is nothing to
    // write.
    if(image.empty()) return;
    std::uint8_t* base = data.data();

    // Each family of frame types takes its own input form: 8-bit BGR for colour and YUV,
    // grey for 8-bit single planes, grey or 16-bit for RAW, float for half-precision.
    const FrameType type = target.type;
    if(isBgrFamily(type)) {
        // asBgr8 refuses images that are not 8-bit with 1, 3 or 4 channels before a byte of the
        // frame is written.
        writeBgr(asBgr8(image, type), layout, base);
    } else if(type == T::GRAY8 || type == T::RAW8 || type == T::YUV400p) {
        cv::Mat dst = planeMat(layout, 0, base, CV_8UC1);
        asGray8(image, type, "8-bit images with 1, 3 or 4 channels").copyTo(dst);
    } else if(type == T::RAW10 || type == T::RAW12 || type == T::RAW14 || type == T::RAW16) {
        writeRaw(image, layout, base);
    } else if(isHalfFloat(type)) {
        writeHalfFloat(image, layout, base);
    } else {
        throw std::runtime_error("setCvFrame: ImgFrame type " + describeFrameType(type) + " cannot be converted");
    }
}

PackedFrame convertFromCvFrame(const cv::Mat& image, FrameType type) {
    // Must come first: OpenCV sets rows and cols to -1 for more than two dimensions, which would
    // turn into huge unsigned sizes below.
    if(image.dims > 2) {
        throw std::runtime_error("setCvFrame: the image has " + std::to_string(image.dims)
                                 + " dimensions; a frame takes a two-dimensional image");
    }
    PackedFrame frame;
    const auto cols = static_cast<std::uint32_t>(image.empty() ? 0 : image.cols);
    const auto rows = static_cast<std::uint32_t>(image.empty() ? 0 : image.rows);
    frame.geometry = packedFrameGeometry(type, cols, rows);
    const std::size_t size = packedFrameSize(type, cols, rows);
    // The block copy needs continuous rows; a region cut from a larger image has gaps and takes
    // the general path.
    if(!image.empty() && image.isContinuous() && storesImageAsIs(image, type)) {
        // One pass: the vector is built from the image's bytes instead of being zeroed and then overwritten.
        if(image.type() == CV_16UC1) checkRawRange(image, type);
        frame.data.assign(image.data, image.data + size);
        return frame;
    }
    // In the general path the buffer is sized first, because convertFromCvFrameInto fills existing
    // memory and does not grow it.
    frame.data.resize(size);
    convertFromCvFrameInto(image, frame.geometry, frame.data);
    return frame;
}

// Returns the elements row after row without padding, whatever the matrix's own steps are.
std::vector<std::uint8_t> copyMatBytes(const cv::Mat& matrix) {
    if(matrix.empty()) return {};
    const std::size_t total = matrix.total() * matrix.elemSize();
    if(matrix.isContinuous()) return std::vector<std::uint8_t>(matrix.data, matrix.data + total);
    if(matrix.dims == 2) {
        std::vector<std::uint8_t> bytes(total);
        const std::size_t rowBytes = static_cast<std::size_t>(matrix.cols) * matrix.elemSize();
        // A matrix with gaps between its rows is copied row by row, leaving the gaps out.
        for(int r = 0; r < matrix.rows; ++r) std::memcpy(bytes.data() + r * rowBytes, matrix.ptr(r), rowBytes);
        return bytes;
    }
    // With more than two dimensions there is no simple row loop, so clone first makes one
    // continuous block.
    const cv::Mat packed = matrix.clone();
    return std::vector<std::uint8_t>(packed.data, packed.data + total);
}

}  // namespace vnt
