#pragma once

#include "vantrel/device/DeviceBase.hpp"

namespace vnt {

/**
 * Represents the device with the methods to interact with it. Implements the
 * host-side queues to connect with XLinkIn and XLinkOut nodes.
 */
class Device : public DeviceBase {
   public:
    using DeviceBase::DeviceBase;
    ~Device() override;
};

}  // namespace vnt
