#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/BackendProtocol.h"

namespace korvane {
namespace {

BackendLoginRequest SampleRequest() {
    BackendLoginRequest r;
    r.titleId = "korvane";
    r.deviceId = "5f0c1c8e-4a4b-4f9e-9d59-0b7b3d2f6a10";
    r.createAccount = true;
    r.os = "Linux 6.1";
    r.deviceModel = "Desktop x86_64";
    r.titleDataKeys = {"privacyPolicyURL", "faqURL"};
    r.readOnlyDataKeys = {"csSupplyGrant"};
    return r;
}

TEST(BackendProtocol, LoginRequestSurvivesTheWire) {
    BackendLoginRequest sent = SampleRequest();
    sent.createAccount = false;
    std::string reason;
    auto got = BackendProtocol::DecodeLoginRequest(BackendProtocol::EncodeLoginRequest(sent), reason);
    ASSERT_TRUE(got) << reason;
    EXPECT_EQ(got->titleId, sent.titleId);
    EXPECT_EQ(got->deviceId, sent.deviceId);
    EXPECT_FALSE(got->createAccount);
    EXPECT_EQ(got->os, sent.os);
    EXPECT_EQ(got->deviceModel, sent.deviceModel);
    EXPECT_EQ(got->titleDataKeys, sent.titleDataKeys);
    EXPECT_EQ(got->readOnlyDataKeys, sent.readOnlyDataKeys);
}

TEST(BackendProtocol, DeviceTextsThatAreNotUtf8AreStillSent) {
    BackendLoginRequest sent = SampleRequest();
    sent.deviceModel = std::string("Model \xff\xfe X");
    std::string body = BackendProtocol::EncodeLoginRequest(sent);
    std::string reason;
    auto got = BackendProtocol::DecodeLoginRequest(body, reason);
    ASSERT_TRUE(got) << reason;
    EXPECT_EQ(got->deviceModel.substr(0, 6), "Model ");
    EXPECT_EQ(got->deviceModel.substr(got->deviceModel.size() - 2), " X");
}

TEST(BackendProtocol, MalformedLoginRequestsAreRefusedWithAReason) {
    const std::string longText(BackendProtocol::kMaxIdLength + 1, 'x');
    std::string manyKeys = "[";
    for (size_t i = 0; i <= BackendProtocol::kMaxKeysPerRequest; ++i) manyKeys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\"";
    manyKeys += "]";
    const std::string good = R"("titleId":"t","deviceId":"d","createAccount":true,"os":"","deviceModel":"")";
    struct Case {
        std::string body;
        std::string reasonFragment;
    };
    const std::vector<Case> cases = {
        {"", "not valid JSON"},
        {"{\"titleId\":", "not valid JSON"},
        {"[1,2]", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        {R"({"deviceId":"d","createAccount":true,"os":"","deviceModel":""})", "missing field \"titleId\""},
        {R"({"titleId":7,"deviceId":"d","createAccount":true,"os":"","deviceModel":""})", "\"titleId\" must be a text"},
        {R"({"titleId":"","deviceId":"d","createAccount":true,"os":"","deviceModel":""})", "\"titleId\" must be 1 to"},
        {R"({"titleId":")" + longText + R"(","deviceId":"d","createAccount":true,"os":"","deviceModel":""})",
         "\"titleId\" must be 1 to"},
        {R"({"titleId":"t","deviceId":null,"createAccount":true,"os":"","deviceModel":""})", "\"deviceId\" must be a text"},
        {R"({"titleId":"t","deviceId":"d","createAccount":"yes","os":"","deviceModel":""})", "\"createAccount\" must be true or false"},
        {R"({"titleId":"t","deviceId":"d","os":"","deviceModel":""})", "missing field \"createAccount\""},
        {R"({"titleId":"t","deviceId":"d","createAccount":true,"deviceModel":""})", "missing field \"os\""},
        {"{" + good + R"(,"titleDataKeys":"faqURL"})", "\"titleDataKeys\" must be an array"},
        {"{" + good + R"(,"titleDataKeys":["faqURL",3]})", "\"titleDataKeys\" must be an array"},
        {"{" + good + R"(,"readOnlyDataKeys":[""]})", "a key in \"readOnlyDataKeys\""},
        {"{" + good + R"(,"titleDataKeys":)" + manyKeys + "}", "more than"},
        {std::string(BackendProtocol::kMaxBodyBytes + 1, ' '), "larger than"},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(BackendProtocol::DecodeLoginRequest(c.body, reason)) << c.body.substr(0, 80);
        EXPECT_NE(reason.find(c.reasonFragment), std::string::npos)
            << "body " << c.body.substr(0, 80) << " gave reason: " << reason;
    }
    std::string reason;
    EXPECT_TRUE(BackendProtocol::DecodeLoginRequest("{" + good + R"(,"extra":{"ignored":1}})", reason)) << reason;
}

TEST(BackendProtocol, LoginResultSurvivesTheWire) {
    BackendLoginResult sent;
    sent.playerId = "9C1D4E7A2B3F5061";
    sent.newlyCreated = true;
    sent.info.titleData = {{"faqURL", "https://example.org/faq"}, {"clientVersionCurrentMinimumAndroid", "1.0"}};
    sent.info.playerData = {{"note", {"x"}}};
    sent.info.readOnlyData = {{"csSupplyGrant", {"500"}}};
    std::string reason;
    auto got = BackendProtocol::DecodeLoginResult(BackendProtocol::EncodeLoginResult(sent), reason);
    ASSERT_TRUE(got) << reason;
    EXPECT_EQ(got->playerId, sent.playerId);
    EXPECT_TRUE(got->newlyCreated);
    EXPECT_EQ(got->info.titleData, sent.info.titleData);
    EXPECT_EQ(got->info.playerData, sent.info.playerData);
    EXPECT_EQ(got->info.readOnlyData, sent.info.readOnlyData);
}

TEST(BackendProtocol, WrongServerAnswersAreRefused) {
    const std::vector<std::string> badLogins = {
        "not json",
        "[]",
        R"({"newlyCreated":false})",
        R"({"playerId":"","newlyCreated":false})",
        R"({"playerId":"P","newlyCreated":"no"})",
        R"({"playerId":"P","newlyCreated":false,"titleData":{"faqURL":5}})",
        R"({"playerId":"P","newlyCreated":false,"titleData":[]})",
        R"({"playerId":"P","newlyCreated":false,"readOnlyData":{"csSupplyGrant":"500"}})",
        R"({"playerId":"P","newlyCreated":false,"readOnlyData":{"csSupplyGrant":{"value":500}}})",
    };
    for (const auto& body : badLogins) {
        std::string reason;
        EXPECT_FALSE(BackendProtocol::DecodeLoginResult(body, reason)) << body;
        EXPECT_FALSE(reason.empty()) << body;
    }
    const std::vector<std::string> badTitleData = {"", "{}", R"({"titleData":"x"})", R"({"titleData":{"a":["b"]}})"};
    for (const auto& body : badTitleData) {
        std::string reason;
        EXPECT_FALSE(BackendProtocol::DecodeTitleDataResult(body, reason)) << body;
    }
    std::string reason;
    auto ok = BackendProtocol::DecodeTitleDataResult(R"({"titleData":{"faqURL":"u"}})", reason);
    ASSERT_TRUE(ok) << reason;
    EXPECT_EQ(ok->at("faqURL"), "u");
}

// An answer (or a request to the reference server) nested far deeper than the stack allows to
// walk, in front of one more key, overflowed the stack inside the parse; it is refused instead.
TEST(BackendProtocol, DeeplyNestedBodiesAreRefusedNotFollowed) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string reason;
    EXPECT_FALSE(BackendProtocol::DecodeLoginResult(R"({"titleData":)" + deep + R"(,"playerId":"P"})", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(BackendProtocol::DecodeTitleDataResult(R"({"titleData":{"a":)" + deep + R"(},"b":1})", reason));
    EXPECT_EQ(BackendProtocol::DecodeErrorMessage(R"({"x":)" + deep + R"(,"error":"busy"})", 503), "HTTP 503: busy");
    EXPECT_FALSE(BackendProtocol::DecodeLoginRequest(R"({"customId":)" + deep + R"(,"titleId":"korvane"})", reason));
}

TEST(BackendProtocol, ErrorMessagesCarryTheStatus) {
    EXPECT_EQ(BackendProtocol::DecodeErrorMessage(BackendProtocol::EncodeError("account not found"), 404),
              "HTTP 404: account not found");
    EXPECT_EQ(BackendProtocol::DecodeErrorMessage("<html>oops</html>", 502), "HTTP 502");
    EXPECT_EQ(BackendProtocol::DecodeErrorMessage(R"({"error":""})", 500), "HTTP 500");
}

} // namespace
} // namespace korvane
