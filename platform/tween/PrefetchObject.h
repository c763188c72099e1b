#pragma once
// The tween loops ask for the objects a few tweens ahead: the objects lie all over the heap
// and each frame touches every one of them.
#include <cstdint>

namespace sw {

class SceneObject;

constexpr std::uint32_t kPrefetchAhead = 8;

// The two cache lines a frame touches: an object's flags and transform lead it
// (SceneObject.h), in its first 72 bytes.
inline void PrefetchObject(const SceneObject* o) {
    __builtin_prefetch(o);
    __builtin_prefetch(reinterpret_cast<const char*>(o) + 71);
}

}  // namespace sw
