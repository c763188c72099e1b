#include "platform/adnetworks/AdScreenCover.h"

#include "platform/Engine.h"

namespace sw::ads {

namespace {
// Per engine: a cover left open by an engine that went away must not pause the next one.
Engine* g_engine = nullptr;
int g_depth = 0;
float g_savedScale = 1;

void Sync() {
    Engine* now = Engine::Exists() ? &Engine::Get() : nullptr;
    if (now != g_engine) {
        g_engine = now;
        g_depth = 0;
    }
}
}  // namespace

void AdScreenCover::Begin() {
    Sync();
    if (!g_engine) return;
    if (g_depth++ > 0) return;
    g_savedScale = g_engine->timeScale();
    g_engine->setTimeScale(0);
    g_engine->backend().SetMuted(true);
    g_engine->setInputCaptured(true);
}

void AdScreenCover::End() {
    Sync();
    if (!g_engine || g_depth == 0) return;
    if (--g_depth > 0) return;
    g_engine->setTimeScale(g_savedScale);
    g_engine->backend().SetMuted(false);
    g_engine->setInputCaptured(false);
}

bool AdScreenCover::active() {
    Sync();
    return g_depth > 0;
}

}  // namespace sw::ads
