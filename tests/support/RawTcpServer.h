#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace sw::test {

// A bare TCP listener on 127.0.0.1 (system-chosen port) for faults an HTTP server will not
// produce on request. Each accepted connection is handed to the handler on the accept thread
// and closed by the server afterwards (handlers must not close it themselves). The default
// handler reads the request and has the connection reset.
class RawTcpServer {
public:
    using Handler = std::function<void(int fd)>;
    explicit RawTcpServer(Handler handler = {});
    ~RawTcpServer();
    RawTcpServer(const RawTcpServer&) = delete;
    RawTcpServer& operator=(const RawTcpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const;  // "http://127.0.0.1:<port>" + path
    int accepted() const { return accepted_; }

    static void ReadRequest(int fd);  // reads until the blank line that ends the request head
    static void Reset(int fd);        // makes the coming close send RST instead of FIN

private:
    void Loop();
    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::thread thread_;
};

}  // namespace sw::test
