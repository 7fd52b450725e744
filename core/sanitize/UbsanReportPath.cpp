// Compiled into the core library of sanitizer builds only (VANTREL_SANITIZE).
//
// GCC's undefined-behaviour runtime (libubsan) is a library of its own beside
// the address sanitizer's (libasan), and both export
// __sanitizer_set_report_path. When libubsan starts, it hands the log_path of
// UBSAN_OPTIONS to that function through the dynamic linker, which binds the
// call to libasan's copy, loaded first: libubsan's own reports stay on
// standard error, where a passing test swallows them and no log sees them.
// Every instrumented program loads this library, so here libubsan is given its
// log_path itself, through its own copy of the function.

#include <dlfcn.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

// The value of the last log_path in a sanitizer's option string (flags are
// separated by colons, commas or white space; a value may be quoted), or empty.
std::string ubsanLogPathOption(const char* options) {
    std::string found;
    const std::string text = options;
    std::size_t at = 0;
    while(at < text.size()) {
        while(at < text.size() && (text[at] == ':' || text[at] == ',' || std::isspace(static_cast<unsigned char>(text[at])))) {
            ++at;
        }
        const std::size_t equals = text.find('=', at);
        if(equals == std::string::npos) break;
        const std::string name = text.substr(at, equals - at);
        at = equals + 1;
        std::string value;
        if(at < text.size() && (text[at] == '\'' || text[at] == '"')) {
            const std::size_t close = text.find(text[at], at + 1);
            const std::size_t end = close == std::string::npos ? text.size() : close;
            value = text.substr(at + 1, end - at - 1);
            at = end + 1;
        } else {
            std::size_t end = at;
            while(end < text.size() && text[end] != ':' && text[end] != ',' && !std::isspace(static_cast<unsigned char>(text[end]))) {
                ++end;
            }
            value = text.substr(at, end - at);
            at = end;
        }
        if(name == "log_path") found = value;
    }
    return found;
}

struct UbsanReportPath {
    UbsanReportPath() {
        const char* options = std::getenv("UBSAN_OPTIONS");
        if(options == nullptr) return;
        const std::string path = ubsanLogPathOption(options);
        if(path.empty()) return;
        void* runtime = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD);
        if(runtime == nullptr) return;  // built with the address sanitizer alone
        using SetReportPath = void (*)(const char*);
        // dlsym on the runtime's handle finds its own definition, not the one the linker bound first.
        if(auto set = reinterpret_cast<SetReportPath>(dlsym(runtime, "__sanitizer_set_report_path"))) set(path.c_str());
        dlclose(runtime);
    }
};

const UbsanReportPath ubsanReportPath;

}  // namespace
