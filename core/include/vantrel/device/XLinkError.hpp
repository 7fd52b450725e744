#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "vantrel/device/XLinkPublicDefines.hpp"

namespace vnt {

/// A failure of the XLink transport: opening a link, or moving data over one.
struct XLinkError : public std::runtime_error {
    const XLinkError_t status = X_LINK_ERROR;
    const std::string streamName;

    XLinkError(XLinkError_t status, std::string streamName, const std::string& message)
        : std::runtime_error(message), status(status), streamName(std::move(streamName)) {}
};

/// Reading from a stream failed: "Couldn't read data from stream: '<stream>' (<status>)".
struct XLinkReadError : public XLinkError {
    XLinkReadError(XLinkError_t status, const std::string& streamName);
};

/// Writing to a stream failed: "Couldn't write data to stream: '<stream>' (<status>)".
struct XLinkWriteError : public XLinkError {
    XLinkWriteError(XLinkError_t status, const std::string& streamName);
};

}  // namespace vnt
