#pragma once
// Sprites by path: SVGs are rasterised through SDL_image at the size they are drawn at and
// kept (a few sizes per sprite, least recently used go first); PNGs are decoded once.
// A file that is missing or cannot be read is logged once and draws nothing.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Raster.h"
#include "platform/sdl/PictureMaker.h"

namespace sw {

class ContentSource;
class PictureStore;

class SpriteCache {
public:
    using LogFn = std::function<void(const std::string&)>;
    SpriteCache(const ContentSource& content, LogFn log);

    // Entry for a sprite path; -1 when the file cannot be used. `hint` is a cached id
    // from an earlier call (checked against the path, so a changed sprite is looked up anew).
    int Find(const std::string& path, int hint = -1);
    // Size in world units (100 SVG units or PNG pixels per unit).
    Vec2 size(int id) const { return entries_[std::size_t(id)].size; }
    // A picture for drawing at `pxPerUnit` screen pixels per world unit; sets the picture's own
    // pixels per unit (which may differ a little when an exact size is not yet made).
    const Raster* Get(int id, float pxPerUnit, float& rasterPxPerUnit);

    // Pictures rasterised once are kept there and read back from there (nullptr: none).
    void SetStore(const PictureStore* store) { store_ = store; }
    // New sizes of a sprite being scaled are made there, off the frame (nullptr: in the frame,
    // within a budget of pixels per frame).
    void SetMaker(PictureMaker* maker) { maker_ = maker; }

    // Without a limit every picture is made at its exact size now near ones too (screenshots).
    void BeginFrame(bool unlimited = false);
    // True when `picture` (from Get) covers every one of its pixels fully.
    bool Opaque(int id, const Raster* picture) const;
    std::size_t bytes() const { return bytes_; }
    // Memory is short: drops every picture not drawn in the latest frame (all of them while
    // nothing was drawn); the sprites stay known and make them again when drawn. Returns the
    // bytes freed and adds the pictures dropped to `pictures`.
    std::size_t DropUnused(int& pictures);
    int rasterisations() const { return rasterisations_; }
    // Changes whenever a picture is made (rasterised or read back): what was drawn may differ.
    int picturesMade() const { return picturesMade_; }

    // Width and height of an SVG document from its root element (width/height, else viewBox).
    static bool SvgSize(const std::string& text, float& w, float& h);

private:
    struct Level {
        float pxPerUnit = 0;
        Raster raster;
        std::uint64_t lastUsed = 0;
        bool opaque = false;  // every pixel fully covered
    };
    struct Entry {
        std::string path;
        bool svg = false;
        bool broken = false;
        std::shared_ptr<const std::string> data;  // the SVG text, kept for re-rasterising
        std::uint64_t hash = 0;                   // of data, naming its pictures in the store
        Vec2 size;
        // A list: a picture handed out stays where it is until the next frame, whatever
        // sizes are made or dropped meanwhile (a frame's draw list refers to them).
        std::list<Level> levels;
        bool asked = false;  // a size is being made off the frame
    };
    int Load(const std::string& path);
    bool Rasterise(Entry& e, float pxPerUnit, Level& out);
    void Evict();
    void Retire(Entry& e, std::list<Level>::iterator level);
    void Adopt();
    void AddLevel(Entry& e, Level l);
    void Trim();

    const ContentSource& content_;
    LogFn log_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> byPath_;
    std::uint64_t frame_ = 0;
    std::size_t bytes_ = 0;
    long budget_ = 0;     // pixels that may still be rasterised this frame
    bool exact_ = false;  // this frame makes every picture at its exact size
    int rasterisations_ = 0;
    int picturesMade_ = 0;
    const PictureStore* store_ = nullptr;
    PictureMaker* maker_ = nullptr;
    std::vector<PictureMaker::Made> made_;  // kept for its memory
    std::list<Level> retired_;              // dropped this frame, freed at the next
};

}  // namespace sw
