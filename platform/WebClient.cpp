/*
 * Fetches text and pictures on a worker thread and hands the results back on the thread that calls
 * Pump. Submit stores the callbacks under a new id and queues a job; the worker starts it, lets
 * curl run it, turns the outcome into a WebResult and queues that for Pump, which finds the
 * callbacks again by id. An id that is no longer among the callbacks counts as cancelled, and its
 * result is dropped. One mutex guards the queues between the threads, while the easy handles and
 * active transfers belong to the worker.
 */
#include "platform/WebClient.h"

#include <curl/curl.h>

#include <cctype>
#include <deque>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/ContentSource.h"
#include "platform/Engine.h"
#include "platform/ImageDecode.h"

// One worker thread drives every transfer through a curl multi handle: the thread count stays
// at one however many tiles ask at once, and curl_multi_wakeup lets Cancel() and the destructor
// reach a transfer at once instead of waiting for a blocking perform to time out.

namespace sw {
namespace {

bool IsHttpUrl(const std::string& url) {
    auto starts = [&](const char* scheme) {
        std::size_t n = std::char_traits<char>::length(scheme);
        if (url.size() <= n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// Names under the reserved documentation and invalid domains never resolve: refusing them
// here keeps placeholder settings from sending look-ups out at all.
bool HasReservedHost(const std::string& url) {
    // Cuts the host out of the URL in steps: the part between "://" and the path, without user
    // info, port, capitals or trailing dots. "Tiles.Example.:80" becomes "tiles.example", which is
    // under "example".
    std::size_t start = url.find("://");
    if (start == std::string::npos) return false;
    start += 3;
    std::size_t end = url.find_first_of("/?#", start);
    std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (std::size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    // A bracketed IPv6 address has colons of its own, so it is left whole.
    if (!host.empty() && host[0] != '[')
        if (std::size_t colon = host.rfind(':'); colon != std::string::npos) host.resize(colon);
    for (auto& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
    while (!host.empty() && host.back() == '.') host.pop_back();
    auto under = [&](const std::string& domain) {
        // The dot is part of the comparison, so "tiles.example" matches and "myexample" does not.
        return host == domain ||
               (host.size() > domain.size() &&
                host.compare(host.size() - domain.size() - 1, std::string::npos, "." + domain) == 0);
    };
    return under("example") || under("invalid");
}

// curl's global set-up must come before its other calls; call_once lets any number of clients ask
// for it.
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Trust;

// What the worker keeps for one request. curl holds raw pointers to this object, its error buffer
// and its body, so it must stay at one address and outlive its easy handle; the unique_ptr in
// `active` sees to that even when the map rehashes.
struct Transfer {
    int id = 0;
    bool picture = false;
    int fit = 0;  // pictures: the side of the square they are decoded to fit (0: as they are)
    CURL* easy = nullptr;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    std::string body;
    char error[CURL_ERROR_SIZE] = {};
    std::shared_ptr<const Trust> trust;  // kept alive while curl may read it
};

// Counts the body here: the size option alone lets a chunked body run on.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // The body never grows past maxBytes, so the subtraction cannot wrap. With a limit of 2097152
    // and 2097000 bytes held, a chunk of 152 still fits and one of 153 ends the transfer.
    if (n > t->maxBytes - t->body.size()) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// Not owned. Null means that Shared() uses the process's own client.
WebClient* g_shared = nullptr;

// The certificates requests trust: set once at start (or by a test), read by every transfer.
struct Trust {
    std::string pem, label;
};
// Guards the pointer only. The Trust behind it is const, so a transfer that copied the pointer
// reads it without the lock.
std::mutex g_trustMutex;
std::shared_ptr<const Trust> g_trust;

std::shared_ptr<const Trust> CurrentTrust() {
    std::lock_guard lock(g_trustMutex);
    return g_trust;
}

// Keeps a port if there is one; text without "://" is read from its start.
std::string HostOf(const std::string& url) {
    std::size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    std::size_t end = url.find_first_of("/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

struct WebClient::Impl {
    struct Job {
        int id;
        std::string url;
        bool picture;
        int fit;
    };
    struct Finished {
        int id;
        WebResult result;
        std::string notice;  // logged once per host: the request failed in a way a setting explains
    };
    // Kept apart from Job so that the worker never calls, copies or destroys a caller's functions.
    struct Callbacks {
        Done done;
        Alive alive;
    };

    WebLimits limits;
    CURLM* multi = nullptr;
    std::thread worker;

    mutable std::mutex mu;  // guards everything below
    std::deque<Job> incoming;
    // Ids for the worker to drop; a job still in `incoming` is taken out there instead.
    std::vector<int> cancels;
    std::deque<Finished> finished;
    std::unordered_map<int, Callbacks> callbacks;
    // Holds the full notice texts, so one host can still log two different reasons.
    std::set<std::string> noticed;
    int nextId = 1;
    bool stop = false;

    // Worker thread only.
    std::unordered_map<int, std::unique_ptr<Transfer>> active;

    void Run();
    void Start(const Job& job);
    WebResult Complete(Transfer& t, CURLcode code);
    // The handle has to leave the multi handle before it is cleaned up. The Transfer itself is
    // freed when the caller erases it from `active`.
    void Remove(Transfer& t) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
    }
    // Takes `mu` itself, so it must not be called with the lock held.
    void Deliver(int id, WebResult result, std::string notice = {}) {
        std::lock_guard lock(mu);
        finished.push_back({id, std::move(result), std::move(notice)});
    }
};

// Worker thread only. Either the transfer ends up in `active`, or a failed result is delivered at
// once, so the request is answered in both cases.
void WebClient::Impl::Start(const Job& job) {
    auto t = std::make_unique<Transfer>();
    t->id = job.id;
    t->picture = job.picture;
    t->fit = job.fit;
    t->maxBytes = limits.maxBytes;
    t->easy = curl_easy_init();
    if (!t->easy) {
        WebResult r;
        r.error = "could not start transfer";
        Deliver(job.id, std::move(r));
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutS);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, limits.totalTimeoutS);
    // With the default limits, a transfer that stays under 1024 bytes a second for 10 seconds is
    // given up before the total timeout.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedTimeS);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which do not mix with several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Refuses a body whose announced size is over the limit before any of it is read; WriteBody
    // covers the rest.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    // Lets Run get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Slimeworks/" SW_VERSION);
    // The certificates are fixed here: a later SetTrustedCertificates affects only transfers
    // started after it.
    t->trust = CurrentTrust();
    // CURL_BLOB_NOCOPY makes curl read the PEM text in place, which is why the transfer holds its
    // own share of the Trust.
    if (t->trust && !t->trust->pem.empty()) {
        // Only these certificates: no system bundle or folder beside them.
        curl_blob blob{const_cast<char*>(t->trust->pem.data()), t->trust->pem.size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
        // The Transfer is freed on return, so the handle pointing into it must go first.
        curl_easy_cleanup(e);
        WebResult r;
        r.error = "could not start transfer";
        Deliver(job.id, std::move(r));
        return;
    }
    active.emplace(job.id, std::move(t));
}

// Turns a finished transfer into its result. It must run before Remove, because the status, the
// final URL and the error text are read from the live handle and its Transfer.
WebResult WebClient::Impl::Complete(Transfer& t, CURLcode code) {
    WebResult r;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    char* url = nullptr;
    if (curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) r.finalUrl = url;
    // Tested first, since an abort by WriteBody reaches us as a plain write error that would hide
    // the real reason.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "too large";
    } else if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
        if (t.error[0]) r.error += std::string(": ") + t.error;
    } else if (r.status < 200 || r.status > 299) {
        // An error page is not the thing asked for.
        r.error = "HTTP " + std::to_string(r.status);
    } else if (t.picture) {
        std::string why;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(t.body.data());
        // Decoded here on the worker, so the thread that calls Pump does not spend a frame on it.
        if (DecodeImage(bytes, t.body.size(), r.picture, &why, limits.maxPicW, limits.maxPicH, t.fit, t.fit))
            r.ok = true;
        else
            r.error = "bad picture: " + why;
    } else {
        r.text = std::move(t.body);
        r.ok = true;
    }
    return r;
}

// The worker's loop: take the new jobs and cancels, start and drop transfers, let curl work,
// deliver what finished, then sleep until something happens.
void WebClient::Impl::Run() {
    for (;;) {
        std::deque<Job> jobs;
        std::vector<int> dropped;
        {
            std::lock_guard lock(mu);
            if (stop) break;
            // Swapping empties the queues in a moment, so curl's work below runs without the lock
            // and callers are not held up.
            jobs.swap(incoming);
            dropped.swap(cancels);
        }
        for (const Job& job : jobs) Start(job);
        for (int id : dropped) {
            auto it = active.find(id);
            // The transfer had already finished or never started, so nothing is left to stop.
            if (it == active.end()) continue;
            Remove(*it->second);
            active.erase(it);
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copied out now, because the message is no longer valid once its handle is removed.
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            Transfer* t = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
            if (!t) continue;
            WebResult r = Complete(*t, code);
            std::string notice;
            // Both codes point to the certificates in use, so the notice names the set that was
            // applied: the label given with it, or the system's.
            if (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE) {
                std::string by =
                    t->trust && !t->trust->pem.empty() ? t->trust->label : "the system's certificates";
                notice =
                    "web: " + HostOf(r.finalUrl) + ": " +
                    (code == CURLE_SSL_CACERT_BADFILE ? by + " cannot be used"
                                                      : "the server's certificate is not trusted by " + by) +
                    ", so nothing is fetched from it over https";
            }
            // The erase frees the Transfer, so its id is saved first.
            int id = t->id;
            Remove(*t);
            active.erase(id);
            Deliver(id, std::move(r), std::move(notice));
        }
        // Sleeps until there is socket activity, a wakeup or a second has passed. A wakeup sent
        // before this call is not lost: it makes the poll return at once, so a job queued since
        // the swap does not wait.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // The easy handles must be gone before the destructor cleans up the multi handle.
    for (auto& [id, t] : active) Remove(*t);
    active.clear();
}

WebClient::WebClient(WebLimits limits) : impl_(std::make_unique<Impl>()) {
    GlobalInitOnce();
    impl_->limits = limits;
    // Must exist before the thread starts, since Run uses it straight away.
    impl_->multi = curl_multi_init();
    impl_->worker = std::thread([this] { impl_->Run(); });
}

WebClient::~WebClient() {
    {
        std::lock_guard lock(impl_->mu);
        impl_->stop = true;
    }
    // The order matters: the flag is set, the wakeup ends the poll, and the multi handle is freed
    // only after the worker has stopped using it.
    curl_multi_wakeup(impl_->multi);
    impl_->worker.join();
    curl_multi_cleanup(impl_->multi);
}

int WebClient::Submit(const std::string& url, bool picture, int fit, Done done, Alive alive) {
    // Held to the end, so the worker and Pump cannot see the job or a refusal before its callbacks
    // are stored.
    std::lock_guard lock(impl_->mu);
    int id = impl_->nextId++;
    impl_->callbacks.emplace(id, Impl::Callbacks{std::move(done), std::move(alive)});
    if (!IsHttpUrl(url)) {
        WebResult r;
        r.error = "refused: not an http or https URL";
        // Pushed directly, as Deliver would lock the mutex a second time.
        impl_->finished.push_back({id, std::move(r), {}});
        return id;
    }
    if (HasReservedHost(url)) {
        WebResult r;
        r.error = "refused: a reserved host name that never resolves";
        impl_->finished.push_back({id, std::move(r), {}});
        return id;
    }
    impl_->incoming.push_back({id, url, picture, fit});
    curl_multi_wakeup(impl_->multi);
    return id;
}

int WebClient::GetText(const std::string& url, Done done, Alive alive) {
    return Submit(url, false, 0, std::move(done), std::move(alive));
}

int WebClient::GetPicture(const std::string& url, Done done, Alive alive, int fitSide) {
    return Submit(url, true, fitSide, std::move(done), std::move(alive));
}

void WebClient::Cancel(int id) {
    std::lock_guard lock(impl_->mu);
    // Erasing the callbacks is what stops the delivery; the rest only saves work. An unknown,
    // delivered or already cancelled id ends here.
    if (impl_->callbacks.erase(id) == 0) return;
    auto& in = impl_->incoming;
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (it->id == id) {
            // The worker has not seen this job yet, so no wakeup is needed.
            in.erase(it);
            return;
        }
    }
    impl_->cancels.push_back(id);
    curl_multi_wakeup(impl_->multi);
}

void WebClient::Pump() {
    std::size_t n = 0;
    {
        std::lock_guard lock(impl_->mu);
        n = impl_->finished.size();
    }
    // Only what was there on entry, so a callback that asks again cannot keep us here.
    for (std::size_t i = 0; i < n; ++i) {
        WebResult result;
        Impl::Callbacks cb;
        std::string notice;
        {
            std::lock_guard lock(impl_->mu);
            // A callback that calls Pump itself may have taken the remaining results.
            if (impl_->finished.empty()) return;
            Impl::Finished f = std::move(impl_->finished.front());
            impl_->finished.pop_front();
            if (!f.notice.empty() && impl_->noticed.insert(f.notice).second) notice = std::move(f.notice);
            auto it = impl_->callbacks.find(f.id);
            if (it == impl_->callbacks.end()) continue;  // cancelled
            cb = std::move(it->second);
            // Taken out before the callback runs, so pending() no longer counts this request while
            // its own `done` is running.
            impl_->callbacks.erase(it);
            result = std::move(f.result);
        }
        // From here on the lock is released, so the callbacks may call GetText, GetPicture or
        // Cancel without a deadlock.
        if (!notice.empty() && Engine::Exists()) Engine::Get().Log(notice);
        if (cb.alive && !cb.alive()) continue;
        if (cb.done) cb.done(result);
    }
}

std::size_t WebClient::pending() const {
    std::lock_guard lock(impl_->mu);
    return impl_->callbacks.size();
}

WebClient& WebClient::Shared() {
    if (g_shared) return *g_shared;
    // Built only when no replacement is set, so a program that always sets its own client never
    // starts this one's worker.
    static WebClient client;
    return client;
}

void WebClient::SetShared(WebClient* client) {
    g_shared = client;
}

void WebClient::SetTrustedCertificates(std::string pem, std::string label) {
    auto trust =
        pem.empty() ? nullptr : std::make_shared<const Trust>(Trust{std::move(pem), std::move(label)});
    std::lock_guard lock(g_trustMutex);
    g_trust = std::move(trust);
}

bool WebClient::TrustFrom(const std::string& file, const ContentSource& content, std::string& error) {
    constexpr std::size_t kMaxBundle = 4u << 20;
    std::string pem, label;
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        pem = s.str();
        label = "the CA bundle " + file;
        // A file that cannot be opened leaves the stream failed, and an empty one lacks the
        // marker. Both return before the certificates are replaced, so those in force stay.
        if (!in || pem.size() > kMaxBundle || pem.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
            error = "--ca-bundle: \"" + file + "\" holds no PEM certificate";
            return false;
        }
    } else if (std::string why;
               content.Read(kContentBundle, pem, kMaxBundle, why) == ContentSource::Got::Ok) {
        label = "the CA bundle " + content.Label(kContentBundle);
    }
    SetTrustedCertificates(std::move(pem), std::move(label));
    return true;
}

}  // namespace sw
