// The video library the media nodes load on first use: a library that cannot be loaded is named in the error,
// and the one beside the core library serves the media classes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/LibraryDirectory.hpp"
#include "nodes/media/VideoLibrary.hpp"
#include "vantrel/nodes/media/VideoFile.hpp"

namespace {

std::string loadError(const std::string& file) {
    try {
        vnt::media::loadVideoLibrary(file);
    } catch(const std::runtime_error& e) {
        return e.what();
    }
    return "loaded";
}

TEST(VideoLibrary, MissingLibraryIsNamed) {
    const std::string missing = "/nonexistent/" + std::string(vnt::media::VIDEO_LIBRARY_FILE);
    const std::string error = loadError(missing);
    EXPECT_NE(error.find("Cannot load the video library " + missing + ": "), std::string::npos) << error;
}

TEST(VideoLibrary, LibraryWithoutEntryIsNamed) {
    const std::string core = vnt::coreLibraryDirectory() + "libvantrel-core.so";
    EXPECT_EQ(loadError(core), "Cannot load the video library " + core + ": it has no vantrelVideoLibrary");
}

TEST(VideoLibrary, LoadedFromBesideTheCore) {
    EXPECT_FALSE(vnt::coreLibraryDirectory().empty());
    EXPECT_EQ(&vnt::media::videoLibrary(), &vnt::media::loadVideoLibrary(vnt::coreLibraryDirectory() + vnt::media::VIDEO_LIBRARY_FILE));
    EXPECT_TRUE(vnt::media::encoderAvailable(vnt::media::VideoCodec::MJPEG));
}

}  // namespace
