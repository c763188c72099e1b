// slimeworks: plays the game in a window, or headless for tests and tools.
#include <cstdio>
#include <memory>

#include "app/FrameHooks.h"
#include "app/Options.h"
#include "platform/Api.h"
#include "platform/BackendFactory.h"
#include "platform/Engine.h"
#include "platform/ads/SimulatedAdSettings.h"

int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "slimeworks: %s\n%s", error.c_str(), UsageText());
        return 64;
    }
    if (opt.showHelp) {
        std::fputs(UsageText(), stdout);
        return 0;
    }

    sw::EngineConfig cfg;
    cfg.headless = opt.headless;
    cfg.assetsDir = opt.assets.empty() ? sw::DefaultAssetsDir() : opt.assets;
    cfg.prefsDir = opt.prefsGiven ? opt.prefs : sw::DefaultPrefPath();
    cfg.seed = opt.seed;
    cfg.memoryMb = opt.memoryMb;
    cfg.untilScene = opt.until;
    cfg.untilVisit = opt.untilVisit;
    cfg.maxSeconds = opt.maxSeconds;
    sw::ads::SimulatedAdSettings::SetOverrides({opt.adFill, opt.adFailure, opt.adLatency, opt.noAds});
    cfg.strict = true;

    sw::BackendOptions bo;
    bo.headless = opt.headless;
    bo.assetsDir = cfg.assetsDir;
    bo.pictureDir = sw::DefaultPictureDir();
    sw::Engine engine(cfg, sw::CreateBackend(bo));
    if (engine.quitRequested()) {
        std::fprintf(stderr, "slimeworks: %s\n", engine.exitReason().c_str());
        return engine.exitStatus() ? engine.exitStatus() : 3;
    }

    FrameHooks hooks(engine, opt);
    std::string start = opt.scene;
    if (start.empty()) {
        if (engine.buildList().empty()) {
            std::fprintf(stderr, "slimeworks: content error: assets/scenes/build.json lists no scenes\n");
            return 2;
        }
        start = engine.buildList()[0];
    }
    if (engine.StopsAt(start)) return 0;
    engine.LoadSceneNow(start);
    while (!engine.quitRequested()) {
        hooks.BeforeFrame();
        engine.Step();
        hooks.AfterFrame();
    }
    hooks.Finish();
    int status = hooks.exitStatus() ? hooks.exitStatus() : engine.exitStatus();
    if (status != 0) {
        std::string reason = hooks.exitReason().empty() ? engine.exitReason() : hooks.exitReason();
        std::fprintf(stderr, "slimeworks: %s\n", reason.c_str());
    }
    return status;
}
