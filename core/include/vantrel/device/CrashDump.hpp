#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/messages/Platform.hpp"

namespace vnt {

/**
 * Crash dump: what the core collects when a device crashes.
 *
 * Serialised as a tar archive (crash_dump.tar.gz by convention; written
 * uncompressed) holding:
 *  - metadata.json: basic crash information, specific to this SDK (the fields
 *    below, the platform and the crash-dump format version);
 *  - extra.json: user-defined extra information (`extra`);
 *  - platform-specific files.
 * The archive is deterministic: the same dump always gives the same bytes.
 *
 * Thread safety: the dump's operations (serialisation, loading, the extra-data
 * accessors) lock the dump's mutex, so a dump shared between threads can be
 * saved on one while another replaces its extra data through setExtra(). Plain
 * field access is not guarded; share a dump only once its fields are set.
 */
class CrashDump {
   public:
    virtual ~CrashDump() = default;

    /// Identifies the platform the crash dump corresponds to.
    virtual Platform getPlatform() const = 0;

    /// The version of the crash-dump format.
    virtual std::string getCrashDumpVersion() const = 0;

    /// Serialises the crash dump to a tar file; throws std::runtime_error when
    /// the file cannot be written.
    virtual void toTar(const std::filesystem::path& tarPath) const;

    /**
     * Deserialises a crash dump from a tar file into this object. Throws
     * std::runtime_error when the file cannot be read, is malformed or holds a
     * dump of another platform; this object is then unchanged.
     */
    virtual void fromTar(const std::filesystem::path& tarPath);

    /// The bytes that would be in the file system after toTar.
    std::vector<std::uint8_t> toBytes() const;

    /**
     * Creates the appropriate CrashDump subclass from the bytes of an archive,
     * chosen by its metadata. Empty input gives an empty pointer (no dump);
     * malformed input or a platform without a dump class throws std::runtime_error.
     */
    static std::unique_ptr<CrashDump> fromBytes(const std::vector<std::uint8_t>& data);

    /// Factory method to create a crash dump from a tar file; as fromBytes.
    static std::unique_ptr<CrashDump> load(const std::filesystem::path& tarPath);

    /// A copy of `extra`, taken under the dump's lock.
    nlohmann::json getExtra() const;

    /// Replaces `extra` under the dump's lock.
    /// @throws std::invalid_argument when `value` nests deeper than MAX_JSON_DEPTH (JsonDepth.hpp)
    void setExtra(nlohmann::json value);

    std::string vantrelVersion;
    std::string vantrelVersionMajor;
    std::string vantrelVersionMinor;
    std::string vantrelVersionPatch;
    std::string vantrelVersionPreReleaseType;
    std::string vantrelVersionPreReleaseVersion;
    std::string vantrelVersionBuildInfo;
    std::string vantrelCommitHash;
    std::string vantrelCommitDatetime;
    std::string vantrelBuildDatetime;
    std::string vantrelDeviceVersion;
    std::string vantrelBootloaderVersion;
    std::string vantrelDeviceZQV3Version;
    std::string vantrelDeviceZQV4Version;
    std::string osPlatform;
    std::string crashdumpTimestamp;
    std::string deviceId;
    /// User-defined extra data, stored as extra.json. A new dump holds an empty object.
    nlohmann::json extra = nlohmann::json::object();

   protected:
    CrashDump() = default;

    /// Copies the fields of the base, without locking (callers hold both locks).
    void copyBaseFields(const CrashDump& other);

    /// The archive members after metadata.json and extra.json.
    virtual std::vector<std::pair<std::string, std::vector<std::uint8_t>>> platformFiles() const = 0;

    /// Fills the platform part from an archive's members; `metadata` is its
    /// parsed metadata.json. Throws std::runtime_error for missing or bad members.
    virtual void readPlatformFiles(const nlohmann::json& metadata, const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) = 0;

    /// Extra metadata of the platform part, merged into metadata.json.
    virtual nlohmann::json platformMetadata() const {
        return nlohmann::json::object();
    }

    /// Copies the whole content of `other` (of the same class) into this
    /// object, holding both dumps' locks.
    virtual void assignContent(const CrashDump& other) = 0;

    /// Guards every field during the dump's own operations.
    mutable std::mutex mutex_;

   private:
    std::vector<std::uint8_t> serialise() const;  // with the lock held
};

/// The crash dump of second-generation devices: a structured report.
class CrashDumpZQV2 : public CrashDump {
   public:
    struct CrashReport {
        struct ErrorSourceInfo {
            struct AssertContext {
                std::string fileName;
                std::string functionName;
                std::uint32_t line = 0;
                bool operator==(const AssertContext&) const = default;
            };
            struct TrapContext {
                std::uint32_t trapNumber = 0;
                std::uint32_t trapAddress = 0;
                std::string trapName;
                bool operator==(const TrapContext&) const = default;
            };
            AssertContext assertContext;
            TrapContext trapContext;
            std::uint32_t errorId = 0;
            bool operator==(const ErrorSourceInfo&) const = default;
        };
        struct ThreadCallstack {
            struct CallstackContext {
                std::uint32_t callSite = 0;
                std::uint32_t calledTarget = 0;
                std::uint32_t framePointer = 0;
                std::string context;
                bool operator==(const CallstackContext&) const = default;
            };
            std::uint32_t threadId = 0;
            std::string threadName;
            std::string threadStatus;
            std::uint32_t stackBottom = 0;
            std::uint32_t stackTop = 0;
            std::uint32_t stackPointer = 0;
            std::uint32_t instructionPointer = 0;
            std::vector<CallstackContext> callStack;
            bool operator==(const ThreadCallstack&) const = default;
        };

        ProcessorType processor = ProcessorType::LEON_CSS;
        std::string errorSource;
        std::uint32_t crashedThreadId = 0;
        ErrorSourceInfo errorSourceInfo;
        std::vector<ThreadCallstack> threadCallstack;
        /// Device print/log lines captured around the crash.
        std::vector<std::string> prints;
        /// Device uptime in nanoseconds at crash-report capture time.
        std::uint64_t uptimeNs = 0;
        /// Raw device timer value captured in the crash report.
        std::uint64_t timerRaw = 0;
        /// Platform-specific crash/status flags captured with the report.
        std::uint64_t statusFlags = 0;
        bool operator==(const CrashReport&) const = default;
    };

    struct CrashReportCollection {
        std::vector<CrashReport> crashReports;
        std::string vantrelCommitHash;
        std::string deviceId;
        bool operator==(const CrashReportCollection&) const = default;
    };

    CrashDumpZQV2() = default;
    /// Reads the dump from a tar file (as fromTar).
    explicit CrashDumpZQV2(const std::filesystem::path& tarFile);
    CrashDumpZQV2(const CrashDumpZQV2& other);
    CrashDumpZQV2& operator=(const CrashDumpZQV2& other);

    Platform getPlatform() const override {
        return Platform::ZQV2;
    }
    std::string getCrashDumpVersion() const override;

    CrashReportCollection crashReports;

    /// Name of the archive member that holds `crashReports` as JSON.
    static constexpr const char* REPORTS_FILE = "crash_reports.json";

   protected:
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> platformFiles() const override;
    void readPlatformFiles(const nlohmann::json& metadata, const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) override;
    void assignContent(const CrashDump& other) override;
};

/// The crash dump of fourth-generation devices: an opaque payload and its file name.
class CrashDumpZQV4 : public CrashDump {
   public:
    CrashDumpZQV4() = default;
    /// Reads the dump from a tar file (as fromTar).
    explicit CrashDumpZQV4(const std::filesystem::path& tarFile);
    CrashDumpZQV4(const CrashDumpZQV4& other);
    CrashDumpZQV4& operator=(const CrashDumpZQV4& other);

    Platform getPlatform() const override {
        return Platform::ZQV4;
    }
    std::string getCrashDumpVersion() const override;

    /// The platform-specific payload; may be empty when the device had no dump.
    std::vector<std::uint8_t> data;
    /**
     * The payload's file name, stored as the archive member that holds it: a
     * plain file name (no '/', not "." or "..", at most 100 bytes, neither
     * metadata.json nor extra.json). Empty stores the payload as "data.bin".
     */
    std::string filename;

    /// Archive member of the payload when `filename` is empty.
    static constexpr const char* DEFAULT_PAYLOAD_FILE = "data.bin";

   protected:
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> platformFiles() const override;
    void readPlatformFiles(const nlohmann::json& metadata, const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) override;
    nlohmann::json platformMetadata() const override;
    void assignContent(const CrashDump& other) override;
};

void to_json(nlohmann::json& j, const CrashDumpZQV2::CrashReportCollection& value);
void from_json(const nlohmann::json& j, CrashDumpZQV2::CrashReportCollection& value);

}  // namespace vnt
