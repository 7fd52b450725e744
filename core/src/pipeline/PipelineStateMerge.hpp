#pragma once

#include "vantrel/pipeline/ThreadedNode.hpp"

namespace vnt {

class PipelineImpl;

namespace detail {

/// Answers each message on `request` with the pipeline's current state on `out`.
class PipelineStateMerge : public NodeCRTP<ThreadedNode, PipelineStateMerge> {
   public:
    static constexpr const char* NAME = "PipelineStateMerge";

    explicit PipelineStateMerge(std::weak_ptr<PipelineImpl> pipeline) : pipeline(std::move(pipeline)) {}
    bool runOnHost() const override { return true; }
    void run() override;

    Input request{*this, {"request", "", false, 8, {{DatatypeEnum::ADatatype, true}}, false}};
    Output out{*this, {"out", "", {{DatatypeEnum::PipelineState, false}}}};

   private:
    std::weak_ptr<PipelineImpl> pipeline;
};

}  // namespace detail
}  // namespace vnt
