/*
 * Renders labels through SDL_ttf and keeps the results, evicting the least recently used. Get
 * opens the face, turns the wanted capital height into a font size, looks the label up and renders
 * it only on a miss. pictures_ and ages_ hold the same keys, and bytes_ is the sum of the kept
 * pictures, so all three must change together. A returned pointer lasts until a later Get or
 * DropUnused removes its picture.
 */
#include "platform/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/ContentSource.h"
#include "platform/sdl/SurfaceRaster.h"

namespace sw {

namespace {
constexpr std::size_t kMaxPictures = 400;
constexpr std::size_t kMaxBytes = 16u << 20;
constexpr std::size_t kMaxFontBytes = 8u << 20;
const std::string kRegular = "DejaVuSans.ttf", kBold = "DejaVuSans-Bold.ttf";
}  // namespace

TextCache::TextCache(const ContentSource& content, LogFn log) : content_(content), log_(std::move(log)) {
    if (TTF_Init() != 0) log_(std::string("text cannot be drawn: ") + TTF_GetError());
}

TextCache::~TextCache() {
    // Fonts must close before TTF_Quit, and before their Face goes, since each reads from its
    // face's data.
    for (auto& [name, face] : faces_)
        if (face.font) TTF_CloseFont(face.font);
    faces_.clear();
    if (TTF_WasInit()) TTF_Quit();  // counted: pairs with the constructor's TTF_Init
}

// Returns the face's single font set to px, loading the file on first use. A failed load marks the
// face broken, so later calls return nullptr without reading or logging again.
TTF_Font* TextCache::Open(const std::string& file, int px, Face*& face) {
    auto [it, fresh] = faces_.try_emplace(file);
    face = &it->second;
    if (fresh) {
        std::string why;
        auto got = content_.Read("fonts/" + file, face->data, kMaxFontBytes, why);
        if (got == ContentSource::Got::Ok && face->data.empty()) got = ContentSource::Got::Damaged;
        if (got != ContentSource::Got::Ok) {
            face->broken = true;
            face->data.clear();
            log_("font \"fonts/" + file + "\" could not be loaded: " +
                 (got == ContentSource::Got::Missing ? "no such file" : "cannot be read"));
            return nullptr;
        }
    }
    if (face->broken) return nullptr;
    if (face->font) {
        // Animated captions ask for many sizes: resize the one font rather than open more.
        if (face->px != px && TTF_SetFontSize(face->font, px) == 0) face->px = px;
        // When resizing fails the font keeps its former size, so nothing is returned rather than
        // text at the wrong size.
        return face->px == px ? face->font : nullptr;
    }
    // The bytes are not copied: face->data must stay unchanged while the font is open. The 1 below
    // hands the stream to SDL_ttf to close.
    SDL_RWops* mem = SDL_RWFromConstMem(face->data.data(), int(face->data.size()));
    TTF_Font* f = mem ? TTF_OpenFontRW(mem, 1, px) : nullptr;
    if (!f) {
        face->broken = true;
        log_("font \"fonts/" + file + "\" could not be loaded: " + TTF_GetError());
        return nullptr;
    }
    int minx, maxx, miny, maxy, adv;
    // Measures the height of H per pixel of font size: 47 at size 64 gives about 0.734. Without a
    // usable H the default ratio stays.
    if (TTF_GlyphMetrics32(f, 'H', &minx, &maxx, &miny, &maxy, &adv) == 0 && maxy > 0)
        face->capPerPx = float(maxy) / float(px);
    face->font = f;
    face->px = px;
    return f;
}

std::size_t TextCache::DropUnused(int& pictures) {
    const std::size_t before = bytes_;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (frame_ == 0 || it->second.lastUsed < frame_) {
            bytes_ -= it->second.picture.fill.bytes() + it->second.picture.outline.bytes();
            // The age entry goes first, as its iterator is stored in the slot erased next.
            ages_.erase(it->second.age);
            it = pictures_.erase(it);
            ++pictures;
        } else {
            ++it;
        }
    }
    return before - bytes_;
}

bool TextCache::Check(const std::string& font, bool bold) {
    Face* face = nullptr;
    return Open(font.empty() ? (bold ? kBold : kRegular) : font, 64, face) != nullptr;
}

const TextPicture* TextCache::Get(const std::string& text, const std::string& font, bool bold, float capPx,
                                  int outlinePx, int align) {
    // A named font overrides bold, which only chooses between the two defaults.
    const std::string& file = font.empty() ? (bold ? kBold : kRegular) : font;
    Face* face = nullptr;
    // The cap ratio is known once the face is open at any size.
    if (!Open(file, 64, face)) return nullptr;
    // Capitals 73 pixels high at a ratio of 0.73 need size 100; the outline is then held to at
    // most 33.
    int px = std::clamp(int(std::lround(capPx / face->capPerPx)), 4, 512);
    outlinePx = std::clamp(outlinePx, 0, px / 3);
    auto it = pictures_.find(
        std::tuple<std::string_view, std::string_view, int, int, int>{text, file, px, outlinePx, align});
    if (it != pictures_.end()) {
        // Splicing moves the node to the front without invalidating the iterator kept in the slot.
        ages_.splice(ages_.begin(), ages_, it->second.age);
        it->second.lastUsed = frame_;
        return &it->second.picture;
    }
    Key key{text, file, px, outlinePx, align};
    // The call above left the font at 64, so it is set to the real size before rendering.
    TTF_Font* f = Open(file, px, face);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                               : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                           : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 breaks lines only at newlines.
    SDL_Surface* fill = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
    if (!fill) return nullptr;
    TextPicture pic;
    ++picturesMade_;
    SurfaceToRaster(fill, pic.fill, fill->w, fill->h);
    SDL_FreeSurface(fill);
    if (outlinePx > 0) {
        TTF_SetFontOutline(f, outlinePx);
        if (SDL_Surface* o = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0)) {
            SurfaceToRaster(o, pic.outline, o->w, o->h);
            SDL_FreeSurface(o);
        }
        // The font is shared by later labels, whose fills would otherwise be rendered with this
        // outline.
        TTF_SetFontOutline(f, 0);
    }
    pic.outlinePx = outlinePx;
    pic.ascent = TTF_FontAscent(f);
    pic.lineSkip = TTF_FontLineSkip(f);
    ages_.push_front(key);
    auto& slot = pictures_[key];
    slot.picture = std::move(pic);
    slot.age = ages_.begin();
    slot.lastUsed = frame_;
    bytes_ += slot.picture.fill.bytes() + slot.picture.outline.bytes();
    // The newest picture is at the front and the last entry is never evicted, so the slot returned
    // below survives even if it alone exceeds the byte limit.
    while ((pictures_.size() > kMaxPictures || bytes_ > kMaxBytes) && ages_.size() > 1) {
        auto old = pictures_.find(ages_.back());
        bytes_ -= old->second.picture.fill.bytes() + old->second.picture.outline.bytes();
        pictures_.erase(old);
        ages_.pop_back();
    }
    return &slot.picture;
}

}  // namespace sw
