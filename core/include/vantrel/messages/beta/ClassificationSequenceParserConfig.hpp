#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/// Runtime configuration for ClassificationSequenceParser.
class ClassificationSequenceParserConfig : public Buffer {
   public:
    ClassificationSequenceParserConfig() = default;
    ~ClassificationSequenceParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::ClassificationSequenceParserConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * Sets the class indexes ignored while decoding the sequence.
     *
     * Parameter ``indexes``:
     *     Nonnegative class indexes to ignore
     */
    void setIgnoredIndexes(const std::vector<std::int32_t>& indexes);
    /**
     * Gets the class indexes ignored while decoding the sequence.
     *
     * Returns:
     *     Ignored class indexes
     */
    std::vector<std::int32_t> getIgnoredIndexes() const;
    /**
     * Sets whether consecutive duplicate classes are removed.
     *
     * Parameter ``removeDuplicates``:
     *     Whether duplicate classes are removed
     */
    void setRemoveDuplicates(bool enabled);
    /**
     * Gets whether consecutive duplicate classes are removed.
     *
     * Returns:
     *     Whether duplicate classes are removed
     */
    bool getRemoveDuplicates() const;
    /**
     * Sets whether decoded class labels are concatenated.
     *
     * Parameter ``concatenateClasses``:
     *     Whether class labels are concatenated
     */
    void setConcatenateClasses(bool enabled);
    /**
     * Gets whether decoded class labels are concatenated.
     *
     * Returns:
     *     Whether class labels are concatenated
     */
    bool getConcatenateClasses() const;
    /**
     * Validates this configuration.
     *
     * Returns:
     *     True when every ignored index is nonnegative (an empty list passes)
     */
    bool validate() const;

    /// Text form: the class name and every field.
    std::string str() const;

    std::vector<std::int32_t> ignoredIndexes;
    bool removeDuplicates = false;
    bool concatenateClasses = false;
};

}  // namespace vnt::beta
