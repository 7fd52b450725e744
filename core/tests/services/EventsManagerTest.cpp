/*
 * Checks file groups on their own, then runs the upload manager against a loopback HTTP server or
 * a port where nothing answers. Callback outcomes and the server's recorded requests are read only
 * after waitForPendingUploads has returned, and its result tells whether the uploads went through.
 * The cache test runs two managers one after the other over the same folder, so that what the
 * first could not send is the only work of the second.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "ParallelSafe.hpp"
#include "TestSupport.hpp"
#include "services/LoopbackHttpServer.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/services/EventsManager.hpp"

namespace fs = std::filesystem;
using namespace vnt::utility;

namespace {

struct TempDir {
    // The process id and the clock's tick count keep parallel runs and successive tests apart.
    // Only the name is made here: a test that needs the directory creates it, while the cache test
    // leaves that to the manager.
    fs::path path = fs::temp_directory_path() / ("vantrel-events-test-" + std::to_string(::getpid()) + "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    ~TempDir() {
        // The overload with an error code keeps the destructor from throwing, also when the
        // directory was never created.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

std::shared_ptr<vnt::ImgFrame> smallFrame() {
    auto frame = std::make_shared<vnt::ImgFrame>();
    frame->setCvFrame(cv::Mat(8, 8, CV_8UC3, cv::Scalar(10, 20, 30)), vnt::ImgFrame::Type::BGR888i);
    return frame;
}

}  // namespace

TEST(FileGroup, ReadsOnlyRegularFiles) {
    TempDir dir;
    fs::create_directories(dir.path);
    std::ofstream(dir.path / "note.txt") << "hello";
    FileGroup group;
    group.addFile(std::string("tag"), dir.path / "note.txt");
    EXPECT_THROW(group.addFile(std::string("tag"), dir.path), std::invalid_argument);
    // A device exists and opens like a file, but this one never reaches its end, so it has to be
    // refused by its type before any reading. The refused paths add nothing: the group still holds
    // one file below.
    EXPECT_THROW(group.addFile(std::string("tag"), fs::path("/dev/zero")), std::invalid_argument);
    EXPECT_THROW(group.addFile(std::string("tag"), dir.path / "missing"), std::invalid_argument);
    const auto files = group.getFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->fileName, "note.txt");
    EXPECT_EQ(std::string(files[0]->data.begin(), files[0]->data.end()), "hello");
}

TEST(FileGroup, PairsShareAnIdAndFramesBecomeJpeg) {
    FileGroup group;
    group.addImageDetectionsPair(std::nullopt, smallFrame(), std::make_shared<vnt::ImgDetections>());
    const auto files = group.getFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->mimeType, "image/jpeg");
    EXPECT_EQ(files[0]->data.at(0), 0xFF);
    EXPECT_EQ(files[0]->data.at(1), 0xD8);
    EXPECT_EQ(files[1]->mimeType, "application/json");
    // Two ids both left at 0 would pass the equality check that follows, so a real id is required
    // first.
    EXPECT_NE(files[0]->pairId, 0u);
    EXPECT_EQ(files[0]->pairId, files[1]->pairId);
}

TEST(EventsManager, EventsAndSnapsReachTheService) {
    vnt::test::LoopbackHttpServer server;
    EventsManager manager("secret-key");
    manager.setUrl(server.url());
    const auto eventId = manager.sendEvent("started", {"a", "b"}, {{"k", "v"}});
    std::promise<SendSnapCallbackResult> outcome;
    auto group = std::make_shared<FileGroup>();
    group->addFile("note", "some text", "text/plain");
    const auto snapId = manager.sendSnap(
        "snap", group, {}, {}, [&](SendSnapCallbackResult r) { outcome.set_value(r); }, nullptr);
    // Must stop the test on failure: only the success callback fulfils the promise, so get() below
    // would otherwise wait forever.
    ASSERT_TRUE(manager.waitForPendingUploads(10000));
    const auto result = outcome.get_future().get();
    EXPECT_EQ(result.uploadStatus, SendSnapCallbackStatus::SUCCESS);
    // The id comes from the body the loopback server answers with by default.
    EXPECT_EQ(result.snapHubID, std::optional<std::string>("hub-1"));
    EXPECT_EQ(result.snapLocalID, *snapId);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/events");
    EXPECT_EQ(requests[0].authorization, "Bearer secret-key");
    const auto event = nlohmann::json::parse(requests[0].body);
    EXPECT_EQ(event["localId"], *eventId);
    EXPECT_EQ(event["tags"], nlohmann::json({"a", "b"}));
    EXPECT_EQ(event["extras"]["k"], "v");
    EXPECT_EQ(requests[1].target, "/snaps");
    // Searched for rather than compared, because a multipart content type also carries its
    // boundary.
    EXPECT_NE(requests[1].contentType.find("multipart/form-data"), std::string::npos);
    EXPECT_NE(requests[1].body.find("some text"), std::string::npos);
}

TEST(EventsManager, RejectionsAreReportedNotRetried) {
    vnt::test::LoopbackHttpServer server;
    EventsManager manager;
    manager.setUrl(server.url());
    std::vector<SendSnapCallbackStatus> statuses;
    auto record = [&](SendSnapCallbackResult r) { statuses.push_back(r.uploadStatus); };
    server.answer(400, "{}");
    manager.sendSnap("a", nullptr, {}, {}, nullptr, record);
    // The wait has to come before the next answer() call: the server picks its answer when a
    // request arrives, so a late first request would get the second one.
    EXPECT_FALSE(manager.waitForPendingUploads(10000));
    server.answer(200, R"({"id":"x","rejectedFiles":["file0"]})");
    manager.sendSnap("b", nullptr, {}, {}, nullptr, record);
    EXPECT_FALSE(manager.waitForPendingUploads(10000));
    EXPECT_EQ(statuses, (std::vector{SendSnapCallbackStatus::EVENT_REJECTED, SendSnapCallbackStatus::GROUP_CONTAINS_REJECTED_FILES}));
    // One request for each snap, so neither refusal led to a second try.
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST(EventsManager, CachesWhatCannotBeSentPrivatelyAndUploadsItLater) {
    TempDir dir;
    const fs::path cacheDir = dir.path / "cache";
    {
        const vnt::testing::HeldPort dead;  // nothing listens there, nor can another process meanwhile
        // This manager lives only in the inner block, so it is gone before another one opens the
        // same cache folder.
        EventsManager manager("secret-key");
        manager.setUrl("http://127.0.0.1:" + std::to_string(dead.port()));
        manager.setCacheDir(cacheDir.string());
        manager.setCacheIfCannotSend(true);
        std::promise<SendSnapCallbackStatus> outcome;
        auto group = std::make_shared<FileGroup>();
        group->addFile("note", "cached text", "text/plain");
        manager.sendSnap("snap", group, {}, {}, nullptr, [&](SendSnapCallbackResult r) { outcome.set_value(r.uploadStatus); });
        EXPECT_FALSE(manager.waitForPendingUploads(20000));
        EXPECT_EQ(outcome.get_future().get(), SendSnapCallbackStatus::FILE_UPLOAD_FAILED);
    }
    // The cache is a marked folder of the manager's own inside the one given.
    const fs::path ownCache = cacheDir / "vantrel-events";
    struct stat info {};
    ASSERT_EQ(::stat(ownCache.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds; what is left must grant access to
    // the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::vector<fs::path> cached{fs::directory_iterator(ownCache), fs::directory_iterator()};
    // The tag file and one entry for the snap.
    ASSERT_EQ(cached.size(), 2u);
    EXPECT_TRUE(fs::is_regular_file(ownCache / "CACHEDIR.TAG"));
    for(const auto& entry : fs::recursive_directory_iterator(cacheDir)) {
        if(!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("secret-key"), std::string::npos) << entry.path();
    }

    vnt::test::LoopbackHttpServer server;
    EventsManager later("", true);
    later.setUrl(server.url());
    later.setCacheDir(cacheDir.string());
    // Nothing is sent through this manager, so the single request the server sees can only be the
    // cached snap. The address and the folder are both set before the wait.
    EXPECT_TRUE(later.waitForPendingUploads(10000));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_NE(server.requests()[0].body.find("cached text"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(ownCache), fs::directory_iterator()), 1);  // the mark alone
}

TEST(EventsManager, NoAddressSendsNothing) {
    // An address in the surrounding environment could reach the manager and break the check for an
    // empty one.
    vnt::testing::ScopedEnv noUrl("VANTREL_EVENTS_URL", std::nullopt);
    EventsManager manager;
    EXPECT_EQ(manager.getUrl(), "");
    manager.sendEvent("x");
    EXPECT_FALSE(manager.waitForPendingUploads(5000));
}
