#pragma once

#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/Transformable.hpp"

namespace vnt::beta {

/// Single predicted value. The serialised value type held by Predictions.
struct Prediction {
    /// The predicted value.
    float prediction = 0.0f;
};

/**
 * Predictions message.
 *
 * Carries the predicted value or values of a regression model, in the order
 * the model emitted them. Carries no predictions when the parsed tensor is
 * empty.
 */
class Predictions : public Buffer, public Transformable {
   public:
    Predictions() = default;
    ~Predictions() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::Predictions; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * The first predicted value, for single-prediction models.
     *
     * @throws std::runtime_error when there is none
     */
    float getFirstPrediction() const;

    /// A new message whose transformation metadata is `target`; the predictions are unchanged.
    Predictions transformTo(const ImgTransformation& target) const;
    void transformToInternal(const ImgTransformation& target) override;

    /// Annotations with each predicted value as a text, one below the other;
    /// nothing without transformation metadata to lay them out on.
    VisualizationMessage getVisualizationMessage() const override;

    std::string str() const;

    /// Predicted values, in the order the model emitted them.
    std::vector<Prediction> predictions;
};

}  // namespace vnt::beta
