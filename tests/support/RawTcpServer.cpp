/*
 * Accepts loopback connections on one background thread and runs the handler on each in turn, so a
 * slow handler delays both the next connection and the destructor. Listening starts before the
 * thread does, so clients may connect once the constructor returns. The destructor joins the
 * thread before it closes the socket the loop polls.
 */
#include "support/RawTcpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace sw::test {

RawTcpServer::RawTcpServer(Handler handler) : handler_(std::move(handler)) {
    if (!handler_)
        handler_ = [](int fd) {
            ReadRequest(fd);
            Reset(fd);
        };
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname below writes the chosen port back into addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 16) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("raw test server: cannot listen");
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Loop(); });
}

RawTcpServer::~RawTcpServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_);
}

std::string RawTcpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void RawTcpServer::Loop() {
    while (!stop_) {
        pollfd p{listen_, POLLIN, 0};
        // The 50 ms timeout lets an idle loop notice stop_.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0) continue;
        ++accepted_;
        handler_(fd);
        ::close(fd);
    }
}

void RawTcpServer::ReadRequest(int fd) {
    std::string head;
    char buf[1024];
    // Searching all of head finds a blank line split across two recv calls; the size limit ends a
    // head without one.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) return;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        head.append(buf, static_cast<std::size_t>(n));
    }
}

void RawTcpServer::Reset(int fd) {
    // Linger on with zero seconds: close drops unsent data and resets.
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

}  // namespace sw::test
