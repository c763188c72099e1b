// slimeworks: plays the game in a window, or headless for tests and tools.
#include <cstdio>
#include <memory>
#include <random>

#include "app/FrameHooks.h"
#include "app/Options.h"
#include "app/Recording.h"
#include "app/ReplayBackend.h"
#include "app/StopSignal.h"
#include "platform/Api.h"
#include "platform/BackendFactory.h"
#include "platform/ContentSource.h"
#include "platform/Engine.h"
#include "platform/SceneFiles.h"
#include "platform/SdlMain.h"
#include "platform/WebClient.h"
#include "platform/adnetworks/SimulatedAdSettings.h"

// On a device this is SDL_main, which the activity calls (platform/SdlMain.h).
int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "slimeworks: %s\n%s", error.c_str(), UsageText());
        return 64;
    }
    if (opt.showHelp) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (opt.showVersion) {
        std::printf("slimeworks %s\n", sw::App::Version().c_str());
        return 0;
    }
    // Someone watching a windowed run through a pipe sees each line as it happens; headless
    // runs write many lines and are read when they end.
    if (!opt.headless) std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Before the preference store is opened: its lock file tells a watcher the handlers are in.
    StopSignal::Install();
    std::shared_ptr<Recording> replay;
    if (!opt.replay.empty()) {
        replay = std::make_shared<Recording>();
        if (!Recording::Load(opt.replay, *replay, error) || !replay->ApplyTo(opt, error)) {
            std::fprintf(stderr, "slimeworks: %s\n", error.c_str());
            return 64;
        }
    }
    // A recording names its seed, so a run left to the clock picks one it can write down.
    while (!opt.record.empty() && opt.seed == 0) opt.seed = std::random_device{}();
    // The gallery's pictures change only when the game does.
    if (!opt.gallery.empty() && opt.seed == 0) opt.seed = 1;

    std::shared_ptr<sw::ContentSource> content =
        opt.assets.empty() ? sw::ContentSource::Default() : sw::ContentSource::Open(opt.assets, error);
    if (!content) {
        std::fprintf(stderr, "slimeworks: content error: %s\n", error.c_str());
        return 2;
    }
    // Web requests trust the certificates given, else those shipped in the content, else the
    // system's.
    if (!sw::WebClient::TrustFrom(opt.caBundle, *content, error)) {
        std::fprintf(stderr, "slimeworks: %s\n", error.c_str());
        return 64;
    }

    sw::EngineConfig cfg;
    cfg.headless = opt.headless;
    cfg.assetsDir = opt.assets;
    cfg.content = content;
    // A replay keeps its preferences in memory unless told where, so the player's own stay
    // untouched; the gallery shows a first round, which saved progress would change.
    cfg.prefsDir = opt.prefsGiven                     ? opt.prefs
                   : (replay || !opt.gallery.empty()) ? std::string()
                                                      : sw::DefaultPrefPath();
    cfg.seed = opt.seed;
    cfg.memoryMb = opt.memoryMb;
    cfg.untilScene = opt.until;
    cfg.untilVisit = opt.untilVisit;
    cfg.maxSeconds = opt.maxSeconds;
    sw::ads::SimulatedAdSettings::SetOverrides(
        {opt.adFill, opt.adFailure, opt.adLatency, opt.noAds, opt.adNoFillAdmob, opt.adNoFillVideo});
    cfg.strict = true;

    sw::BackendOptions bo;
    bo.headless = opt.headless;
    bo.renderer = opt.renderer;
    bo.width = opt.width, bo.height = opt.height;
    bo.pictureDir = sw::PictureFolder(opt.cache);
    std::unique_ptr<sw::Backend> backend;
    if (replay) {
        bo.width = replay->width, bo.height = replay->height;
        backend = std::make_unique<ReplayBackend>(sw::CreateBackend(bo), replay);
    } else {
        backend = sw::CreateBackend(bo);
    }
    sw::Engine engine(cfg, std::move(backend));
    if (engine.quitRequested()) {
        std::fprintf(stderr, "slimeworks: %s\n", engine.exitReason().c_str());
        return engine.exitStatus() ? engine.exitStatus() : 3;
    }

    std::string start = opt.scene;
    if (start.empty()) {
        if (engine.buildList().empty()) {
            std::fprintf(stderr, "slimeworks: content error: %s lists no scenes\n",
                         content->Label("scenes/build.json").c_str());
            return 2;
        }
        start = engine.buildList()[0];
    }
    opt.scene = start;
    FrameHooks hooks(engine, opt, replay);
    if (hooks.exitStatus()) {
        std::fprintf(stderr, "slimeworks: %s\n", hooks.exitReason().c_str());
        return hooks.exitStatus();
    }
    if (engine.StopsAt(start)) return 0;
    if (!sw::SceneFileExists(*content, start)) {
        std::string names;
        for (const auto& n : sw::SceneFiles(*content)) names += (names.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "slimeworks: content error: %s: no such scene file (scenes: %s)\n",
                     content->Label("scenes/" + start + ".json").c_str(),
                     names.empty() ? "none" : names.c_str());
        return 2;
    }
    engine.LoadSceneNow(start);
    while (!engine.quitRequested()) {
        if (int sig = StopSignal::Raised()) {
            // Said beside the log, not in it: a replay of the session has no signal to tell.
            std::fprintf(stderr, "slimeworks: ended by %s\n", StopSignal::Name(sig));
            engine.Quit(0, "ended by a signal");
            break;
        }
        hooks.BeforeFrame();
        hooks.Step();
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
