// Content names and fields of the engine's own components.
#include "platform/Registry.h"
#include "platform/components/Animator.h"
#include "platform/components/AudioSource.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/components/CameraMount.h"
#include "platform/components/ClippedSprite.h"
#include "platform/components/MeshCollider.h"
#include "platform/components/MeshFilter.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/ParticleSystem.h"
#include "platform/components/RawImage.h"
#include "platform/components/SpriteAnimation.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextLabel.h"
#include "platform/components/ToolkitSprite.h"
#include "platform/components/UIImage.h"

namespace sw {

// The quoted names are what content files use and the pointers are the members they fill. Renaming
// a member is harmless to content as long as its string stays; changing a string breaks every file
// that uses it.
SW_COMPONENT(SpriteRenderer) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("flipX", &SpriteRenderer::flipX)
        .field("material", &SpriteRenderer::material);
}

SW_COMPONENT(ToolkitSprite) {
    t.field("sprite", &ToolkitSprite::sprite)
        .field("color", &ToolkitSprite::color)
        .field("sortingOrder", &ToolkitSprite::sortingOrder)
        .field("tiled", &ToolkitSprite::tiled)
        .field("dimensions", &ToolkitSprite::dimensions);
}

SW_COMPONENT(ClippedSprite) {
    t.field("sprite", &ClippedSprite::sprite)
        .field("color", &ClippedSprite::color)
        .field("sortingOrder", &ClippedSprite::sortingOrder)
        .custom("clipRect", [](ClippedSprite& c, const Value& v, LoadContext& ctx) {
            // The numbers are collected here first and assigned together at the end, so a wrong
            // length or a non-number in any place leaves clipRect as it was instead of half
            // written.
            float f[4];
            if (!v.isArray() || v.asArray().size() != 4) return ctx.Error("expected [x, y, width, height]");
            for (int i = 0; i < 4; ++i) {
                if (!v.asArray()[std::size_t(i)].isNumber())
                    return ctx.Error("expected [x, y, width, height]");
                f[i] = float(v.asArray()[std::size_t(i)].asNumber());
            }
            c.clipRect = {f[0], f[1], f[2], f[3]};
        });
}

SW_COMPONENT(SpriteAnimation) {
    // Play has two overloads in SpriteAnimation, so its registration needs the cast to pick the
    // one without arguments, which starts the default clip.
    t.field("defaultClip", &SpriteAnimation::defaultClip)
        .field("playAutomatically", &SpriteAnimation::playAutomatically)
        .custom("clips",
                [](SpriteAnimation& a, const Value& v, LoadContext& ctx) {
                    if (!v.isArray()) return ctx.Error("expected an array of clips");
                    // Clips are appended one at a time and the first bad one ends the loop: if the
                    // third of five lacks a name, the first two stay and the last two are not
                    // read.
                    for (auto& cv : v.asArray()) {
                        SpriteClip clip;
                        const Value* n = cv.find("name");
                        const Value* fr = cv.find("frames");
                        if (!n || !n->isString() || !fr)
                            return ctx.Error("each clip needs a name and frames");
                        clip.name = n->asString();
                        detail::ReadField(*fr, clip.frames, ctx);
                        // Optional keys: a clip without them keeps the values SpriteClip starts
                        // with.
                        if (auto* fps = cv.find("fps")) detail::ReadField(*fps, clip.fps, ctx);
                        if (auto* lp = cv.find("loop")) detail::ReadField(*lp, clip.loop, ctx);
                        a.clips.push_back(std::move(clip));
                    }
                })
        .method("Play", static_cast<void (SpriteAnimation::*)()>(&SpriteAnimation::Play))
        .method("Stop", &SpriteAnimation::Stop);
}

SW_COMPONENT(Animator) {
    t.field("loop", &Animator::loop).custom("keys", [](Animator& a, const Value& v, LoadContext& ctx) {
        if (!v.isArray()) return ctx.Error("expected an array of keys");
        for (auto& kv : v.asArray()) {
            AnimKey k;
            const Value* tv = kv.find("time");
            // The time is the one required part of a key, because Animator::Sample finds its place
            // in the clip by it.
            if (!tv || !tv->isNumber()) return ctx.Error("each key needs a time");
            k.time = float(tv->asNumber());
            // Each channel present in a key also sets its flag. A key with only a time and a scale
            // leaves hasPosition false, so Sample does not move the object to the default position
            // of zero.
            if (auto* p = kv.find("position")) {
                detail::ReadField(*p, k.position, ctx);
                k.hasPosition = true;
            }
            if (auto* s = kv.find("scale")) {
                detail::ReadField(*s, k.scale, ctx);
                k.hasScale = true;
            }
            if (auto* r = kv.find("rotation")) {
                detail::ReadField(*r, k.rotation, ctx);
                k.hasRotation = true;
            }
            if (auto* c = kv.find("color")) {
                detail::ReadField(*c, k.color, ctx);
                k.hasColor = true;
            }
            // Keys keep the order of the content, with no sorting. Animator::duration() takes the
            // last key's time and Sample scans forward, so times must rise through the list.
            a.keys.push_back(k);
        }
    });
}

SW_COMPONENT(ParticleSystem) {
    // The rate counts particles per second and the angles are in degrees, as Simulate and Emit use
    // them. A rate of zero makes a pure burst, which stops playing at the first Simulate whatever
    // duration and looping say.
    t.field("sprite", &ParticleSystem::sprite)
        .field("sortingOrder", &ParticleSystem::sortingOrder)
        .field("burst", &ParticleSystem::burst)
        .field("rate", &ParticleSystem::rate)
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("lifetimeJitter", &ParticleSystem::lifetimeJitter)
        .field("speed", &ParticleSystem::speed)
        .field("speedJitter", &ParticleSystem::speedJitter)
        .field("angle", &ParticleSystem::angle)
        .field("spread", &ParticleSystem::spread)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("palette", &ParticleSystem::palette)
        .field("gravity", &ParticleSystem::gravity)
        .field("boxSize", &ParticleSystem::boxSize)
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop);
}

SW_COMPONENT(AudioSource) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop);
}

// Nothing to fill in: the component acts through OnEnable and OnDisable, which mount and unmount
// it as the engine's camera. It is registered so that content can name it.
SW_COMPONENT(CameraMount) {}

SW_COMPONENT(BoxCollider) {
    // The isTrigger member is inherited, so its pointer has the base class's type; the field call
    // has to accept members of a base as well as those of the component itself.
    t.field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size)
        .field("isTrigger", &BoxCollider::isTrigger);
}

SW_COMPONENT(MeshCollider) {
    t.field("isTrigger", &MeshCollider::isTrigger);
}

SW_COMPONENT(MeshFilter) {
    // Awake builds the mesh from these values once, so a later change to them does not reshape it.
    // A quad uses only the x and y radii and ignores rings and segments.
    t.field("shape", &MeshFilter::shape)
        .field("radii", &MeshFilter::radii)
        .field("rings", &MeshFilter::rings)
        .field("segments", &MeshFilter::segments);
}

SW_COMPONENT(MeshRenderer) {
    t.field("color", &MeshRenderer::color)
        .field("gloss", &MeshRenderer::gloss)
        .field("sortingOrder", &MeshRenderer::sortingOrder);
}

namespace {

// A wiring list: [{target, method, int|string}, ...]; targets resolve once every object exists.
void LoadCalls(std::vector<ButtonCall>& out, const Value& v, LoadContext& ctx) {
    // Works in two passes: the first checks and appends every entry, the second asks for the
    // targets. An error returns before the second pass, so no target is requested for entries
    // already appended.
    if (!v.isArray()) return ctx.Error("expected an array of {target, method, int|string}");
    // Counts entries for the error texts: a fault in the third entry is reported as "[2]".
    std::size_t i = 0;
    for (auto& cv : v.asArray()) {
        const Value* target = cv.find("target");
        const Value* method = cv.find("method");
        if (!target || !target->isString() || !method || !method->isString())
            return ctx.Error("[" + std::to_string(i) + "]: needs \"target\" and \"method\" strings");
        ButtonCall call;
        call.method = method->asString();
        // An entry carries at most one argument. If both keys are given, "int" wins and "string"
        // is not even checked; with neither, the call keeps its default kind. A fractional number
        // is cut toward zero, so 2.9 is passed as 2.
        if (auto* iv = cv.find("int")) {
            if (!iv->isNumber()) return ctx.Error("[" + std::to_string(i) + "].int: expected a number");
            call.arg = ButtonCall::Arg::Int;
            call.intArg = int(iv->asNumber());
        } else if (auto* sv = cv.find("string")) {
            if (!sv->isString()) return ctx.Error("[" + std::to_string(i) + "].string: expected a string");
            call.arg = ButtonCall::Arg::String;
            call.stringArg = sv->asString();
        }
        out.push_back(call);
        ++i;
    }
    // The vector no longer grows after this.
    for (std::size_t k = 0; k < out.size(); ++k) {
        // The same index is used for the list and for the content array, which pairs them
        // correctly only if the list was empty on entry. The callback keeps the slot's raw
        // address, so the list must not be resized, replaced or moved until the targets are
        // resolved.
        ButtonCall* slot = &out[k];
        ctx.ResolveObject(v.asArray()[k].find("target")->asString(),
                          [slot](SceneObject* o) { slot->target = o; });
    }
}

}  // namespace

SW_COMPONENT(Button) {
    // The three wiring lists share one loader and one format. They differ in when Button runs
    // them: onPress on the way down, onRelease when a held press ends for any reason, onClick when
    // it ends on the button.
    t.field("pressScale", &Button::pressScale)
        .field("reachesChildren", &Button::reachesChildren)
        .custom("onClick", [](Button& b, const Value& v, LoadContext& ctx) { LoadCalls(b.onClick, v, ctx); })
        .custom("onPress", [](Button& b, const Value& v, LoadContext& ctx) { LoadCalls(b.onPress, v, ctx); })
        .custom("onRelease",
                [](Button& b, const Value& v, LoadContext& ctx) { LoadCalls(b.onRelease, v, ctx); })
        .method("Click", &Button::Click);
}

SW_COMPONENT(UIImage) {
    t.field("sprite", &UIImage::sprite)
        .field("color", &UIImage::color)
        .field("sortingOrder", &UIImage::sortingOrder)
        .custom("fillAmount", [](UIImage& u, const Value& v, LoadContext& ctx) {
            // The value goes through the setter, not straight into a member. Starting from 1 means
            // that a read which writes nothing passes 1 to the setter.
            float f = 1;
            detail::ReadField(v, f, ctx);
            u.setFillAmount(f);
        });
}

SW_COMPONENT(RawImage) {
    // Unlike UIImage, this has no key for a picture; content can set only its size, color and
    // order.
    t.field("size", &RawImage::size)
        .field("color", &RawImage::color)
        .field("sortingOrder", &RawImage::sortingOrder);
}

SW_COMPONENT(TextLabel) {
    t.field("text", &TextLabel::text)
        .field("size", &TextLabel::size)
        .field("color", &TextLabel::color)
        .field("outlineColor", &TextLabel::outlineColor)
        .field("outline", &TextLabel::outline)
        .field("align", &TextLabel::align)
        .field("font", &TextLabel::font)
        .field("sortingOrder", &TextLabel::sortingOrder)
        .field("bold", &TextLabel::bold);
}

}  // namespace sw
