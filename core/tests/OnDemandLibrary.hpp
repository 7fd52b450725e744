#pragma once

// Checks shared by the tests of the libraries the core loads on first use.

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.hpp"
#include "core/LibraryDirectory.hpp"

namespace vnt::testing {

/// `loaded` is the library of `file` beside the core library, and a missing one is named in the error
/// ("Cannot load the <what> <file>: <why>").
template <class L>
void expectLoadedOnDemand(L& loaded, const char* file, const char* entry, const char* what) {
    using Entry = L& (*)();
    EXPECT_EQ(&loaded, &reinterpret_cast<Entry>(vnt::loadLibraryEntry(vnt::coreLibraryDirectory() + file, entry, what))());
    const std::string missing = std::string("/nonexistent/") + file;
    const auto error = errorText([&] { vnt::loadLibraryEntry(missing, entry, what); });
    EXPECT_EQ(error.rfind(std::string("Cannot load the ") + what + " " + missing + ": ", 0), 0u) << error;
}

}  // namespace vnt::testing
