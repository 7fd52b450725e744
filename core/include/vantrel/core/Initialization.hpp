#pragma once

#include <string>

namespace vnt {

/// What the last call of initialize() was given. Kept so that callers (the
/// Python module's tests among them) can check what start-up passed on.
struct InitializationRecord {
    int calls = 0;                      ///< how many times initialize() was called
    std::string additionalInfo;         ///< the information text of the last call
    bool installSignalHandler = false;  ///< the flag of the last call
    void* javavm = nullptr;             ///< the virtual-machine address of the last call
};

/**
 * Initialises the core library: logging (level from VANTREL_LEVEL) and, when
 * asked, a handler for fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT)
 * that prints a backtrace, lets the handler that was in place before report,
 * and ends the process with the signal's default action. SIGINT is never
 * touched, so a host interpreter keeps its own Ctrl-C handling.
 *
 * @param additionalInfo text logged once at debug level, naming the caller
 * @param installSignalHandler whether to install the fatal-signal handler
 * @param javavm Android only: the host's JavaVM handle for USB access; recorded, unused elsewhere
 * @return true once initialised; later calls only update the record
 * @throws std::invalid_argument when VANTREL_LEVEL names no log level
 */
bool initialize(const std::string& additionalInfo = "", bool installSignalHandler = true, void* javavm = nullptr);

/// A copy of what initialize() was last given.
InitializationRecord getInitializationRecord();

}  // namespace vnt
