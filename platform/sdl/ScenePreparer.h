#pragma once
// Prepares a scene's art before the scene is shown: a worker thread reads the scene file (and
// the parts it includes), works out the size every SVG sprite will be drawn at from the objects'
// scales and the camera's pixels per unit, and rasterises what the picture store lacks into
// it. The scene's first frame then reads its pictures back instead of rasterising them.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/PictureStore.h"

namespace sw {

class ContentSource;

class ScenePreparer {
public:
    ScenePreparer(const ContentSource& content, const PictureStore& store);
    ~ScenePreparer();
    ScenePreparer(const ScenePreparer&) = delete;
    ScenePreparer& operator=(const ScenePreparer&) = delete;

    // Queues a scene by name; returns at once. With `hold`, its pictures are also held in
    // memory (letting go of those held for an earlier scene), for a scene that shows next.
    void Prepare(const std::string& scene, float pxPerUnit, bool hold = false);
    // Waits until everything queued is prepared (tests and benchmarks).
    void Wait();
    int prepared() const;  // pictures rasterised so far
    // While paused (the app is in the background) nothing more is prepared; the picture being
    // made ends.
    void SetPaused(bool paused);

    struct Request {
        std::string sprite;  // path under assets/
        float scale;         // the largest world scale it is drawn at (1 = 100 SVG units a world unit)
        bool particle;       // a particle system's sprite: sized for its largest particles
        float startSize, endSize;
    };
    // Queues sprites drawn outside any scene file; their pictures are held in memory too.
    void PrepareSprites(std::vector<Request> sprites, float pxPerUnit);
    // The SVG sprites a scene file draws (objects active or not); false if the file is unreadable.
    bool SpritesOf(const std::string& scene, std::vector<Request>& out) const;

private:
    struct Job {
        std::string scene;
        float pxPerUnit;
        bool hold;
        std::vector<Request> sprites;  // instead of a scene's
    };
    void Run();
    void PrepareNow(const Job& job);

    const ContentSource& content_;
    const PictureStore& store_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false, stop_ = false, paused_ = false;
    int prepared_ = 0;
    std::thread worker_;
};

}  // namespace sw
