#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/core/common/Point3f.hpp"
#include "vantrel/core/common/Point3fRGBA.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/ProtoSerializable.hpp"
#include "vantrel/messages/Transformable.hpp"

namespace vnt {

/**
 * PointCloudData message. Carries point cloud data.
 *
 * The points are the message's data, packed back to back without header or
 * gaps: 12-byte records (x, y, z as 32-bit floats, the layout of Point3f)
 * for a cloud without colour, 16-byte records (x, y, z, then r, g, b, a as
 * bytes, the layout of Point3fRGBA) for a colour cloud. The number of points
 * is the number of whole records in the data; trailing bytes are ignored.
 *
 * Beside the points: the frame size (width x height; a cloud is organized
 * when its height is above 1, sparse otherwise), a bounding box, an instance
 * number and the optional image transformation of the source.
 */
class PointCloudData : public Buffer, public ProtoSerializable, public Transformable {
   public:
    static constexpr std::size_t kPointSize = sizeof(Point3f);
    static constexpr std::size_t kColorPointSize = sizeof(Point3fRGBA);

    PointCloudData() = default;
    /// Copies every field; the data memory is shared with `other`, not duplicated.
    PointCloudData(const PointCloudData&) = default;
    PointCloudData& operator=(const PointCloudData&) = default;
    ~PointCloudData() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::PointCloudData; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    /// Remapping a point cloud is not implemented: only the transformation is replaced.
    void transformToInternal(const ImgTransformation& target) override;
    std::vector<std::uint8_t> serializeProto(bool metadataOnly = false) const override;
    void deserializeProto(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> serializeSchema() const override;

    /**
     * Returns a copy of the point cloud. Remapping a point cloud is not
     * implemented; generate clouds from already aligned source messages (with
     * Align on the source inputs) instead.
     */
    PointCloudData transformTo(const ImgTransformation& target) const;

    /// The point memory and the size of its records (16 with colour, else 12), read together.
    struct PointRecords {
        std::shared_ptr<Memory> memory;
        std::size_t recordSize;
    };
    PointRecords getPointRecords() const;

    /// The number of whole point records in the data (16 bytes each for a colour cloud, else 12).
    std::size_t getPointCount() const;
    /// The points (the coordinates only, for a colour cloud too).
    std::vector<Point3f> getPoints() const;
    /**
     * The points with their colours.
     * @throws std::runtime_error when the cloud has no colour
     */
    std::vector<Point3fRGBA> getPointsRGB() const;

    /**
     * Stores the points as 12-byte records and clears the colour flag. When
     * width x height does not match the number of points, the size becomes
     * N x 1. The bounding box is left alone (see updateBoundingBox).
     */
    PointCloudData& setPoints(std::span<const Point3f> points);
    /// Stores the points with colours as 16-byte records and sets the colour flag (size as for setPoints).
    PointCloudData& setPointsRGB(std::span<const Point3fRGBA> points);
    /**
     * The same from coordinates and colours (r, g, b, a) kept apart.
     * @throws std::invalid_argument when the two differ in length
     */
    PointCloudData& setPointsRGB(std::span<const Point3f> points, std::span<const std::array<std::uint8_t, 4>> colors);

    /**
     * Splits `count` colour records (16 bytes: x, y, z float32, then r, g, b,
     * a) into packed coordinates (`xyz`, 3 floats a point) and colours
     * (`rgba`, 4 bytes a point), in one pass over the records.
     */
    static void splitColorRecords(const std::uint8_t* records, std::size_t count, float* xyz, std::uint8_t* rgba);
    /// The reverse of splitColorRecords: packed coordinates and colours into colour records, in one pass.
    static void joinColorRecords(const float* xyz, const std::uint8_t* rgba, std::size_t count, std::uint8_t* records);

    /// Recomputes the bounds from all stored points whatever their z; all six are 0 for an empty cloud.
    PointCloudData& updateBoundingBox();

    std::uint32_t getWidth() const { return lockedCopy(width); }
    std::uint32_t getHeight() const { return lockedCopy(height); }
    float getMinX() const { return lockedCopy(minx); }
    float getMinY() const { return lockedCopy(miny); }
    float getMinZ() const { return lockedCopy(minz); }
    float getMaxX() const { return lockedCopy(maxx); }
    float getMaxY() const { return lockedCopy(maxy); }
    float getMaxZ() const { return lockedCopy(maxz); }
    std::uint32_t getInstanceNum() const { return lockedCopy(instanceNum); }
    /// Whether the cloud keeps the width x height grid of its source: its height is above 1.
    bool isOrganized() const {
        const auto guard = lock();
        return height > 1;
    }
    bool isColor() const { return lockedCopy(color); }

    PointCloudData& setWidth(std::uint32_t value);
    PointCloudData& setHeight(std::uint32_t value);
    PointCloudData& setSize(std::uint32_t width, std::uint32_t height);
    PointCloudData& setSize(std::pair<std::uint32_t, std::uint32_t> size);
    PointCloudData& setMinX(float value);
    PointCloudData& setMinY(float value);
    PointCloudData& setMinZ(float value);
    PointCloudData& setMaxX(float value);
    PointCloudData& setMaxY(float value);
    PointCloudData& setMaxZ(float value);
    PointCloudData& setInstanceNum(std::uint32_t value);
    /// Whether the records carry colour (16 bytes) or not (12 bytes); the data is not touched.
    PointCloudData& setColor(bool value);

    std::string str() const;

   private:
    /// Installs room for `count` records (not zeroed) and returns it.
    std::span<std::uint8_t> installPoints(std::size_t count, std::size_t recordSize);
    /// `size` writable bytes as the cloud's memory: its own, when no one else holds it and
    /// the size is close, else new memory.
    std::span<std::uint8_t> recordBytes(std::size_t size);
    nlohmann::json metadataJson() const;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t instanceNum = 0;
    float minx = 0.0f;
    float miny = 0.0f;
    float minz = 0.0f;
    float maxx = 0.0f;
    float maxy = 0.0f;
    float maxz = 0.0f;
    bool color = false;
};

}  // namespace vnt
