#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

struct Particle {
    Vec3 position, velocity;
    float age = 0, lifetime = 1, size = 0.2f, rotation = 0, spin = 0;
};

// Bursts and continuous emitters. Particles live in world space and are simulated by the
// engine's particle system pass; the renderer draws them with `sprite` tinted from
// startColor to endColor.
class ParticleSystem : public Component {
public:
    std::string sprite = "sprites/common/particle_dot.svg";
    int sortingOrder = 40;
    int burst = 20;         // particles emitted at once on Play
    float rate = 0;         // particles per second while playing (continuous)
    float duration = 1.0f;  // emission time for continuous emitters
    bool looping = false;
    bool playOnAwake = false;
    float lifetime = 1.0f, lifetimeJitter = 0.3f;
    float speed = 4.0f, speedJitter = 0.5f;  // units per second; jitter is a fraction
    float angle = 90.0f, spread = 360.0f;    // emission direction and cone, degrees
    float startSize = 0.3f, endSize = 0.05f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    std::vector<Color> palette;  // when set, each particle takes one of these as its tint
    float gravity = 4.0f;        // units per second squared, downwards
    Vec3 boxSize{0, 0, 0};       // emission area around the object

    void Play();
    void Stop();  // stops emitting; living particles fade out
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }
    std::vector<Particle> particles;
    std::vector<std::uint8_t> tints;  // index into palette per particle

    void Awake() override;
    void Update() override;
    void Simulate(float dt);

private:
    bool playing_ = false;
    int playCount_ = 0;
    float emitClock_ = 0, emitted_ = 0;
    void Emit(int n);
};

}  // namespace sw
