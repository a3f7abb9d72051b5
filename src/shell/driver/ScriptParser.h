#pragma once
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// One line of a play script, read and checked before anything runs.
struct ScriptCommand {
    int line = 0;
    std::string verb;               // "wait", "wait-until", "tap", "expect", ...
    std::string what;               // the subject of wait-until / expect: "modal", "text", ...
    std::vector<std::string> args;  // the remaining arguments, quotes removed
    double seconds = 0.0;           // a duration (wait, clock, background, a wait-until timeout)
    int index = 1;                  // tap NAME N
    float x = 0, y = 0, dx = 0, dy = 0;
    std::string source;             // the line as written, for messages
};

// Reads a play script: one command a line, '#' starts a comment. Durations read like "90s",
// "2m", "1h30m", "2d" or a bare number of seconds ("1.5"). Arguments are separated by blanks;
// a text with blanks is written in double quotes (\" inside for a quote), and the texts of
// tap-text, type and expect text may also be given unquoted to the end of the line.
class ScriptParser {
public:
    struct Result {
        std::vector<ScriptCommand> commands;
        std::vector<std::string> errors;  // "LINE: what is wrong"
        bool ok() const { return errors.empty(); }
    };
    static Result Parse(const std::string& text);
    // A duration in seconds, or none when the text is not one.
    static std::optional<double> ParseDuration(const std::string& text);
    // Splits a line into arguments; false when a quote is not closed.
    static bool Tokenize(const std::string& line, std::vector<std::string>& out);
};

} // namespace korvane
