#pragma once
#include <set>
#include <string>

namespace sw {
class SceneObject;
}

// How an object looks to a person, in words: its name and the pictures it shows (its own
// sprites and those of its children), split into lower-case words. "btn_next.svg" and
// "NextBtn" both read as {"btn", "next"}.
class Looks {
public:
    static std::set<std::string> Words(const sw::SceneObject& o);
    // Splits at anything but letters and digits and where a lower-case letter meets an upper-case one.
    static void Split(const std::string& text, std::set<std::string>& out);
};
