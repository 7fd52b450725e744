#pragma once

// Build-time version texts of the bindings (filled from git and the clock).
namespace vantrel::version {
extern const char* const release;
extern const char* const commit;
extern const char* const version;  // release + "+" + commit
extern const char* const commitDatetime;
extern const char* const buildDatetime;
}  // namespace vantrel::version
