#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"

namespace korvane {

class Component;
class Image;
class InstanceMission;
class Node;

// What the mission screens share: the travel clock, the tips, the mission's picture and the
// guard that lets a screen act only while it is the one in front.
class MissionScreenParts {
public:
    // Hours, minutes and seconds, each at least two digits ("01:30:00", "25:00:00",
    // "00:00:59"); a time of zero or less reads "-----".
    static std::string TravelClock(TimeSpan travelTime);
    // The tip texts of the mission screens, in table order.
    static std::vector<std::string> TipStrings();
    // One of them, uniformly; empty when there are none.
    static std::string PickTip(const std::vector<std::string>& tips);
    // The picture named by the mission's graphic key, or the fallback picture.
    static void ShowMissionPicture(Image* image, const InstanceMission* mission);
    // Whether the screen this body belongs to is the top of the modal stack. A tap that
    // arrives after its screen was left (a second tap, a tap during the fade) does nothing.
    static bool OnTop(const Component* body);
    // The first mission's tutorial is under way (the store's flag): its screens cannot be
    // left except forward.
    static bool InFirstMissionTutorial();
    // A panel holding a picture, framed as the hub frames its missions.
    static Image* PictureFrame(Node* parent, const std::string& name);
};

} // namespace korvane
