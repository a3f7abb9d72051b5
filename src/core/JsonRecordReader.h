#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Guid.h"
#include "core/Utility_JSON.h"

namespace korvane {

// Reads the fields of one stored record (a JSON object) with the field readers, and keeps
// whether every field read so far was present and usable: a record's reader cannot forget a
// field's check, since the reader itself is the check. Meant for the .cpp files of records.
class JsonRecordReader {
public:
    // `required` are the keys every record of the kind holds: with one missing, or with no
    // object at all, the reader is invalid from the start and reads nothing.
    JsonRecordReader(const Json& record, std::initializer_list<const char*> required);

    bool valid() const { return _valid; }
    // A check of the record's own (a value out of range, ...) that failed.
    void Fail() { _valid = false; }
    // The raw value of a key (null when absent), for fields read in a way of their own.
    const Json& operator[](const char* key) const;

    JsonRecordReader& Read(const char* key, Guid& out);
    JsonRecordReader& Read(const char* key, std::string& out);
    JsonRecordReader& Read(const char* key, int32_t& out);
    JsonRecordReader& Read(const char* key, bool& out);
    template <class E>
    requires std::is_enum_v<E> JsonRecordReader& Read(const char* key, E& out) {
        if (!_readable) return *this;
        bool ok = false;
        out = Utility_JSON::ParseObjectToEnum<E>(_record, key, ok, "");
        return Note(ok);
    }

    // Arrays: the key must hold an array; every element is read with the value readers and
    // kept (an unusable one as the empty value), and one unusable element makes the record so.
    JsonRecordReader& ReadArray(const char* key, std::vector<Guid>& out);
    template <class E>
    requires std::is_enum_v<E> JsonRecordReader& ReadArray(const char* key, std::vector<E>& out) {
        const Json* arr = ArrayAt(key, out);
        if (arr == nullptr) return *this;
        for (const Json& e : *arr) {
            bool ok = false;
            out.push_back(Utility_JSON::ParseObjectToEnum<E>(e, ok));
            Note(ok);
        }
        return *this;
    }
    // Whole JSON numbers within 32 bits only: a text, a fraction or a number that would wrap
    // is a damaged record.
    JsonRecordReader& ReadWholeNumbers(const char* key, std::vector<int32_t>& out);

private:
    JsonRecordReader& Note(bool ok) {
        _valid = _valid && ok;
        return *this;
    }
    template <class T>
    const Json* ArrayAt(const char* key, std::vector<T>& out) {
        out.clear();
        if (!_readable) return nullptr;
        const Json& v = (*this)[key];
        if (!v.is_array()) {
            _valid = false;
            return nullptr;
        }
        out.reserve(v.size());
        return &v;
    }

    const Json& _record;
    bool _readable = false; // an object with every required key
    bool _valid = false;
};

} // namespace korvane
