/*
 * Turns a stored rotation, two translations and a length unit into 3x3 and 4x4 matrices, and back.
 * The matrix getters take the rotation through rotationOf, which reads an unset one as identity,
 * and the translation through convert, which yields the unit the caller asks for. Both
 * translations are held in the object's own lengthUnit, so setters convert into it and getters
 * convert out of it. Inverse and relative transforms build on the matrix helpers.
 */
#include "vantrel/core/common/Extrinsics.hpp"

#include <cmath>
#include <stdexcept>

#include "vantrel/core/common/Matrix.hpp"

namespace vnt {

namespace {

using Rows = std::vector<std::vector<float>>;

// A fourth row is checked for its length only; setTransformationMatrix does not read its values.
bool isHomogeneousShape(const Rows& m) {
    if(m.size() != 4 && m.size() != 3) return false;
    for(const auto& row : m) {
        if(row.size() != 4) return false;
    }
    return true;
}

Rows identity(std::size_t n) {
    Rows m(n, std::vector<float>(n, 0.0f));
    for(std::size_t i = 0; i < n; i++) m[i][i] = 1.0f;
    return m;
}

Point3f convert(const Point3f& p, LengthUnit from, LengthUnit to) {
    return Point3f(convertLength(p.x, from, to), convertLength(p.y, from, to), convertLength(p.z, from, to));
}

// The rotation as a 3x3 matrix: the identity when unset.
Rows rotationOf(const Rows& rotation) {
    if(rotation.empty()) return identity(3);
    // Checks the shape alone. Whether the rows form a proper rotation is tested by
    // hasValidRotationMatrix.
    bool square = rotation.size() == 3;
    for(const auto& row : rotation) square = square && row.size() == 3;
    if(!square) throw std::invalid_argument("Extrinsics rotation matrix must be 3x3");
    return rotation;
}

// Starting from the identity leaves the bottom row at 0 0 0 1. The rotation must already be 3x3,
// since the loop indexes it unchecked.
Rows homogeneous(const Rows& rotation, const Point3f& t) {
    Rows m = identity(4);
    for(int i = 0; i < 3; i++)
        for(int j = 0; j < 3; j++) m[i][j] = rotation[i][j];
    m[0][3] = t.x;
    m[1][3] = t.y;
    m[2][3] = t.z;
    return m;
}

// [R | t]^-1 = [R^-1 | -R^-1 t], computed in double precision.
Rows rigidInverse(const Rows& rotation, const Point3f& t) {
    // A general inverse, not a transpose, so a matrix slightly off orthonormal is still undone
    // properly. A singular one throws here.
    const Rows inv = matrix::getMatrixInverse(rotation);
    Point3f negated;
    float* out[3] = {&negated.x, &negated.y, &negated.z};
    for(int i = 0; i < 3; i++) {
        *out[i] = static_cast<float>(-(static_cast<double>(inv[i][0]) * t.x + static_cast<double>(inv[i][1]) * t.y
                                       + static_cast<double>(inv[i][2]) * t.z));
    }
    return homogeneous(inv, negated);
}

bool near(float a, float b, float epsilon) {
    return std::fabs(a - b) <= epsilon;  // false for NaN
}

}  // namespace

Extrinsics::Extrinsics(std::vector<std::vector<float>> rotationMatrix, Point3f translation, CameraBoardSocket toCameraSocket, LengthUnit lengthUnit)
    : rotationMatrix(std::move(rotationMatrix)), translation(translation), toCameraSocket(toCameraSocket), lengthUnit(lengthUnit) {}

Extrinsics::Extrinsics(const std::vector<std::vector<float>>& extrinsicsMatrix, CameraBoardSocket toCameraSocket, LengthUnit lengthUnit)
    : toCameraSocket(toCameraSocket), lengthUnit(lengthUnit) {
    // The initializer list must have set lengthUnit by now, because this call converts from the
    // given unit into the member. The two are equal here, so the translation values keep their
    // unit.
    setTransformationMatrix(extrinsicsMatrix, lengthUnit);
}

// Changes both translations together with the unit, so the copy describes the same pose: 100
// centimeters become 1 meter.
Extrinsics Extrinsics::withLengthUnit(LengthUnit unit) const {
    Extrinsics result = *this;
    result.translation = convert(translation, lengthUnit, unit);
    result.specTranslation = convert(specTranslation, lengthUnit, unit);
    result.lengthUnit = unit;
    return result;
}

std::vector<std::vector<float>> Extrinsics::getRotationMatrix() const {
    return rotationOf(rotationMatrix);
}

std::vector<std::vector<float>> Extrinsics::getInverseRotationMatrix() const {
    return matrix::getMatrixInverse(rotationOf(rotationMatrix));
}

std::vector<std::vector<float>> Extrinsics::getTransformationMatrix(bool useSpecTranslation, LengthUnit unit) const {
    return homogeneous(rotationOf(rotationMatrix), convert(useSpecTranslation ? specTranslation : translation, lengthUnit, unit));
}

std::vector<std::vector<float>> Extrinsics::getInverseTransformationMatrix(bool useSpecTranslation, LengthUnit unit) const {
    return rigidInverse(rotationOf(rotationMatrix), convert(useSpecTranslation ? specTranslation : translation, lengthUnit, unit));
}

// Replaces the rotation and translation but leaves specTranslation as it was. The shape check
// comes first, so a refused matrix changes nothing.
void Extrinsics::setTransformationMatrix(const std::vector<std::vector<float>>& matrix, LengthUnit unit) {
    if(!isHomogeneousShape(matrix)) throw std::invalid_argument("Extrinsics transformation matrix must be 4x4 (or 3x4)");
    Rows rotation(3, std::vector<float>(3));
    for(int i = 0; i < 3; i++)
        for(int j = 0; j < 3; j++) rotation[i][j] = matrix[i][j];
    rotationMatrix = std::move(rotation);
    // unit describes the incoming column; the object keeps its own lengthUnit.
    translation = convert(Point3f(matrix[0][3], matrix[1][3], matrix[2][3]), unit, lengthUnit);
}

// The conditional selects the field to assign, so the other translation is untouched.
void Extrinsics::setTranslationVector(const Point3f& translationVector, LengthUnit unit, bool useSpecTranslation) {
    (useSpecTranslation ? specTranslation : translation) = convert(translationVector, unit, lengthUnit);
}

std::vector<float> Extrinsics::getTranslationVector(bool useSpecTranslation, LengthUnit unit) const {
    const Point3f t = convert(useSpecTranslation ? specTranslation : translation, lengthUnit, unit);
    return {t.x, t.y, t.z};
}

// Compares rotation and translation only; specTranslation, target socket and device ID play no
// part. Lengths are compared in this object's unit, so epsilon depends on it: with epsilon 0.01, a
// gap of 0.005 meters passes, while the same gap seen as 0.5 centimeters does not.
bool Extrinsics::isEqualExtrinsics(const Extrinsics& other, float epsilon) const {
    Rows a, b;
    try {
        a = rotationOf(rotationMatrix);
        b = rotationOf(other.rotationMatrix);
    } catch(const std::invalid_argument&) {
        // A misshapen rotation on either side makes the two unequal instead of throwing.
        return false;
    }
    for(int i = 0; i < 3; i++)
        for(int j = 0; j < 3; j++)
            if(!near(a[i][j], b[i][j], epsilon)) return false;
    const Point3f t = convert(other.translation, other.lengthUnit, lengthUnit);
    return near(translation.x, t.x, epsilon) && near(translation.y, t.y, epsilon) && near(translation.z, t.z, epsilon);
}

// Stricter than getRotationMatrix: an unset rotation fails here, although the getters read it as
// identity.
bool Extrinsics::hasValidRotationMatrix() const {
    if(rotationMatrix.size() != 3) return false;
    for(const auto& row : rotationMatrix) {
        if(row.size() != 3) return false;
        for(float v : row)
            if(!std::isfinite(v)) return false;
    }
    constexpr double tolerance = 1e-4;
    const auto& r = rotationMatrix;
    // The dot product of rows i and j must be 1 when i equals j and 0 otherwise, which makes the
    // rows orthonormal.
    for(int i = 0; i < 3; i++) {
        for(int j = 0; j < 3; j++) {
            double dot = 0.0;
            for(int k = 0; k < 3; k++) dot += static_cast<double>(r[i][k]) * r[j][k];
            if(std::fabs(dot - (i == j ? 1.0 : 0.0)) > tolerance) return false;
        }
    }
    // Orthonormal rows can still describe a mirror, such as diag(1, 1, -1) with determinant -1, so
    // the determinant must also be +1.
    const double det = static_cast<double>(r[0][0]) * (static_cast<double>(r[1][1]) * r[2][2] - static_cast<double>(r[1][2]) * r[2][1])
                       - static_cast<double>(r[0][1]) * (static_cast<double>(r[1][0]) * r[2][2] - static_cast<double>(r[1][2]) * r[2][0])
                       + static_cast<double>(r[0][2]) * (static_cast<double>(r[1][0]) * r[2][1] - static_cast<double>(r[1][1]) * r[2][0]);
    return std::fabs(det - 1.0) <= tolerance;
}

// AUTO or an empty device ID on either side matches anything. Agreement therefore does not chain:
// CAM_A and CAM_B each match AUTO but not each other.
bool Extrinsics::hasCompatibleCoordinateSystem(const Extrinsics& to) const {
    const bool socketsAgree =
        toCameraSocket == CameraBoardSocket::AUTO || to.toCameraSocket == CameraBoardSocket::AUTO || toCameraSocket == to.toCameraSocket;
    const bool devicesAgree = toDeviceId.empty() || to.toDeviceId.empty() || toDeviceId == to.toDeviceId;
    return socketsAgree && devicesAgree;
}

std::vector<std::vector<float>> Extrinsics::getExtrinsicsTransformationTo(const Extrinsics& to, bool useSpecTranslation, LengthUnit sourceUnit) const {
    if(!hasCompatibleCoordinateSystem(to)) {
        throw std::runtime_error("Extrinsics refer to different coordinate systems (" + toString(toCameraSocket) + " of device '" + toDeviceId
                                 + "' and " + toString(to.toCameraSocket) + " of device '" + to.toDeviceId + "')");
    }
    // Goes from this source to the shared target, then back to the other source. With identity
    // rotations and x translations of 5 here and 2 in to, the result shifts x by 3.
    return matrix::multiply(to.getInverseTransformationMatrix(useSpecTranslation, sourceUnit),
                            getTransformationMatrix(useSpecTranslation, sourceUnit));
}

}  // namespace vnt
