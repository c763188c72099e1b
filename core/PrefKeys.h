#pragma once
// Keys of the preference store. A missing key reads 0.
#include <string>

struct PrefKeys {
    // Written as 1 each time the privacy screen continues; nothing reads it.
    static constexpr const char* PolicyAgreed = "PolicyAgreed";

    // Slime colour n (2 ... 6) is unlocked when "ID" + n holds exactly this value.
    static constexpr int UnlockedValue = 2;
    static std::string Unlock(int colour) { return "ID" + std::to_string(colour); }
    // Colour 1 has no key and is always open; any other stored value counts as locked.
    static bool IsColourUnlocked(int colour);
};
