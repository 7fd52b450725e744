#pragma once

#include <string>
#include <vector>

#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/core/common/LengthUnit.hpp"
#include "vantrel/core/common/Point3f.hpp"

namespace vnt {

/**
 * Extrinsics structure
 *
 * The transformation from the coordinate system of the camera that owns the
 * record to the target named by toCameraSocket and toDeviceId: p_target =
 * R p + t. An empty rotation matrix stands for the identity (no rotation
 * known); operations that need a rotation refuse any other shape than 3x3.
 */
struct Extrinsics {
    std::vector<std::vector<float>> rotationMatrix;  ///< 3x3 rotation
    Point3f translation;                             ///< calibrated translation, in lengthUnit
    Point3f specTranslation;                         ///< design translation, in lengthUnit
    CameraBoardSocket toCameraSocket = CameraBoardSocket::AUTO;
    std::string toDeviceId;
    LengthUnit lengthUnit = LengthUnit::CENTIMETER;

    Extrinsics() = default;
    Extrinsics(std::vector<std::vector<float>> rotationMatrix,
               Point3f translation,
               CameraBoardSocket toCameraSocket,
               LengthUnit lengthUnit = LengthUnit::CENTIMETER);
    /**
     * From a homogeneous matrix [R | t] (4x4, or its top 3x4 part) whose
     * translation is in lengthUnit.
     * @throws std::invalid_argument when the matrix is neither 4x4 nor 3x4
     */
    Extrinsics(const std::vector<std::vector<float>>& extrinsicsMatrix,
               CameraBoardSocket toCameraSocket,
               LengthUnit lengthUnit = LengthUnit::CENTIMETER);

    /// A copy whose translation and specTranslation are expressed in unit.
    Extrinsics withLengthUnit(LengthUnit unit) const;

    /// The 3x3 rotation matrix (the identity when none is set).
    std::vector<std::vector<float>> getRotationMatrix() const;
    /// The inverse of the 3x3 rotation matrix.
    std::vector<std::vector<float>> getInverseRotationMatrix() const;

    /**
     * The 4x4 homogeneous matrix to toCameraSocket:
     * [r00 r01 r02 Tx], [r10 r11 r12 Ty], [r20 r21 r22 Tz], [0 0 0 1].
     * The full matrix is only obtainable when both the rotation matrix and the
     * translation are set (an unset rotation gives the identity).
     * @param useSpecTranslation take the translation from specTranslation
     * @param unit unit of the translation in the result
     */
    std::vector<std::vector<float>> getTransformationMatrix(bool useSpecTranslation = false, LengthUnit unit = LengthUnit::CENTIMETER) const;

    /// The inverse of getTransformationMatrix: from toCameraSocket back to the owning camera.
    std::vector<std::vector<float>> getInverseTransformationMatrix(bool useSpecTranslation = false,
                                                                   LengthUnit unit = LengthUnit::CENTIMETER) const;

    /**
     * Stores rotation and translation from a 4x4 homogeneous matrix (or its top
     * 3x4 part) whose Tx, Ty, Tz are in unit; the translation is kept in lengthUnit.
     * @throws std::invalid_argument when the matrix is neither 4x4 nor 3x4
     */
    void setTransformationMatrix(const std::vector<std::vector<float>>& matrix, LengthUnit unit = LengthUnit::CENTIMETER);

    /// Stores the translation given in unit (the specTranslation with useSpecTranslation).
    void setTranslationVector(const Point3f& translationVector, LengthUnit unit = LengthUnit::CENTIMETER, bool useSpecTranslation = false);

    /// The translation (or with useSpecTranslation the specTranslation) in unit.
    std::vector<float> getTranslationVector(bool useSpecTranslation = false, LengthUnit unit = LengthUnit::CENTIMETER) const;

    /// True when the rotation matrices and translation vectors (compared in one unit) are equal within epsilon.
    bool isEqualExtrinsics(const Extrinsics& other, float epsilon = 1e-6f) const;

    /// True when the rotation matrix is a finite, proper 3x3 rotation matrix.
    bool hasValidRotationMatrix() const;

    /// True when no known part of the target coordinate system of `to` differs from this record's;
    /// unknown device ids and AUTO sockets count as compatible.
    bool hasCompatibleCoordinateSystem(const Extrinsics& to) const;

    /**
     * The 4x4 transformation from this record's camera to the camera of `to`,
     * both records describing their camera in the same target coordinate
     * system: inverse(T_to) * T_this, with the translation in sourceUnit.
     * @throws std::runtime_error when the coordinate systems are not compatible
     */
    std::vector<std::vector<float>> getExtrinsicsTransformationTo(const Extrinsics& to,
                                                                  bool useSpecTranslation = false,
                                                                  LengthUnit sourceUnit = LengthUnit::CENTIMETER) const;
};

}  // namespace vnt
