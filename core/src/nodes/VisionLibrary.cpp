/*
 * Loads the vision library through the shared loader for libraries beside the core.
 */
#include "nodes/VisionLibrary.hpp"

#include "core/LibraryDirectory.hpp"

namespace vnt::vision {

VisionLibrary& visionLibrary() {
    return libraryBesideCore<VisionLibrary>(VISION_LIBRARY_FILE, VISION_LIBRARY_ENTRY, "vision library");
}

}  // namespace vnt::vision
