// The HTTP library the core loads on first use (model zoo downloads, event uploads): a request carries what it was
// given and its answer comes back; a library that cannot be loaded is named in the error.
#include <gtest/gtest.h>

#include <string>

#include "OnDemandLibrary.hpp"
#include "core/HttpLibrary.hpp"
#include "services/LoopbackHttpServer.hpp"

namespace {

// Builds a request whose answer is appended to `answer` piece by piece, since a body may arrive in
// several calls. The string is captured by reference and must outlive every perform() of the
// request; returning true accepts the piece.
vnt::HttpRequest collecting(const std::string& url, std::string& answer) {
    vnt::HttpRequest request;
    request.url = url;
    request.timeoutMs = 30000;
    request.receive = [&answer](const char* data, std::size_t size) {
        answer.append(data, size);
        return true;
    };
    return request;
}

TEST(HttpLibrary, PostsItsBodyAndHeadersAndReturnsTheAnswer) {
    vnt::test::LoopbackHttpServer server;
    server.answer(201, R"({"ok":true})");
    std::string answer;
    auto request = collecting(server.url() + "/events", answer);
    // No method is set anywhere: giving a body is what makes the server see a POST.
    request.body = R"({"name":"e"})";
    request.headers = {"Authorization: Bearer key", "Content-Type: application/json"};
    const auto result = vnt::httpLibrary().perform(request);
    EXPECT_TRUE(result.transferred) << result.error;
    EXPECT_EQ(result.status, 201);
    EXPECT_EQ(answer, R"({"ok":true})");
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/events");
    EXPECT_EQ(seen[0].authorization, "Bearer key");
    EXPECT_EQ(seen[0].body, R"({"name":"e"})");
}

TEST(HttpLibrary, HttpErrorsAndRefusedAnswersFailTheTransfer) {
    vnt::test::LoopbackHttpServer server;
    server.answer(404, "missing");
    std::string answer;
    auto request = collecting(server.url() + "/file", answer);
    // With this set, a 404 counts as a failed transfer although the server did answer, and the
    // status is still reported beside the error.
    request.failOnHttpError = true;
    auto result = vnt::httpLibrary().perform(request);
    EXPECT_FALSE(result.transferred);
    EXPECT_EQ(result.status, 404);
    EXPECT_FALSE(result.error.empty());

    server.answer(200, "too much");
    // Switched off again, and the answer is now a 200, so the failure below can only come from the
    // receiver returning false.
    request.failOnHttpError = false;
    request.receive = [](const char*, std::size_t) { return false; };
    result = vnt::httpLibrary().perform(request);
    EXPECT_FALSE(result.transferred);
    EXPECT_FALSE(result.error.empty());
}

TEST(HttpLibrary, LoadedFromBesideTheCoreAndNamedWhenMissing) {
    vnt::testing::expectLoadedOnDemand(vnt::httpLibrary(), vnt::HTTP_LIBRARY_FILE, vnt::HTTP_LIBRARY_ENTRY, "HTTP library");
}

}  // namespace
