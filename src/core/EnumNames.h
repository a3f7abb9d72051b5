#pragma once
#include <cctype>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvane {

// The member-name table of an enumeration. Each enumeration that is read from or written
// to text declares its table once with KORVANE_ENUM_NAMES, next to the enumeration.
template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <class E>
struct EnumTraits;  // specialised by KORVANE_ENUM_NAMES

#define KORVANE_ENUM_NAMES(E, ...)                                              \
    template <>                                                                 \
    struct EnumTraits<E> {                                                      \
        static std::span<const EnumEntry<E>> Entries() {                        \
            static const EnumEntry<E> kEntries[] = {__VA_ARGS__};               \
            return kEntries;                                                    \
        }                                                                       \
    };
#define KORVANE_ENUM_ENTRY(E, member) EnumEntry<E>{E::member, #member}

// Two texts alike but for the case of their ASCII letters.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The member's name, or an empty text for a value that has no member.
template <class E>
std::string_view EnumName(E value) {
    for (const auto& e : EnumTraits<E>::Entries())
        if (e.value == value) return e.name;
    return {};
}

template <class E>
std::string EnumNameString(E value) {
    return std::string(EnumName(value));
}

// The member of that exact name (letter case included).
template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& e : EnumTraits<E>::Entries())
        if (e.name == name) return e.value;
    return std::nullopt;
}

template <class E>
std::optional<E> EnumFromNameIgnoreCase(std::string_view name) {
    for (const auto& e : EnumTraits<E>::Entries())
        if (EqualsIgnoreCase(e.name, name)) return e.value;
    return std::nullopt;
}

// The member whose numeric value this is, if there is one.
template <class E>
std::optional<E> EnumFromValue(long long value) {
    for (const auto& e : EnumTraits<E>::Entries())
        if (static_cast<long long>(e.value) == value) return e.value;
    return std::nullopt;
}

template <class E>
constexpr int EnumToInt(E value) {
    return static_cast<int>(value);
}

} // namespace korvane
