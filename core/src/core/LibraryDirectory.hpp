#pragma once

#include <string>

namespace vnt {

/// The directory of the core library this code is in, with its final '/' (empty when it cannot be told): the
/// programs and libraries the core starts or loads on demand are installed beside it.
std::string coreLibraryDirectory();

}  // namespace vnt
