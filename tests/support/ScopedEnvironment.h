#pragma once
// An environment variable set (or unset) for as long as the object lives. The old value comes
// back when it goes, also when a failed assertion leaves the test early.
#include <cstdlib>
#include <optional>
#include <string>

namespace korvane::test_support {

class ScopedEnvironment {
public:
    // A value sets the variable, none unsets it.
    ScopedEnvironment(std::string name, const std::optional<std::string>& value) : _name(std::move(name)) {
        if (const char* old = std::getenv(_name.c_str())) _old = old;
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(_old); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // Changes the value again; the one from before the object still comes back.
    void Set(const std::optional<std::string>& value) { Apply(value); }

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) setenv(_name.c_str(), value->c_str(), 1);
        else unsetenv(_name.c_str());
    }
    std::string _name;
    std::optional<std::string> _old;
};

} // namespace korvane::test_support
