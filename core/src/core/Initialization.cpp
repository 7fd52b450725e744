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

// Runs on whatever thread faulted, possibly inside malloc with its arena lock
// held: nothing here may allocate or take a lock. backtrace() loads the
// unwinder on its first call (dlopen, which allocates), so that call is made at
// install time; write(2), backtrace_symbols_fd, sigaction, sigprocmask and
// raise are async-signal-safe.
void fatalSignalHandler(int sig, siginfo_t* info, void* context) {
    static const char header[] = "vantrel: fatal signal, backtrace:\n";
    (void)!write(STDERR_FILENO, header, sizeof(header) - 1);
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    // Let a handler that was there before us report too (Python's faulthandler
    // prints the Python stack). It may return without ending the process (a
    // Python-level handler only sets a flag), so the end is ours either way.
    for(std::size_t i = 0; i < std::size(fatalSignals); ++i) {
        if(fatalSignals[i] != sig) continue;
        const struct sigaction& previous = previousActions[i];
        if(previous.sa_flags & SA_SIGINFO) {
            if(previous.sa_sigaction != nullptr) previous.sa_sigaction(sig, info, context);
        } else if(previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
            previous.sa_handler(sig);
        }
    }
    // The default action, delivered now: re-running a faulting instruction
    // under a handler that returns would fault forever.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(sig, &fallback, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(sig);
    _exit(128 + sig);  // a default action that did not end the process (a stopped signal mask)
}

void installFatalSignalHandler() {
    if(handlerInstalled) return;
    // The unwinder is loaded here, where allocating is allowed, not in the handler.
    void* frames[1];
    (void)backtrace(frames, 1);
    struct sigaction action {};
    action.sa_sigaction = fatalSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER;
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
