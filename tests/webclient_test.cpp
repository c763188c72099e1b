/*
 * Runs the web client against small servers inside the test process and checks what reaches the
 * caller: text, pictures, errors or nothing at all. A request only registers a callback; the
 * answer is handed over later, on the thread that pumps the client. The fixture's Fetch wraps that
 * cycle for one request, while the tests about cancelling, refusing and chaining make requests
 * themselves to look at the state between asking and pumping. The last test goes through WebGet
 * and a component's routine instead, where stepping the engine brings the answers in and the
 * shared client must be set first.
 */
#include "platform/WebClient.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/WebGet.h"
#include "support/RawTcpServer.h"
#include "support/TestHttpServer.h"
#include "support/TestPng.h"

namespace {

using namespace std::chrono_literals;
using sw::WebClient;
using sw::WebLimits;
using sw::WebResult;
using sw::test::RawTcpServer;
using sw::test::TestHttpServer;

// Lowered so the hostile cases end within a few seconds.
WebLimits FastLimits() {
    WebLimits l;
    l.connectTimeoutS = 2;
    l.totalTimeoutS = 10;
    // A transfer below 1024 bytes a second for one second is given up. The size limit keeps its
    // default, which is why the tests read it from a fresh WebLimits.
    l.lowSpeedBytes = 1024;
    l.lowSpeedTimeS = 1;
    return l;
}

// Pumps until `done` holds; the deadline only keeps a broken client from hanging the run.
template <class Pred>
bool PumpUntil(WebClient& web, Pred done, std::chrono::seconds guard = 25s) {
    auto end = std::chrono::steady_clock::now() + guard;
    // The condition is checked before the first pump, so one that already holds returns at once.
    // The 25 s guard is longer than the 10 s total limit of FastLimits, so a working client
    // reports its own timeout first.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        web.Pump();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class WebClientTest : public ::testing::Test {
protected:
    // Makes one request and pumps until its callback has run. The request must no longer count as
    // pending by then. If no answer came, the caller gets a default result rather than an empty
    // optional, and its own checks report the rest.
    WebResult Fetch(const std::string& url, bool picture = false) {
        std::optional<WebResult> got;
        auto done = [&](WebResult& r) { got = std::move(r); };
        if (picture)
            web.GetPicture(url, done);
        else
            web.GetText(url, done);
        EXPECT_TRUE(PumpUntil(web, [&] { return got.has_value(); })) << url;
        EXPECT_EQ(web.pending(), 0u);
        return got.value_or(WebResult{});
    }

    // Declared before the client, so it is destroyed after it: transfers still open end while
    // their server exists.
    TestHttpServer srv;
    WebClient web{FastLimits()};
};

TEST_F(WebClientTest, DeliversTextAndPictures) {
    srv.Text("/link", "https://store.example/app?id=1\n");
    srv.Serve("/pic.png", sw::test::MakePng(5, 3, 0x102030FFu), "image/png");
    srv.Serve("/pic.jpg", sw::test::SmallJpeg(), "image/jpeg");
    srv.Redirect("/r1", "/r2");
    srv.Redirect("/r2", "/r3");
    srv.Redirect("/r3", "/link");  // three hops is still allowed

    WebResult text = Fetch(srv.Url("/link"));
    EXPECT_TRUE(text.ok) << text.error;
    EXPECT_EQ(text.status, 200);
    EXPECT_EQ(text.text, "https://store.example/app?id=1\n");  // untouched, newline and all
    EXPECT_EQ(text.finalUrl, srv.Url("/link"));

    WebResult png = Fetch(srv.Url("/pic.png"), true);
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.picture.width, 5);
    EXPECT_EQ(png.picture.height, 3);
    // The third byte of the first pixel is blue, 0x30 from the colour 0x102030FF, which pins the
    // channel order as red, green, blue, alpha.
    EXPECT_EQ(png.picture.rgba[2], 0x30);
    EXPECT_TRUE(png.text.empty());

    WebResult jpg = Fetch(srv.Url("/pic.jpg"), true);
    ASSERT_TRUE(jpg.ok) << jpg.error;
    EXPECT_EQ(jpg.picture.width, 8);

    WebResult moved = Fetch(srv.Url("/r1"));
    EXPECT_TRUE(moved.ok) << moved.error;
    EXPECT_EQ(moved.text, text.text);
    // After redirects the result names the address that answered, not the one asked for.
    EXPECT_EQ(moved.finalUrl, srv.Url("/link"));
}

TEST_F(WebClientTest, ErrorStatusIsNotReceived) {
    srv.Text("/missing", "<html>Not Found</html>", 404);
    srv.Text("/broken", "<html>Internal Server Error</html>", 500);
    srv.Text("/busy", "try later", 503);
    // The body is a picture that would decode, so only the 404 status can make this request fail.
    srv.Serve("/missing.png", sw::test::MakePng(2, 2, 0xFFFFFFFFu), "image/png", 404);
    struct Case {
        const char* path;
        bool picture;
        long status;
    };
    for (const Case& c :
         {Case{"/missing", false, 404}, Case{"/broken", false, 500}, Case{"/busy", false, 503},
          Case{"/missing.png", true, 404}, Case{"/no-route", true, 404}}) {
        // A path with no handler, "/no-route", must be reported just like a 404 that a handler
        // sends.
        SCOPED_TRACE(c.path);
        WebResult r = Fetch(srv.Url(c.path), c.picture);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, "HTTP " + std::to_string(c.status));
        EXPECT_TRUE(r.text.empty());  // the error page never stands in for a link
        EXPECT_FALSE(r.picture.valid());
    }
}

TEST_F(WebClientTest, HostileResponsesFailWithoutHarm) {
    // The fixture's limits leave maxBytes alone, so the default is the limit in force here. The
    // two streams of max and max + 1 bytes test both sides of it.
    const std::size_t max = WebLimits{}.maxBytes;
    const std::size_t huge = 50u << 20;
    const std::string png = sw::test::MakePng(8, 8, 0xFF0000FFu);
    srv.Stream("/huge", huge, false);
    srv.Stream("/huge-chunked", huge, true);
    srv.Stream("/limit-chunked", max, true);
    srv.Stream("/limit-plus-one", max + 1, true);
    // A hundred bytes at one a second would take 100 s, so the low-speed rule has to end it, well
    // before the 10 s total limit.
    srv.Stream("/drip", 100, false, 1000ms, 1);
    srv.Redirect("/to-file", "file:///etc/passwd");
    srv.Redirect("/to-ftp", "ftp://127.0.0.1/x");
    srv.Redirect("/loop", "/loop");
    // Page 1 leads to page 5 through four redirects, one more than the three that
    // DeliversTextAndPictures shows to be allowed.
    for (int i = 1; i <= 4; ++i) srv.Redirect("/hop" + std::to_string(i), "/hop" + std::to_string(i + 1));
    srv.Text("/hop5", "far");
    srv.Serve("/noise.png", std::string(3000, '\x5A'), "image/png");
    // A PNG ends with a 12-byte IEND chunk, so taking off 20 bytes also cuts into the chunk before
    // it.
    srv.Serve("/cut.png", png.substr(0, png.size() - 20), "image/png");
    // 30000 by 30000 is 900 million pixels, or 3.6 GB at four bytes each, claimed by a file of a
    // few bytes. It has to be refused for its stated size.
    srv.Serve("/giant.png", sw::test::ForgePngSize(png, 30000, 30000, true), "image/png");
    RawTcpServer reset;  // reads the request, then resets the connection
    RawTcpServer garbage([](int fd) {
        RawTcpServer::ReadRequest(fd);
        (void)!::write(fd, "hello there\r\n\r\n", 15);
    });
    RawTcpServer headers([](int fd) {  // an endless header section, sent as fast as taken
        RawTcpServer::ReadRequest(fd);
        // Each line is 1009 bytes long, so 20000 of them make about 20 MB.
        std::string line = "X-Pad: " + std::string(1000, 'h') + "\r\n";
        // MSG_NOSIGNAL turns a connection closed by the client into a failed send; otherwise
        // SIGPIPE would end the whole test process.
        if (::send(fd, "HTTP/1.1 200 OK\r\n", 17, MSG_NOSIGNAL) != 17) return;
        for (int i = 0; i < 20000; ++i)
            if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) < 0) return;
    });
    TestHttpServer tls(TestHttpServer::Tls::SelfSigned);
    tls.Text("/link", "secret-free");

    struct Case {
        const char* name;
        std::string url;
        bool picture;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {"50 MiB with length", srv.Url("/huge"), false, false, "too large"},
        {"50 MiB chunked", srv.Url("/huge-chunked"), false, false, "too large"},
        {"exactly the limit", srv.Url("/limit-chunked"), false, true, ""},
        {"one byte over the limit", srv.Url("/limit-plus-one"), false, false, "too large"},
        {"a byte a second", srv.Url("/drip"), false, false, "too slow"},
        {"redirect to file", srv.Url("/to-file"), false, false, "Unsupported protocol"},
        {"redirect to ftp", srv.Url("/to-ftp"), false, false, "Unsupported protocol"},
        {"redirect loop", srv.Url("/loop"), false, false, "redirects"},
        {"four hops", srv.Url("/hop1"), false, false, "redirects"},
        {"connection reset", reset.Url("/x"), false, false, ""},
        {"not HTTP at all", garbage.Url("/x"), false, false, ""},
        {"20 MB of headers", headers.Url("/x"), false, false, ""},  // libcurl stops at 300 KB
        {"self-signed certificate", tls.Url("/link"), false, false, "SSL"},
        {"noise as picture", srv.Url("/noise.png"), true, false, "bad picture"},
        {"truncated PNG", srv.Url("/cut.png"), true, false, "bad picture: truncated PNG"},
        {"PNG claiming 30000x30000", srv.Url("/giant.png"), true, false, "bad picture: 30000x30000 over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebResult r = Fetch(c.url, c.picture);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        // The expected text is only a part of the message. An empty one matches any message, so
        // for those rows the check below that the error is not empty does the work.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        if (c.ok) {
            EXPECT_EQ(r.text.size(), max);
        } else {
            // What had arrived before the failure must not be handed out as if it were the answer.
            EXPECT_TRUE(r.text.empty());
            EXPECT_FALSE(r.error.empty());
        }
    }
    // A quarter of 50 MiB is 12.5 MiB. The bound is loose because the server may have sent bytes
    // that sit in socket buffers and were never read.
    EXPECT_LT(srv.streamed("/huge-chunked"), huge / 4);  // stopped near the limit, not read to the end
    EXPECT_LT(srv.streamed("/huge"), huge / 4);
    EXPECT_EQ(srv.hits("/loop"), 4);  // the first request and three followed redirects
    // The fourth redirect is received but not followed, so the last page is never asked for.
    EXPECT_EQ(srv.hits("/hop5"), 0);
    // A reset connection is not tried again.
    EXPECT_EQ(reset.accepted(), 1);
}

TEST_F(WebClientTest, RefusesOtherSchemesBeforeAnyTransfer) {
    srv.Text("/ok", "fine");
    const std::string port = std::to_string(srv.port());
    const std::string refused[] = {
        "ftp://127.0.0.1:" + port + "/ok", "file:///etc/passwd", "gopher://127.0.0.1/",
        "127.0.0.1:" + port + "/ok", "", "http://", " http://127.0.0.1:" + port + "/ok",
        // placeholder hosts are never looked up
        "https://games.slimeworks.example/promo/1.png", "http://user@X.Example.:8080/a", "https://example/",
        "http://shop.invalid/a"};
    std::vector<WebResult> got;
    for (const std::string& url : refused)
        web.GetText(url, [&](WebResult& r) { got.push_back(std::move(r)); });
    EXPECT_TRUE(got.empty());  // never from inside the request call
    // One pump is enough to report these, since a refusal waits for no network.
    web.Pump();
    ASSERT_EQ(got.size(), std::size(refused));
    for (const WebResult& r : got) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.error.find("refused"), std::string::npos);
    }
    // Several of the refused addresses carry this server's port, so zero hits shows that none of
    // them was sent. This has to be checked before the next line, which does reach the page.
    EXPECT_EQ(srv.hits("/ok"), 0);
    EXPECT_TRUE(Fetch("HTTP://127.0.0.1:" + port + "/ok").ok);  // the scheme is not case-sensitive
}

TEST_F(WebClientTest, DropsResultsOfGoneOwnersAndCancelledRequests) {
    srv.Text("/a", "a");
    srv.Stream("/slow", 100, false, 1000ms, 1);
    int delivered = 0;
    auto count = [&](WebResult&) { ++delivered; };

    bool ownerAlive = true;
    // The owner check looks at ownerAlive through a reference, so it sees the value at the time of
    // delivery, not the true it held when the request was made.
    web.GetText(srv.Url("/a"), count, [&] { return ownerAlive; });
    web.GetText(srv.Url("/a"), count, [] { return false; });
    ownerAlive = false;  // gone after asking, before the answer came
    int inFlight = web.GetText(srv.Url("/slow"), count);
    int finishedFirst = web.GetText(srv.Url("/a"), count);
    int queued = web.GetText(srv.Url("/a"), count);
    web.Cancel(queued);
    // The slow page and three uncancelled requests for "/a" must have reached the server. Two of
    // those belong to gone owners and the third is finishedFirst.
    ASSERT_TRUE(PumpUntil(web, [&] { return srv.hits("/slow") == 1 && srv.hits("/a") >= 3; }));
    std::this_thread::sleep_for(200ms);  // let the last "/a" finish without pumping it
    web.Cancel(finishedFirst);
    web.Cancel(inFlight);
    web.Cancel(12345);  // unknown ids are ignored
    // Requests whose owner is gone have to leave the pending count too, even though their
    // callbacks do not run.
    EXPECT_TRUE(PumpUntil(web, [&] { return web.pending() == 0; }));
    // Keeps pumping for half a second, so that an answer wrongly kept would still be delivered and
    // counted.
    for (int i = 0; i < 50; ++i) {
        web.Pump();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(delivered, 0);
}

TEST_F(WebClientTest, CallbacksMayAskAgainAndManyRunAtOnce) {
    for (int i = 0; i < 12; ++i) srv.Text("/e" + std::to_string(i), "link" + std::to_string(i));
    // One after another from inside the callbacks, as a download routine does.
    std::vector<std::string> chain;
    // The function calls itself through the reference to next, while i is copied because the
    // parameter is gone when the answer arrives. It asks for pages 0, 1 and 2, each from inside
    // the callback of the one before.
    std::function<void(int)> next = [&](int i) {
        web.GetText(srv.Url("/e" + std::to_string(i)), [&, i](WebResult& r) {
            chain.push_back(r.text);
            if (i < 2) next(i + 1);
        });
    };
    next(0);
    // And all at once, each answer going to its own request.
    std::vector<std::string> side(12);
    for (int i = 0; i < 12; ++i)
        web.GetText(srv.Url("/e" + std::to_string(i)), [&side, i](WebResult& r) { side[i] = r.text; });
    // Waiting for zero pending covers the chain as well: its next request is made within the
    // callback, before control returns to this check.
    ASSERT_TRUE(PumpUntil(web, [&] { return web.pending() == 0; }));
    EXPECT_EQ(chain, (std::vector<std::string>{"link0", "link1", "link2"}));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(side[i], "link" + std::to_string(i));
}

TEST(WebClient, DestructionAbortsOutstandingTransfers) {
    TestHttpServer srv;
    srv.Stream("/slow", 1000, true, 1000ms, 1);
    bool delivered = false;
    {
        WebLimits patient;  // shipping limits: the transfer would run for 30 s
        WebClient web(patient);
        web.GetText(srv.Url("/slow"), [&](WebResult&) { delivered = true; });
        // Waits until the server has sent something, so the client is destroyed in the middle of a
        // transfer and not before it began.
        ASSERT_TRUE(PumpUntil(web, [&] { return srv.streamed("/slow") > 0; }));
    }
    EXPECT_FALSE(delivered);
}

// A component that awaits one request in a routine, as the cross-promotion code does.
class Fetcher : public sw::Component {
public:
    std::vector<std::string>* got = nullptr;
    // The address is taken by value so that it lives in the coroutine's frame; a reference to the
    // caller's string could dangle once the routine is suspended.
    sw::Routine Fetch(std::string url) {
        std::thread::id caller = std::this_thread::get_id();
        WebResult r = co_await sw::WebGet::Text(url);
        EXPECT_EQ(std::this_thread::get_id(), caller);  // resumed on the main thread
        got->push_back(r.ok ? r.text : "failed: " + r.error);
    }
};

TEST(WebGet, RoutinesGetTheirAnswersAndGoneOwnersNone) {
    // The slow answers wait until the test has looked, however slowly the machine runs.
    std::atomic<bool> answer{false};
    TestHttpServer srv;
    srv.Text("/fast", "fast");
    srv.Handle("/slow", [&answer](const httplib::Request&, httplib::Response& res) {
        // Holds the answer back until the test releases it. The cap of about ten seconds lets the
        // handler end even if a failed assertion leaves the test before that.
        for (int i = 0; i < 10000 && !answer; ++i) std::this_thread::sleep_for(1ms);
        res.set_content("slow", "text/plain");
    });
    WebClient web(FastLimits());
    // WebGet::Text is given no client and uses this shared one. The engine lives in the inner
    // block, so it is gone before the pointer is cleared and the client destroyed.
    WebClient::SetShared(&web);
    {
        sw::EngineConfig cfg;
        cfg.headless = true;
        cfg.logToStdout = false;
        sw::Engine engine(cfg);
        std::vector<std::string> got;
        auto start = [&](const std::string& name, const std::string& url) {
            auto* f = engine.CreateObject(name)->AddComponent<Fetcher>();
            // Must be set before the routine starts, as the routine writes its answer through this
            // pointer.
            f->got = &got;
            f->StartRoutine(f->Fetch(url));
            return f;
        };
        start("kept", srv.Url("/fast"));
        start("refused", "file:///etc/passwd");
        Fetcher* removed = start("removed", srv.Url("/slow"));
        start("unloaded", srv.Url("/slow"));
        EXPECT_TRUE(got.empty());  // never from inside the request
        // Only steps the engine, so the answers have to arrive through Step. The condition is read
        // once more at the end to tell success from a timeout.
        auto until = [&](auto pred) {
            auto end = std::chrono::steady_clock::now() + 10s;
            while (!pred() && std::chrono::steady_clock::now() < end) {
                engine.Step();
                std::this_thread::sleep_for(1ms);
            }
            return pred();
        };
        // Two texts are in, and both slow requests are at the server, so the owners removed below
        // really have a transfer under way.
        ASSERT_TRUE(until([&] { return got.size() == 2 && srv.hits("/slow") == 2; }));
        // Which comes first depends on whether the fast answer is in before the first frame.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, (std::vector<std::string>{"failed: refused: not an http or https URL", "fast"}));
        // One owner is removed, then the scene goes, while the slow answers are on their way.
        removed->object().RemoveComponent(removed);
        // By the end of this step the removed component's request is cancelled, which leaves the
        // one owned by "unloaded".
        engine.Step();
        EXPECT_EQ(web.pending(), 1u);
        ASSERT_TRUE(engine.LoadSceneFromText("next", R"({"objects": []})", "next.json"));
        EXPECT_EQ(web.pending(), 0u);  // both slow requests were cancelled with their routines
        // The handlers are released only now, after both cancellations. The pause and the 30 steps
        // then give a late answer the chance to show up as a third entry.
        answer = true;
        std::this_thread::sleep_for(200ms);
        for (int i = 0; i < 30; ++i) engine.Step();
        EXPECT_EQ(got.size(), 2u);
    }
    WebClient::SetShared(nullptr);
}

}  // namespace
