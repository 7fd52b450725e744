#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for SPIOut node
struct SPIOutProperties : PropertiesSerializable<Properties, SPIOutProperties> {
    /// Name of stream
    std::string streamName;
    /// SPI bus to use
    std::int32_t busId = 0;
};

/// Properties for SPIIn node
struct SPIInProperties : PropertiesSerializable<Properties, SPIInProperties> {
    /// Name of stream
    std::string streamName;
    /// SPI bus to use
    std::int32_t busId = 0;
    /// Maximum input data size
    std::uint32_t maxDataSize = 5242880;
    /// Number of frames in pool
    std::uint32_t numFrames = 4;
};

namespace node {

/**
 * SPIOut node. Sends messages over SPI.
 *
 * The transfer is the device's: a pipeline that needs this node on an emulated
 * device fails to start, naming it.
 */
class SPIOut : public DeviceNodeCRTP<DeviceNode, SPIOut, SPIOutProperties> {
   public:
    static constexpr const char* NAME = "SPIOut";

    explicit SPIOut(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~SPIOut() override;

    /// Input for any type of messages to be transferred over SPI stream Default queue is blocking with size 8
    Input input{*this, {"in", "", true, 8, {{DatatypeEnum::Buffer, true}}, true}};

    /// Specifies stream name over which the node will send data
    void setStreamName(const std::string& name) { properties().streamName = name; }
    /// Specifies SPI Bus number to use
    void setBusId(int id) { properties().busId = id; }

    /// The bus starts as bus 0.
    void postCreateStage() override { properties().busId = 0; }
};

/**
 * SPIIn node. Receives messages over SPI.
 *
 * The transfer is the device's: a pipeline that needs this node on an emulated
 * device fails to start, naming it.
 */
class SPIIn : public DeviceNodeCRTP<DeviceNode, SPIIn, SPIInProperties> {
   public:
    static constexpr const char* NAME = "SPIIn";

    explicit SPIIn(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~SPIIn() override;

    /// Outputs message of same type as send from host.
    Output out{*this, {"out", "", {{DatatypeEnum::Buffer, true}}}};

    /// Specifies stream name over which the node will receive data
    void setStreamName(const std::string& name);
    /// Specifies SPI Bus number to use
    void setBusId(int id);
    /// Set maximum message size it can receive
    void setMaxDataSize(std::uint32_t maxDataSize);
    /// Set number of frames in pool for sending messages forward
    void setNumFrames(std::uint32_t numFrames);
    std::string getStreamName() const;
    int getBusId() const;
    std::uint32_t getMaxDataSize() const;
    std::uint32_t getNumFrames() const;
};

}  // namespace node
}  // namespace vnt
