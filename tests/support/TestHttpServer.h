#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace sw::test {

// A real HTTP server on 127.0.0.1 for tests, on a port the system picks.
//
//   TestHttpServer srv;                          // listening once the constructor returns
//   srv.Text("/link", "https://example.org");    // 200 text/plain
//   srv.Serve("/pic.png", pngBytes, "image/png", 200);
//   srv.Redirect("/old", srv.Url("/new"));
//   srv.Handle("/x", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
//   srv.Stream("/big", 50u << 20, /*chunked=*/true);          // endless-looking body
//   srv.Stream("/drip", 1000, false, std::chrono::seconds(1), 1);  // one byte a second
//   client.GetText(srv.Url("/link"), ...);
//   srv.hits("/link");                           // requests seen on that path
//
// Routes match the exact path (query ignored) and may be added or replaced at any time, also
// while requests are being served. A path without a route answers 404 "no route".
// With Tls::SelfSigned the server speaks HTTPS with a fresh self-signed certificate for
// 127.0.0.1, which no client trusts. The destructor (or Stop()) stops the server; streaming
// routes notice and end their bodies early.
class TestHttpServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    enum class Tls { Off, SelfSigned };

    explicit TestHttpServer(Tls tls = Tls::Off);
    // HTTPS with the certificate and key given (kept by the caller while the server runs).
    TestHttpServer(X509* cert, EVP_PKEY* key);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    void Stop();
    int port() const { return port_; }
    std::string Url(const std::string& path) const;  // "http(s)://127.0.0.1:<port>" + path

    void Handle(const std::string& path, Handler handler);
    void Serve(const std::string& path, std::string body, const std::string& contentType, int status = 200);
    void Text(const std::string& path, std::string body, int status = 200) {
        Serve(path, std::move(body), "text/plain", status);
    }
    void Redirect(const std::string& path, const std::string& location, int status = 302);
    // Sends totalBytes of 'x' in pieces of `piece` bytes with `gap` between pieces, with a
    // Content-Length or chunked. streamed(path) tells how many bytes the client took before
    // the body ended or the connection went away.
    void Stream(const std::string& path, std::size_t totalBytes, bool chunked,
                std::chrono::milliseconds gap = std::chrono::milliseconds(0), std::size_t piece = 64 * 1024);

    int hits(const std::string& path) const;
    std::size_t streamed(const std::string& path) const;
    bool stopping() const { return stopping_; }

private:
    struct Cert;
    void Dispatch(const httplib::Request& req, httplib::Response& res);
    void Listen();

    std::unique_ptr<Cert> cert_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mu_;
    std::map<std::string, Handler> routes_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::shared_ptr<std::atomic<std::size_t>>> streamed_;
};

}  // namespace sw::test
