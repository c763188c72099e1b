#pragma once
// Makes sprite pictures off the frame: a worker thread reads a picture back from the picture
// store, or rasterises it and keeps it there, and hands it to the sprite cache when done. A
// sprite whose scale is being animated is drawn from its nearest picture meanwhile, so no
// frame waits for a rasteriser.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/Raster.h"

namespace sw {

class PictureStore;

class PictureMaker {
public:
    explicit PictureMaker(const PictureStore* store);
    ~PictureMaker();
    PictureMaker(const PictureMaker&) = delete;
    PictureMaker& operator=(const PictureMaker&) = delete;

    struct Order {
        int sprite;  // the sprite cache's id, handed back
        std::shared_ptr<const std::string> svg;
        std::uint64_t hash;
        int w, h;
    };
    struct Made {
        int sprite;
        Raster raster;
        bool opaque = false;
    };
    // Returns at once; the picture comes back through Collect.
    void Ask(Order order);
    // Moves the pictures finished since the last call into `out` (appended); failures come
    // back with an empty raster.
    void Collect(std::vector<Made>& out);
    // Waits until every order is made (tests).
    void Wait();
    // While paused (the app is in the background) no order is started; the one being made ends.
    void SetPaused(bool paused);

private:
    void Run();
    const PictureStore* store_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Order> orders_;
    std::vector<Made> made_;
    bool busy_ = false, stop_ = false, paused_ = false;
    std::thread worker_;
};

}  // namespace sw
