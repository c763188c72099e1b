/*
 * Plays clips as numbered voices, on mixer channels when a device is open and as end times on the
 * game clock when none is. Play gets the clip from Find, then notes the voice in voices_ and, with
 * a device, in channelVoice_. A voice owns its channel only while channelVoice_ still holds its
 * id, because the mixer reuses channels. A worker thread may be opening the device, so public
 * calls that need it go through Settle first, which joins that worker.
 */
#include "platform/sdl/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <limits>
#include <mutex>

#include "platform/ContentSource.h"
#include "platform/components/AudioSource.h"

namespace sw {

namespace {
// The mixer starts with 32 channels and Play adds 16 at a time when all are busy: 48, 64, 80, 96.
// At 96 a further sound is refused.
constexpr int kChannels = 32, kMaxChannels = 96;
constexpr std::size_t kMaxSoundBytes = 32u << 20;

void AlsaQuiet(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA prints its own errors to stderr before SDL gives up; our one
// "no sound" line says all of it. SDL loads ALSA itself, so it is only looked up here.
void SilenceAlsa() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!lib) return;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler")))
            set(AlsaQuiet);
    });
}
}  // namespace

AudioMixer::AudioMixer(const ContentSource& content, LogFn log, ClockFn gameClock)
    : content_(content), log_(std::move(log)), clock_(std::move(gameClock)) {}

// The order matters: the opener is joined before device_ is read, channels stop before the chunks
// they play are freed, and the chunks go before the mixer closes.
AudioMixer::~AudioMixer() {
    Settle(false);  // the engine, and its log, may already be gone
    if (device_) Mix_HaltChannel(-1);
    for (auto& [name, c] : clips_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    if (device_) Mix_CloseAudio();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::Open(std::string& why) {
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        why = Mix_GetError();
        // Quitting the subsystem now waits about 100 ms for SDL's device watcher; left
        // running, it costs nothing and goes with the process.
        return false;
    }
    subsystem_ = true;
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, 0);
    device_ = true;
    return true;
}

bool AudioMixer::OpenDevice() {
    Settle();
    std::string why;
    if (Open(why)) return true;
    log_("no sound: the game plays without sound (" + why + ")");
    return false;
}

// Settles first because assigning to a std::thread that is still joinable ends the program. The
// worker writes device_, the channel table and openerWhy_ without a lock, which holds only because
// other calls join it before reading them.
void AudioMixer::OpenDeviceSoon() {
    Settle();
    openerDone_ = false;
    opener_ = std::thread([this] {
        Open(openerWhy_);
        // SDL keeps its error text per thread; a thread it did not make must hand it back.
        SDL_TLSCleanup();
        openerDone_ = true;
    });
}

// Joining hands the worker's results over to the calling thread. Later calls find nothing to join
// and return at once, so a failure is logged once. It is const, on mutable members, so that
// hasDevice and IsPlaying can wait too.
void AudioMixer::Settle(bool log) const {
    if (!opener_.joinable()) return;
    opener_.join();
    if (log && !openerWhy_.empty()) log_("no sound: the game plays without sound (" + openerWhy_ + ")");
    openerWhy_.clear();
}

std::string AudioMixer::ClipPath(const std::string& clip) {
    if (clip.rfind("sounds/", 0) == 0) return clip;
    // A path in another folder is kept as written, with no extension added: "music/x" stays
    // "music/x", while "x.ogg" becomes "sounds/x.ogg".
    if (clip.find('/') != std::string::npos) return clip;
    if (clip.find('.') == std::string::npos) return "sounds/" + clip + ".wav";
    return "sounds/" + clip;
}

// Loads a clip at its first use. One that failed stays in the map marked broken, so its file is
// not tried again and is logged once. The loading calls get 1 as second argument and so close rw
// themselves, even on failure.
AudioMixer::Clip* AudioMixer::Find(const std::string& clipName) {
    std::string path = ClipPath(clipName);
    auto [it, fresh] = clips_.try_emplace(path);
    Clip& c = it->second;
    if (!fresh) return c.broken ? nullptr : &c;
    std::string why;
    SDL_RWops* rw = content_.OpenRW(path, kMaxSoundBytes, why);
    if (rw && device_) {
        c.chunk = Mix_LoadWAV_RW(rw, 1);
        if (!c.chunk) {
            why = Mix_GetError();
        } else {
            int freq = 0, channels = 0;
            Uint16 format = 0;
            Mix_QuerySpec(&freq, &format, &channels);
            // A frame is one sample for every channel: 2 channels of 16 bits make 4 bytes, so at
            // 44100 Hz 176400 bytes last one second.
            int frame = channels * int(SDL_AUDIO_BITSIZE(format) / 8);
            c.seconds = freq > 0 && frame > 0 ? double(c.chunk->alen) / double(freq * frame) : 0;
        }
    } else if (rw) {
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
            why = SDL_GetError();
        } else {
            int frame = spec.channels * int(SDL_AUDIO_BITSIZE(spec.format) / 8);
            c.seconds = spec.freq > 0 && frame > 0 ? double(len) / double(spec.freq * frame) : 0;
            SDL_FreeWAV(buf);
        }
    }
    if (!why.empty()) {
        c.broken = true;
        log_("sound \"" + path + "\" could not be loaded: " + why);
        return nullptr;
    }
    return &c;
}

int AudioMixer::Play(const AudioSource& src) {
    if (src.clip.empty()) return -1;
    Settle();
    Clip* c = Find(src.clip);
    if (!c) return -1;
    // Forget voices that have ended.
    double now = clock_();
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) {
                                     // A clock voice ends by time; a channel voice ends when its
                                     // channel falls silent or was given to a later voice.
                                     if (v.channel < 0) return v.endsAt <= now;
                                     return channelVoice_[std::size_t(v.channel)] != v.id ||
                                            !Mix_Playing(v.channel);
                                 }),
                  voices_.end());
    Voice v;
    v.id = nextId_++;
    if (!device_) {
        v.endsAt = src.loop ? std::numeric_limits<double>::infinity() : now + c->seconds;
        voices_.push_back(v);
        return v.id;
    }
    int ch = Mix_PlayChannel(-1, c->chunk, src.loop ? -1 : 0);
    if (ch < 0 && int(channelVoice_.size()) < kMaxChannels) {
        int n = std::min(kMaxChannels, int(channelVoice_.size()) + 16);
        Mix_AllocateChannels(n);
        channelVoice_.resize(std::size_t(n), 0);
        ch = Mix_PlayChannel(-1, c->chunk, src.loop ? -1 : 0);
    }
    if (ch < 0) return -1;
    // Volume 0.5 gives 64.5, cut to 64 of 128. It is set for each sound because a channel keeps
    // the volume of the one before.
    Mix_Volume(ch, std::clamp(int(src.volume * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME));
    channelVoice_[std::size_t(ch)] = v.id;
    v.channel = ch;
    voices_.push_back(v);
    return v.id;
}

void AudioMixer::Stop(int voice) {
    Settle();
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        if (it->id != voice) continue;
        // The channel may have gone to a later voice by now; halting it then would cut off that
        // other sound.
        if (it->channel >= 0 && channelVoice_[std::size_t(it->channel)] == voice) {
            Mix_HaltChannel(it->channel);
            channelVoice_[std::size_t(it->channel)] = 0;
        }
        voices_.erase(it);
        return;
    }
}

bool AudioMixer::IsPlaying(int voice) const {
    Settle();
    for (const Voice& v : voices_) {
        if (v.id != voice) continue;
        if (v.channel < 0) return v.endsAt > clock_();
        return channelVoice_[std::size_t(v.channel)] == voice && Mix_Playing(v.channel);
    }
    return false;
}

int AudioMixer::voicesPlaying() const {
    int n = 0;
    for (const Voice& v : voices_) n += IsPlaying(v.id) ? 1 : 0;
    return n;
}

std::size_t AudioMixer::DropSilent(int& sounds) {
    Settle();
    std::size_t freed = 0;
    for (auto it = clips_.begin(); it != clips_.end();) {
        Mix_Chunk* chunk = it->second.chunk;
        bool heard = false;
        // Mix_Playing also counts paused channels, so sounds held while the app is away are kept.
        for (std::size_t ch = 0; chunk && ch < channelVoice_.size() && !heard; ++ch)
            heard = Mix_Playing(int(ch)) && Mix_GetChunk(int(ch)) == chunk;
        if (!chunk || heard) {
            ++it;
            continue;
        }
        freed += chunk->alen;
        Mix_FreeChunk(chunk);
        it = clips_.erase(it);
        ++sounds;
    }
    return freed;
}

void AudioMixer::SetMuted(bool muted) {
    Settle();
    muted_ = muted;
    if (device_) Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

void AudioMixer::SetPaused(bool paused) {
    Settle();
    if (!device_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace sw
