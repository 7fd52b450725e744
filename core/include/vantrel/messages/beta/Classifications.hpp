#pragma once

#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/Transformable.hpp"

namespace vnt::beta {

/**
 * Classifications message.
 *
 * Carries class names and their scores. The two vectors are index-aligned;
 * parsers emit them sorted in descending order of score, so the first entry
 * is the most probable class. Neither is enforced here.
 */
class Classifications : public Buffer, public Transformable {
   public:
    Classifications() = default;
    ~Classifications() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::Classifications; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * The most probable class name: the first entry (assumes descending order
     * of score, which holds for parser-emitted messages).
     *
     * @throws std::runtime_error when there are no classes
     */
    std::string getTopClass() const;

    /**
     * The score of the most probable class: the first score (same assumption).
     *
     * @throws std::runtime_error when there are no scores
     */
    float getTopScore() const;

    /// A new message whose transformation metadata is `target`; classes and scores are unchanged.
    Classifications transformTo(const ImgTransformation& target) const;
    void transformToInternal(const ImgTransformation& target) override;

    /// Annotations with up to the top five classes and their scores (as many
    /// as both lists hold); nothing without transformation metadata.
    VisualizationMessage getVisualizationMessage() const override;

    std::string str() const;

    /// Class names, index-aligned with the scores vector.
    std::vector<std::string> classes;
    /// Classification scores, index-aligned with the classes vector.
    std::vector<float> scores;
};

}  // namespace vnt::beta
