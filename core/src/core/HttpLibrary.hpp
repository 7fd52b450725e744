#pragma once

// The one boundary between the core's HTTP clients (model zoo downloads, event uploads) and the HTTP library that
// carries their requests (libvantrel-http, over libcurl). libcurl and the thirty libraries it links (TLS, Kerberos,
// LDAP, SSH, IDN) cost every process that imports the module a share of its start-up, though only those requests
// need them: the HTTP library sits beside the core library and is loaded on first use.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vnt {

/// One part of a multipart form; `data` is read during the request only.
struct HttpFormPart {
    std::string name;
    const void* data = nullptr;
    std::size_t size = 0;
    std::optional<std::string> fileName;
    std::string type;
};

/// One request over http or https. Redirects are never followed (one could carry a key elsewhere), the connection
/// is given 5 s, and no signal is used.
struct HttpRequest {
    std::string url;
    std::vector<std::string> headers;
    /// The body of a POST; no value and no `form`: a GET.
    std::optional<std::string> body;
    /// A multipart form POST when not empty.
    std::vector<HttpFormPart> form;
    std::int64_t timeoutMs = 0;  // 0: none
    /// Aborts a transfer that moves less than a byte a second for this long (0: never).
    std::int64_t stallSeconds = 0;
    /// An HTTP status of 400 or more fails the transfer.
    bool failOnHttpError = false;
    bool verifyTls = true;
    /// Takes each piece of the answer's body; returning false aborts the transfer.
    std::function<bool(const char* data, std::size_t size)> receive;
    /// Aborts the transfer once it reads true (may be null).
    const std::atomic<bool>* abort = nullptr;
};

struct HttpResult {
    bool transferred = false;  // the request completed; otherwise `error` says why
    long status = 0;           // the HTTP status, 0 when none arrived
    std::string error;
};

/// What the HTTP library provides.
class HttpLibrary {
   public:
    virtual ~HttpLibrary() = default;
    /// Runs the request to its end on the calling thread.
    virtual HttpResult perform(const HttpRequest& request) = 0;
};

/// The HTTP library's file, in the directory of the core library.
inline constexpr const char* HTTP_LIBRARY_FILE = "libvantrel-http.so";
/// Its one exported function: `HttpLibrary& vantrelHttpLibrary()`, valid while the process lives.
inline constexpr const char* HTTP_LIBRARY_ENTRY = "vantrelHttpLibrary";

/// The HTTP library beside the core library, loaded by the first call (once; it stays loaded).
/// @throws std::runtime_error naming the library and why when it cannot be loaded (every later call does too)
HttpLibrary& httpLibrary();

}  // namespace vnt
