/*
 * Builds the text of the read and write errors from the stream name and the words XLinkErrorToStr
 * gives for the status, then passes all three to the XLinkError base.
 */
#include "vantrel/device/XLinkError.hpp"

namespace vnt {

XLinkReadError::XLinkReadError(XLinkError_t status, const std::string& streamName)
    : XLinkError(status, streamName, "Couldn't read data from stream: '" + streamName + "' (" + XLinkErrorToStr(status) + ")") {}

XLinkWriteError::XLinkWriteError(XLinkError_t status, const std::string& streamName)
    : XLinkError(status, streamName, "Couldn't write data to stream: '" + streamName + "' (" + XLinkErrorToStr(status) + ")") {}

}  // namespace vnt
