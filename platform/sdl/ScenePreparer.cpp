/*
 * Runs a queue of jobs on one worker thread that put SVG pictures into the store. A scene job
 * first gathers its JSON and included parts, flattens the objects into nodes and derives a world
 * scale for each sprite; a job with its own sprite list skips that. PrepareNow then works out two
 * pixel sizes per sprite and rasterises those the store lacks. One mutex guards the queue, the
 * flags and the counter, and is let go while a job runs, so callers can queue or pause meanwhile.
 */
#include "platform/sdl/ScenePreparer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/ContentSource.h"
#include "platform/Value.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/SvgRaster.h"

namespace sw {

namespace {

constexpr std::size_t kMaxFileBytes = 4u << 20;

bool ReadFile(const ContentSource& content, const std::string& name, std::string& out) {
    std::string why;
    return content.Read(name, out, kMaxFileBytes, why) == ContentSource::Got::Ok;
}

float Number(const Value* v, float fallback) {
    return v && v->isNumber() ? float(v->asNumber()) : fallback;
}

// Points into the parsed parts, so the vector holding them must be complete and stay put for as
// long as nodes are in use.
struct Node {
    const Value* object;
    std::string parent;  // by name, when the object names one
    int parentIndex = -1;
};

void Collect(const Value& objects, int parent, std::vector<Node>& nodes) {
    if (!objects.isArray()) return;
    for (const Value& o : objects.asArray()) {
        if (!o.isObject()) continue;
        Node n{&o, {}, parent};
        if (const Value* p = o.find("parent"); p && p->isString()) n.parent = p->asString();
        nodes.push_back(n);
        // An index, not a reference: the recursion below pushes more nodes and may move the
        // vector's storage.
        int self = int(nodes.size()) - 1;
        if (const Value* ch = o.find("children")) Collect(*ch, self, nodes);
    }
}

// Included parts go into `parts` before the file that names them, and an include that cannot be
// read is passed over. Depths 0 to 4 are read, which also ends files that include each other in a
// circle.
bool LoadParts(const ContentSource& content, const std::string& file, int depth, std::vector<Value>& parts) {
    std::string text, err;
    Value root;
    if (depth > 4 || !ReadFile(content, "scenes/" + file, text) || !Value::ParseJson(text, root, err))
        return false;
    if (const Value* inc = root.find("include"); inc && inc->isArray())
        for (const Value& f : inc->asArray())
            if (f.isString() && f.asString().find("..") == std::string::npos)
                LoadParts(content, f.asString(), depth + 1, parts);
    parts.push_back(std::move(root));
    return true;
}

}  // namespace

// The worker starts inside the initialiser list; worker_ is declared last in the class so that the
// mutex, queue and flags exist before Run touches them.
ScenePreparer::ScenePreparer(const ContentSource& content, const PictureStore& store)
    : content_(content), store_(store), worker_([this] { Run(); }) {}

ScenePreparer::~ScenePreparer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Queued jobs are dropped; one under way gives up before its next sprite, and join waits
        // for that.
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void ScenePreparer::Prepare(const std::string& scene, float pxPerUnit, bool hold) {
    if (!store_.enabled() || scene.empty() || !(pxPerUnit > 0)) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({scene, pxPerUnit, hold, {}});
    }
    wake_.notify_one();
}

void ScenePreparer::PrepareSprites(std::vector<Request> sprites, float pxPerUnit) {
    if (!store_.enabled() || sprites.empty() || !(pxPerUnit > 0)) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({{}, pxPerUnit, true, std::move(sprites)});
    }
    wake_.notify_one();
}

void ScenePreparer::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough, as Run takes a job off before working on it. While paused with
    // jobs queued this goes on waiting.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

int ScenePreparer::prepared() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return prepared_;
}

void ScenePreparer::SetPaused(bool paused) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        paused_ = paused;
    }
    wake_.notify_all();
}

void ScenePreparer::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || (!paused_ && !jobs_.empty()); });
        if (stop_) {
            // SDL keeps its error text per thread; a thread it did not make must hand it back.
            SDL_TLSCleanup();
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, so Wait cannot see an empty queue and an idle worker
        // in between.
        busy_ = true;
        lock.unlock();
        PrepareNow(job);
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

bool ScenePreparer::SpritesOf(const std::string& scene, std::vector<Request>& out) const {
    std::vector<Value> parts;
    if (!LoadParts(content_, scene + ".json", 0, parts)) return false;
    std::vector<Node> nodes;
    for (const Value& p : parts)
        if (const Value* objs = p.find("objects")) Collect(*objs, -1, nodes);
    std::unordered_map<std::string, int> byName;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (const Value* n = nodes[i].object->find("name"); n && n->isString())
            byName.emplace(n->asString(), int(i));
    // A parent given by name replaces the one from nesting; a name not found leaves nesting in
    // force.
    for (Node& n : nodes)
        if (!n.parent.empty())
            if (auto it = byName.find(n.parent); it != byName.end()) n.parentIndex = it->second;
    // World scale: the product of the scales up the parent chain.
    auto worldScale = [&](int i) {
        // Own scale 0.5 by 0.5 under a parent of 2 by 3 gives 1 by 1.5, so 1.5 is returned. The
        // guard of 64 steps ends a chain of parents that loops.
        float sx = 1, sy = 1;
        for (int guard = 0; i >= 0 && guard < 64; ++guard) {
            if (const Value* s = nodes[std::size_t(i)].object->find("scale");
                s && s->isArray() && s->asArray().size() >= 2) {
                sx *= std::fabs(Number(&s->asArray()[0], 1));
                sy *= std::fabs(Number(&s->asArray()[1], 1));
            }
            i = nodes[std::size_t(i)].parentIndex;
        }
        return std::max(sx, sy);
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Value* comps = nodes[i].object->find("components");
        if (!comps || !comps->isArray()) continue;
        for (const Value& c : comps->asArray()) {
            const Value* type = c.find("type");
            const Value* sprite = c.find("sprite");
            if (!type || !type->isString() || !sprite || !sprite->isString()) continue;
            const std::string& t = type->asString();
            const std::string& path = sprite->asString();
            if (path.size() < 4 || path.compare(path.size() - 4, 4, ".svg") != 0) continue;
            if (t == "ParticleSystem")
                out.push_back(
                    {path, 1, true, Number(c.find("startSize"), 0.3f), Number(c.find("endSize"), 0.05f)});
            else if (t == "SpriteRenderer" || t == "ToolkitSprite" || t == "ClippedSprite" || t == "UIImage")
                out.push_back({path, worldScale(int(i)), false, 0, 0});
        }
    }
    return true;
}

void ScenePreparer::PrepareNow(const Job& job) {
    std::vector<Request> wanted = job.sprites;
    // A next scene's pictures take the place of an earlier one's.
    if (job.hold && job.sprites.empty()) store_.LetGo();
    if (wanted.empty() && !SpritesOf(job.scene, wanted)) return;
    std::unordered_set<std::string> done;
    std::string data;
    Raster picture;
    for (const Request& r : wanted) {
        {
            // Asked once per sprite, with the mutex free during the work, so a pause or stop lets
            // the sprite under way finish its sizes.
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !paused_; });
            if (stop_) return;
        }
        if (!ReadFile(content_, r.sprite, data)) continue;
        float w = 0, h = 0;
        if (!SpriteCache::SvgSize(data, w, h)) continue;
        Vec2 size{w / 100.0f, h / 100.0f};
        std::uint64_t hash = ContentHash(data);
        // The sizes the sprite cache will ask for: its first small picture, and the drawn one
        // (for particles: sized for the largest, as the renderer does).
        float drawn = job.pxPerUnit * r.scale;
        if (r.particle) {
            float shrink = r.startSize > 0 ? r.endSize / r.startSize : 1.0f;
            // With 100 pixels a unit, start 0.3, end 0.05 and a 50 by 50 SVG (0.5 units), this is
            // 100 x 0.3 x 1.3 x 1 / 0.5 = 78 pixels a unit, 39 across.
            drawn = job.pxPerUnit * r.startSize * 1.3f * std::max(1.0f, shrink) / std::max(size.x, size.y);
        }
        // A 512 by 256 SVG gets 100 x 0.5 = 50 pixels a unit for the small picture, 256 pixels
        // along its longer side; one within 256 units keeps 100.
        float sizes[2] = {100.0f * std::min(1.0f, 256.0f / std::max(w, h)), drawn};
        for (float ppu : sizes) {
            int pw, ph;
            SvgPictureSize(size, ppu, pw, ph);
            if (!done.insert(r.sprite + "@" + std::to_string(pw) + "x" + std::to_string(ph)).second) continue;
            bool opaque = false;
            if (store_.Has(hash, pw, ph)) {
                if (job.hold && store_.Read(hash, pw, ph, picture, opaque))
                    store_.Hold(hash, pw, ph, std::move(picture), opaque);
                continue;
            }
            if (!RasteriseSvg(data, pw, ph, picture)) continue;
            opaque = RasterOpaque(picture);
            // Written before it is held, because Hold takes the raster over and leaves `picture`
            // to be filled anew.
            store_.Write(hash, pw, ph, picture, opaque);
            if (job.hold) store_.Hold(hash, pw, ph, std::move(picture), opaque);
            std::lock_guard<std::mutex> lock(mutex_);
            ++prepared_;
        }
    }
}

}  // namespace sw
