#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// The records of the backend's two exchanges, as the game uses them. The wire form is
// described in docs/backend-protocol.md; BackendProtocol turns one into the other.

// A device-identifier login with the combined-information request.
struct BackendLoginRequest {
    std::string titleId;
    std::string deviceId;
    bool createAccount = true;
    std::string os;
    std::string deviceModel;
    std::vector<std::string> titleDataKeys;
    std::vector<std::string> readOnlyDataKeys;
};

// One value of player data (writable or read-only).
struct BackendUserDataRecord {
    std::string Value;
    friend bool operator==(const BackendUserDataRecord&, const BackendUserDataRecord&) = default;
};

using BackendTitleData = std::map<std::string, std::string>;
using BackendPlayerData = std::map<std::string, BackendUserDataRecord>;

// What a login brings back besides the identifier.
struct BackendCombinedInfo {
    BackendTitleData titleData;
    BackendPlayerData playerData;
    BackendPlayerData readOnlyData;
};

struct BackendLoginResult {
    std::string playerId;
    bool newlyCreated = false;
    BackendCombinedInfo info;
};

struct BackendError {
    std::string errorMessage;
};

class BackendProtocol {
public:
    static constexpr const char* kLoginPath = "/v1/login";
    static constexpr const char* kTitleDataPath = "/v1/title-data";

    // Limits that both ends agree on; the server refuses anything beyond them.
    static constexpr size_t kMaxBodyBytes = 64 * 1024;
    static constexpr size_t kMaxIdLength = 128;
    static constexpr size_t kMaxDeviceTextLength = 256;
    static constexpr size_t kMaxKeyLength = 256;
    static constexpr size_t kMaxKeysPerRequest = 64;

    // Requests. The decoders are the server's type checks: each returns nothing and says
    // why in `reason` when the body is not exactly what the exchange expects.
    static std::string EncodeLoginRequest(const BackendLoginRequest& request);
    static std::optional<BackendLoginRequest> DecodeLoginRequest(const std::string& body, std::string& reason);
    static std::string EncodeTitleDataRequest(const std::string& titleId);
    static std::optional<std::string> DecodeTitleDataRequest(const std::string& body, std::string& reason);

    // Answers. The decoders are the client's checks of what the server sent.
    static std::string EncodeLoginResult(const BackendLoginResult& result);
    static std::optional<BackendLoginResult> DecodeLoginResult(const std::string& body, std::string& reason);
    static std::string EncodeTitleDataResult(const BackendTitleData& titleData);
    static std::optional<BackendTitleData> DecodeTitleDataResult(const std::string& body, std::string& reason);

    // Error answers: {"error": message}. Decoding falls back to the status when the body
    // carries no message.
    static std::string EncodeError(const std::string& message);
    static std::string DecodeErrorMessage(const std::string& body, long httpStatus);
};

} // namespace korvane
