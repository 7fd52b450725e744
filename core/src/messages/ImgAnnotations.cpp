#include "vantrel/messages/ImgAnnotations.hpp"

namespace vnt {

ImgAnnotations::~ImgAnnotations() = default;

}  // namespace vnt
