#pragma once
#include <string>

namespace korvane {

class Engine;
class Node;

// Drives a headless engine the way a player would, for screen tests: find a node by path,
// tap it, type into it, let time pass. Every action reports whether it could be done.
class TestDriver {
public:
    explicit TestDriver(Engine& engine) : _engine(engine) {}

    Node* Find(const std::string& path) const;
    // True when the node exists, is active, and something would take a tap at its centre
    // (it or a child of it; a covering panel, a non-interactable group or a switched-off
    // button makes it false). Input::QueryPress tells what a press would meet instead.
    bool CanTap(const std::string& path) const;
    // Taps the node's centre and runs one frame; false (nothing tapped) when it cannot be tapped.
    bool Tap(const std::string& path);
    // Taps the field, types the text, and runs a frame; false when the field does not take focus.
    bool Type(const std::string& path, const std::string& text);
    // Runs frames of 1/60 s until `seconds` have passed.
    void Advance(double seconds);

private:
    Engine& _engine;
};

} // namespace korvane
