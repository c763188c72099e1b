/*
 * Runs one worker thread that takes orders in turn and leaves finished pictures in made_ until
 * Collect moves them out. One mutex guards the queues and flags; Run gives it up while a picture
 * is being made, so Ask and Collect do not wait for the rasteriser.
 */
#include "platform/sdl/PictureMaker.h"

#include <SDL.h>

#include "platform/sdl/SvgRaster.h"

namespace sw {

// worker_ is the last member declared, so the rest is ready when Run starts.
PictureMaker::PictureMaker(const PictureStore* store) : store_(store), worker_([this] { Run(); }) {}

// Orders not yet started are dropped; one being made is finished first, since join waits for it.
PictureMaker::~PictureMaker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        orders_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void PictureMaker::Ask(Order order) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        orders_.push_back(std::move(order));
    }
    wake_.notify_one();
}

void PictureMaker::Collect(std::vector<Made>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Made& m : made_) out.push_back(std::move(m));
    made_.clear();
}

void PictureMaker::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return orders_.empty() && !busy_; });
}

void PictureMaker::SetPaused(bool paused) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        paused_ = paused;
    }
    wake_.notify_all();
}

void PictureMaker::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || (!paused_ && !orders_.empty()); });
        if (stop_) {
            // SDL keeps its error text per thread; a thread it did not make must hand it back.
            SDL_TLSCleanup();
            return;
        }
        Order order = std::move(orders_.front());
        orders_.pop_front();
        // Set under the same lock as the pop, or Wait could see no orders while a picture is still
        // being made.
        busy_ = true;
        lock.unlock();
        Made m{order.sprite, {}, false};
        bool rasterised = false;
        if (!StoredOrRasterised(store_, order.hash, *order.svg, order.w, order.h, m.raster, m.opaque,
                                rasterised))
            m.raster = Raster{};
        lock.lock();
        made_.push_back(std::move(m));
        busy_ = false;
        if (orders_.empty()) idle_.notify_all();
    }
}

}  // namespace sw
