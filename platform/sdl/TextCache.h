#pragma once
// Text labels drawn with SDL_ttf: each distinct (text, font, size, outline) is rendered once
// into a fill picture and an outline picture, so each takes its own colour when drawn.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "platform/render/Raster.h"

typedef struct _TTF_Font TTF_Font;

namespace sw {

class ContentSource;

struct TextPicture {
    Raster fill, outline;  // white, tinted when drawn; outline is empty without one
    int outlinePx = 0;
    int ascent = 0;  // pixels from the fill picture's top to the first baseline
    int lineSkip = 0;
};

class TextCache {
public:
    using LogFn = std::function<void(const std::string&)>;
    TextCache(const ContentSource& content, LogFn log);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `font` is a file under assets/fonts (empty: the default); capPx the height of capitals.
    // Nullptr when the font is unusable (logged once) or the text renders empty.
    const TextPicture* Get(const std::string& text, const std::string& font, bool bold, float capPx,
                           int outlinePx, int align);
    // Opens the font without drawing (headless frames): a bad file is reported when first named.
    bool Check(const std::string& font, bool bold);
    std::size_t bytes() const { return bytes_; }
    // A frame is being drawn: what it asks for counts as drawn in the latest frame.
    void BeginFrame() { ++frame_; }
    // Memory is short: drops every picture not drawn in the latest frame (all of them while
    // nothing was drawn). Returns the bytes freed and adds the pictures dropped to `pictures`.
    std::size_t DropUnused(int& pictures);
    int picturesMade() const { return picturesMade_; }

private:
    struct Face {
        std::string data;  // the font file, which SDL_ttf reads from memory
        float capPerPx = 0.73f;
        bool broken = false;
        TTF_Font* font = nullptr;  // one per face, set to each size as needed
        int px = 0;
    };
    TTF_Font* Open(const std::string& file, int px, Face*& face);
    using Key = std::tuple<std::string, std::string, int, int, int>;
    struct Slot {
        TextPicture picture;
        std::list<Key>::iterator age;
        std::uint64_t lastUsed = 0;
    };
    const ContentSource& content_;
    LogFn log_;
    std::unordered_map<std::string, Face> faces_;
    // Looked up by views of the label's own strings, so a frame builds no key strings. Both
    // sides are compared as views: clang cannot compare a tuple of strings with one of views.
    struct KeyOrder {
        using is_transparent = void;
        using View = std::tuple<std::string_view, std::string_view, int, int, int>;
        static View AsView(const Key& k) {
            return {std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k), std::get<4>(k)};
        }
        static const View& AsView(const View& v) { return v; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return AsView(a) < AsView(b);
        }
    };
    std::map<Key, Slot, KeyOrder> pictures_;
    std::list<Key> ages_;  // most recent first
    std::size_t bytes_ = 0;
    int picturesMade_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace sw
