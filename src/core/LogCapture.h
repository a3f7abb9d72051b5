#pragma once
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// Collects every log line written while it lives, so tests can read warnings back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        bool warning = false;
        std::string text;
    };

    std::vector<Line> lines() const;
    std::vector<std::string> warnings() const;
    std::vector<std::string> infos() const;
    bool HasWarning(const std::string& text) const;
    bool HasWarningContaining(const std::string& fragment) const;
    bool HasInfo(const std::string& text) const;
    void Clear();

private:
    struct Impl;
    std::shared_ptr<Impl> _impl;
};

} // namespace korvane
