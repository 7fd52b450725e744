#include "vantrel/core/Initialization.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "vantrel/core/Logging.hpp"

namespace vnt {

namespace {

std::mutex recordMutex;
InitializationRecord record;

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction previousActions[sizeof(fatalSignals) / sizeof(fatalSignals[0])];
bool handlerInstalled = false;

void fatalSignalHandler(int sig) {
    // Only async-signal-safe calls here: write(2) and backtrace_symbols_fd.
    static const char header[] = "vantrel: fatal signal, backtrace:\n";
    (void)!write(STDERR_FILENO, header, sizeof(header) - 1);
    void* frames[64];
    int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    // Hand the signal on to whoever was there before us (Python's faulthandler,
    // or the default action), then re-raise it.
    for(std::size_t i = 0; i < std::size(fatalSignals); ++i) {
        if(fatalSignals[i] == sig) sigaction(sig, &previousActions[i], nullptr);
    }
    raise(sig);
}

void installFatalSignalHandler() {
    if(handlerInstalled) return;
    struct sigaction action {};
    action.sa_handler = fatalSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for(std::size_t i = 0; i < std::size(fatalSignals); ++i) {
        sigaction(fatalSignals[i], &action, &previousActions[i]);
    }
    handlerInstalled = true;
}

}  // namespace

bool initialize(const std::string& additionalInfo, bool installSignalHandler, void* javavm) {
    std::lock_guard<std::mutex> lock(recordMutex);
    record.calls++;
    record.additionalInfo = additionalInfo;
    record.installSignalHandler = installSignalHandler;
    record.javavm = javavm;

    if(const char* level = std::getenv("VANTREL_LEVEL"); level != nullptr && *level != '\0') {
        auto parsed = parseLogLevel(level);
        if(!parsed) {
            throw std::invalid_argument(std::string("VANTREL_LEVEL: unknown log level '") + level
                                        + "' (expected trace, debug, info, warn, error, critical or off)");
        }
        logger()->set_level(*parsed);
    }
    if(installSignalHandler) installFatalSignalHandler();
    logger()->debug("Library initialized: {}", additionalInfo);
    return true;
}

InitializationRecord getInitializationRecord() {
    std::lock_guard<std::mutex> lock(recordMutex);
    return record;
}

}  // namespace vnt
