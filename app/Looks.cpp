/*
 * Turns an object into a set of lower-case words that callers can test with a simple lookup. Words
 * puts in the object's own name, then AddPictures walks the object and its active descendants,
 * passing sprite file stems and label text through Split. They share one output set, so a word met
 * twice is kept once and word order is lost.
 */
#include "app/Looks.h"

#include <cctype>

#include "platform/SceneObject.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextLabel.h"
#include "platform/components/ToolkitSprite.h"
#include "platform/components/UIImage.h"

namespace {

std::string Stem(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string s = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = s.find_last_of('.');
    return dot == std::string::npos ? s : s.substr(0, dot);
}

void AddPictures(const sw::SceneObject& o, std::set<std::string>& out, int depth) {
    if (auto* s = o.GetComponent<sw::SpriteRenderer>()) Looks::Split(Stem(s->sprite), out);
    if (auto* s = o.GetComponent<sw::ToolkitSprite>()) Looks::Split(Stem(s->sprite), out);
    if (auto* s = o.GetComponent<sw::UIImage>()) Looks::Split(Stem(s->sprite), out);
    if (auto* t = o.GetComponent<sw::TextLabel>()) Looks::Split(t->text, out);
    // The object itself is depth 0, so children and grandchildren are still read and the walk ends
    // there.
    if (depth >= 2) return;
    for (int i = 0; i < o.childCount(); ++i)
        if (o.GetChild(i)->activeSelf()) AddPictures(*o.GetChild(i), out, depth + 1);
}

}  // namespace

void Looks::Split(const std::string& text, std::set<std::string>& out) {
    std::string word;
    auto flush = [&] {
        if (!word.empty()) out.insert(word);
        word.clear();
    };
    char prev = 0;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            flush();
        } else {
            // A capital splits only after a lower-case letter: "NextBtn" gives next and btn, while
            // "UIButton" stays uibutton and "btn2Next" stays btn2next.
            if (std::isupper(u) && prev && std::islower(static_cast<unsigned char>(prev))) flush();
            word.push_back(char(std::tolower(u)));
        }
        prev = c;
    }
    flush();
}

std::set<std::string> Looks::Words(const sw::SceneObject& o) {
    std::set<std::string> out;
    Split(o.name(), out);
    AddPictures(o, out, 0);
    return out;
}
