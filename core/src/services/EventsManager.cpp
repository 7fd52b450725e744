/*
 * Queues events and snaps with their files and posts them to an HTTP service from one worker
 * thread. FileGroup first turns images, detections and files into EventFiles; a send call then
 * builds a Request for enqueue, which bounds the queue and wakes run. The worker takes the oldest
 * request, and process posts it, retries, and then removes, caches or reports it. Unsent requests
 * can be kept on disk, one folder each, and uploadCached feeds them back through process. Queue,
 * counters and settings share one mutex, which is released during network work, disk work and
 * callbacks.
 */
#include "vantrel/services/EventsManager.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/HttpLibrary.hpp"
#include "services/MessageEncoding.hpp"
#include "vantrel/core/JsonDepth.hpp"
#include "vantrel/core/Logging.hpp"
#include "vantrel/core/PrivateFiles.hpp"
#include "vantrel/core/RegularFile.hpp"
#include "vantrel/messages/image/EncodedFrame.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"

namespace vnt::utility {

namespace fs = std::filesystem;
using json = nlohmann::json;

// ---------------------------------------------------------------- FileGroup

namespace events_detail {

std::string tagOrEmpty(const std::optional<std::string>& tag) {
    return tag.value_or("");
}

// The one place where an EventFile is built, so the size limit holds alike for encoded images,
// detections, raw data and parts read back from the cache. A file of exactly MAX_EVENT_FILE_SIZE
// bytes still passes. The result is not const, so that a caller can set pairId before add takes
// it.
std::shared_ptr<EventFile> makeFile(std::string tag, std::string fileName, std::string mimeType, std::vector<std::uint8_t> data) {
    if(data.size() > MAX_EVENT_FILE_SIZE) {
        throw std::invalid_argument("File '" + fileName + "' is larger than " + std::to_string(MAX_EVENT_FILE_SIZE) + " bytes");
    }
    auto file = std::make_shared<EventFile>();
    file->tag = std::move(tag);
    file->fileName = std::move(fileName);
    file->mimeType = std::move(mimeType);
    file->data = std::move(data);
    return file;
}

std::shared_ptr<EventFile> frameFile(const std::optional<std::string>& tag, const std::shared_ptr<ImgFrame>& frame) {
    // Checked before the frame is dereferenced for encodeJpeg; the exception reaches the caller of
    // addFile or sendSnap.
    if(!frame) throw std::invalid_argument("imgFrame must not be None");
    return makeFile(tagOrEmpty(tag), "image.jpg", "image/jpeg", services::encodeJpeg(*frame));
}

std::shared_ptr<EventFile> encodedFile(const std::optional<std::string>& tag, const std::shared_ptr<EncodedFrame>& frame) {
    if(!frame) throw std::invalid_argument("encodedFrame must not be None");
    const auto profile = frame->getProfile();
    const auto memory = frame->shareData();
    // A frame without memory gives an empty span, and so a file of zero bytes.
    const auto bytes = memory ? memory->getData() : std::span<std::uint8_t>{};
    // The bytes are copied, so a queued upload does not depend on what later happens to the
    // frame's memory.
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    // There is no default case: a profile outside these three leaves the switch and is sent as
    // plain bytes named encoded.bin.
    switch(profile) {
        case EncodedFrame::Profile::JPEG:
            return makeFile(tagOrEmpty(tag), "image.jpg", "image/jpeg", std::move(data));
        case EncodedFrame::Profile::AVC:
            return makeFile(tagOrEmpty(tag), "video.h264", "video/h264", std::move(data));
        case EncodedFrame::Profile::HEVC:
            return makeFile(tagOrEmpty(tag), "video.h265", "video/h265", std::move(data));
    }
    return makeFile(tagOrEmpty(tag), "encoded.bin", "application/octet-stream", std::move(data));
}

std::shared_ptr<EventFile> detectionsFile(const std::optional<std::string>& tag, const std::shared_ptr<ImgDetections>& detections) {
    if(!detections) throw std::invalid_argument("imgDetections must not be None");
    const std::string text = services::detectionsToJson(*detections).dump();
    return makeFile(tagOrEmpty(tag), "detections.json", "application/json", std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace events_detail

// From here on the file is held as pointer to const. Requests share these pointers with the group
// and read the bytes on the worker thread without a lock, so a file must not change once added.
void FileGroup::add(std::shared_ptr<const EventFile> file) {
    std::lock_guard<std::mutex> guard(mutex);
    files.push_back(std::move(file));
}

// Ids are counted per group, under the same mutex as the files, so two threads adding pairs at
// once get different numbers.
std::uint32_t FileGroup::nextPairId() {
    std::lock_guard<std::mutex> guard(mutex);
    return ++pairs;
}

void FileGroup::addFile(std::string fileTag, std::string data, std::string mimeType) {
    using namespace events_detail;
    add(makeFile(std::move(fileTag), "data", std::move(mimeType), std::vector<std::uint8_t>(data.begin(), data.end())));
}

// Throws invalid_argument for a path that is not acceptable (not a regular file, too large) and
// runtime_error when the size of an acceptable one cannot be read. Nothing is added to the group
// in either case.
void FileGroup::addFile(const std::optional<std::string>& fileTag, const fs::path& filePath) {
    using namespace events_detail;
    std::error_code error;
    // Only regular files (after links) are read: no devices, pipes or folders.
    const auto status = fs::status(filePath, error);
    if(error || !fs::is_regular_file(status)) {
        throw std::invalid_argument("Not a regular file: '" + filePath.string() + "'");
    }
    // Asking for the size first refuses a large file before any of its content is loaded.
    const auto size = fs::file_size(filePath, error);
    if(error) throw std::runtime_error("Cannot read '" + filePath.string() + "': " + error.message());
    if(size > MAX_EVENT_FILE_SIZE) {
        throw std::invalid_argument("File '" + filePath.string() + "' is larger than " + std::to_string(MAX_EVENT_FILE_SIZE) + " bytes");
    }
    // Read through the one reader, which checks again after opening (the file may have changed since).
    auto data = readRegularFile(filePath, MAX_EVENT_FILE_SIZE, "Cannot read");
    // The name sent is the last component alone: for /data/run1/log.txt the service sees log.txt,
    // not the local folders.
    add(makeFile(tagOrEmpty(fileTag), filePath.filename().string(), "application/octet-stream", std::move(data)));
}

void FileGroup::addFile(const std::optional<std::string>& fileTag, const std::shared_ptr<ImgFrame>& imgFrame) {
    using namespace events_detail;
    add(frameFile(fileTag, imgFrame));
}

void FileGroup::addFile(const std::optional<std::string>& fileTag, const std::shared_ptr<EncodedFrame>& encodedFrame) {
    using namespace events_detail;
    add(encodedFile(fileTag, encodedFrame));
}

void FileGroup::addFile(const std::optional<std::string>& fileTag, const std::shared_ptr<ImgDetections>& imgDetections) {
    using namespace events_detail;
    add(detectionsFile(fileTag, imgDetections));
}

void FileGroup::addImageDetectionsPair(const std::optional<std::string>& fileTag,
                                       const std::shared_ptr<ImgFrame>& imgFrame,
                                       const std::shared_ptr<ImgDetections>& imgDetections) {
    using namespace events_detail;
    // Both files are built before an id is taken or anything is added, so a null or oversized
    // input throws and leaves the group as it was.
    auto image = frameFile(fileTag, imgFrame);
    auto detections = detectionsFile(fileTag, imgDetections);
    // The shared id is what ties the two together, not their position: each add locks separately,
    // so another thread's file may land between them.
    image->pairId = detections->pairId = nextPairId();
    add(std::move(image));
    add(std::move(detections));
}

void FileGroup::addImageDetectionsPair(const std::optional<std::string>& fileTag,
                                       const std::shared_ptr<EncodedFrame>& encodedFrame,
                                       const std::shared_ptr<ImgDetections>& imgDetections) {
    using namespace events_detail;
    // Same order as in the ImgFrame overload: build both, number them, then add, so a throw cannot
    // leave half a pair.
    auto image = encodedFile(fileTag, encodedFrame);
    auto detections = detectionsFile(fileTag, imgDetections);
    image->pairId = detections->pairId = nextPairId();
    add(std::move(image));
    add(std::move(detections));
}

// Returns a snapshot of the pointers, not of the bytes. Files added to the group after sendSnap
// has taken its list do not join that snap.
std::vector<std::shared_ptr<const EventFile>> FileGroup::getFiles() const {
    std::lock_guard<std::mutex> guard(mutex);
    return files;
}

// ---------------------------------------------------------------- requests

struct EventsManager::Request {
    // Chooses the route and the format: a snap is posted as a multipart form to /snaps, a plain
    // event as a JSON body to /events.
    bool snap = false;
    json event;  // localId, name, timestamp, tags, extras, associateFiles
    std::vector<std::shared_ptr<const EventFile>> files;
    SnapCallback onSuccess;
    SnapCallback onFailure;
    fs::path cachedIn;  // the cache folder it was read from, if any

    // Throws when the event has no localId or it is not a string. The id also names the request's
    // cache folder.
    std::string localId() const { return event.at("localId").get<std::string>(); }

    /// Bytes of its files: what holding it costs.
    std::uint64_t bytes() const {
        // Summed anew on each call. enqueue adds this value to pendingBytes and later subtracts
        // it, so the file list must stay the same while the request is queued or the total drifts.
        std::uint64_t total = 0;
        for(const auto& file : files) total += file->data.size();
        return total;
    }

    // Builds the JSON to send without touching event. For a snap it adds a manifest whose part
    // names match the form parts in postRequest: two files give file0 and file1, in list order.
    // The manifest is rebuilt here each time, which is why the cache stores event without it.
    json body() const {
        json out = event;
        if(snap) {
            json manifest = json::array();
            for(std::size_t i = 0; i < files.size(); ++i) {
                manifest.push_back({{"part", "file" + std::to_string(i)},
                                    {"tag", files[i]->tag},
                                    {"fileName", files[i]->fileName},
                                    {"mimeType", files[i]->mimeType},
                                    {"size", files[i]->data.size()},
                                    {"pairId", files[i]->pairId}});
            }
            out["files"] = std::move(manifest);
        }
        return out;
    }
};

namespace events_detail {

// Milliseconds since the Unix epoch, from the wall clock, so values can step back when the system
// time is changed.
std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The folder of the manager's own that holds the cache inside the one setCacheDir names.
constexpr const char* CACHE_SUBFOLDER = "vantrel-events";

// The user's cache folder, else the user's runtime folder (both the user's own). Never a shared folder such as the
// temporary one, where another account can make the folder first and fill it: without either there is no default.
fs::path defaultCacheDir() {
    // A value counts only when it starts with a slash, so empty and relative ones fall through to
    // the next variable. With XDG_CACHE_HOME=cache and HOME=/home/u the result is
    // /home/u/.cache/vantrel/events.
    if(const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "vantrel" / "events";
    if(const char* home = std::getenv("HOME"); home && *home == '/') return fs::path(home) / ".cache" / "vantrel" / "events";
    if(const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') return fs::path(runtime) / "vantrel" / "events";
    return {};
}

// Why the cache folder `dir` cannot be used (empty when it can): it must be a folder the manager made and marked,
// private to this user, in a folder no other account may change. Checked before every read and every write.
std::string cacheFolderProblem(const fs::path& dir, bool create) {
    // The returned text completes a log sentence that starts with the folder's name, so it begins
    // with a verb. Callers pass create as false when reading and true when writing.
    if(dir.empty()) return "is not set: without XDG_CACHE_HOME, HOME or XDG_RUNTIME_DIR there is no default; call setCacheDir";
    return prepareCacheFolder(dir, create);
}

// Turns the writer's runtime_error, filesystem errors included, into false, so that cache can
// remove the half-written folder instead of unwinding past it.
bool writePrivateFile(const fs::path& path, const void* data, std::size_t size) {
    try {
        writeNewFile(path, std::span(static_cast<const std::uint8_t*>(data), size), NewFilePlacement::Replace, "Cannot cache");
        return true;
    } catch(const std::runtime_error&) {
        return false;
    }
}

// A folder of the cache this user made (inside the private cache folder, no one else can reach it).
bool ownFolder(const fs::path& path) {
    struct stat info {};
    // lstat looks at the entry itself, so a link to a folder is not taken for a folder.
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

// The name of a file the manager writes into a cached request's folder.
bool cachedFileName(const std::string& name) {
    static const std::regex pattern("request\\.json|file[0-9]+");
    return std::regex_match(name, pattern);
}

// Removes a cached request: the files the manager wrote, then the folder if nothing else is left in it.
void removeCached(const fs::path& folder) {
    std::error_code error;
    // Names outside the manager's own pattern are left alone, and links are not removed either.
    for(const auto& entry : fs::directory_iterator(folder, error)) {
        std::error_code entryError;
        if(entry.is_symlink(entryError) || !entry.is_regular_file(entryError) || !cachedFileName(entry.path().filename().string())) continue;
        fs::remove(entry.path(), entryError);
    }
    // Not recursive: this fails on a folder that still holds something else, and the error is
    // ignored, so such a folder stays.
    fs::remove(folder, error);
}

// Gives nullopt for a missing, linked, oversized or unreadable file. Unlike addFile, which follows
// links in a path the user named, this checks the entry itself, since the manager writes plain
// files to its cache.
std::optional<std::vector<std::uint8_t>> readSmallFile(const fs::path& path) {
    std::error_code error;
    if(!fs::is_regular_file(fs::symlink_status(path, error))) return std::nullopt;
    const auto size = fs::file_size(path, error);
    if(error || size > MAX_EVENT_FILE_SIZE) return std::nullopt;
    try {
        return readRegularFile(path, MAX_EVENT_FILE_SIZE, "Cannot read");
    } catch(const std::runtime_error&) {
        return std::nullopt;
    }
}

/// A request cached on disk: its folder, when it was written, and the bytes of its files.
struct CachedFolder {
    fs::path path;
    fs::file_time_type written;
    std::uint64_t bytes = 0;
};

/// The cached requests in `dir`, oldest first. Only folders of this user's named as
/// a request's id count; links are neither followed nor counted.
std::vector<CachedFolder> cachedFolders(const fs::path& dir) {
    // The ids that name cache folders must keep this form, 32 lowercase hex digits. A folder named
    // otherwise would be neither uploaded nor counted towards the cache bounds.
    static const std::regex idPattern("[0-9a-f]{32}");
    std::vector<CachedFolder> folders;
    std::error_code error;
    // A missing folder, or a link in its place, reads as an empty cache.
    if(!fs::is_directory(fs::symlink_status(dir, error))) return folders;
    for(const auto& entry : fs::directory_iterator(dir, error)) {
        std::error_code entryError;
        if(!entry.is_directory(entryError) || entry.is_symlink(entryError)) continue;
        if(!std::regex_match(entry.path().filename().string(), idPattern) || !ownFolder(entry.path())) continue;
        // The folder's own modification time serves as its age. If it cannot be read,
        // last_write_time returns the smallest time, so the folder sorts as the oldest.
        CachedFolder folder{entry.path(), fs::last_write_time(entry.path(), entryError), 0};
        for(const auto& file : fs::directory_iterator(entry.path(), entryError)) {
            std::error_code fileError;
            if(!file.is_regular_file(fileError) || file.is_symlink(fileError) || !cachedFileName(file.path().filename().string())) continue;
            const auto size = file.file_size(fileError);
            // On failure file_size returns the largest possible value, which would wrap the sum,
            // so the error is checked before adding.
            if(!fileError) folder.bytes += size;
        }
        folders.push_back(std::move(folder));
    }
    // Equal times are ordered by path, which keeps the comparison strict and the order repeatable
    // on file systems with coarse timestamps.
    std::sort(folders.begin(), folders.end(), [](const CachedFolder& a, const CachedFolder& b) {
        return a.written != b.written ? a.written < b.written : a.path < b.path;
    });
    return folders;
}

// ---------------------------------------------------------------- HTTP

struct HttpAnswer {
    bool transferred = false;  // a response arrived
    // Means something only when transferred is true; otherwise error tells what happened.
    long status = 0;
    std::string body;
    std::string error;
};

constexpr std::size_t MAX_RESPONSE_SIZE = 1024 * 1024;

struct UploadSettings {
    std::string url;
    // Points into the manager, as aborting does, while the URL is a copy that setUrl can no longer
    // change. The manager must outlive the upload, which its destructor ensures by joining the
    // worker.
    const std::string* apiKey;
    bool verifySsl;
    std::atomic<bool>* aborting;
};

// Makes one attempt and reports each outcome in the answer. Exceptions from the HTTP library
// become an error text with transferred left false, which retriable treats like a network failure.
HttpAnswer postRequest(const UploadSettings& settings, const std::string& path, const EventsManager::Request& request) {
    HttpAnswer answer;
    HttpRequest post;
    post.url = settings.url;
    while(!post.url.empty() && post.url.back() == '/') post.url.pop_back();
    // Trailing slashes are gone by now and path brings its own, so a base ending in v1/ or in v1
    // gives v1/snaps either way.
    post.url += path;
    if(!settings.apiKey->empty()) post.headers.push_back("Authorization: Bearer " + *settings.apiKey);
    post.headers.push_back("Expect:");
    // Kept in a local because the form part below gets a pointer into it. This text and the files'
    // buffers must stay alive and unchanged until perform has returned.
    const std::string eventText = request.body().dump();
    post.timeoutMs = 60000;
    post.verifyTls = settings.verifySsl;
    post.receive = [&answer](const char* data, std::size_t size) {
        // Checked before appending, so the stored body cannot grow past the limit; a chunk that
        // would cross it is refused whole.
        if(answer.body.size() + size > MAX_RESPONSE_SIZE) return false;
        answer.body.append(data, size);
        return true;
    };
    post.abort = settings.aborting;
    if(request.snap) {
        post.form.push_back({"event", eventText.data(), eventText.size(), std::nullopt, "application/json"});
        for(std::size_t i = 0; i < request.files.size(); ++i) {
            const auto& file = *request.files[i];
            // The part name has to equal the one body wrote into the manifest for the same index,
            // since that is how a part is matched to its tag and pairId.
            post.form.push_back({"file" + std::to_string(i), file.data.data(), file.data.size(), file.fileName, file.mimeType});
        }
    } else {
        post.headers.push_back("Content-Type: application/json");
        post.body = eventText;
    }
    try {
        const auto result = httpLibrary().perform(post);
        answer.transferred = result.transferred;
        if(result.transferred) {
            answer.status = result.status;
        } else {
            answer.error = result.error;
        }
    } catch(const std::exception& e) {
        answer.error = e.what();  // the HTTP library cannot be loaded: named in the error
    }
    return answer;
}

// Tells passing trouble from a final answer: no response, 408, 429 and 5xx are worth another
// attempt. A 503 is retried, while a 404 or a 302 is final, and process then counts it as a
// rejection.
bool retriable(const HttpAnswer& answer) {
    if(!answer.transferred) return true;
    return answer.status >= 500 || answer.status == 408 || answer.status == 429;
}

}  // namespace events_detail

// ---------------------------------------------------------------- manager

EventsManager::EventsManager(std::string apiKey, bool uploadCachedOnStart)
    : apiKey(std::move(apiKey)), uploadCachedOnStart(uploadCachedOnStart), cacheDir(events_detail::defaultCacheDir()) {
    using namespace events_detail;
    // The environment replaces the built-in URL, and a later setUrl replaces both.
    if(const char* fromEnvironment = std::getenv("VANTREL_EVENTS_URL")) url = fromEnvironment;
    // Marks the cache as due but does not start reading it. The first enqueue or wait sets
    // cachedRequested, so a cache folder or URL set before then is the one used.
    cachedToUpload = uploadCachedOnStart;
    // Started last, since run begins at once and reads the members set above.
    worker = std::thread([this] { run(); });
}

EventsManager::~EventsManager() {
    {
        std::lock_guard<std::mutex> guard(mutex);
        // Set under the mutex so that the worker cannot check its wait condition, miss the change
        // and then sleep through the notification.
        stopping = true;
    }
    // Handed to the HTTP request as its abort flag, and also checked by uploadCached between
    // folders. It has to be set before the join, which waits for the upload in hand.
    aborting = true;
    changed.notify_all();
    if(worker.joinable()) worker.join();
    std::deque<std::shared_ptr<Request>> left;
    bool keep = false;
    {
        std::lock_guard<std::mutex> guard(mutex);
        // The worker has ended, so what is left was never started. It is moved out first because
        // cache locks the same mutex. These requests are cached or dropped without a callback.
        left.swap(pending);
        keep = cacheIfCannotSend;
    }
    if(keep) {
        for(const auto& request : left) {
            if(request->cachedIn.empty()) cache(*request);
        }
    }
}

void EventsManager::setUrl(std::string newUrl) {
    std::lock_guard<std::mutex> guard(mutex);
    // Takes effect with the next request: process copies the settings once per request, so retries
    // under way keep the old URL.
    url = std::move(newUrl);
}

std::string EventsManager::getUrl() const {
    std::lock_guard<std::mutex> guard(mutex);
    return url;
}

void EventsManager::setLogResponse(bool value) {
    std::lock_guard<std::mutex> guard(mutex);
    logResponse = value;
}

void EventsManager::setVerifySsl(bool value) {
    std::lock_guard<std::mutex> guard(mutex);
    verifySsl = value;
}

void EventsManager::setCacheDir(const std::string& dir) {
    using namespace events_detail;
    // The cache is a folder of the manager's own inside the one given, which stays as it is.
    std::error_code error;
    // Made absolute now, so a later change of working directory does not move the cache. /data
    // becomes /data/vantrel-events, while an empty string leaves no folder, and with it no
    // caching.
    const fs::path folder = dir.empty() ? fs::path() : fs::absolute(fs::path(dir), error) / CACHE_SUBFOLDER;
    std::lock_guard<std::mutex> guard(mutex);
    cacheDir = folder;
}

fs::path EventsManager::getCacheDir() const {
    std::lock_guard<std::mutex> guard(mutex);
    return cacheDir;
}

void EventsManager::setCacheIfCannotSend(bool value) {
    std::lock_guard<std::mutex> guard(mutex);
    cacheIfCannotSend = value;
}

// Gives nullopt on timeout, true when all was sent, and false when something failed or the manager
// is stopping. The wait also triggers the upload of cached requests if that is still due.
std::optional<bool> EventsManager::waitForPendingUploadsFor(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> guard(mutex);
    if(cachedToUpload) cachedRequested = true;
    changed.notify_all();
    // inFlight is needed beside the empty queue: the worker takes a request out before sending it,
    // so an empty queue alone does not mean the work is done.
    const auto done = [&] { return stopping || (pending.empty() && inFlight == 0 && !cachedToUpload); };
    // A timeout returns before failuresSeen is updated, so failures up to now still count against
    // the next wait.
    if(!changed.wait_for(guard, std::max(timeout, std::chrono::milliseconds(0)), done)) return std::nullopt;
    // Failures since the last completed wait count against this one.
    const bool allSent = failures == failuresSeen;
    failuresSeen = failures;
    return !stopping && allSent;
}

bool EventsManager::waitForPendingUploads(std::uint64_t timeoutMs) {
    // Longer than any upload takes, short enough for the clock's arithmetic.
    constexpr std::uint64_t longest = std::uint64_t{1} << 40;
    // Zero means no limit, and so does anything above 2^40 ms, about 34 years. The endless wait is
    // made of one-hour waits, repeated until one gives a result.
    if(timeoutMs == 0 || timeoutMs > longest) {
        for(;;) {
            if(const auto result = waitForPendingUploadsFor(std::chrono::hours(1))) return *result;
        }
    }
    // A timeout is reported as false, the same as a failed upload; waitForPendingUploadsFor tells
    // the two apart.
    return waitForPendingUploadsFor(std::chrono::milliseconds(static_cast<std::int64_t>(timeoutMs))).value_or(false);
}

namespace events_detail {

/// The outcome record of a request, before its upload.
SendSnapCallbackResult resultOf(const EventsManager::Request& request) {
    SendSnapCallbackResult result;
    result.snapName = request.event.value("name", "");
    result.snapTimestamp = request.event.value("timestamp", std::int64_t{0});
    result.snapLocalID = request.localId();
    // Starts from the failure status that fits the request: a snap with files reports a file
    // upload failure, while a plain event or a snap without files reports a send failure.
    result.uploadStatus = request.snap && !request.files.empty() ? SendSnapCallbackStatus::FILE_UPLOAD_FAILED
                                                                 : SendSnapCallbackStatus::SEND_EVENT_FAILED;
    return result;
}

// Keeps a standard exception thrown by user code from reaching the worker thread, where it would
// end the program, or the sender that called enqueue.
void callBack(const SnapCallback& callback, SendSnapCallbackResult result) {
    if(!callback) return;
    try {
        callback(std::move(result));
    } catch(const std::exception& e) {
        logger()->error("Snap callback failed: {}", e.what());
    }
}

}  // namespace events_detail

std::optional<std::string> EventsManager::enqueue(std::shared_ptr<Request> request) {
    using namespace events_detail;
    // Read before the move below, after which request is null.
    const std::string id = request->localId();
    std::vector<std::shared_ptr<Request>> dropped;
    bool keepDropped = false;
    {
        std::lock_guard<std::mutex> guard(mutex);
        // Once stopping is set nothing is queued, and the sender gets nullopt in place of an id.
        if(stopping) return std::nullopt;
        pendingBytes += request->bytes();
        pending.push_back(std::move(request));
        // While the service is slow or away, what waits is bounded: the oldest go first, the newest always stays.
        while(pending.size() > 1 && (pending.size() > MAX_PENDING_UPLOADS || pendingBytes > MAX_PENDING_BYTES)) {
            pendingBytes -= pending.front()->bytes();
            dropped.push_back(std::move(pending.front()));
            pending.pop_front();
            ++failures;
        }
        keepDropped = cacheIfCannotSend;
        if(cachedToUpload) cachedRequested = true;
    }
    changed.notify_all();
    // Runs after the lock is released, because cache takes the mutex itself and a callback may
    // call back into the manager. The failure callback of a dropped snap therefore runs on the
    // thread that is sending the new request.
    for(const auto& old : dropped) {
        const bool cached = keepDropped && old->cachedIn.empty() && cache(*old);
        auto result = resultOf(*old);
        result.snapPayload = "Too many uploads pending (at most " + std::to_string(MAX_PENDING_UPLOADS) + " or "
                             + std::to_string(MAX_PENDING_BYTES >> 20) + " MiB): " + (cached ? "cached" : "dropped");
        logger()->warn("Events upload {} {}", result.snapLocalID, result.snapPayload);
        if(old->snap) callBack(old->onFailure, std::move(result));
    }
    return id;
}

namespace events_detail {

json eventJson(const std::string& name,
               const std::vector<std::string>& tags,
               const std::map<std::string, std::string>& extras,
               const std::vector<std::string>& associateFiles) {
    // Each inner list is a string followed by a value, so the JSON library builds an object and
    // not an array of arrays.
    return {{"localId", services::randomId()},
            {"name", name},
            {"timestamp", nowMs()},
            {"tags", tags},
            {"extras", extras},
            {"associateFiles", associateFiles}};
}

}  // namespace events_detail

std::optional<std::string> EventsManager::sendEvent(const std::string& name,
                                                    const std::vector<std::string>& tags,
                                                    const std::map<std::string, std::string>& extras,
                                                    const std::vector<std::string>& associateFiles) {
    using namespace events_detail;
    auto request = std::make_shared<Request>();
    request->event = eventJson(name, tags, extras, associateFiles);
    return enqueue(std::move(request));
}

std::optional<std::string> EventsManager::sendSnap(const std::string& name,
                                                   const std::shared_ptr<FileGroup>& fileGroup,
                                                   const std::vector<std::string>& tags,
                                                   const std::map<std::string, std::string>& extras,
                                                   SnapCallback successCallback,
                                                   SnapCallback failureCallback) {
    using namespace events_detail;
    auto request = std::make_shared<Request>();
    request->snap = true;
    request->event = eventJson(name, tags, extras, {});
    // No group is allowed and gives a snap without files.
    if(fileGroup) request->files = fileGroup->getFiles();
    request->onSuccess = std::move(successCallback);
    request->onFailure = std::move(failureCallback);
    return enqueue(std::move(request));
}

std::optional<std::string> EventsManager::sendSnap(const std::string& name,
                                                   const std::optional<std::string>& fileTag,
                                                   const std::shared_ptr<ImgFrame>& imgFrame,
                                                   const std::shared_ptr<ImgDetections>& imgDetections,
                                                   const std::vector<std::string>& tags,
                                                   const std::map<std::string, std::string>& extras,
                                                   SnapCallback successCallback,
                                                   SnapCallback failureCallback) {
    auto group = std::make_shared<FileGroup>();
    // A null imgFrame throws in both branches, before anything is queued, while null detections
    // simply mean an image alone.
    if(imgDetections) {
        group->addImageDetectionsPair(fileTag, imgFrame, imgDetections);
    } else {
        group->addFile(fileTag, imgFrame);
    }
    return sendSnap(name, group, tags, extras, std::move(successCallback), std::move(failureCallback));
}

void EventsManager::run() {
    std::unique_lock<std::mutex> guard(mutex);
    for(;;) {
        changed.wait(guard, [&] { return stopping || !pending.empty() || cachedRequested; });
        if(stopping) return;
        // Cached requests go before queued ones, as one unit of work.
        if(cachedRequested) {
            ++inFlight;
            guard.unlock();
            uploadCached();
            guard.lock();
            --inFlight;
            // Cleared only after the upload, so a waiter cannot see the cache as done while it is
            // still being read. Nothing sets cachedToUpload again, so this manager reads the cache
            // once; what it caches later waits for another manager.
            cachedRequested = false;
            cachedToUpload = false;
            changed.notify_all();
            continue;
        }
        auto request = pending.front();
        pending.pop_front();
        pendingBytes -= request->bytes();
        // Raised before the lock is released, so that no waiter can find the queue empty and
        // nothing in flight while this request is being sent.
        ++inFlight;
        guard.unlock();
        process(*request);
        request.reset();  // callbacks are released here, outside the lock
        guard.lock();
        --inFlight;
        changed.notify_all();
    }
}

void EventsManager::uploadCached() {
    using namespace events_detail;
    static const std::regex partPattern("file[0-9]+");
    const fs::path dir = getCacheDir();
    // Passing false keeps a mere read from creating the folder.
    if(const auto problem = cacheFolderProblem(dir, false); !problem.empty()) {
        // The text is compared word for word with what prepareCacheFolder returns, so the two must
        // change together. A missing folder is the normal first run and is not logged.
        if(problem != "does not exist") logger()->warn("Events cache folder '{}' {}; cached uploads are not read", dir.string(), problem);
        return;
    }
    std::vector<fs::path> folders;
    for(auto& cached : cachedFolders(dir)) folders.push_back(std::move(cached.path));
    for(const auto& folder : folders) {
        // What has not been reached stays on disk for a later manager.
        if(aborting) return;
        Request request;
        try {
            const auto text = readSmallFile(folder / "request.json");
            // No request.json means the folder was not finished, since cache writes that file
            // last. It is passed over and stays until room is needed.
            if(!text) continue;
            json stored = parseJson(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), "A cached event request");
            request.snap = stored.at("snap").get<bool>();
            request.event = stored.at("event");
            for(const auto& entry : stored.at("files")) {
                const std::string part = entry.at("part").get<std::string>();
                // The name is joined to the folder's path, so only forms like file0 are accepted;
                // one with separators or dots could point outside the folder.
                if(!std::regex_match(part, partPattern)) throw std::runtime_error("bad part name");
                auto data = readSmallFile(folder / part);
                if(!data) throw std::runtime_error("missing part");
                auto file = makeFile(entry.at("tag").get<std::string>(), entry.at("fileName").get<std::string>(),
                                     entry.at("mimeType").get<std::string>(), std::move(*data));
                file->pairId = entry.value("pairId", 0u);
                request.files.push_back(std::move(file));
            }
            // Called for its exception: process needs the id outside this try block, so a stored
            // event without one has to fail here and be skipped.
            request.localId();
        } catch(const std::exception& e) {
            logger()->warn("Skipping unreadable cached event in '{}': {}", folder.string(), e.what());
            continue;
        }
        // Tells process that a copy exists on disk: it removes this folder when the service has
        // given a final answer, and does not cache the request again on failure.
        request.cachedIn = folder;
        process(request);
    }
}

// Writes a request into a folder named by its id and returns whether that worked. It may run on
// the worker, on a sending thread or in the destructor, and must be called without the mutex,
// which it takes to read the folder.
bool EventsManager::cache(const Request& request) {
    using namespace events_detail;
    fs::path dir;
    {
        std::lock_guard<std::mutex> guard(mutex);
        dir = cacheDir;
    }
    if(const auto problem = cacheFolderProblem(dir, true); !problem.empty()) {
        logger()->warn("Events cache folder '{}' {}; nothing is cached", dir.string(), problem);
        return false;
    }
    std::lock_guard<std::mutex> cacheGuard(cacheMutex);  // one writer at a time keeps the bounds
    // An estimate for the bounds: the file bytes plus the JSON as it would be sent, which is close
    // to, but not the same as, the text stored.
    const std::uint64_t size = request.bytes() + request.body().dump().size();
    if(size > MAX_CACHE_BYTES) {
        logger()->warn("Event {} is too large to cache ({} bytes, at most {})", request.localId(), size, MAX_CACHE_BYTES);
        return false;
    }
    // The cache is bounded: the oldest cached requests make room for this one.
    auto folders = cachedFolders(dir);
    std::uint64_t used = 0;
    for(const auto& folder : folders) used += folder.bytes;
    std::size_t removed = 0;
    for(const auto& folder : folders) {
        // Stops as soon as one more request fits by both measures. If the limit were 100 uploads
        // and 100 were cached, 100 is not below 100, so one goes; then 99 is, and the new one
        // makes 100.
        if(folders.size() - removed < MAX_CACHED_UPLOADS && used + size <= MAX_CACHE_BYTES) break;
        removeCached(folder.path);
        used -= folder.bytes;
        ++removed;
    }
    if(removed) {
        logger()->warn("Events cache '{}' is full (at most {} uploads, {} MiB): dropped the {} oldest", dir.string(),
                       MAX_CACHED_UPLOADS, MAX_CACHE_BYTES >> 20, removed);
    }
    const fs::path folder = dir / request.localId();
    // Fails if the folder already exists, so an earlier request with this id is not overwritten.
    // Mode 0700 keeps it to this user.
    if(::mkdir(folder.c_str(), 0700) != 0) {
        logger()->warn("Cannot cache event {} in '{}'", request.localId(), dir.string());
        return false;
    }
    json stored{{"snap", request.snap}, {"event", request.event}, {"files", json::array()}};
    bool ok = true;
    for(std::size_t i = 0; i < request.files.size() && ok; ++i) {
        const auto& file = *request.files[i];
        const std::string part = "file" + std::to_string(i);
        stored["files"].push_back({{"part", part}, {"tag", file.tag}, {"fileName", file.fileName}, {"mimeType", file.mimeType}, {"pairId", file.pairId}});
        ok = writePrivateFile(folder / part, file.data.data(), file.data.size());
    }
    const std::string text = stored.dump();
    // Written last, as the mark of a complete request: if the program dies while the parts are
    // being written, uploadCached finds no request.json and does not send half a snap.
    ok = ok && writePrivateFile(folder / "request.json", text.data(), text.size());
    if(!ok) {
        removeCached(folder);
        logger()->warn("Cannot cache event {} in '{}'", request.localId(), dir.string());
    }
    return ok;
}

// Takes one request to its end: success, rejection, or failure after the retries. Rejected and
// failed requests both count as failures for a wait, but only failed ones are worth keeping.
void EventsManager::process(Request& request) {
    using namespace events_detail;
    UploadSettings settings;
    bool logAnswers = false, keepFailed = false;
    {
        std::lock_guard<std::mutex> guard(mutex);
        // Copied under the lock, so the setters can be called during an upload without affecting
        // it.
        settings = UploadSettings{url, &apiKey, verifySsl, &aborting};
        logAnswers = logResponse;
        keepFailed = cacheIfCannotSend;
    }
    SendSnapCallbackResult result = resultOf(request);
    // Kept aside because the status is set to SUCCESS next and goes back to this one only if
    // sending fails.
    const auto failedStatus = result.uploadStatus;
    result.uploadStatus = SendSnapCallbackStatus::SUCCESS;
    bool succeeded = false;
    bool rejected = false;
    // Without a URL nothing is attempted, but the request is still cached when that is turned on.
    if(settings.url.empty()) {
        result.uploadStatus = failedStatus;
        result.snapPayload = "No events service URL is set (VANTREL_EVENTS_URL)";
    } else {
        HttpAnswer answer;
        for(int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
            if(attempt > 0) {
                std::unique_lock<std::mutex> guard(mutex);
                // The delay doubles: 400 ms before the second attempt, 800 ms before the third.
                // The condition looks at stopping alone, so new requests waking this variable do
                // not shorten it; the destructor does, and the last answer then counts as a
                // failure.
                if(changed.wait_for(guard, std::chrono::milliseconds(200 << attempt), [&] { return stopping; })) break;
            }
            answer = postRequest(settings, request.snap ? "/snaps" : "/events", request);
            if(!retriable(answer)) break;
        }
        if(logAnswers && answer.transferred) {
            logger()->info("Events service answered {} for {}: {}", answer.status, result.snapLocalID, answer.body.substr(0, 1000));
        }
        // The callback gets the service's own text if there was a response, else the transport
        // error.
        result.snapPayload = answer.transferred ? answer.body : answer.error;
        if(answer.transferred && answer.status >= 200 && answer.status < 300) {
            json reply;
            try {
                reply = parseJson(answer.body, "The events service's reply");
            } catch(const std::exception&) {
                reply = nullptr;  // an unreadable reply carries no identifier; the upload itself succeeded
            }
            if(reply.is_object()) {
                if(reply.contains("id") && reply["id"].is_string()) result.snapHubID = reply["id"].get<std::string>();
                // The service can accept a snap and still refuse some of its files. That leads to
                // the failure callback, but not to another attempt, as the answer is final.
                if(reply.contains("rejectedFiles") && reply["rejectedFiles"].is_array() && !reply["rejectedFiles"].empty()) {
                    result.uploadStatus = SendSnapCallbackStatus::GROUP_CONTAINS_REJECTED_FILES;
                    rejected = true;
                }
            }
            succeeded = !rejected;
        } else if(answer.transferred && !retriable(answer)) {
            result.uploadStatus = SendSnapCallbackStatus::EVENT_REJECTED;
            rejected = true;
        } else {
            // Reached when the attempts ran out or the manager is stopping.
            result.uploadStatus = failedStatus;
            if(!answer.transferred) logger()->warn("Events upload of {} failed: {}", result.snapLocalID, answer.error);
        }
    }

    if(succeeded || rejected) {
        // Done with it either way: a rejected request would be rejected again.
        if(!request.cachedIn.empty()) removeCached(request.cachedIn);
    } else if(keepFailed && request.cachedIn.empty()) {
        // A request read from the cache skips this, as its folder is still there.
        cache(request);
    }
    {
        std::lock_guard<std::mutex> guard(mutex);
        if(!succeeded) ++failures;
    }
    // Runs on the worker, outside the lock, while inFlight still counts this request, so a
    // callback that waits for pending uploads would be waiting for itself. Snaps read from the
    // cache have no callbacks, and callBack returns at once for them.
    if(request.snap) callBack(succeeded ? request.onSuccess : request.onFailure, std::move(result));
}

}  // namespace vnt::utility
