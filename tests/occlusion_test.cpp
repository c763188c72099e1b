// Nothing the player must see or touch hides under something drawn after it: the banner's
// place at the top, the celebration ribbons and the next buttons. Checked at every gallery
// moment and every few seconds of a whole round played by the built-in player.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/Gallery.h"
#include "app/Looks.h"
#include "app/Player.h"
#include "app/PlayerSight.h"
#include "platform/BackendFactory.h"
#include "platform/Engine.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/components/ClippedSprite.h"
#include "platform/components/RawImage.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextLabel.h"
#include "platform/components/ToolkitSprite.h"
#include "platform/components/UIImage.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/SpriteCache.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// The banner's place: the banner the content asks for (the standard size, top centre) as the
// simulated network draws it, 4 x 0.625 units on every screen (it scales with the view the
// camera letterboxes to 16 x 10), and a margin for its shadow and for the player's eye.
constexpr float kBannerWidth = 4.0f + 2 * 0.25f, kBannerHeight = 0.625f + 0.05f;
// A share of a rectangle that may be covered: rounded corners and soft edges of sprites
// whose box is a little larger than what they show.
constexpr float kShare = 0.12f;
constexpr int kBannerOrder = 29000;  // the banner's sorting order; full-screen ads draw above it

// Overlaps that are meant, with why.
struct Allowed {
    const char* what;
    const char* over;
    const char* why;
};
const Allowed kAllowed[] = {
    {"Lotion", "Banner",
     "the tip of a top-shelf bottle in step 1 reaches the banner's edge; moving the shelf "
     "changes the recorded sessions in tests/fixtures/replay"},
    {"ShavingFoam", "Banner", "as Lotion, its neighbour on the shelf"},
    {"*", "TaskRibbon", "step 1's task card is shown before the items can be taken and leaves first"},
    {"*", "Rotate",
     "the showcase's motion page spins a next button as a demo; the page covers the one below"},
};

// Seen though never touched: step 2's mixer shows its control panel while it stirs.
const std::set<std::string> kMustSee = {"Mixer"};

struct Rect {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    float area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
    void Add(const Rect& r) {
        if (r.empty()) return;
        x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0), x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
    }
    float Covered(const Rect& by) const {
        Rect i{std::max(x0, by.x0), std::max(y0, by.y0), std::min(x1, by.x1), std::min(y1, by.y1)};
        return area() > 0 ? i.area() / area() : 0;
    }
};

// An object's box in world units: its local box through its transform.
Rect BoxOf(const sw::SceneObject& o, float x0, float y0, float x1, float y1) {
    Rect r;
    for (sw::Vec3 c : {sw::Vec3{x0, y0, 0}, sw::Vec3{x1, y0, 0}, sw::Vec3{x0, y1, 0}, sw::Vec3{x1, y1, 0}}) {
        sw::Vec3 w = o.TransformPoint(c);
        r.x0 = std::min(r.x0, w.x), r.x1 = std::max(r.x1, w.x), r.y0 = std::min(r.y0, w.y),
        r.y1 = std::max(r.y1, w.y);
    }
    return r;
}

// What is drawn this frame, per object: its box, its place in the drawing order, its order.
class Screen {
public:
    explicit Screen(const std::string& assets) : assets_(assets) {}

    struct Drawn {
        Rect box;
        std::size_t first = ~std::size_t(0), last = 0;  // draw indices
        int order = 0;                                  // highest sorting order
        bool text = false;
    };

    void Look(const sw::Engine& engine) {
        drawn_.clear();
        sw::DrawList list;
        list.Build(engine);
        for (std::size_t i = 0; i < list.items().size(); ++i) {
            const sw::DrawItem& it = list.items()[i];
            if (it.kind == sw::DrawKind::Particles || it.kind == sw::DrawKind::Mesh) continue;
            const sw::SceneObject& o = it.component->object();
            Rect r = ItemBox(it, o);
            if (r.empty()) continue;
            Drawn& d = drawn_[&o];
            d.box.Add(r);
            d.first = std::min(d.first, i), d.last = std::max(d.last, i);
            d.order = std::max(d.order, it.order);
            d.text = d.text || it.kind == sw::DrawKind::Text;
        }
    }
    const std::map<const sw::SceneObject*, Drawn>& drawn() const { return drawn_; }

private:
    sw::Vec2 SpriteSize(const std::string& path) {
        auto [it, fresh] = sizes_.try_emplace(path);
        if (fresh) {
            std::ifstream f(assets_ + "/" + path);
            std::stringstream s;
            s << f.rdbuf();
            float w = 0, h = 0;
            if (sw::SpriteCache::SvgSize(s.str(), w, h)) it->second = {w / 100, h / 100};
        }
        return it->second;
    }
    Rect SpriteBox(const sw::SceneObject& o, const std::string& path) {
        sw::Vec2 s = SpriteSize(path);
        return BoxOf(o, -s.x / 2, -s.y / 2, s.x / 2, s.y / 2);
    }
    Rect ItemBox(const sw::DrawItem& it, const sw::SceneObject& o) {
        switch (it.kind) {
            case sw::DrawKind::Sprite:
                return SpriteBox(o, static_cast<const sw::SpriteRenderer*>(it.component)->sprite);
            case sw::DrawKind::Toolkit: {
                auto* s = static_cast<const sw::ToolkitSprite*>(it.component);
                if (s->tiled)
                    return BoxOf(o, -s->dimensions.x / 2, -s->dimensions.y / 2, s->dimensions.x / 2,
                                 s->dimensions.y / 2);
                return SpriteBox(o, s->sprite);
            }
            case sw::DrawKind::Clipped: {
                auto* s = static_cast<const sw::ClippedSprite*>(it.component);
                sw::Vec2 z = SpriteSize(s->sprite);
                float x0 = -z.x / 2 + s->clipRect.x * z.x, y0 = -z.y / 2 + s->clipRect.y * z.y;
                return BoxOf(o, x0, y0, x0 + s->clipRect.width * z.x, y0 + s->clipRect.height * z.y);
            }
            case sw::DrawKind::Image:
                return SpriteBox(o, static_cast<const sw::UIImage*>(it.component)->sprite);
            case sw::DrawKind::RawImage: {
                auto* s = static_cast<const sw::RawImage*>(it.component);
                return BoxOf(o, -s->size.x / 2, -s->size.y / 2, s->size.x / 2, s->size.y / 2);
            }
            case sw::DrawKind::Text: {
                // The UI font's capitals: about 0.6 of the cap height wide, lines a little taller.
                auto* t = static_cast<const sw::TextLabel*>(it.component);
                float w = 0.6f * t->size * float(t->text.size()), h = 1.3f * t->size;
                float left = t->align == "left" ? 0 : t->align == "right" ? -w : -w / 2;
                return BoxOf(o, left, -h / 2, left + w, h / 2);
            }
            default:
                return {};
        }
    }

    std::string assets_;
    std::map<std::string, sw::Vec2> sizes_;
    std::map<const sw::SceneObject*, Drawn> drawn_;
};

bool Within(const sw::SceneObject* o, const sw::SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

bool Touchable(const sw::SceneObject& o) {
    auto* b = o.GetComponent<sw::Button>();
    auto* c = o.GetComponent<sw::BoxCollider>();
    return (b && b->enabled() && c && c->enabled()) || PlayerSight::Draggable(o);
}

// Covers what is drawn before it: a ribbon (with its words) or a next button.
bool Coverer(const sw::SceneObject& o) {
    std::set<std::string> words;
    Looks::Split(o.name(), words);
    if (auto* r = o.GetComponent<sw::SpriteRenderer>()) Looks::Split(r->sprite, words);
    return words.count("ribbon") || words.count("next");
}

bool IsAllowed(const std::string& what, const std::string& over) {
    for (const Allowed& a : kAllowed)
        if ((std::string(a.what) == "*" || what == a.what) && (std::string(a.over) == "*" || over == a.over))
            return true;
    return false;
}

// What is covered this frame, one line each.
std::vector<std::string> Check(sw::Engine& engine, Screen& screen) {
    screen.Look(engine);
    PlayerSight sight(engine);
    sight.Look();
    std::set<const sw::SceneObject*> pointed(sight.pointedAt().begin(), sight.pointedAt().end());
    std::vector<const sw::SceneObject*> coverers;
    for (auto& [o, d] : screen.drawn())
        if (Coverer(*o)) coverers.push_back(o->parent() && Coverer(*o->parent()) ? o->parent() : o);
    const sw::Camera& cam = engine.camera();
    float unit = cam.orthographicSize / 5, top = cam.position.y + cam.orthographicSize;
    Rect banner{cam.position.x - kBannerWidth / 2 * unit, top - kBannerHeight * unit,
                cam.position.x + kBannerWidth / 2 * unit, top + 1};
    std::vector<std::string> found;
    for (auto& [o, d] : screen.drawn()) {
        bool arrow = o->name().rfind("Arrow", 0) == 0;
        bool must =
            d.text || pointed.count(o) || Touchable(*o) || arrow || Coverer(*o) || kMustSee.count(o->name());
        if (!must) continue;
        auto report = [&](const std::string& over, float share) {
            if (share <= kShare || IsAllowed(o->name(), over)) return;
            std::ostringstream s;
            s << o->name() << " " << int(share * 100) << " % under " << over;
            found.push_back(s.str());
        };
        if (d.order < kBannerOrder)
            report("Banner", d.box.Covered(banner));
        else
            report("Banner", 0);
        if (Coverer(*o)) continue;  // a ribbon only has to stay clear of the banner
        for (const sw::SceneObject* c : coverers) {
            if (Within(o, c) || Within(c, o)) continue;
            Rect box;
            std::size_t first = ~std::size_t(0);
            for (auto& [p, pd] : screen.drawn())
                if (Within(p, c)) box.Add(pd.box), first = std::min(first, pd.first);
            if (first > d.last) report(c->name(), d.box.Covered(box));
        }
    }
    return found;
}

// One whole round as the gallery takes it, checked at each picture and every 2.5 s between.
TEST(Occlusion, NothingThePlayerNeedsIsCoveredInAWholeRound) {
    fs::path dir = fs::temp_directory_path() / ("sw_occlusion_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(SW_SOURCE_DIR) / "docs/gallery/shots.txt", dir / "shots.txt");

    sw::EngineConfig cfg;
    cfg.headless = true;
    cfg.assetsDir = SW_ASSETS_DIR;
    cfg.seed = 1;
    cfg.memoryMb = 4096;
    sw::BackendOptions bo;
    bo.headless = true;
    bo.width = 800, bo.height = 500;
    sw::Engine engine(cfg, sw::CreateBackend(bo));
    engine.setInputOverride(true);
    Player player(engine);
    Gallery gallery(engine, dir.string());
    ASSERT_TRUE(gallery.ok()) << gallery.error();
    std::string moment;
    auto galleryLog = engine.onLog;
    engine.onLog = [&](const std::string& line) {
        if (galleryLog) galleryLog(line);
        if (line.rfind("gallery: ", 0) == 0 && line.find(".png") != std::string::npos)
            moment = line.substr(9);
    };
    Screen screen(SW_ASSETS_DIR);
    std::map<std::string, std::string> faults;  // first moment of each fault
    int checks = 0, pictures = 0;
    float nextCheck = 0;
    ASSERT_TRUE(engine.LoadSceneNow(engine.buildList()[0]));
    while (!engine.quitRequested() && engine.time() < 1200) {
        gallery.BeforeFrame();
        if (!gallery.holdsPlayer()) player.Tick();
        ASSERT_FALSE(player.stuck()) << player.stuckReason();
        engine.Step();
        gallery.AfterFrame();
        bool picture = !moment.empty();
        if (!picture && engine.time() < nextCheck) continue;
        if (!picture) nextCheck = engine.time() + 2.5f;
        std::string when = engine.sceneName() + " at " + std::to_string(engine.time()) +
                           (picture ? " (" + moment + ")" : "");
        pictures += picture;
        moment.clear();
        ++checks;
        for (auto& f : Check(engine, screen)) faults.try_emplace(f, when);
    }
    EXPECT_TRUE(gallery.Finish()) << gallery.error();
    EXPECT_GE(pictures, 30);
    std::string all;
    for (auto& [f, when] : faults) all += "  " + f + "  [" + when + "]\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " overlaps in " << checks << " looks:\n" << all;
    engine.onLog = nullptr;
    fs::remove_all(dir);
}

// The showcase's pages: the title and every label stay clear of the banner.
TEST(Occlusion, ShowcasePagesKeepTheBannerPlaceClear) {
    swtest::Harness h;
    ASSERT_TRUE(h.Load("showcase"));
    Screen screen(SW_ASSETS_DIR);
    std::set<std::string> found;
    for (int page = 0; page < 2; ++page) {
        for (int i = 0; i < 6; ++i) {
            h.Run(0.5f);
            for (auto& f : Check(h.engine(), screen)) found.insert(f);
        }
        h.TapObject("MotionButton");
    }
    std::string all;
    for (auto& f : found) all += "  " + f + "\n";
    EXPECT_TRUE(found.empty()) << all;
}

// The check itself sees a next button over a button, and the banner over a label.
TEST(Occlusion, TheCheckSeesACoveredButtonAndLabel) {
    swtest::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"objects": [
      {"name": "Dial", "position": [3, 0, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/common/btn_ok.svg", "sortingOrder": 10},
        {"type": "BoxCollider", "size": [2.2, 0.9, 1]}, {"type": "Button"}]},
      {"name": "NextBtn", "position": [3.2, 0, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/common/btn_next.svg", "sortingOrder": 120}]},
      {"name": "Sign", "position": [0, 4.6, 0], "components": [
        {"type": "TextLabel", "text": "SLIME BASE", "size": 0.4, "sortingOrder": 5}]},
      {"name": "Floor", "position": [-4, -3, 0], "components": [
        {"type": "TextLabel", "text": "in the clear", "size": 0.4, "sortingOrder": 5}]}
    ]})"));
    h.Frames(1);
    Screen screen(SW_ASSETS_DIR);
    auto found = Check(h.engine(), screen);
    std::string all;
    for (auto& f : found) all += f + "\n";
    ASSERT_EQ(found.size(), 2u) << all;
    EXPECT_NE(all.find("Dial "), std::string::npos) << all;
    EXPECT_NE(all.find("under NextBtn"), std::string::npos) << all;
    EXPECT_NE(all.find("Sign 100 % under Banner"), std::string::npos) << all;
}

}  // namespace
