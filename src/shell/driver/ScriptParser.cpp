/*
 * Turns the text of a script into commands, one for each line that holds one, and gathers a
 * message for every line it refuses. Parse cuts the comment off a line, has Tokenize split it, and
 * then checks the arguments by verb, with ParseDuration and the number helpers converting them. A
 * bad line does not stop the parsing, so one pass reports all of them. Screen, overlay and tab
 * names are checked here, before anything is played. ScriptDriver reads the arguments without
 * counting them and so depends on these checks.
 */
#include "shell/driver/ScriptParser.h"

#include <cctype>
#include <cmath>
#include <set>
#include <sstream>

#include "core/EnumNames.h"
#include "core/Utility.h"
#include "ui/FTUEOverlayTypes.h"
#include "ui/ModalTypes.h"

namespace korvane {

namespace {
bool IsTabName(const std::string& s) {
    static const std::set<std::string> tabs = {"eNONE", "eMap", "eVault", "eBase", "eTeam"};
    return tabs.count(s) > 0;
}

// eINVALID is what the lookup returns for an unknown name, so the name "eINVALID" itself is
// refused too.
bool IsOverlayName(const std::string& s) {
    return Utility::StringToEnum(s, eFTUEOverlays::eINVALID) != eFTUEOverlays::eINVALID;
}

// Here "eINVALID" is accepted by its spelling, because the lookup's result cannot tell that member
// from an unknown name.
bool IsModalName(const std::string& s) {
    return Utility::StringToEnum(s, eModals::eINVALID) != eModals::eINVALID || s == "eINVALID";
}

std::optional<double> ParseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole text must be used up, so "5x" is refused. strtod also reads "inf" and "nan" and
    // turns 1e999 into infinity; the finite test keeps these out.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> ParseInt(const std::string& s) {
    if (s.empty()) return std::nullopt;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    // A sign alone has no digits, and std::stoi would throw on it.
    if (i == s.size()) return std::nullopt;
    for (size_t k = i; k < s.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return std::nullopt;
    // Nine characters at most, sign included, keep the value within a 32-bit int (999999999 is
    // below 2147483647), so std::stoi cannot throw for range.
    if (s.size() > 9) return std::nullopt;
    return std::stoi(s);
}

// Words are put back together with one blank each, so several blanks between unquoted words shrink
// to one; a quoted text is a single token and keeps its own.
std::string Join(const std::vector<std::string>& v, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < v.size(); ++i) {
        if (i > from) out += ' ';
        out += v[i];
    }
    return out;
}

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}
} // namespace

std::optional<double> ScriptParser::ParseDuration(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // A bare number is taken as seconds and may use any form ParseNumber reads, so "1e3" is 1000
    // s.
    if (auto bare = ParseNumber(text)) {
        if (*bare < 0) return std::nullopt;
        return bare;
    }
    // Parts of a number and a unit, largest first: 1d2h30m15s, 1.5h, 500ms.
    double total = 0;
    size_t i = 0;
    // Higher than any unit's rank, so the first unit is accepted whichever it is.
    int lastRank = 100;
    bool any = false;
    while (i < text.size()) {
        size_t start = i;
        while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
        // Each part must begin with a digit or a dot, which also refuses a sign: "-5s" is no
        // duration.
        if (i == start) return std::nullopt;
        auto value = ParseNumber(text.substr(start, i - start));
        if (!value) return std::nullopt;
        size_t unitStart = i;
        while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
        // All letters in a row form the unit, so "500ms" is read as ms and not as m followed by s.
        // A last number without a unit, as in "1h30", leaves this empty and is refused.
        std::string unit = text.substr(unitStart, i - unitStart);
        double scale;
        int rank;
        if (unit == "d") scale = 86400, rank = 4;
        else if (unit == "h") scale = 3600, rank = 3;
        else if (unit == "m") scale = 60, rank = 2;
        else if (unit == "s") scale = 1, rank = 1;
        else if (unit == "ms") scale = 0.001, rank = 0;
        else return std::nullopt;
        if (rank >= lastRank) return std::nullopt; // units in falling order, each once
        lastRank = rank;
        // For "1h30m" the ranks are 3 and then 2, and the sum is 3600 + 1800 = 5400. "30m1h" and
        // "1m1m" have already been refused, as their second rank is not lower than the first.
        total += *value * scale;
        any = true;
    }
    if (!any) return std::nullopt;
    return total;
}

// Splits at blanks, with a quoted run as one token. A quote opens only at the start of a token:
// ab"c d" gives the two tokens ab"c and d". On false, out may already hold the tokens before the
// open quote.
bool ScriptParser::Tokenize(const std::string& line, std::vector<std::string>& out) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string tok;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    tok += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                tok += line[i++];
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) tok += line[i++];
        }
        // Pushed even when empty, so "" counts as an argument.
        out.push_back(tok);
    }
    return true;
}

ScriptParser::Result ScriptParser::Parse(const std::string& text) {
    Result result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Lines that end in CR LF leave the CR behind after getline.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // A '#' outside quotes starts a comment.
        std::string line;
        bool quoted = false;
        for (size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            // An escaped quote must not end the quoted state, or a '#' after it would cut the
            // line. Both characters are copied, since Tokenize decodes them later.
            if (c == '\\' && quoted && i + 1 < raw.size()) {
                line += c;
                line += raw[++i];
                continue;
            }
            if (c == '"') quoted = !quoted;
            if (c == '#' && !quoted) break;
            line += c;
        }
        line = Trim(line);
        // Empty and comment-only lines are skipped after being counted, so line numbers match the
        // script.
        if (line.empty()) continue;
        std::vector<std::string> tok;
        // Only records the message; the branch that calls it must also make ok false, or the
        // command would be kept.
        auto fail = [&](const std::string& why) {
            result.errors.push_back(std::to_string(lineNo) + ": " + why + " (in \"" + line + "\")");
        };
        if (!Tokenize(line, tok)) {
            fail("a quote is not closed");
            continue;
        }
        ScriptCommand c;
        c.line = lineNo;
        c.source = line;
        // The trimmed line is not empty, so there is at least one token here.
        c.verb = tok[0];
        const size_t n = tok.size();
        auto needDuration = [&](const std::string& s) -> bool {
            auto d = ParseDuration(s);
            if (!d) {
                fail("\"" + s + "\" is not a duration (90s, 2m, 1h30m, 2d or seconds)");
                return false;
            }
            c.seconds = *d;
            return true;
        };
        auto needNumber = [&](const std::string& s, float& into) -> bool {
            auto v = ParseNumber(s);
            if (!v) {
                fail("\"" + s + "\" is not a number");
                return false;
            }
            into = float(*v);
            return true;
        };
        // The subject of wait-until and expect, with its own arguments.
        auto subject = [&](bool forExpect) -> bool {
            if (n < 2) {
                fail(c.verb + " needs what to look for");
                return false;
            }
            c.what = tok[1];
            const std::string& w = c.what;
            std::vector<std::string> rest(tok.begin() + 2, tok.end());
            if (!forExpect && !rest.empty()) {
                // A last argument that reads as a duration is the timeout.
                bool textual = (w == "text");
                // A single argument after text is the text itself: "wait-until text 30" looks for
                // "30", while "wait-until text Ready 30" looks for "Ready" for up to 30 s. To look
                // for "Level 3", quote it; unquoted, the 3 becomes the timeout.
                if (rest.size() >= 2 || !textual) {
                    // no-modal takes no name, so its only argument may be the timeout; for the
                    // other subjects a single argument is the name.
                    if (auto d = ParseDuration(rest.back()); d && (rest.size() >= 2 || w == "no-modal")) {
                        c.seconds = *d;
                        rest.pop_back();
                    }
                }
            }
            if (w == "no-modal") {
                if (!rest.empty()) {
                    fail("no-modal takes no name");
                    return false;
                }
                return true;
            }
            if (w == "modal" || w == "tab" || w == "ftue" || w == "control" || w == "enabled" || w == "disabled") {
                if (rest.size() != 1) {
                    fail(w + " needs one name");
                    return false;
                }
                if (w == "modal" && !IsModalName(rest[0])) {
                    fail("\"" + rest[0] + "\" is not a screen name (an eModals member)");
                    return false;
                }
                if (w == "ftue" && !IsOverlayName(rest[0])) {
                    fail("\"" + rest[0] +
                         "\" is not a tutorial overlay name (an eFTUEOverlays member, eNONE for none)");
                    return false;
                }
                if (w == "tab" && !IsTabName(rest[0])) {
                    fail("\"" + rest[0] + "\" is not a tab name (eMap, eVault, eBase, eTeam)");
                    return false;
                }
                c.args = rest;
                return true;
            }
            if (w == "text" || (forExpect && w == "no-text")) {
                if (rest.empty()) {
                    fail(w + " needs a text");
                    return false;
                }
                // Joined into one argument, because the driver looks for args[0] only.
                c.args = {Join(rest, 0, rest.size())};
                return true;
            }
            if (forExpect && (w == "file" || w == "no-file")) {
                if (rest.size() != 1) {
                    fail(w + " needs one file name (a * matches any run of characters)");
                    return false;
                }
                // The driver compares the pattern with bare file names in one directory, so a path
                // could not match.
                if (rest[0].find('/') != std::string::npos || rest[0].find("..") != std::string::npos) {
                    fail("\"" + rest[0] + "\" is not a file name of the data directory");
                    return false;
                }
                c.args = rest;
                return true;
            }
            if (forExpect && w == "sound") {
                // An eSoundDefine member (button_team) or a sound group of the audio setup.
                if (rest.size() != 1 || rest[0].empty()) {
                    fail("sound needs one name (an eSoundDefine member or a sound group)");
                    return false;
                }
                c.args = rest;
                return true;
            }
            if (forExpect && w == "store") {
                if (rest.size() < 2) {
                    fail("store needs a key and a value");
                    return false;
                }
                // The key is the first word and the rest is the value: "expect store k 1 200"
                // compares k with "1 200".
                c.args = {rest[0], Join(rest, 1, rest.size())};
                return true;
            }
            // Also reached by wait-until with no-text, file, sound or store, which only expect can
            // look for.
            fail("\"" + w + "\" is not something " + c.verb + " can look for");
            return false;
        };

        bool ok = true;
        const std::string& v = c.verb;
        if (v == "wait") {
            // fail returns nothing, so the comma supplies the false that the conditional needs.
            ok = n == 2 ? needDuration(tok[1]) : (fail("wait needs one duration"), false);
        } else if (v == "wait-until") {
            // Set before the arguments are read, so that a timeout on the line replaces it.
            c.seconds = 60.0;
            ok = subject(false);
        } else if (v == "expect") {
            ok = subject(true);
        } else if (v == "tap") {
            if (n < 2 || n > 3) {
                fail("tap needs a control name and maybe an index");
                ok = false;
            } else {
                c.args = {tok[1]};
                if (n == 3) {
                    auto i = ParseInt(tok[2]);
                    // 0 is refused because the index counts from 1 forwards or from -1 backwards.
                    if (!i || *i == 0) {
                        fail("\"" + tok[2] + "\" is not an index (1, 2, ... or -1 for the last)");
                        ok = false;
                    } else {
                        c.index = *i;
                    }
                }
            }
        } else if (v == "tap-text") {
            if (n < 2) {
                fail("tap-text needs a text");
                ok = false;
            } else {
                c.args = {Join(tok, 1, n)};
            }
        } else if (v == "tap-at") {
            // The second number is not read once the first has failed, so a line gives one
            // message.
            ok = n == 3 ? (needNumber(tok[1], c.x) && needNumber(tok[2], c.y)) : (fail("tap-at needs X and Y"), false);
        } else if (v == "drag") {
            // drag X Y DX DY [DURATION]: a finger pressed at X Y moved by DX DY.
            if (n != 5 && n != 6) {
                fail("drag needs X Y DX DY and maybe a duration");
                ok = false;
            } else {
                ok = needNumber(tok[1], c.x) && needNumber(tok[2], c.y) && needNumber(tok[3], c.dx) &&
                     needNumber(tok[4], c.dy);
                // The default is set first and replaced only when a sixth token is there.
                c.seconds = 0.25;
                if (ok && n == 6) ok = needDuration(tok[5]);
            }
        } else if (v == "type") {
            if (n < 2) {
                fail("type needs a text");
                ok = false;
            } else {
                c.args = {Join(tok, 1, n)};
            }
        } else if (v == "key") {
            if (n != 2 || (tok[1] != "Return" && tok[1] != "Backspace" && tok[1] != "Escape")) {
                fail("key takes Return, Backspace or Escape");
                ok = false;
            } else {
                c.args = {tok[1]};
            }
        } else if (v == "clock") {
            // The sign is required here and taken off below, as ParseDuration accepts no negative
            // value: "-2h" is read as 7200 and then turned into -7200.
            if (n != 2 || tok[1].size() < 2 || (tok[1][0] != '+' && tok[1][0] != '-')) {
                fail("clock needs +DURATION or -DURATION");
                ok = false;
            } else if (needDuration(tok[1].substr(1))) {
                if (tok[1][0] == '-') c.seconds = -c.seconds;
            } else {
                ok = false;
            }
        } else if (v == "background") {
            ok = n == 2 ? needDuration(tok[1]) : (fail("background needs one duration"), false);
        } else if (v == "screenshot" || v == "dump-ui") {
            if (n != 2) {
                fail(v + " needs a file name");
                ok = false;
            } else {
                c.args = {tok[1]};
            }
        } else if (v == "quit" || v == "kill") {
            if (n != 1) {
                fail(v + " takes no argument");
                ok = false;
            }
        } else {
            fail("unknown command \"" + v + "\"");
            ok = false;
        }
        // Good lines are kept even when others failed, so a result can hold both commands and
        // errors.
        if (ok) result.commands.push_back(std::move(c));
    }
    return result;
}

} // namespace korvane
