/*
 * Converts the login and title-data exchanges between records and JSON text, in both directions.
 * Each decoder parses the body into a Json object, then reads it field by field through the Read
 * helpers. The first helper that fails writes `reason` and returns false, and the decoder gives up
 * with an empty optional, so a half-filled record never reaches the caller. Request decoders go
 * through ParseObject and its size limit; answer decoders parse directly. No state is kept between
 * calls.
 */
#include "backend/BackendProtocol.h"
#include "core/Utility_JSON.h"

#include <nlohmann/json.hpp>

namespace korvane {

namespace {

using Json = nlohmann::ordered_json;

// Texts from the device (model names, file contents) may not be valid UTF-8; the wire
// form must be, so bad bytes are replaced rather than refused.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The size is checked before parsing, so an oversized body costs no parse. With the limit at 64 *
// 1024, a body of 65536 bytes still passes and one of 65537 is refused.
bool ParseObject(const std::string& body, Json& out, std::string& reason) {
    if (body.size() > BackendProtocol::kMaxBodyBytes) {
        reason = "body larger than " + std::to_string(BackendProtocol::kMaxBodyBytes) + " bytes";
        return false;
    }
    out = Utility_JSON::ParseOrDiscarded(body);
    // Tested ahead of is_object(), which is also false for a discarded value; the other order
    // would report broken JSON as a wrong type.
    if (out.is_discarded()) {
        reason = "body is not valid JSON";
        return false;
    }
    if (!out.is_object()) {
        reason = "body is not a JSON object";
        return false;
    }
    return true;
}

// Reads one text field whose length must lie within minLength and maxLength, both inclusive.
// Lengths are bytes of UTF-8, so a two-byte letter counts twice. `out` is written only on success;
// a missing optional field returns true and leaves it as it was. A field that is present but null
// is refused, even when it is optional.
bool ReadText(const Json& obj, const char* key, bool required, size_t minLength, size_t maxLength,
              std::string& out, std::string& reason) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (!required) return true;
        reason = std::string("missing field \"") + key + "\"";
        return false;
    }
    if (!it->is_string()) {
        reason = std::string("field \"") + key + "\" must be a text";
        return false;
    }
    const auto& s = it->get_ref<const std::string&>();
    if (s.size() < minLength || s.size() > maxLength) {
        reason = std::string("field \"") + key + "\" must be " + std::to_string(minLength) + " to " +
                 std::to_string(maxLength) + " characters";
        return false;
    }
    out = s;
    return true;
}

// The field is mandatory and must be a JSON boolean: 1 or "true" is refused, not converted.
bool ReadBool(const Json& obj, const char* key, bool& out, std::string& reason) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        reason = std::string("missing field \"") + key + "\"";
        return false;
    }
    if (!it->is_boolean()) {
        reason = std::string("field \"") + key + "\" must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

// A missing list is accepted and leaves `out` empty, but an explicit null is refused because it is
// not an array. Keys are appended as they are checked, so after a failure `out` may hold the first
// few; the caller must discard it, as DecodeLoginRequest does.
bool ReadKeyList(const Json& obj, const char* key, std::vector<std::string>& out, std::string& reason) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_array()) {
        reason = std::string("field \"") + key + "\" must be an array of texts";
        return false;
    }
    // Counted before any key is copied: 64 keys pass, 65 are refused.
    if (it->size() > BackendProtocol::kMaxKeysPerRequest) {
        reason = std::string("field \"") + key + "\" has more than " +
                 std::to_string(BackendProtocol::kMaxKeysPerRequest) + " keys";
        return false;
    }
    for (const auto& e : *it) {
        if (!e.is_string()) {
            reason = std::string("field \"") + key + "\" must be an array of texts";
            return false;
        }
        const auto& s = e.get_ref<const std::string&>();
        if (s.empty() || s.size() > BackendProtocol::kMaxKeyLength) {
            reason = std::string("a key in \"") + key + "\" must be 1 to " +
                     std::to_string(BackendProtocol::kMaxKeyLength) + " characters";
            return false;
        }
        out.push_back(s);
    }
    return true;
}

// An object of text values; a missing field is an empty map.
bool ReadTextMap(const Json& obj, const char* key, BackendTitleData& out, std::string& reason) {
    auto it = obj.find(key);
    // Null counts as missing here, unlike in ReadText and ReadKeyList.
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_object()) {
        reason = std::string("field \"") + key + "\" must be an object";
        return false;
    }
    for (const auto& [k, v] : it->items()) {
        if (!v.is_string()) {
            reason = std::string("value of \"") + k + "\" in \"" + key + "\" must be a text";
            return false;
        }
        // Neither the number of entries nor their lengths are limited here; this helper reads
        // answers, not requests.
        out[k] = v.get<std::string>();
    }
    return true;
}

// An object of {"value": text} records; a missing field is an empty map.
bool ReadRecordMap(const Json& obj, const char* key, BackendPlayerData& out, std::string& reason) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_object()) {
        reason = std::string("field \"") + key + "\" must be an object";
        return false;
    }
    for (const auto& [k, v] : it->items()) {
        auto value = v.is_object() ? v.find("value") : v.end();
        // The order of these tests matters: `value` is dereferenced only after the record is known
        // to be an object that has the field. Other fields in the record are ignored.
        if (!v.is_object() || value == v.end() || !value->is_string()) {
            reason = std::string("record \"") + k + "\" in \"" + key + "\" must be {\"value\": text}";
            return false;
        }
        out[k] = BackendUserDataRecord{value->get<std::string>()};
    }
    return true;
}

// Writes the form that ReadRecordMap reads: an entry k with Value "5" becomes "k": {"value": "5"}.
Json RecordMapToJson(const BackendPlayerData& data) {
    // Starts as an object rather than a default Json, so that an empty map is written as {} and
    // not as null.
    Json j = Json::object();
    for (const auto& [k, v] : data) j[k] = Json{{"value", v.Value}};
    return j;
}

// The plain counterpart of RecordMapToJson, with each text directly under its key. The source is a
// std::map, so the keys come out sorted.
Json TextMapToJson(const BackendTitleData& data) {
    Json j = Json::object();
    for (const auto& [k, v] : data) j[k] = v;
    return j;
}

} // namespace

// Fields go out in the order they are assigned, since ordered_json keeps insertion order. No limit
// is checked here: DecodeLoginRequest refuses an empty or overlong identifier, so the caller has
// to supply values that fit.
std::string BackendProtocol::EncodeLoginRequest(const BackendLoginRequest& request) {
    Json j;
    j["titleId"] = request.titleId;
    j["deviceId"] = request.deviceId;
    j["createAccount"] = request.createAccount;
    j["os"] = request.os;
    j["deviceModel"] = request.deviceModel;
    j["titleDataKeys"] = request.titleDataKeys;
    j["readOnlyDataKeys"] = request.readOnlyDataKeys;
    return Dump(j);
}

// The order of the reads decides which problem is reported when a body has several. Fields that
// are not read here are ignored.
std::optional<BackendLoginRequest> BackendProtocol::DecodeLoginRequest(const std::string& body, std::string& reason) {
    Json j;
    if (!ParseObject(body, j, reason)) return std::nullopt;
    BackendLoginRequest r;
    if (!ReadText(j, "titleId", true, 1, kMaxIdLength, r.titleId, reason)) return std::nullopt;
    if (!ReadText(j, "deviceId", true, 1, kMaxIdLength, r.deviceId, reason)) return std::nullopt;
    if (!ReadBool(j, "createAccount", r.createAccount, reason)) return std::nullopt;
    // The device texts must be present but may be empty, whereas the two identifiers need at least
    // one byte.
    if (!ReadText(j, "os", true, 0, kMaxDeviceTextLength, r.os, reason)) return std::nullopt;
    if (!ReadText(j, "deviceModel", true, 0, kMaxDeviceTextLength, r.deviceModel, reason)) return std::nullopt;
    if (!ReadKeyList(j, "titleDataKeys", r.titleDataKeys, reason)) return std::nullopt;
    if (!ReadKeyList(j, "readOnlyDataKeys", r.readOnlyDataKeys, reason)) return std::nullopt;
    return r;
}

std::string BackendProtocol::EncodeTitleDataRequest(const std::string& titleId) {
    // The nested braces make an object with one field, not an array, because the inner pair starts
    // with a text.
    return Dump(Json{{"titleId", titleId}});
}

// Holds titleId to the same 1 to 128 bytes as a login does.
std::optional<std::string> BackendProtocol::DecodeTitleDataRequest(const std::string& body, std::string& reason) {
    Json j;
    if (!ParseObject(body, j, reason)) return std::nullopt;
    std::string titleId;
    if (!ReadText(j, "titleId", true, 1, kMaxIdLength, titleId, reason)) return std::nullopt;
    return titleId;
}

// Title data is written as plain texts and both kinds of player data as records, matching the
// helpers that DecodeLoginResult uses for each.
std::string BackendProtocol::EncodeLoginResult(const BackendLoginResult& result) {
    Json j;
    j["playerId"] = result.playerId;
    j["newlyCreated"] = result.newlyCreated;
    j["titleData"] = TextMapToJson(result.info.titleData);
    j["playerData"] = RecordMapToJson(result.info.playerData);
    j["readOnlyData"] = RecordMapToJson(result.info.readOnlyData);
    return Dump(j);
}

std::optional<BackendLoginResult> BackendProtocol::DecodeLoginResult(const std::string& body, std::string& reason) {
    // Answers are not held to the request limit; the client caps what it reads itself.
    Json j = Utility_JSON::ParseOrDiscarded(body);
    // Broken JSON and JSON of another type share one reason here, where ParseObject tells them
    // apart.
    if (j.is_discarded() || !j.is_object()) {
        reason = "answer is not a JSON object";
        return std::nullopt;
    }
    BackendLoginResult r;
    if (!ReadText(j, "playerId", true, 1, kMaxIdLength, r.playerId, reason)) return std::nullopt;
    if (!ReadBool(j, "newlyCreated", r.newlyCreated, reason)) return std::nullopt;
    // The three maps may be absent, so playerId and newlyCreated alone make a valid answer.
    if (!ReadTextMap(j, "titleData", r.info.titleData, reason)) return std::nullopt;
    if (!ReadRecordMap(j, "playerData", r.info.playerData, reason)) return std::nullopt;
    if (!ReadRecordMap(j, "readOnlyData", r.info.readOnlyData, reason)) return std::nullopt;
    return r;
}

std::string BackendProtocol::EncodeTitleDataResult(const BackendTitleData& titleData) {
    return Dump(Json{{"titleData", TextMapToJson(titleData)}});
}

std::optional<BackendTitleData> BackendProtocol::DecodeTitleDataResult(const std::string& body, std::string& reason) {
    Json j = Utility_JSON::ParseOrDiscarded(body);
    if (j.is_discarded() || !j.is_object()) {
        reason = "answer is not a JSON object";
        return std::nullopt;
    }
    // ReadTextMap would take a missing field for an empty map, so its absence has to be caught
    // first. An explicit null still passes and gives an empty map.
    if (!j.contains("titleData")) {
        reason = "missing field \"titleData\"";
        return std::nullopt;
    }
    BackendTitleData data;
    if (!ReadTextMap(j, "titleData", data, reason)) return std::nullopt;
    return data;
}

std::string BackendProtocol::EncodeError(const std::string& message) { return Dump(Json{{"error", message}}); }

// Status 503 with {"error": "busy"} gives "HTTP 503: busy"; with an HTML page or an empty error
// text it gives just "HTTP 503".
std::string BackendProtocol::DecodeErrorMessage(const std::string& body, long httpStatus) {
    Json j = Utility_JSON::ParseOrDiscarded(body);
    // Also false when the body did not parse, so no separate check for that is needed.
    if (j.is_object()) {
        auto it = j.find("error");
        if (it != j.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
            return "HTTP " + std::to_string(httpStatus) + ": " + it->get<std::string>();
    }
    return "HTTP " + std::to_string(httpStatus);
}

} // namespace korvane
