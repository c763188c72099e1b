#pragma once
#include <memory>

#include "app/Recording.h"
#include "platform/Backend.h"

// Stands in for the device during a replay: each frame's input, screen size and window close
// come from the recording; drawing, screenshots and sound go to the offscreen backend inside.
class ReplayBackend : public sw::Backend {
public:
    ReplayBackend(std::unique_ptr<sw::Backend> inner, std::shared_ptr<const Recording> recording);

    bool Init(sw::Engine& engine) override;
    void PollEvents(sw::InputState& in, bool& quit) override;
    void Render(sw::Engine& engine) override { inner_->Render(engine); }
    bool SaveScreenshot(const std::string& path) override { return inner_->SaveScreenshot(path); }
    bool CaptureFrame(sw::Image& out) override { return inner_->CaptureFrame(out); }
    double Now() const override { return inner_->Now(); }
    int PlaySound(const sw::AudioSource& src) override { return inner_->PlaySound(src); }
    void StopSound(int voice) override { inner_->StopSound(voice); }
    bool IsPlaying(int voice) const override { return inner_->IsPlaying(voice); }
    void SetMuted(bool muted) override { inner_->SetMuted(muted); }
    void SetCursorVisible(bool on) override { inner_->SetCursorVisible(on); }
    void ScreenSize(int& w, int& h) const override { w = width_, h = height_; }

private:
    std::unique_ptr<sw::Backend> inner_;
    std::shared_ptr<const Recording> recording_;
    sw::Engine* engine_ = nullptr;
    std::size_t next_ = 0;
    int width_, height_;
};
