/*
 * Attaches a recording sink to spdlog's default logger for the lifetime of one object and answers
 * queries about what was logged. The constructor remembers the logger's level before lowering it,
 * and the destructor removes the sink and restores that level. Nested captures must therefore end
 * in reverse order, and the default logger must stay the same one in between.
 */
#include "core/LogCapture.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

namespace korvane {

namespace {
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogCapture::Line> captured;

protected:
    // Runs with base_sink's mutex held. The payload is the bare message without the pattern's time
    // or level, so tests can compare exact texts; it is copied because the view is valid only
    // during the call.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        LogCapture::Line line;
        // Levels are ordered, so errors and critical messages count as warnings too.
        line.warning = msg.level >= spdlog::level::warn;
        line.text.assign(msg.payload.data(), msg.payload.size());
        captured.push_back(std::move(line));
    }
    void flush_() override {}
};
} // namespace

struct LogCapture::Impl {
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    spdlog::level::level_enum previousLevel = spdlog::level::info;
};

LogCapture::LogCapture() : _impl(std::make_shared<Impl>()) {
    auto logger = spdlog::default_logger();
    _impl->previousLevel = logger->level();
    // The logger drops lines below its level before any sink sees them, so it has to be opened
    // fully for the capture to get them.
    logger->set_level(spdlog::level::trace);
    logger->sinks().push_back(_impl->sink);
}

LogCapture::~LogCapture() {
    auto logger = spdlog::default_logger();
    auto& sinks = logger->sinks();
    // Compares pointers, so only this capture's own sink is taken out.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), _impl->sink), sinks.end());
    logger->set_level(_impl->previousLevel);
}

// Returns a copy, which later log lines or Clear do not change.
std::vector<LogCapture::Line> LogCapture::lines() const { return _impl->sink->captured; }

std::vector<std::string> LogCapture::warnings() const {
    std::vector<std::string> out;
    for (const auto& l : _impl->sink->captured)
        if (l.warning) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::infos() const {
    std::vector<std::string> out;
    for (const auto& l : _impl->sink->captured)
        if (!l.warning) out.push_back(l.text);
    return out;
}

bool LogCapture::HasWarning(const std::string& text) const {
    for (const auto& l : _impl->sink->captured)
        if (l.warning && l.text == text) return true;
    return false;
}

bool LogCapture::HasWarningContaining(const std::string& fragment) const {
    for (const auto& l : _impl->sink->captured)
        if (l.warning && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::HasInfo(const std::string& text) const {
    for (const auto& l : _impl->sink->captured)
        if (!l.warning && l.text == text) return true;
    return false;
}

// Forgets the lines so far; the sink stays attached and keeps recording.
void LogCapture::Clear() { _impl->sink->captured.clear(); }

} // namespace korvane
