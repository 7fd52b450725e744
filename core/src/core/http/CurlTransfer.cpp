// libvantrel-http: the core's HTTP requests over libcurl, loaded by the core on first use (core/HttpLibrary.hpp).

#include <curl/curl.h>

#include "core/HttpLibrary.hpp"

namespace vnt::curl_transfer_detail {

// Body callback for libcurl, which may call it many times per response. The request's own receive
// function decides whether the transfer goes on.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    const auto& request = *static_cast<const HttpRequest*>(user);
    // A short count aborts the transfer; an exception must not cross libcurl's C frames.
    try {
        return request.receive(data, size * count) ? size * count : 0;
    } catch(...) {
        return 0;
    }
}

// libcurl's progress callback: a non-zero return ends the transfer, and perform() then reports it
// as not transferred. The flag is atomic so another thread can set it.
int abortWhenAsked(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

class CurlLibrary final : public HttpLibrary {
   public:
    CurlLibrary() { curl_global_init(CURL_GLOBAL_DEFAULT); }

    // Runs one blocking request on its own handle. Failures come back in the result's error text;
    // an HTTP error status counts as transferred unless failOnHttpError is set.
    HttpResult perform(const HttpRequest& request) override {
        HttpResult result;
        CURL* curl = curl_easy_init();
        if(curl == nullptr) {
            result.error = "cannot start an HTTP request";
            return result;
        }
        curl_slist* headers = nullptr;
        for(const auto& line : request.headers) headers = curl_slist_append(headers, line.c_str());
        curl_mime* mime = nullptr;

        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Redirects are not followed, so a 3xx answer is returned to the caller with its own
        // status.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps libcurl from using signals for time-outs, which would be unsafe in a multithreaded
        // process.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
        // Without a positive value there is no limit on the total time; the connect limit above
        // still applies.
        if(request.timeoutMs > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
        if(request.stallSeconds > 0) {
            // Gives up when the speed stays below 1 byte per second for stallSeconds, so a slow
            // but moving transfer continues.
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stallSeconds));
        }
        if(request.failOnHttpError) curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, request.verifyTls ? 1L : 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, request.verifyTls ? 2L : 0L);
        if(request.receive) {
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, receive);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &request);
        }
        if(request.abort != nullptr) {
            // The progress callback is not called while NOPROGRESS has its default of 1.
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenAsked);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, request.abort);
        }
        // Form parts take precedence: a body given along with them is not sent.
        if(!request.form.empty()) {
            mime = curl_mime_init(curl);
            for(const auto& part : request.form) {
                curl_mimepart* added = curl_mime_addpart(mime);
                curl_mime_name(added, part.name.c_str());
                curl_mime_data(added, static_cast<const char*>(part.data), part.size);
                if(part.fileName) curl_mime_filename(added, part.fileName->c_str());
                curl_mime_type(added, part.type.c_str());
            }
            curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
        } else if(request.body) {
            // libcurl keeps this pointer without copying, so the body must stay unchanged until
            // perform has finished.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body->data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body->size()));
        }
        if(headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

        const CURLcode code = curl_easy_perform(curl);
        result.transferred = code == CURLE_OK;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        if(!result.transferred) result.error = curl_easy_strerror(code);
        // The form and header list are used during the transfer, so they are freed after it; both
        // free functions accept null.
        curl_mime_free(mime);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return result;
    }
};

}  // namespace vnt::curl_transfer_detail

extern "C" __attribute__((visibility("default"))) vnt::HttpLibrary& vantrelHttpLibrary() {
    // Constructed on the first call, once even with concurrent callers, so curl_global_init has
    // run before any request.
    static vnt::curl_transfer_detail::CurlLibrary library;
    return library;
}
