/*
 * Reads named fields out of a JSON object and gathers one verdict, so calls can be chained and
 * validity asked once at the end. Whether the record can be read at all is settled in the
 * constructor and gates the field reads; the verdict can afterwards only turn from true to false.
 * A bad field does not stop later ones from being read. The record is held by reference and must
 * outlive the reader.
 */
#include "core/JsonRecordReader.h"

namespace korvane {

namespace {
// operator[] returns a reference, so an absent key needs a null value that outlives the call.
const Json kNull;
} // namespace

JsonRecordReader::JsonRecordReader(const Json& record, std::initializer_list<const char*> required) : _record(record) {
    _readable = record.is_object();
    for (const char* k : required)
        if (_readable && !record.contains(k)) _readable = false;
    _valid = _readable;
}

const Json& JsonRecordReader::operator[](const char* key) const {
    if (!_record.is_object()) return kNull;
    auto it = _record.find(key);
    return it == _record.end() ? kNull : *it;
}

JsonRecordReader& JsonRecordReader::Read(const char* key, Guid& out) {
    if (!_readable) return *this;
    bool ok = false;
    // The output is assigned even when the field is unusable, so its value counts only if valid()
    // holds.
    out = Utility_JSON::ParseObjectToGuid(_record, key, ok, "");
    return Note(ok);
}

JsonRecordReader& JsonRecordReader::Read(const char* key, std::string& out) {
    if (!_readable) return *this;
    bool ok = false;
    out = Utility_JSON::ParseObjectToString(_record, key, ok, "");
    return Note(ok);
}

JsonRecordReader& JsonRecordReader::Read(const char* key, int32_t& out) {
    if (!_readable) return *this;
    bool ok = false;
    out = Utility_JSON::ParseObjectToInt(_record, key, ok, "");
    return Note(ok);
}

JsonRecordReader& JsonRecordReader::Read(const char* key, bool& out) {
    if (!_readable) return *this;
    bool ok = false;
    out = Utility_JSON::ParseObjectToBool(_record, key, ok, "");
    return Note(ok);
}

JsonRecordReader& JsonRecordReader::ReadArray(const char* key, std::vector<Guid>& out) {
    const Json* arr = ArrayAt(key, out);
    if (arr == nullptr) return *this;
    for (const Json& e : *arr) {
        bool ok = false;
        // Goes on after a bad element, so `out` keeps the length and positions of the JSON array.
        out.push_back(Utility_JSON::ParseObjectToGuid(e, ok));
        Note(ok);
    }
    return *this;
}

JsonRecordReader& JsonRecordReader::ReadWholeNumbers(const char* key, std::vector<int32_t>& out) {
    const Json* arr = ArrayAt(key, out);
    if (arr == nullptr) return *this;
    for (const Json& e : *arr) {
        // Unsigned numbers are compared as unsigned: 18446744073709551615 fetched as int64_t would
        // become -1 and pass the range test.
        const bool whole = e.is_number_integer() &&
                           (e.is_number_unsigned() ? e.get<uint64_t>() <= uint64_t(INT32_MAX)
                                                   : e.get<int64_t>() >= INT32_MIN && e.get<int64_t>() <= INT32_MAX);
        if (!whole) {
            // Stops at the first bad element, leaving the ones before it in `out`.
            _valid = false;
            return *this;
        }
        out.push_back(int32_t(e.get<int64_t>()));
    }
    return *this;
}

} // namespace korvane
