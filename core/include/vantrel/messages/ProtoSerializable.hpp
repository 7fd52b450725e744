#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "vantrel/messages/DatatypeEnum.hpp"

namespace vnt {

/// Interface of messages that serialise themselves into a self-describing
/// byte form and back, and to and from files.
class ProtoSerializable {
   public:
    virtual ~ProtoSerializable();

    /**
     * Serialises the message.
     *
     * @param metadataOnly leave the data bytes out
     * @return the serialised message
     */
    virtual std::vector<std::uint8_t> serializeProto(bool metadataOnly = false) const = 0;

    /**
     * Restores the message from bytes made by serializeProto.
     *
     * @throws std::runtime_error when the bytes are not a message of this type
     */
    virtual void deserializeProto(const std::vector<std::uint8_t>& bytes) = 0;

    /// A description of the serialised form's fields.
    virtual std::vector<std::uint8_t> serializeSchema() const = 0;

    /**
     * Writes the serialised message to a file.
     *
     * @param path file to write (replaced if it exists)
     * @param metadataOnly leave the data bytes out
     * @throws std::runtime_error when the file cannot be written
     */
    void save(const std::filesystem::path& path, bool metadataOnly = false) const;

    /**
     * Reads a serialised message from a file into this message.
     *
     * @param path file to read
     * @throws std::runtime_error when the file cannot be read or holds another message type
     */
    void load(const std::filesystem::path& path);

   protected:
    /// The serialised form shared by every message: a magic text, the type,
    /// the metadata as JSON and, unless left out, the data bytes.
    struct Envelope {
        DatatypeEnum datatype = DatatypeEnum::ADatatype;
        nlohmann::json metadata;
        std::vector<std::uint8_t> data;
        bool hasData = false;
    };
    static std::vector<std::uint8_t> encodeEnvelope(DatatypeEnum datatype, const nlohmann::json& metadata,
                                                    std::span<const std::uint8_t> data, bool metadataOnly);
    /// @throws std::runtime_error when the bytes are no envelope or hold another type than `expected`
    static Envelope decodeEnvelope(const std::vector<std::uint8_t>& bytes, DatatypeEnum expected);
};

}  // namespace vnt
