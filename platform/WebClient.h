#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/Image.h"

namespace sw {

class ContentSource;

struct WebResult {
    bool ok = false;    // transfer done AND status 2xx (AND picture decoded, for picture requests)
    long status = 0;    // HTTP status, 0 if no response
    std::string error;  // why not ok (curl error text, "HTTP 404", "too large", "bad picture: ...")
    std::string text;   // body for text requests; empty unless ok, so an error page is never used
    Image picture;      // for picture requests; empty unless ok
    std::string finalUrl;
};

struct WebLimits {
    long connectTimeoutS = 10, totalTimeoutS = 30, lowSpeedBytes = 1024, lowSpeedTimeS = 10;
    long maxRedirects = 3;
    std::size_t maxBytes = 2u << 20;
    int maxPicW = 2048, maxPicH = 2048;
};

// GET requests over http and https only (also when redirected). Transfers run on one worker
// thread; results are handed over in Pump(), on the thread that calls it (the main thread).
class WebClient {
public:
    explicit WebClient(WebLimits limits = {});
    ~WebClient();  // cancels outstanding transfers, joins the worker; undelivered results are dropped
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    using Done = std::function<void(WebResult&)>;
    using Alive = std::function<bool()>;  // checked on the main thread before delivering; false -> dropped

    // Both return a request id (> 0). A refused URL still gets its failed result through Pump(),
    // never from inside the call.
    int GetText(const std::string& url, Done done, Alive alive = {});
    // A picture larger than `fitSide` x `fitSide` pixels (the size it is drawn at) is decoded
    // straight into that size, the same shape; 0 keeps its own size.
    int GetPicture(const std::string& url, Done done, Alive alive = {}, int fitSide = 0);
    void Cancel(int id);          // the result is never delivered, even if it is already waiting in Pump()
    void Pump();                  // main thread: deliver finished results (call once per frame)
    std::size_t pending() const;  // requests not yet delivered, dropped or cancelled

    static WebClient& Shared();  // the process's client (created on first use)
    // Puts another client in its place (tests and tools with their own limits); nullptr puts
    // the process's own back. The caller keeps it alive while requests through Shared() run.
    static void SetShared(WebClient* client);

    // Certificates (PEM) that every request of every client trusts in place of the system's;
    // empty puts the system's back. `label` names them in messages.
    static void SetTrustedCertificates(std::string pem, std::string label);
    // From `file` when given, else the bundle shipped in the content (kContentBundle) when there
    // is one, else the system's. False, with one line in `error`, when the file holds none.
    static bool TrustFrom(const std::string& file, const ContentSource& content, std::string& error);
    static constexpr const char* kContentBundle = "certs/ca-bundle.pem";

private:
    struct Impl;
    int Submit(const std::string& url, bool picture, int fit, Done done, Alive alive);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
