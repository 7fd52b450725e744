// Endpoint settings read and written from several threads at once: every
// read sees a whole old or new value.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/pipeline/Pipeline.hpp"
#include "vantrel/pipeline/node/ThreadedHostNode.hpp"

using namespace std::chrono_literals;
using vnt::DatatypeEnum;

namespace {

// Stands in for a node whose endpoints are read and written. The pipeline is not started, so run()
// can stay empty and the test's own threads do all the work.
class Endpoints : public vnt::NodeCRTP<vnt::node::ThreadedHostNode, Endpoints> {
   public:
    static constexpr const char* NAME = "Endpoints";
    void run() override {}
    Input in{*this, {"in", "", true, 3, {{DatatypeEnum::Buffer, true}}, false}};
    Output out{*this, {"out", "", {{DatatypeEnum::Buffer, true}}}};
};

}  // namespace

TEST(ConcurrentEndpointsTest, NamesGroupsAndTypesChangedWhileRead) {
    vnt::Pipeline pipeline(false);
    auto node = pipeline.create<Endpoints>();
    // The two values differ greatly in length: 5 characters against 200. A write that could be
    // seen half done would show a length from one and characters from the other, which matches
    // neither value in the readers' checks.
    const std::string shortName = "short", longName(200, 'l');
    std::atomic<bool> stop{false}, torn{false};
    std::vector<std::thread> threads;
    for(int w = 0; w < 2; ++w) {
        threads.emplace_back([&] {
            while(!stop) {
                for(const auto* name : {&shortName, &longName}) {
                    node->out.setName(*name);
                    node->out.setGroup(*name);
                    node->in.setGroup(*name);
                    // The flag differs between the two names, but the list has one entry either
                    // way.
                    node->in.setPossibleDatatypes({{DatatypeEnum::Buffer, name == &longName}});
                    node->out.setPossibleDatatypes({{DatatypeEnum::ImgFrame, true}, {DatatypeEnum::Buffer, true}});
                    node->in.setWaitForMessage(name == &longName);
                }
            }
        });
    }
    for(int r = 0; r < 2; ++r) {
        threads.emplace_back([&] {
            while(!stop) {
                const auto name = node->out.getName();
                const auto group = node->in.getGroup();
                // "out" is allowed because a reader may get here before a writer's first setName.
                // For the same reason the group may still be the empty string the input was built
                // with.
                torn = torn || (name != "out" && name != shortName && name != longName);
                torn = torn || (group != "" && group != shortName && group != longName);
                // The input is built with one datatype and each write replaces it with one, so any
                // other size means a list was seen in the middle of a change. The output's list
                // goes from one entry to two, so its size proves nothing and is just read.
                torn = torn || node->in.getPossibleDatatypes().size() != 1;
                (void)node->out.getPossibleDatatypes();
                (void)node->in.getWaitForMessage();
            }
        });
    }
    std::this_thread::sleep_for(200ms);
    // The loops end on this flag alone, so it has to be set before the joins, or they would wait
    // for ever.
    stop = true;
    for(auto& thread : threads) thread.join();
    EXPECT_FALSE(torn);
}
