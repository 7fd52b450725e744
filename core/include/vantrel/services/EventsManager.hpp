#pragma once

// The events client: events and snaps (events that carry files) are queued by
// the caller and uploaded by one background thread over HTTP(S) (the HTTP library, loaded
// on first use).
//
// Protocol (our own; every request carries "Authorization: Bearer <apiKey>"
// when a key was given, and nothing else names the key):
//   POST <url>/events  JSON {"localId", "name", "timestamp", "tags": [..],
//                            "extras": {..}, "associateFiles": [..]}
//   POST <url>/snaps   multipart/form-data: a part "event" (application/json,
//                      the event above plus "files": [{"part", "tag",
//                      "fileName", "mimeType", "size", "pairId"}]) and one part
//                      per file, named as its "part" entry ("file0", "file1", ..)
// The service answers 2xx with a JSON object {"id": "<service id>",
// "rejectedFiles": ["file1", ..]} (both optional). 4xx answers other than 408
// and 429 reject the request; other failures are retried with a growing pause,
// then reported (and cached when caching is on). The service address comes
// from setUrl or the environment variable VANTREL_EVENTS_URL; there is no
// built-in one, and nothing is sent without one.
//
// Cache: one folder per request under the cache folder (private, 0700),
// holding "request.json" (without the key) and the raw file parts.
//
// Bounds: at most MAX_PENDING_UPLOADS requests or MAX_PENDING_BYTES of files
// wait in memory (the newest always stays), and at most MAX_CACHED_UPLOADS
// requests or MAX_CACHE_BYTES are cached on disk. Beyond them the oldest go,
// with a logged warning; a dropped snap's failure callback is called at once,
// on the thread that sent the newer one.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vnt {

class ImgFrame;
class EncodedFrame;
class ImgDetections;

namespace utility {

/// The largest file a group reads from disk, and the largest file part a group takes.
inline constexpr std::uintmax_t MAX_EVENT_FILE_SIZE = 64ull * 1024 * 1024;

/// One file of a group, ready to send.
struct EventFile {
    std::string tag;
    std::string fileName;
    std::string mimeType;
    std::vector<std::uint8_t> data;
    /// Files added as a frame and its detections share one id (0: none).
    std::uint32_t pairId = 0;
};

/**
 * An ordered collection of files to be sent with one snap. Frames are stored as
 * JPEG, encoded frames as their bitstream, detections as JSON, at the moment
 * they are added. Thread-safe.
 */
class FileGroup {
   public:
    /// Adds a file made from `data` with the given MIME type.
    void addFile(std::string fileTag, std::string data, std::string mimeType);
    /**
     * Adds the regular file at `filePath`, read now.
     * @throws std::invalid_argument when the path is not a regular file or is larger than MAX_EVENT_FILE_SIZE
     * @throws std::runtime_error when it cannot be read
     */
    void addFile(const std::optional<std::string>& fileTag, const std::filesystem::path& filePath);
    /// Adds the frame as a JPEG image.
    void addFile(const std::optional<std::string>& fileTag, const std::shared_ptr<ImgFrame>& imgFrame);
    /// Adds the encoded frame's bitstream.
    void addFile(const std::optional<std::string>& fileTag, const std::shared_ptr<EncodedFrame>& encodedFrame);
    /// Adds the detections as JSON.
    void addFile(const std::optional<std::string>& fileTag, const std::shared_ptr<ImgDetections>& imgDetections);
    /// Adds a frame and its detections as a pair.
    void addImageDetectionsPair(const std::optional<std::string>& fileTag,
                                const std::shared_ptr<ImgFrame>& imgFrame,
                                const std::shared_ptr<ImgDetections>& imgDetections);
    /// Adds an encoded frame and its detections as a pair.
    void addImageDetectionsPair(const std::optional<std::string>& fileTag,
                                const std::shared_ptr<EncodedFrame>& encodedFrame,
                                const std::shared_ptr<ImgDetections>& imgDetections);

    /// A copy of the files added so far, in order.
    std::vector<std::shared_ptr<const EventFile>> getFiles() const;

   private:
    void add(std::shared_ptr<const EventFile> file);
    std::uint32_t nextPairId();

    mutable std::mutex mutex;
    std::vector<std::shared_ptr<const EventFile>> files;
    std::uint32_t pairs = 0;
};

enum class SendSnapCallbackStatus : std::int32_t {
    SUCCESS = 0,
    FILE_BATCH_PREPARATION_FAILED = 1,
    GROUP_CONTAINS_REJECTED_FILES = 2,
    FILE_UPLOAD_FAILED = 3,
    SEND_EVENT_FAILED = 4,
    EVENT_REJECTED = 5,
};

/// The outcome of one snap, passed to its callbacks.
struct SendSnapCallbackResult {
    std::string snapName;
    /// Milliseconds since the Unix epoch, when the snap was sent.
    std::int64_t snapTimestamp = 0;
    std::string snapLocalID;
    std::optional<std::string> snapHubID;
    /// The service's answer to the snap (or the failure's description).
    std::string snapPayload;
    SendSnapCallbackStatus uploadStatus = SendSnapCallbackStatus::SUCCESS;
};

using SnapCallback = std::function<void(SendSnapCallbackResult)>;

class EventsManager {
   public:
    /// Attempts per request before it counts as failed.
    static constexpr int MAX_ATTEMPTS = 3;
    /// Requests waiting for upload in memory, and the bytes of their files, before the oldest are dropped.
    static constexpr std::size_t MAX_PENDING_UPLOADS = 100;
    static constexpr std::uint64_t MAX_PENDING_BYTES = std::uint64_t{128} << 20;
    /// Requests cached on disk, and their bytes, before the oldest cached ones are removed.
    static constexpr std::size_t MAX_CACHED_UPLOADS = 1000;
    static constexpr std::uint64_t MAX_CACHE_BYTES = std::uint64_t{256} << 20;

    /**
     * Starts the upload thread. The service address is read from the
     * environment variable VANTREL_EVENTS_URL (none: nothing is sent).
     *
     * @param apiKey key sent to the service with every request; never logged or cached
     * @param uploadCachedOnStart upload what earlier runs cached before anything new
     */
    explicit EventsManager(std::string apiKey = "", bool uploadCachedOnStart = false);
    /// Stops the upload thread; requests not sent yet are cached when caching is on, else dropped.
    ~EventsManager();
    EventsManager(const EventsManager&) = delete;
    EventsManager& operator=(const EventsManager&) = delete;

    /// Sets the events service's base URL (http:// or https://).
    void setUrl(std::string url);
    std::string getUrl() const;
    /**
     * Set whether to log the responses from the server
     * @param logResponse bool
     */
    void setLogResponse(bool logResponse);
    /**
     * Set whether to verify the SSL certificate
     * @param verifySsl bool
     */
    void setVerifySsl(bool verifySsl);
    /**
     * Set the cache directory for storing cached data. The cache is kept in a folder of its own made
     * inside it, vantrel-events (private and marked); a folder other users may change is refused, never
     * changed. By default, the cache directory is a private per-user folder
     * (${XDG_CACHE_HOME:-~/.cache}/vantrel/events, else $XDG_RUNTIME_DIR/vantrel/events)
     * @param cacheDir Cache directory
     */
    void setCacheDir(const std::string& cacheDir);
    std::filesystem::path getCacheDir() const;
    /**
     * Set whether to cache data if it cannot be sent. By default, cacheIfCannotSend is set to false
     * @param cacheIfCannotSend bool
     */
    void setCacheIfCannotSend(bool cacheIfCannotSend);
    /**
     * Wait until all pending snaps and events are uploaded.
     * @param timeoutMs Timeout in milliseconds (0: no limit)
     * @return true when everything pending was uploaded before the timeout, false on timeout,
     *     shutdown, or when an upload failed since the last completed wait
     */
    bool waitForPendingUploads(std::uint64_t timeoutMs = 0);
    /**
     * Waits at most `timeout` for the pending uploads (one slice of a longer wait).
     * @return nothing when uploads are still pending at the timeout; else what waitForPendingUploads returns
     */
    std::optional<bool> waitForPendingUploadsFor(std::chrono::milliseconds timeout);
    /**
     * Send an event to the events service
     * @param name Name of the event
     * @param tags List of tags to send
     * @param extras Extra data to send
     * @param associateFiles List of associate files with ids
     * @return LocalID of the sent Event
     */
    std::optional<std::string> sendEvent(const std::string& name,
                                         const std::vector<std::string>& tags = {},
                                         const std::map<std::string, std::string>& extras = {},
                                         const std::vector<std::string>& associateFiles = {});
    /**
     * Send a snap to the events service. Snaps should be used for sending images and other files.
     * @param name Name of the snap
     * @param fileGroup FileGroup containing FileData objects to send
     * @param tags List of tags to send
     * @param extras Extra data to send
     * @param successCallback Callback to be called when the snap is successfully uploaded
     * @param failureCallback Callback to be called if the snap upload fails
     * @return LocalID of the sent Snap
     */
    std::optional<std::string> sendSnap(const std::string& name,
                                        const std::shared_ptr<FileGroup>& fileGroup = nullptr,
                                        const std::vector<std::string>& tags = {},
                                        const std::map<std::string, std::string>& extras = {},
                                        SnapCallback successCallback = nullptr,
                                        SnapCallback failureCallback = nullptr);
    /// Sends a snap of one frame with, when given, its detections, under the tag.
    std::optional<std::string> sendSnap(const std::string& name,
                                        const std::optional<std::string>& fileTag,
                                        const std::shared_ptr<ImgFrame>& imgFrame,
                                        const std::shared_ptr<ImgDetections>& imgDetections,
                                        const std::vector<std::string>& tags = {},
                                        const std::map<std::string, std::string>& extras = {},
                                        SnapCallback successCallback = nullptr,
                                        SnapCallback failureCallback = nullptr);

    struct Request;

   private:
    void run();
    void uploadCached();
    void process(Request& request);
    bool cache(const Request& request);
    std::optional<std::string> enqueue(std::shared_ptr<Request> request);

    const std::string apiKey;
    const bool uploadCachedOnStart;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<Request>> pending;
    std::uint64_t pendingBytes = 0;  // of the files of `pending`
    std::size_t inFlight = 0;
    std::uint64_t failures = 0;
    std::uint64_t failuresSeen = 0;  // failures when a wait last completed
    bool stopping = false;
    bool cachedToUpload = false;   // earlier runs' cache still to upload
    bool cachedRequested = false;  // ... and something asked for it (a send or a wait)
    std::string url;
    bool logResponse = false;
    bool verifySsl = true;
    bool cacheIfCannotSend = false;
    std::filesystem::path cacheDir;
    std::mutex cacheMutex;  // one writer of the cache at a time
    std::atomic<bool> aborting{false};
    std::thread worker;
};

}  // namespace utility
}  // namespace vnt
