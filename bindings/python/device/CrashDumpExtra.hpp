// The Python view of a crash dump's extra data: a dictionary cached in the
// attribute "_extra_dict" of the Python dump object, built from the dump's
// JSON field on first use and written back after every change made through
// the mapping protocol or the `extra` setter, and before every serialisation.
#pragma once

#include <memory>

#include <pybind11/pybind11.h>

#include "vantrel/device/CrashDump.hpp"

namespace vantrel {

/// A dump the core hands over as its only owner, shared with Python: Python picks the most
/// derived registered class and returns an existing wrapper of the same dump.
inline std::shared_ptr<vnt::CrashDump> sharedCrashDump(std::unique_ptr<vnt::CrashDump> dump) {
    return std::shared_ptr<vnt::CrashDump>(std::move(dump));
}

/// The cached dictionary (built on first use); a fresh dict() of a cached
/// value that is not a dictionary. Interpreter lock held.
pybind11::dict crashDumpExtraDict(pybind11::handle self);

/// Writes the cache, if there is one, back into the dump's JSON field.
/// Interpreter lock held. Raises when the cache cannot be converted to JSON;
/// the field is then unchanged.
void syncCrashDumpExtraDict(pybind11::handle self, vnt::CrashDump& dump);

}  // namespace vantrel
