/*
 * Binds the generic loader to the HTTP library, whose first outcome, success or failure, stands.
 */
#include "core/HttpLibrary.hpp"

#include "core/LibraryDirectory.hpp"

namespace vnt {

HttpLibrary& httpLibrary() {
    return libraryBesideCore<HttpLibrary>(HTTP_LIBRARY_FILE, HTTP_LIBRARY_ENTRY, "HTTP library");
}

}  // namespace vnt
