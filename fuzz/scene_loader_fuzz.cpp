// libFuzzer entry for the scene loader: any text as a scene file, loaded by a fresh headless
// engine the way a scene from assets/scenes is. Content errors are fine; a success or a
// refusal must leave no fault behind, and a refusal names what was wrong.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sw::EngineConfig cfg;
    cfg.assetsDir = std::string(SW_SOURCE_DIR) + "/assets";
    cfg.headless = true;
    cfg.logToStdout = false;
    cfg.seed = 1;
    cfg.memoryMb = 1024;  // no ad network starts
    sw::Engine engine(cfg);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!engine.LoadSceneFromText("fuzzed", text, "fuzzed.json") && engine.firstError().empty()) std::abort();
    return 0;
}
