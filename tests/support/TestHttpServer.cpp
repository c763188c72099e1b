/*
 * Runs an httplib server on its own thread and answers GET requests from a route table that tests
 * may change meanwhile. httplib knows just one catch-all route; Dispatch counts the hit, looks up
 * the path and calls the handler found. The mutex guards the routes, hit counts and stream
 * counters, which test and server threads share. Stopping raises a flag that streaming bodies
 * check, then stops httplib and joins the thread.
 */
#include "support/TestHttpServer.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <csignal>
#include <stdexcept>

namespace sw::test {

// Key and certificate live as long as the server that uses them.
struct TestHttpServer::Cert {
    EVP_PKEY* key = nullptr;
    X509* x509 = nullptr;
    // Issuer and subject are the same name and the key signs its own certificate. The address
    // stands only in the CN, as no extensions are added.
    Cert() {
        key = EVP_EC_gen("P-256");
        x509 = X509_new();
        if (!key || !x509) throw std::runtime_error("test certificate");
        X509_set_version(x509, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
        X509_gmtime_adj(X509_getm_notBefore(x509), -60);
        X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
        X509_set_pubkey(x509, key);
        X509_NAME* name = X509_get_subject_name(x509);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(x509, name);
        X509_sign(x509, key, EVP_sha256());
    }
    ~Cert() {
        X509_free(x509);
        EVP_PKEY_free(key);
    }
};

TestHttpServer::TestHttpServer(Tls tls) : tls_(tls == Tls::SelfSigned) {
    std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not kill the test run
    if (tls_) {
        cert_ = std::make_unique<Cert>();
        // The server uses this certificate and key while it runs; cert_ is declared before
        // server_, so it is destroyed after it.
        server_ = std::make_unique<httplib::SSLServer>(cert_->x509, cert_->key);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    Listen();
}

TestHttpServer::TestHttpServer(X509* cert, EVP_PKEY* key) : tls_(true) {
    std::signal(SIGPIPE, SIG_IGN);
    server_ = std::make_unique<httplib::SSLServer>(cert, key);
    Listen();
}

void TestHttpServer::Listen() {
    // Stopping waits for httplib's workers, and an idle kept-alive connection holds one until this
    // timeout of a second runs out.
    server_->set_keep_alive_timeout(1);
    // Requests with methods such as POST don't match this route, so they are neither dispatched
    // nor counted in hits_.
    server_->Get(R"(/.*)",
                 [this](const httplib::Request& req, httplib::Response& res) { Dispatch(req, res); });
    // Binding on the caller's thread makes the port known, and a failure throwable, before the
    // server thread exists.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server: cannot bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is ignored until the accept loop runs, so a server stopped at once would never end.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
    Stop();
}

void TestHttpServer::Stop() {
    // Set before stop() so that a long stream ends at its next piece instead of holding up the
    // join.
    stopping_ = true;
    // After an explicit Stop() the thread is no longer joinable, so the destructor's second call
    // does nothing here.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

std::string TestHttpServer::Url(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::Handle(const std::string& path, Handler handler) {
    std::lock_guard lock(mu_);
    routes_[path] = std::move(handler);
}

void TestHttpServer::Serve(const std::string& path, std::string body, const std::string& contentType,
                           int status) {
    // The handler keeps its own body and copies it into each response, so the route can be
    // requested repeatedly.
    Handle(path,
           [body = std::move(body), contentType, status](const httplib::Request&, httplib::Response& res) {
               res.status = status;
               res.set_content(body, contentType);
           });
}

void TestHttpServer::Redirect(const std::string& path, const std::string& location, int status) {
    Handle(path, [location, status](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(location, status);
    });
}

void TestHttpServer::Stream(const std::string& path, std::size_t totalBytes, bool chunked,
                            std::chrono::milliseconds gap, std::size_t piece) {
    // Shared by the route and streamed_, and added to by each request on the path. Registering the
    // path again starts a new counter, while a body still being sent keeps adding to the old one.
    auto sent = std::make_shared<std::atomic<std::size_t>>(0);
    {
        // The lock ends with this block because Handle takes the same non-recursive mutex; holding
        // it until then would deadlock.
        std::lock_guard lock(mu_);
        streamed_[path] = sent;
    }
    // Writes one piece per call; returning false drops the connection.
    auto step = [this, sent, totalBytes, gap, piece](std::size_t offset, httplib::DataSink& sink) {
        if (stopping_) return false;
        if (offset >= totalBytes) {
            sink.done();
            return true;
        }
        // No wait before the first piece, so the body starts at once.
        if (gap.count() > 0 && offset > 0) std::this_thread::sleep_for(gap);
        // The last piece is whatever remains: 150000 bytes at the default size go out as 65536,
        // 65536 and 18928.
        std::string chunk(std::min(piece, totalBytes - offset), 'x');
        // A failed write means the client is gone; the piece is not counted.
        if (!sink.write(chunk.data(), chunk.size())) return false;
        *sent += chunk.size();
        return true;
    };
    Handle(path, [step, totalBytes, chunked](const httplib::Request&, httplib::Response& res) {
        if (chunked)
            res.set_chunked_content_provider("application/octet-stream", step);
        else
            res.set_content_provider(totalBytes, "application/octet-stream",
                                     [step](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // The length httplib offers is ignored, as step works out
                                         // the rest from totalBytes.
                                         return step(offset, sink);
                                     });
    });
}

int TestHttpServer::hits(const std::string& path) const {
    std::lock_guard lock(mu_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

std::size_t TestHttpServer::streamed(const std::string& path) const {
    std::lock_guard lock(mu_);
    auto it = streamed_.find(path);
    return it == streamed_.end() ? 0 : it->second->load();
}

void TestHttpServer::Dispatch(const httplib::Request& req, httplib::Response& res) {
    Handler handler;
    {
        std::lock_guard lock(mu_);
        // Counted before the lookup, so requests answered with 404 show up in hits() too.
        ++hits_[req.path];
        auto it = routes_.find(req.path);
        // Copied so it can run without the lock: a slow handler doesn't block other requests, it
        // may call Handle or hits itself, and replacing the route can't destroy it midway.
        if (it != routes_.end()) handler = it->second;
    }
    if (!handler) {
        res.status = 404;
        res.set_content("no route", "text/plain");
        return;
    }
    handler(req, res);
}

}  // namespace sw::test
