#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Guid.h"

namespace korvane {

// The text a record was last loaded or saved as, in the very form the save holds it (a JSON
// string inside a collection, under the store's escaping), kept until the record changes: a
// save copies it instead of writing the record anew. The text is a piece of a block shared
// with other records (the save as it was read, the texts written in one save's frame); a
// block never changes once a record refers to it.
class StoredText {
public:
    StoredText() = default;
    StoredText(std::shared_ptr<const std::string> block, size_t offset, size_t size)
        : _block(std::move(block)), _offset(uint32_t(offset)), _size(uint32_t(size)) {}

    bool empty() const { return !_block; }
    std::string_view view() const {
        return _block ? std::string_view(_block->data() + _offset, _size) : std::string_view();
    }
    const std::shared_ptr<const std::string>& block() const { return _block; }
    uint32_t offset() const { return _offset; }
    uint32_t size() const { return _size; }
    void Clear() { _block.reset(); }

    // The store's escaping of its separators: every backslash doubled, then ";;;" and ":::"
    // each after a backslash (one pass does what the three replacements in turn do).
    static void AppendSeparatorEscaped(std::string& out, std::string_view text);
    // Its inverse, in one pass: "\\" is one backslash, "\;;;" and "\:::" the triples.
    static void AppendSeparatorDeEscaped(std::string& out, std::string_view text);
    // A record's JSON text as the element of a collection in the store's text: a JSON string
    // (the save's escaping), then the separators' escaping.
    static void AppendStoredElement(std::string& out, const std::string& recordJson);
    // A kept text found out of date by the check of debug builds: a change that did not go
    // through ForgetStoredText, which a release build would lose at the next save. Debug
    // builds stop at once, so no test can pass over it.
    [[noreturn]] static void ReportOutOfDate(const std::string& what);

private:
    std::shared_ptr<const std::string> _block;
    uint32_t _offset = 0;
    uint32_t _size = 0;
};

// Base of the records that keep their stored text. Every change of such a record must call
// ForgetStoredText with the record's key, or a save would write the record as it was.
class StoredTextHolder {
public:
    const StoredText& storedText() const { return _storedText; }
    void KeepStoredText(StoredText text) const { _storedText = std::move(text); }

protected:
    // Also notes the change in the record change log, where the collections' kept texts look.
    void ForgetStoredText(const Guid& key);

private:
    mutable StoredText _storedText;
};

} // namespace korvane
