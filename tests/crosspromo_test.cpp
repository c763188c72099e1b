// Cross-promotion against a real HTTP server on 127.0.0.1: the manager's downloads, the tiles,
// the status texts, hostile answers, and the link opener (recorded, never a real browser).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <locale>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ads/CrossPromotion.h"
#include "ads/LoadCp.h"
#include "ads/cpManager.h"
#include "platform/Api.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/WebClient.h"
#include "platform/components/Button.h"
#include "platform/components/RawImage.h"
#include "support/RawTcpServer.h"
#include "support/RecordingBackend.h"
#include "support/TestHttpServer.h"
#include "support/TestPng.h"

namespace {

using namespace std::chrono_literals;
using sw::test::RawTcpServer;
using sw::test::TestHttpServer;

using swtest::RecordingBackend;

// Lowered so that slow and stalled answers end within a few seconds.
sw::WebLimits FastLimits() {
    sw::WebLimits l;
    l.connectTimeoutS = 2;
    l.totalTimeoutS = 8;
    l.lowSpeedTimeS = 3;  // above the slowest answer the tests hold back on purpose
    return l;
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

struct Entry {
    std::string text, image;
    const char* link = nullptr;  // preset Link; nullptr leaves it unset
};

std::string ManagerObject(const std::vector<Entry>& entries, const std::string& extra = "") {
    std::string links;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        links += std::string(i ? "," : "") + "{\"name\": \"game" + std::to_string(i) +
                 "\", \"TextUrl\": " + Quote(e.text) + ", \"ImageUrl\": " + Quote(e.image) +
                 (e.link ? ", \"Link\": " + Quote(e.link) : std::string()) + "}";
    }
    return "{\"name\": \"cpManager\", \"components\": [{\"type\": \"cpManager\", \"_links\": [" + links +
           "]" + extra + "}]}";
}

// A tile as the menu has it: picture, collider and button on one object, frame as first child.
std::string TileObject(int n, int cpId) {
    std::string name = "Tile" + std::to_string(n);
    return "{\"name\": " + Quote(name) + ", \"position\": [" + std::to_string(3 * n - 6) +
           ", 0, 0], \"components\": ["
           "{\"type\": \"RawImage\", \"size\": [2, 2], \"sortingOrder\": 20},"
           "{\"type\": \"BoxCollider\", \"size\": [2, 2, 0.2]},"
           "{\"type\": \"Button\", \"onClick\": [{\"target\": " +
           Quote(name) +
           ", \"method\": \"OpenLink\"}]},"
           "{\"type\": \"LoadCp\", \"CpID\": " +
           std::to_string(cpId) + ", \"YourRawImage\": " + Quote(name) +
           "}],"
           "\"children\": [{\"name\": " +
           Quote(name + "Frame") + ", \"active\": false}]}";
}

std::string Scene(const std::vector<std::string>& objects) {
    std::string s = "{\"objects\": [";
    for (std::size_t i = 0; i < objects.size(); ++i) s += (i ? "," : "") + objects[i];
    return s + "]}";
}

class CrossPromoTest : public ::testing::Test {
protected:
    CrossPromoTest() {
        sw::WebClient::SetShared(&web);
        sw::EngineConfig cfg;
        cfg.assetsDir = SW_ASSETS_DIR;
        cfg.headless = true;
        cfg.logToStdout = false;
        cfg.seed = 1;
        engine = std::make_unique<sw::Engine>(cfg, std::make_unique<RecordingBackend>(opened));
        engine->setInputOverride(true);
    }
    ~CrossPromoTest() override {
        engine.reset();
        sw::WebClient::SetShared(nullptr);
    }

    bool Load(const std::string& name, const std::string& json) {
        bool ok = engine->LoadSceneFromText(name, json, name + ".json");
        EXPECT_TRUE(ok) << engine->firstError();
        return ok;
    }
    // Frames with a little real time each, since the answers come in real time.
    template <class Pred>
    bool RunUntil(Pred done, std::chrono::milliseconds guard = 15s) {
        auto end = std::chrono::steady_clock::now() + guard;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end || engine->quitRequested()) return false;
            engine->Step();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    void RunFor(std::chrono::milliseconds span) {
        RunUntil([] { return false; }, span);
    }
    // No request open for a few frames in a row: a routine that just got its answer has had
    // time to resume and ask for its next one.
    bool Quiet(std::chrono::milliseconds guard = 15s) {
        int calm = 0;
        return RunUntil([&] { return (calm = web.pending() == 0 ? calm + 1 : 0) >= 8; }, guard);
    }
    // Taps where the object is; returns the name of what the press landed on.
    std::string Tap(const std::string& name) {
        sw::SceneObject* o = engine->FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        sw::Vec3 s = engine->camera().WorldToScreenPoint(o->position());
        engine->InjectPointer({s.x, s.y}, true);
        engine->Step();
        std::string hit = engine->pressedObject() ? engine->pressedObject()->name() : "";
        engine->InjectPointer({s.x, s.y}, false);
        engine->Step();
        return hit;
    }
    bool Logged(const std::string& line) const {
        for (const auto& l : engine->logLines())
            if (l == line) return true;
        return false;
    }
    bool LoggedStarting(const std::string& prefix) const {
        for (const auto& l : engine->logLines())
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
    sw::RawImage* Picture(const std::string& tile) {
        sw::SceneObject* o = engine->FindObject(tile);
        return o ? o->GetComponent<sw::RawImage>() : nullptr;
    }
    bool Showing(const std::string& tile) {
        sw::RawImage* r = Picture(tile);
        sw::SceneObject* frame = engine->FindObjectIncludingInactive(tile + "Frame");
        return r && r->enabled() && r->picture() && sw::IsButtonInteractable(&r->object()) && frame &&
               frame->activeSelf();
    }
    bool Hidden(const std::string& tile) {
        sw::RawImage* r = Picture(tile);
        sw::SceneObject* frame = engine->FindObjectIncludingInactive(tile + "Frame");
        return r && !r->enabled() && !sw::IsButtonInteractable(&r->object()) && frame && !frame->activeSelf();
    }
    // Serves `body` and records the order in which paths were asked for.
    void Recorded(const std::string& path, std::string body, const std::string& type) {
        srv.Handle(path, [this, path, body = std::move(body), type](const httplib::Request&,
                                                                    httplib::Response& res) {
            {
                std::lock_guard lock(orderMu);
                order.push_back(path);
            }
            res.set_content(body, type);
        });
    }
    std::vector<std::string> Asked(char kind) {
        std::lock_guard lock(orderMu);
        std::vector<std::string> out;
        for (auto& p : order)
            if (p[1] == kind) out.push_back(p);
        return out;
    }

    std::mutex orderMu;  // before the server: its handlers use these until it stops
    std::vector<std::string> order;
    TestHttpServer srv;
    sw::WebClient web{FastLimits()};
    std::vector<std::string> opened;
    std::unique_ptr<sw::Engine> engine;
};

const std::uint32_t kColours[3] = {0xFF5A5FFFu, 0x6FD84AFFu, 0x4FC3F7FFu};

TEST_F(CrossPromoTest, ThreeEntriesDownloadInTableOrderAndEveryTileShowsAndOpensItsLink) {
    std::vector<Entry> entries;
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i);
        Recorded("/p" + n + ".png", sw::test::MakePng(4, 4, kColours[i]), "image/png");
        Recorded("/l" + n, "https://games.test/app" + n + "?from=slimeworks", "text/plain");
        entries.push_back({srv.Url("/l" + n), srv.Url("/p" + n + ".png")});
    }
    // The manager starts with the first scene; the panel of tiles comes with the menu, hidden.
    ASSERT_TRUE(Load("start", Scene({ManagerObject(entries)})));
    ASSERT_TRUE(RunUntil([&] { return Asked('p').size() == 3 && Asked('l').size() == 3; }));
    ASSERT_TRUE(Quiet());
    EXPECT_EQ(Asked('p'), (std::vector<std::string>{"/p0.png", "/p1.png", "/p2.png"}));
    EXPECT_EQ(Asked('l'), (std::vector<std::string>{"/l0", "/l1", "/l2"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Logged("https://games.test/app" + std::to_string(i) + "?from=slimeworks"));

    std::string panel = "{\"name\": \"Panel\", \"active\": false, \"children\": [" + TileObject(1, 0) + "," +
                        TileObject(2, 1) + "," + TileObject(3, 2) + "]}";
    std::string promo =
        "{\"name\": \"Promo\", \"components\": [{\"type\": \"CrossPromotion\", \"AdsArray\": "
        "[\"Panel\", \"Spare\"]}]}";
    std::string more =
        "{\"name\": \"More\", \"position\": [0, 4, 0], \"components\": [{\"type\": \"BoxCollider\"},"
        "{\"type\": \"Button\", \"onClick\": [{\"target\": \"Promo\", \"method\": \"CallCrossPromoAd\"}]}]}";
    std::string spare = "{\"name\": \"Spare\", \"active\": false}";
    ASSERT_TRUE(Load("menu", Scene({panel, promo, more, spare})));
    ASSERT_NE(cpManager::instance, nullptr);  // survived the scene load
    EXPECT_EQ(engine->FindObject("Panel"), nullptr);
    Tap("More");
    ASSERT_NE(engine->FindObject("Panel"), nullptr);
    EXPECT_EQ(engine->FindObject("Spare"), nullptr);  // only the first panel is revealed

    for (int i = 0; i < 3; ++i) {
        std::string tile = "Tile" + std::to_string(i + 1);
        SCOPED_TRACE(tile);
        ASSERT_TRUE(Showing(tile));
        const auto& pic = Picture(tile)->picture();
        EXPECT_EQ(pic.get(), cpManager::instance->_links[std::size_t(i)].CpTexture.get());
        EXPECT_EQ(pic->rgba[0], kColours[i] >> 24);
        EXPECT_EQ(engine->FindObject(tile)->GetComponent<LoadCp>()->link,
                  "https://games.test/app" + std::to_string(i) + "?from=slimeworks");
    }
    RunFor(200ms);
    EXPECT_EQ(Asked('p').size(), 3u);  // the tiles found their pictures and asked for nothing
    EXPECT_EQ(Asked('l').size(), 3u);

    Tap("Tile2");
    EXPECT_TRUE(Logged("link is https://games.test/app1?from=slimeworks"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://games.test/app1?from=slimeworks"}));
}

TEST_F(CrossPromoTest, TileCreatedDuringTheManagersDownloadFetchesTheSamePictureIntoTheSameEntry) {
    // The first asker (the manager) waits longest, so the tile's own answers come first.
    std::mutex mu;
    int pictures = 0, links = 0;
    srv.Handle("/slow.png", [&](const httplib::Request&, httplib::Response& res) {
        int n;
        {
            std::lock_guard lock(mu);
            n = pictures++;
        }
        std::this_thread::sleep_for(n == 0 ? 1500ms : 10ms);
        res.set_content(sw::test::MakePng(3, 3, kColours[n % 3]), "image/png");
    });
    srv.Handle("/link", [&](const httplib::Request&, httplib::Response& res) {
        int n;
        {
            std::lock_guard lock(mu);
            n = links++;
        }
        std::this_thread::sleep_for(n == 0 ? 1500ms : 10ms);
        res.set_content(n == 0 ? "https://games.test/from-manager" : "https://games.test/from-tile",
                        "text/plain");
    });
    ASSERT_TRUE(Load("start", Scene({ManagerObject({{srv.Url("/link"), srv.Url("/slow.png")}})})));
    ASSERT_TRUE(RunUntil([&] { return srv.hits("/slow.png") == 1 && srv.hits("/link") == 1; }));
    ASSERT_TRUE(Load("menu", Scene({TileObject(1, 0)})));
    ASSERT_TRUE(Hidden("Tile1"));
    std::vector<const sw::Image*> landed;  // every picture the entry held, in order
    std::vector<std::string> links_seen;
    ASSERT_TRUE(RunUntil([&] {
        const Links& e = cpManager::instance->_links[0];
        if (e.CpTexture && (landed.empty() || landed.back() != e.CpTexture.get()))
            landed.push_back(e.CpTexture.get());
        if (e.Link && (links_seen.empty() || links_seen.back() != *e.Link)) links_seen.push_back(*e.Link);
        return landed.size() == 2 && links_seen.size() == 2;
    }));
    ASSERT_TRUE(Quiet());
    EXPECT_EQ(srv.hits("/slow.png"), 2);
    EXPECT_EQ(srv.hits("/link"), 2);
    // The tile shows its own answer; the manager's, arriving later, replaced it in the entry.
    ASSERT_TRUE(Showing("Tile1"));
    EXPECT_EQ(Picture("Tile1")->picture().get(), landed[0]);
    EXPECT_EQ(Picture("Tile1")->picture()->rgba[0], kColours[1] >> 24);
    EXPECT_EQ(cpManager::instance->_links[0].CpTexture.get(), landed[1]);
    EXPECT_EQ(cpManager::instance->_links[0].CpTexture->rgba[0], kColours[0] >> 24);
    // The tile found the link unset, fetched it into the entry, and kept its own copy empty.
    EXPECT_EQ(links_seen,
              (std::vector<std::string>{"https://games.test/from-tile", "https://games.test/from-manager"}));
    EXPECT_EQ(engine->FindObject("Tile1")->GetComponent<LoadCp>()->link, "");
    Tap("Tile1");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://games.test/from-manager"}));
}

TEST_F(CrossPromoTest, ALargePictureIsKeptAtTheSizeTheTileDrawsIt) {
    // 2048 x 2048 pictures in half a megabyte each: kept whole, every tile would cost 16 MB.
    const std::string big = sw::test::MakeHalvesPng(2048, 2048, 0xFF0000, 0x0000FF);
    srv.Serve("/p0.png", big, "image/png");
    std::atomic<int> asked{0};
    srv.Handle("/p1.png", [&](const httplib::Request&, httplib::Response& res) {
        if (asked++ == 0)
            res.status = 404;  // the manager misses it: the tile fetches it itself
        else
            res.set_content(big, "image/png");
    });
    srv.Text("/l", "https://games.test/app");
    ASSERT_TRUE(Load("start", Scene({ManagerObject(
                                  {{srv.Url("/l"), srv.Url("/p0.png")}, {srv.Url("/l"), srv.Url("/p1.png")}},
                                  ", \"tileSize\": 1.5")})));
    ASSERT_TRUE(RunUntil([&] { return asked.load() == 1 && cpManager::instance->_links[0].CpTexture; }));
    ASSERT_TRUE(Quiet());
    ASSERT_TRUE(Load("menu", Scene({TileObject(1, 0), TileObject(2, 1)})));
    ASSERT_TRUE(RunUntil([&] { return Showing("Tile1") && Showing("Tile2"); }));
    // 80 pixels per unit: the manager's pictures for its 1.5-unit tiles, a tile's own for its 2 units.
    struct Want {
        const char* tile;
        int side;
    };
    for (Want w : {Want{"Tile1", 120}, Want{"Tile2", 160}}) {
        SCOPED_TRACE(w.tile);
        const sw::Image& pic = *Picture(w.tile)->picture();
        EXPECT_EQ(pic.width, w.side);
        EXPECT_EQ(pic.height, w.side);
        EXPECT_EQ(pic.rgba[0], 255);                                  // red on the left
        EXPECT_EQ(pic.rgba[(std::size_t(w.side) - 1) * 4 + 2], 255);  // blue on the right
    }
}

TEST_F(CrossPromoTest, StatusTextsAreRecordedAndReadAsDecimals) {
    srv.Text("/ads-num", "1.5\n");
    srv.Text("/ads-letters", "abc");
    srv.Text("/ads-comma", "2,5");
    srv.Text("/ads-error", "<html>Service Unavailable</html>", 503);
    srv.Text("/banner", "on");
    struct Case {
        const char* name;
        bool call;
        const char* adsPath;
        float adsVersion;
        const char* adsStatus;
        bool errorLogged;
    };
    const Case cases[] = {
        {"switched off", false, "/ads-num", 3.0f, "kept", false},
        {"a number", true, "/ads-num", 1.5f, "1.5\n", false},
        {"letters", true, "/ads-letters", 3.0f, "abc", true},
        {"a comma is not a decimal point", true, "/ads-comma", 3.0f, "2,5", true},
        {"an error page is not received", true, "/ads-error", 3.0f, "kept", false},
    };
    // A global locale with a decimal comma must change nothing.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int before = srv.hits(c.adsPath) + srv.hits("/banner");
        std::string extra = std::string(", \"isAdBackendCall\": ") + (c.call ? "true" : "false") +
                            ", \"AdsStatusLink\": " + Quote(srv.Url(c.adsPath)) +
                            ", \"bannerAdLink\": " + Quote(srv.Url("/banner")) +
                            ", \"getAdsStatus\": \"kept\", \"getBannerStatus\": \"kept\"" +
                            ", \"AdsVersionID\": 3, \"versionID\": 7.25";
        engine->ClearLog();
        ASSERT_TRUE(Load(std::string("status ") + c.name, Scene({ManagerObject({}, extra)})));
        cpManager* m = cpManager::instance;
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(Quiet());
        EXPECT_EQ(srv.hits(c.adsPath) + srv.hits("/banner") - before, c.call ? 2 : 0);
        EXPECT_EQ(m->AdsVersionID, c.adsVersion);
        EXPECT_EQ(m->getAdsStatus, c.adsStatus);
        EXPECT_EQ(m->getBannerStatus, c.call ? "on" : "kept");
        EXPECT_EQ(LoggedStarting("cpManager: ads status"), c.errorLogged);
        // The application's version "1.0.0" is no decimal number: versionID keeps its value.
        EXPECT_EQ(m->versionID, 7.25f);
        EXPECT_EQ(LoggedStarting("cpManager: version \"1.0.0\""), c.call);
        // Next case: a fresh manager (the persistent one goes with its object).
        sw::Destroy(&m->object());
    }
    std::locale::global(previous);
}

// A status text is kept as it came, but logged on one line: its line breaks and terminal
// escapes cannot fake lines of the log.
TEST_F(CrossPromoTest, StatusTextsWithLineBreaksAreLoggedOnOneEscapedLine) {
    srv.Text("/ads", "2\r\n\x1b[2J");
    srv.Text("/banner", "on\n1.000 scene fake");
    const std::string extra = ", \"isAdBackendCall\": true, \"AdsStatusLink\": " + Quote(srv.Url("/ads")) +
                              ", \"bannerAdLink\": " + Quote(srv.Url("/banner"));
    ASSERT_TRUE(Load("start", Scene({ManagerObject({}, extra)})));
    ASSERT_TRUE(Quiet());
    EXPECT_EQ(cpManager::instance->getBannerStatus, "on\n1.000 scene fake");
    EXPECT_EQ(cpManager::instance->getAdsStatus, "2\r\n\x1b[2J");
    EXPECT_TRUE(Logged("on\\n1.000 scene fake"));
    EXPECT_TRUE(Logged("2\\r\\n\\x1b[2J"));
    EXPECT_TRUE(Logged("cpManager: ads status \"2\\r\\n\\x1b[2J\" is not a decimal number"));
    for (const auto& l : engine->logLines()) {
        EXPECT_EQ(l.find_first_of("\r\n\x1b"), std::string::npos) << l;
        EXPECT_NE(l, "scene fake");
    }
}

TEST(CpManagerDecimal, ReadsTheSameInEveryLocale) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5f},   {" 2.25\r\n", true, 2.25f},
        {"+3", true, 3.0f},    {"-0.5", true, -0.5f},
        {"1e2", true, 100.0f}, {".5", true, 0.5f},
        {"1,5", false, 0},     {"1.0.0", false, 0},
        {"abc", false, 0},     {"", false, 0},
        {" ", false, 0},       {"1.5x", false, 0},
        {"nan", false, 0},     {"inf", false, 0},
        {"1e999", false, 0},   {"+-1", false, 0},
        {"0x10", false, 0},    {"1 5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float v = 42;
        EXPECT_EQ(cpManager::ReadDecimal(c.text, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : 42.0f);  // untouched when not a number
    }
}

TEST_F(CrossPromoTest, HostileAnswersLeaveTilesHiddenAndLinksAsTheyWere) {
    const std::string png = sw::test::MakePng(8, 8, 0xFF0000FFu);
    srv.Text("/404", "<html>Not Found</html>", 404);
    srv.Stream("/huge", 50u << 20, true);
    srv.Stream("/drip", 100, false, 1000ms, 1);
    srv.Redirect("/to-file", "file:///etc/passwd");
    srv.Redirect("/loop", "/loop");
    srv.Serve("/cut.png", png.substr(0, png.size() / 2), "image/png");
    srv.Serve("/giant.png", sw::test::ForgePngSize(png, 30000, 30000, true), "image/png");
    std::string noise;
    for (int i = 0; i < 4096; ++i) noise += char((i * 7919 + 13) & 0xFF);
    srv.Serve("/noise.png", noise, "image/png");
    RawTcpServer reset;  // reads the request, then resets the connection
    struct Case {
        const char* name;
        std::string image, text;
    };
    const std::vector<Case> cases = {
        {"404 page", srv.Url("/404"), srv.Url("/404")},
        {"50 MiB body", srv.Url("/huge"), srv.Url("/huge")},
        {"a byte a second", srv.Url("/drip"), srv.Url("/drip")},
        {"redirect to file://", srv.Url("/to-file"), srv.Url("/to-file")},
        {"redirect loop", srv.Url("/loop"), srv.Url("/loop")},
        {"connection reset", reset.Url("/x"), reset.Url("/y")},
        {"truncated PNG", srv.Url("/cut.png"), srv.Url("/404")},
        {"PNG claiming 30000x30000", srv.Url("/giant.png"), srv.Url("/404")},
        {"random bytes as a picture", srv.Url("/noise.png"), srv.Url("/404")},
    };
    std::vector<Entry> entries;
    std::vector<std::string> objects;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Half the entries keep a link from the content, half have none and let their tile ask.
        entries.push_back({cases[i].text, cases[i].image, i % 2 ? "https://games.test/old" : nullptr});
        objects.push_back(TileObject(int(i) + 1, int(i)));
    }
    objects.insert(objects.begin(), ManagerObject(entries));
    ASSERT_TRUE(Load("hostile", Scene(objects)));
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Quiet(30s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Links& e = cpManager::instance->_links[i];
        EXPECT_EQ(e.CpTexture, nullptr);
        if (i % 2)
            EXPECT_EQ(e.Link.value_or("unset"), "https://games.test/old");
        else
            EXPECT_FALSE(e.Link.has_value());
        EXPECT_TRUE(Hidden("Tile" + std::to_string(i + 1)));
    }
    EXPECT_LT(srv.streamed("/huge"), std::size_t{25} << 20);  // both askers cut off near the limit
    EXPECT_TRUE(LoggedStarting("cross-promotion: picture " + srv.Url("/404") + " not received (HTTP 404)"));
    // A hidden tile is not tappable: nothing is opened.
    EXPECT_EQ(Tap("Tile2"), "");
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(engine->failed()) << engine->firstError();
}

TEST_F(CrossPromoTest, OpenerPassesWebAndStoreLinksAndRefusesEverythingElse) {
    const std::string passed[] = {
        "https://games.slimeworks.example/app?id=com.slimeworks.bakery&ref=menu%20tile",
        "http://games.test/x",
        "market://details?id=com.slimeworks.bakery",
        "https://games.test/caf\xC3\xA9",                  // letters beyond ASCII are no control characters
        "https://games.test/@slimeworks?mail=a@b.test#@",  // an @ after the host is no user name
        "https://games.test/\xE2\x80\xA9x",                // next to the direction overrides
    };
    const std::string refused[] = {
        "javascript:alert(1)", "JavaScript:alert(1)", "file:///etc/passwd",
        "intent://scan/#Intent;scheme=x;end", "data:text/html,<b>hi</b>", "https://games.test/x\n",
        "https://games.test/\r\nx", "https://games.test/\tx", std::string("https://games.test/\0x", 21),
        "https://games.test/\x7f", "https://games.test/a b", "", " https://games.test/", "https://",
        "about:blank", "//games.test/x", "shell:open", "https://games.test/\xC2\x85x",
        "https://games.test/\xC2\x9B"
        "31m",                                                               // C1 controls in UTF-8
        "https:///etc/passwd", "http://?x", "https://#x", "https://:443/x",  // an empty host
        // a user name makes the link look like another host
        "http://games.slimeworks.example@127.0.0.1:1/", "https://user:pw@games.test/", "https://@games.test/",
        "HTTPS://games.test@evil.test?x",
        // direction overrides and isolates show the address in another order than it opens
        "https://games.test/\xE2\x80\xAEgpj.exe", "https://games.test/\xE2\x80\xAAx",
        "https://games.test/\xE2\x81\xA6x", "https://games.test/\xE2\x81\xA9",
        "market://details?id=a\xE2\x80\xAD"};
    for (const auto& link : passed) EXPECT_TRUE(sw::App::OpenURL(link)) << link;
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(passed), std::end(passed)));  // unchanged
    opened.clear();
    for (const auto& link : refused) {
        engine->ClearLog();
        EXPECT_FALSE(sw::App::OpenURL(link)) << link;
        EXPECT_TRUE(LoggedStarting("refused to open link")) << link;
    }
    EXPECT_TRUE(opened.empty());

    // The same from a tile whose downloaded link is hostile: logged as it came, never opened.
    srv.Serve("/p.png", sw::test::MakePng(2, 2, kColours[0]), "image/png");
    srv.Text("/js", "javascript:alert(document.cookie)");
    ASSERT_TRUE(
        Load("menu", Scene({ManagerObject({{srv.Url("/js"), srv.Url("/p.png")}}), TileObject(1, 0)})));
    ASSERT_TRUE(Quiet());
    ASSERT_TRUE(Showing("Tile1"));
    engine->ClearLog();
    Tap("Tile1");
    EXPECT_TRUE(Logged("link is javascript:alert(document.cookie)"));
    EXPECT_TRUE(LoggedStarting("refused to open link"));
    EXPECT_TRUE(opened.empty());
}

// Link texts are often served as text files, which end with a line break: the link is kept
// without the trailing spaces and line ends, whether the manager or a tile fetched it; what
// is inside the link is still the opener's to judge.
TEST_F(CrossPromoTest, ADownloadedLinkIsKeptWithoutItsTrailingLineEndAndOpens) {
    struct Case {
        const char* served;
        const char* kept;
        bool opens;
    };
    const Case cases[] = {
        {"https://x.test/app\n", "https://x.test/app", true},
        {"https://x.test/app\r\n", "https://x.test/app", true},
        {"https://x.test/app \t\r\n\n", "https://x.test/app", true},
        {"https://x.test/app", "https://x.test/app", true},
        {"https://x.test/a\nb\n", "https://x.test/a\nb", false},  // a line break inside is refused
        {" https://x.test/app\n", " https://x.test/app", false},  // only the end is cut
    };
    const std::size_t n = std::size(cases);
    std::vector<Entry> entries;
    std::vector<std::string> tiles;
    srv.Serve("/p.png", sw::test::MakePng(2, 2, kColours[0]), "image/png");
    for (std::size_t i = 0; i < n; ++i) {
        srv.Text("/link" + std::to_string(i), cases[i].served);
        entries.push_back({srv.Url("/link" + std::to_string(i)), srv.Url("/p.png")});
        tiles.push_back(TileObject(int(i) + 1, int(i)));
    }
    ASSERT_TRUE(Load("start", Scene({ManagerObject(entries)})));
    ASSERT_TRUE(Quiet());
    auto& links = cpManager::instance->_links;
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(testing::Message() << "fetched by the manager: case " << i);
        ASSERT_TRUE(links[i].Link.has_value());
        EXPECT_EQ(*links[i].Link, cases[i].kept);
        links[i].Link.reset();  // so that each tile fetches it again
    }
    ASSERT_TRUE(Load("menu", Scene(tiles)));
    ASSERT_TRUE(Quiet());
    std::vector<std::string> opening;
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(testing::Message() << "fetched by a tile: case " << i);
        ASSERT_TRUE(links[i].Link.has_value());
        EXPECT_EQ(*links[i].Link, cases[i].kept);
        engine->ClearLog();
        engine->FindObject("Tile" + std::to_string(i + 1))->GetComponent<LoadCp>()->OpenLink();
        EXPECT_EQ(LoggedStarting("refused to open link"), !cases[i].opens);
        if (cases[i].opens) opening.push_back(cases[i].kept);
    }
    EXPECT_EQ(opened, opening);
}

TEST_F(CrossPromoTest, MenuPanelOpensFromItsButtonAndItsTilesTakeTheTaps) {
    // The shipped part, with its entries pointed at the local server before anything starts.
    ASSERT_TRUE(Load("mainmenu", R"({"include": ["parts/mainmenu_promo.json"], "objects": []})"));
    cpManager* m = cpManager::instance;
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->_links.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        std::string n = std::to_string(i);
        EXPECT_EQ(m->_links[i].ImageUrl.rfind("https://", 0), 0u);
        srv.Serve("/t" + n + ".png", sw::test::MakePng(16, 16, kColours[i]), "image/png");
        srv.Text("/t" + n, "https://games.test/menu" + n);
        m->_links[i].ImageUrl = srv.Url("/t" + n + ".png");
        m->_links[i].TextUrl = srv.Url("/t" + n);
    }
    ASSERT_TRUE(Quiet());
    EXPECT_EQ(engine->FindObject("PromoPanel"), nullptr);
    Tap("MoreGames");
    ASSERT_NE(engine->FindObject("PromoPanel"), nullptr);
    for (const char* tile : {"PromoTile1", "PromoTile2", "PromoTile3"}) EXPECT_TRUE(Showing(tile)) << tile;
    EXPECT_EQ(Tap("PromoTile3"), "PromoTile3");
    EXPECT_EQ(Tap("PromoTile1"), "PromoTile1");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://games.test/menu2", "https://games.test/menu0"}));
    // The open panel keeps taps from the menu's own button behind it.
    EXPECT_EQ(Tap("MoreGames"), "PromoDim");
    EXPECT_EQ(Tap("PromoClose"), "PromoClose");
    EXPECT_EQ(engine->FindObject("PromoPanel"), nullptr);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(engine->failed()) << engine->firstError();
}

TEST_F(CrossPromoTest, ContentErrorsNameTheTile) {
    struct Case {
        const char* name;
        std::string scene;
        const char* error;
    };
    const Case cases[] = {
        {"no manager", Scene({TileObject(1, 0)}), "no cpManager"},
        {"index past the table",
         Scene({ManagerObject({{"http://127.0.0.1:1/l", "http://127.0.0.1:1/p"}}), TileObject(1, 1)}),
         "CpID 1 is not an entry of cpManager (1 entries)"},
        {"typo in an entry",
         Scene({"{\"name\": \"m\", \"components\": [{\"type\": \"cpManager\", \"_links\": "
                "[{\"ImageURL\": \"x\"}]}]}"}),
         "no field \"ImageURL\" on an entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sw::WebClient::SetShared(&web);
        sw::EngineConfig cfg;
        cfg.headless = true;
        cfg.logToStdout = false;
        cfg.strict = false;
        engine.reset();
        engine = std::make_unique<sw::Engine>(cfg, std::make_unique<RecordingBackend>(opened));
        engine->LoadSceneFromText("bad", c.scene, "bad.json");
        EXPECT_TRUE(engine->failed());
        EXPECT_NE(engine->firstError().find(c.error), std::string::npos) << engine->firstError();
    }
}

}  // namespace
