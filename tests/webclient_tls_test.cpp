// Web requests over HTTPS trust the CA bundle they are given (a file, or the one shipped in the
// content) for every request, against a loopback server whose CA the test makes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ads/LoadCp.h"
#include "platform/Api.h"
#include "platform/Engine.h"
#include "platform/FolderContent.h"
#include "platform/WebClient.h"
#include "platform/components/RawImage.h"
#include "support/AppRun.h"
#include "support/TestCa.h"
#include "support/TestHttpServer.h"
#include "support/TestPng.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sw::test::TestCa;
using sw::test::TestHttpServer;

// Reads in binary, so the bytes come back unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The process's trust for one test; the system's again afterwards.
struct Trusting {
    Trusting(std::string pem, std::string label) {
        sw::WebClient::SetTrustedCertificates(std::move(pem), std::move(label));
    }
    // Goes back to empty strings, not to whatever was trusted before, so one guard must be gone
    // before the next is made if each is to have its own effect.
    ~Trusting() { sw::WebClient::SetTrustedCertificates("", ""); }
};

// Runs an HTTPS server, whose certificate comes from right_, beside a plain HTTP one, both in the
// test's own process. wrong_ is a second CA that signed neither, for the cases that must fail.
class WebTls : public ::testing::Test {
protected:
    WebTls()
        : right_("Slimeworks Test CA"),
          wrong_("Somebody Else's CA"),
          https_(right_.serverCert(), right_.serverKey()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep tests that run side by side out of each other's files;
        // remove_all clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("sw_tls_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        https_.Text("/link", "https://games.test/app");
        http_.Text("/link", "https://games.test/plain");
        for (int n = 1; n <= 3; ++n) {
            const std::string base = "/crosspromo/" + std::to_string(n);
            https_.Text(base + "/link.txt", "https://games.test/app" + std::to_string(n));
            https_.Serve(base + "/tile.png", sw::test::MakePng(64, 64, 0x3366FFFF), "image/png");
        }
        // Requests the engine makes go through web_ from here on, which is what lets
        // PlayUntilQuiet watch its pending count.
        sw::WebClient::SetShared(&web_);
    }
    ~WebTls() override {
        // The engine goes first, while the client it uses is still alive and shared. The shared
        // pointer is cleared next, because web_ itself is destroyed only after this body, when the
        // members go.
        engine_.reset();
        sw::WebClient::SetShared(nullptr);
        fs::remove_all(dir_);
    }
    std::string File(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before its path is handed out.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }
    // The default folder does not exist, which is enough for tests that need the engine only for
    // its log.
    void StartEngine(const std::string& assets = "/nonexistent") {
        sw::EngineConfig cfg;
        cfg.assetsDir = assets;
        cfg.headless = true;
        cfg.logToStdout = false;
        cfg.seed = 1;
        engine_ = std::make_unique<sw::Engine>(cfg);
    }
    // Turns the asynchronous GetText into a blocking call by pumping web_ about once a millisecond
    // until the callback has set done. After 15 seconds without an answer the expectation fails.
    sw::WebResult Fetch(const std::string& url) {
        sw::WebResult got;
        bool done = false;
        web_.GetText(url, [&](sw::WebResult& r) {
            got = r;
            done = true;
        });
        for (auto end = std::chrono::steady_clock::now() + 15s;
             !done && std::chrono::steady_clock::now() < end;) {
            web_.Pump();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(done) << url;
        return got;
    }
    int Logged(const std::string& start) const {
        int n = 0;
        // rfind with position 0 can match only at the start of the line, so this counts lines that
        // begin with the text. StartEngine must have run before.
        for (const auto& l : engine_->logLines()) n += l.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }

    // Declaration order matters: https_ is built from right_'s certificate and key, so right_ has
    // to be constructed before it.
    TestCa right_, wrong_;
    TestHttpServer https_;
    TestHttpServer http_;
    sw::WebClient web_;
    fs::path dir_;
    std::unique_ptr<sw::Engine> engine_;
};

TEST_F(WebTls, EveryRequestTrustsTheBundleGivenAndNothingElse) {
    StartEngine();
    struct Case {
        const char* trust;  // "right", "wrong" or "system"
        bool https;
        bool ok;
    };
    const Case cases[] = {
        {"right", true, true},   {"wrong", true, false},
        {"system", true, false}, {"right", false, true},  // plain HTTP links keep working beside a bundle
        {"wrong", false, true},  {"system", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trust) + (c.https ? " https" : " http"));
        std::string t = c.trust;
        // "system" passes an empty PEM. The label is then "the CA bundle system.pem", but the log
        // is expected to speak of the system's certificates, so a label counts only with a bundle.
        Trusting trust(t == "right"   ? right_.pem()
                       : t == "wrong" ? wrong_.pem()
                                      : "",
                       "the CA bundle " + t + ".pem");
        sw::WebResult r = Fetch(c.https ? https_.Url("/link") : http_.Url("/link"));
        EXPECT_EQ(r.ok, c.ok) << r.error;
        if (c.ok) EXPECT_EQ(r.text, c.https ? "https://games.test/app" : "https://games.test/plain");
        // The error has to mention the certificate, so a refused connection or a timeout does not
        // pass for a rejected CA.
        if (!c.ok) EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
    }
    // One clear line per server that the bundle does not vouch for, however many requests fail.
    const std::string host = "127.0.0.1:" + std::to_string(https_.port());
    EXPECT_EQ(Logged("web: " + host + ": the server's certificate is not trusted by the CA bundle wrong.pem"),
              1);
    EXPECT_EQ(
        Logged("web: " + host + ": the server's certificate is not trusted by the system's certificates"), 1);
    // Same label as in the loop above, so three more failures must add no line. The total stays at
    // 2: one line for wrong.pem and one for the system's certificates.
    Trusting wrong(wrong_.pem(), "the CA bundle wrong.pem");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Fetch(https_.Url("/link")).ok);
    EXPECT_EQ(Logged("web: " + host + ": "), 2);
}

// The real main menu with its more-games panel open, its entries pointing at the test server.
class MoreGamesPanelTls : public WebTls {
protected:
    std::string ContentCopy() {
        const fs::path copy = dir_ / "assets";
        fs::create_directories(copy);
        // Everything but scenes is linked, which keeps the copy cheap. scenes is copied for real
        // because two of its files are rewritten below, and writing through a link would change
        // the source assets.
        for (auto& e : fs::directory_iterator(SW_ASSETS_DIR))
            if (e.path().filename() != "scenes")
                fs::create_directory_symlink(e.path(), copy / e.path().filename());
        fs::copy(fs::path(SW_ASSETS_DIR) / "scenes", copy / "scenes", fs::copy_options::recursive);
        std::string settings = Slurp(copy / "scenes/parts/crosspromo.json");
        const std::string domain = "https://games.slimeworks.example", local = https_.Url("");
        // Ends because the local URL does not contain the domain, so each replacement leaves one
        // match fewer.
        for (std::size_t at; (at = settings.find(domain)) != std::string::npos;)
            settings.replace(at, domain.size(), local);
        std::ofstream(copy / "scenes/parts/crosspromo.json") << settings;
        std::string menu = Slurp(copy / "scenes/parts/mainmenu_promo.json");
        // Must match the file's text exactly, line break and indentation included; a reformatted
        // scene file is caught by the expectation below.
        const std::string closed = "\"name\": \"PromoPanel\",\n      \"active\": false";
        EXPECT_NE(menu.find(closed), std::string::npos);
        menu.replace(menu.find(closed), closed.size(), "\"name\": \"PromoPanel\",\n      \"active\": true");
        std::ofstream(copy / "scenes/parts/mainmenu_promo.json") << menu;
        return copy.string();
    }
    int TilesShown() {
        int n = 0;
        for (auto* c : engine_->FindComponentsOfType(typeid(LoadCp), true)) {
            auto* tile = static_cast<LoadCp*>(c);
            // A tile counts only if it has an image component, that component is enabled and a
            // picture has arrived in it.
            n += tile->YourRawImage && tile->YourRawImage->enabled() && tile->YourRawImage->picture() ? 1 : 0;
        }
        return n;
    }
    // Frames with a little real time each, until nothing is asked of the web for a while.
    void PlayUntilQuiet() {
        // Counts frames in a row with nothing pending; a single busy frame sets it back to 0.
        // Twenty calm frames, at least 40 ms, bridge the gap between one reply and the request
        // that follows it. Running into the 20 second limit is no failure here; the caller's
        // checks decide.
        int calm = 0;
        for (auto end = std::chrono::steady_clock::now() + 20s;
             calm < 20 && std::chrono::steady_clock::now() < end;) {
            engine_->Step();
            calm = web_.pending() == 0 ? calm + 1 : 0;
            std::this_thread::sleep_for(2ms);
        }
    }
};

TEST_F(MoreGamesPanelTls, FillsWithTheRightCaAndStaysEmptyWithOneClearLineWithAWrongOne) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right CA" : "wrong CA");
        Trusting trust(right ? right_.pem() : wrong_.pem(), "the CA bundle ca.pem");
        StartEngine(ContentCopy());
        ASSERT_TRUE(engine_->LoadSceneNow("mainmenu")) << engine_->firstError();
        ASSERT_EQ(engine_->FindComponentsOfType(typeid(LoadCp), true).size(), 3u);
        PlayUntilQuiet();
        EXPECT_EQ(TilesShown(), right ? 3 : 0);
        EXPECT_EQ(https_.hits("/crosspromo/1/tile.png") > 0, true);
        const std::string line = "web: 127.0.0.1:" + std::to_string(https_.port()) +
                                 ": the server's certificate is not trusted by the CA bundle ca.pem";
        EXPECT_EQ(Logged(line), right ? 0 : 1);
        EXPECT_EQ(Logged("https://games.test/app1") > 0, right);  // the link text, as received
        // The engine is released before its assets are deleted. The folder has to go because the
        // next round's ContentCopy creates the same links again, and that throws if they exist.
        engine_.reset();
        fs::remove_all(dir_ / "assets");
    }
}

TEST_F(WebTls, TheBundleComesFromAFileElseFromTheContent) {
    StartEngine();
    fs::create_directories(dir_ / "content/certs");
    std::ofstream(dir_ / "content" / sw::WebClient::kContentBundle) << right_.pem();
    sw::FolderContent shipped((dir_ / "content").string());
    // This folder is never created, so it offers no bundle.
    sw::FolderContent bare((dir_ / "nothing").string());
    std::string error;
    struct Case {
        const char* label;
        std::string file;
        const sw::ContentSource* content;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"shipped in the content", "", &shipped, true},
        {"a file beats the content", File("wrong.pem", wrong_.pem()), &shipped, false},
        {"a file alone", File("right.pem", right_.pem()), &bare, true},
        {"neither: the system's", "", &bare, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // True does not mean that a bundle was found: the last case has neither file nor content
        // bundle and still succeeds, leaving the system's certificates, which then reject the test
        // server.
        ASSERT_TRUE(sw::WebClient::TrustFrom(c.file, *c.content, error)) << error;
        EXPECT_EQ(Fetch(https_.Url("/link")).ok, c.ok);
    }
    EXPECT_FALSE(sw::WebClient::TrustFrom(File("notes.txt", "not a certificate"), bare, error));
    EXPECT_EQ(error, "--ca-bundle: \"" + (dir_ / "notes.txt").string() + "\" holds no PEM certificate");
    // TrustFrom changes the trust of the whole process and no Trusting guard is used here, so it
    // is put back by hand.
    sw::WebClient::SetTrustedCertificates("", "");
}

TEST_F(WebTls, TheProgramRefusesABundleThatIsNotOne) {
    const std::string file = File("notes.txt", "not a certificate");
    swtest::AppOutcome o = swtest::RunApp("--headless --max-seconds 1 --ca-bundle '" + file + "'");
    EXPECT_EQ(o.status, 64);
    EXPECT_EQ(o.err, "slimeworks: --ca-bundle: \"" + file + "\" holds no PEM certificate\n");
    // The same command line with a real certificate must run to its normal end, which shows that
    // the refusal above came from the file's contents and not from the option.
    o = swtest::RunApp("--headless --max-seconds 1 --ca-bundle '" + File("ca.pem", right_.pem()) + "'");
    EXPECT_EQ(o.status, 0) << o.err;
}

}  // namespace
