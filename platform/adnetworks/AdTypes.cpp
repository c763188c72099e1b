/*
 * Turns ad positions and show results into text, and position names back into values; one table
 * serves both directions for positions.
 */
#include "platform/adnetworks/AdTypes.h"

namespace sw::ads {

namespace {
struct PositionName {
    AdPosition p;
    const char* name;
};
constexpr PositionName kPositions[] = {
    {AdPosition::Top, "Top"},
    {AdPosition::Bottom, "Bottom"},
    {AdPosition::TopLeft, "TopLeft"},
    {AdPosition::TopRight, "TopRight"},
    {AdPosition::BottomLeft, "BottomLeft"},
    {AdPosition::BottomRight, "BottomRight"},
    {AdPosition::Center, "Center"},
};
}  // namespace

// Matches the whole name, case included; on an unknown name such as "top" it leaves `out` as it
// was.
bool ParseAdPosition(const std::string& name, AdPosition& out) {
    for (auto& p : kPositions)
        if (name == p.name) {
            out = p.p;
            return true;
        }
    return false;
}

const char* ToString(AdPosition p) {
    for (auto& e : kPositions)
        if (e.p == p) return e.name;
    // A value outside the table reads as "Top".
    return "Top";
}

const char* ToString(ShowCompletionState s) {
    switch (s) {
        case ShowCompletionState::Skipped:
            return "SKIPPED";
        case ShowCompletionState::Completed:
            return "COMPLETED";
        case ShowCompletionState::Undetermined:
            return "UNKNOWN";
    }
    return "UNKNOWN";
}

}  // namespace sw::ads
