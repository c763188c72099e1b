#pragma once
// Audio sources on SDL_mixer. Without a device (headless, or when none opens) voices are
// kept on the game clock for the length of their sound, so the game behaves the same and
// missing sound files are still reported.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace sw {

class AudioSource;
class ContentSource;

class AudioMixer {
public:
    using LogFn = std::function<void(const std::string&)>;
    using ClockFn = std::function<double()>;
    AudioMixer(const ContentSource& content, LogFn log, ClockFn gameClock);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Opens the audio device; false (logged) leaves the mixer silent but working.
    bool OpenDevice();
    // The same on a worker thread, so the first frame does not wait for the sound system; the
    // first call that needs the device waits for the outcome (logged then).
    void OpenDeviceSoon();
    // Takes the worker's outcome (and logs a failure) once it is there, without waiting.
    void Poll() {
        if (openerDone_) Settle();
    }
    bool hasDevice() const {
        Settle();
        return device_;
    }

    int Play(const AudioSource& src);
    void Stop(int voice);
    bool IsPlaying(int voice) const;
    void SetMuted(bool muted);
    // The app went to the background (true) or came back.
    void SetPaused(bool paused);
    int voicesPlaying() const;
    // Memory is short: frees every loaded sound no channel is playing (or holds paused); each
    // is loaded again when next played. Returns the bytes freed and adds the sounds to `sounds`.
    std::size_t DropSilent(int& sounds);

    // "sounds/x.wav", "x.wav" and "x" all name assets/sounds/x.wav.
    static std::string ClipPath(const std::string& clip);

private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        double seconds = 0;
        bool broken = false;
    };
    struct Voice {
        int id = 0;
        int channel = -1;   // device channel, or -1 on the game clock
        double endsAt = 0;  // game-clock end when there is no device (infinity for loops)
    };
    Clip* Find(const std::string& clip);
    bool Open(std::string& why);
    void Settle(bool log = true) const;

    const ContentSource& content_;
    LogFn log_;
    ClockFn clock_;
    bool device_ = false;
    bool subsystem_ = false;         // SDL's audio subsystem is ours to quit
    mutable std::thread opener_;     // OpenDeviceSoon's worker
    mutable std::string openerWhy_;  // its failure, logged once it is known
    std::atomic<bool> openerDone_{false};
    bool muted_ = false;
    int nextId_ = 1;
    std::unordered_map<std::string, Clip> clips_;
    std::vector<Voice> voices_;
    std::vector<int> channelVoice_;  // voice id now on each channel
};

}  // namespace sw
