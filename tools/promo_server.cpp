// promo_server: serves cross-promotion pictures and links on 127.0.0.1 for showcase runs, and
// can write a copy of the assets whose cross-promotion settings point at it.
//
//   promo_server --port 8765 --assets-out /tmp/promo-assets --open-panel --seconds 60 &
//   slimeworks --headless --assets /tmp/promo-assets --scene mainmenu --screenshot menu.png --at 3
//
// Routes: /crosspromo/N/tile.png (a 256x256 cover, N = 1..3) and /crosspromo/N/link.txt.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/FolderContent.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- PNG without a library

std::uint32_t Crc(const std::string& bytes) {
    // CRC-32 as PNG requires it, one table lookup per byte. The table is filled on the first call
    // without locking; this program does all its work on one thread.
    static std::uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // Each round shifts one bit out and applies the polynomial if that bit was 1. For n =
            // 128, seven shifts leave 1 and the eighth gives table[128] = 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    // The inversion here and the all-ones start belong to the checksum's definition; empty input
    // gives 0.
    return c ^ 0xFFFFFFFFu;
}

// Appends the most significant byte first, as PNG and the zlib trailer want it: 256 becomes 00 00
// 01 00.
void Be32(std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += char((v >> s) & 0xFF);
}

// The length covers the data alone, while the CRC covers the type and the data. type must have
// four characters. IEND, with no data, gets length 0 and a CRC over its four letters.
void Chunk(std::string& png, const char* type, const std::string& data) {
    Be32(png, std::uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    Be32(png, Crc(body));
}

// RGBA8 rows; the image data is stored in uncompressed deflate blocks.
std::string EncodePng(int w, int h, const std::vector<std::uint8_t>& rgba) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
        // Every row starts with a filter byte, 0 for unfiltered. A 256x256 cover therefore makes
        // 256 * (1 + 1024) = 262400 raw bytes.
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(rgba.data()) + std::size_t(y) * std::size_t(w) * 4,
                   std::size_t(w) * 4);
    }
    // The two-byte zlib header that must precede the deflate blocks.
    std::string z = "\x78\x01";
    // A stored block has a 16-bit length, so it holds at most 65535 bytes. The 262400 bytes of a
    // cover become four full blocks and a last one of 260. The test for pos == 0 gives empty input
    // its one final block.
    for (std::size_t pos = 0; pos < raw.size() || pos == 0;) {
        std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z += char(last ? 1 : 0);
        // The length goes low byte first, then its complement in the same order: 260 is written as
        // 04 01 FB FE.
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        pos += n;
        if (last) break;
    }
    // Adler-32 over the raw bytes, not over the blocks; zlib puts it at the end, high half b
    // first. Reducing at every step keeps both sums far from overflow.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Be32(z, (b << 16) | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    Be32(ihdr, std::uint32_t(w));
    Be32(ihdr, std::uint32_t(h));
    // Bit depth 8, colour type 6 (RGBA), then the default compression and filter methods and no
    // interlacing. The explicit length is needed because the zero bytes would otherwise end the
    // string after two characters.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

// ---------------------------------------------------------------- cover pictures

struct Rgb {
    float r, g, b;
};
// Takes 0xRRGGBB and scales each channel to 0..1: 0xFF9CCB gives about 1.0, 0.61 and 0.80.
Rgb Hex(std::uint32_t v) {
    return {float((v >> 16) & 0xFF) / 255.f, float((v >> 8) & 0xFF) / 255.f, float(v & 0xFF) / 255.f};
}
const Rgb kInk = Hex(0x2B2440), kWhite = Hex(0xFFFFFF), kCheek = Hex(0xFF9CCB);

// A square picture painted from back to front: each Fill blends over what is already there, so the
// order of calls decides what covers what. Png rounds to bytes only at the end.
class Canvas {
public:
    static constexpr int N = 256;
    Canvas() : px_(std::size_t(N) * N, Rgb{0, 0, 0}) {}
    void Gradient(Rgb top, Rgb bottom) {
        // Dividing by N - 1 makes the first row exactly top and the last exactly bottom.
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) px_[Idx(x, y)] = Mix(top, bottom, float(y) / float(N - 1));
    }
    // Signed distance (negative inside) in pixels; filled with antialiased edges.
    template <class Sdf>
    void Fill(Sdf d, Rgb c, float alpha = 1) {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Measured at the pixel's centre. An edge right through it (distance 0) covers
                // half, -0.5 or less covers all, 0.5 or more nothing. A distance of 0.2 with alpha
                // 0.5 gives 0.3 * 0.5 = 0.15.
                float cov = std::clamp(0.5f - d(float(x) + 0.5f, float(y) + 0.5f), 0.f, 1.f) * alpha;
                if (cov > 0) px_[Idx(x, y)] = Mix(px_[Idx(x, y)], c, cov);
            }
    }
    template <class Sdf>
    void Shape(Sdf d, Rgb fill, float outline = 6) {
        // Ink fills the whole shape, then the colour fills the part more than outline pixels
        // inside. The outline thus lies within the shape and does not enlarge it: a circle of
        // radius 28 with outline 5 is coloured out to radius 23.
        Fill(d, kInk);
        Fill([&](float x, float y) { return d(x, y) + outline; }, fill);
    }
    std::string Png() const {
        std::vector<std::uint8_t> rgba(std::size_t(N) * N * 4);
        for (std::size_t i = 0; i < px_.size(); ++i) {
            // The channels are still within 0..1 here, because Mix only blends between such
            // colours with a weight from 0 to 1, so the result fits a byte.
            rgba[i * 4 + 0] = std::uint8_t(std::lround(px_[i].r * 255));
            rgba[i * 4 + 1] = std::uint8_t(std::lround(px_[i].g * 255));
            rgba[i * 4 + 2] = std::uint8_t(std::lround(px_[i].b * 255));
            rgba[i * 4 + 3] = 255;
        }
        return EncodePng(N, N, rgba);
    }

private:
    static std::size_t Idx(int x, int y) { return std::size_t(y) * N + std::size_t(x); }
    static Rgb Mix(Rgb a, Rgb b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
    }
    std::vector<Rgb> px_;
};

// The returned function holds copies of the arguments, so it stays valid after this call; the
// other shapes work the same way.
auto Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
auto Ellipse(float cx, float cy, float rx, float ry) {
    // Exact along the shorter axis only; along the longer one distances come out too small, which
    // widens the outline there. The 78x66 body with outline 6 gets 6 pixels at the top but 78 * 6
    // / 66, about 7, at the sides.
    return
        [=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry); };
}
auto Arc(float cx, float cy, float r, float width) {  // the lower half of a ring
    return [=](float x, float y) {
        // y grows downwards, so this drops the upper half by reporting a huge distance. What is
        // left curves like a smile.
        if (y < cy) return 1e9f;
        return std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2;
    };
}

// A slime mascot standing on a hill, in the game's colours, with a prop of its own game.
std::string Cover(int game) {
    struct Look {
        std::uint32_t skyTop, skyBottom, hill, body;
    };
    const Look looks[3] = {{0xFFF29A, 0xFFC2DE, 0xE0468F, 0xFF7EB6},
                           {0xA8E6FF, 0x4FC3F7, 0x1F86D1, 0x34D1B6},
                           {0xE8FAFF, 0x7FD0FF, 0x3AA535, 0xA77BFF}};
    // game indexes the table directly and must be 0, 1 or 2.
    const Look& l = looks[game];
    Canvas c;
    c.Gradient(Hex(l.skyTop), Hex(l.skyBottom));
    if (game == 2) c.Shape(Circle(206, 52, 28), Hex(0xFFD93D), 5);  // sun over the farm
    if (game == 1)
        for (auto [x, y, r] :
             {std::tuple{42.f, 60.f, 18.f}, {210.f, 96.f, 13.f}, {62.f, 128.f, 10.f}, {190.f, 40.f, 9.f}}) {
            c.Fill(Circle(x, y, r), kWhite, 0.45f);
            // The absolute value turns the circle into a ring 3 pixels wide, 1.5 on either side of
            // its edge.
            c.Fill([=](float px, float py) { return std::fabs(std::hypot(px - x, py - y) - r) - 1.5f; },
                   kWhite);
        }
    // Centred below the 256-pixel canvas, so only its top shows, from y = 204 down. The body
    // reaches y = 234 and is drawn afterwards, which puts the slime in front of the hill.
    c.Shape(Ellipse(128, 300, 210, 96), Hex(l.hill));
    Rgb body = Hex(l.body);
    c.Shape(Ellipse(128, 168, 78, 66), body);
    c.Fill(Ellipse(96, 132, 20, 10), kWhite, 0.8f);
    for (float ex : {104.f, 152.f}) {
        c.Fill(Ellipse(ex, 164, 10, 14), kInk);
        c.Fill(Circle(ex - 3, 158, 4), kWhite);
    }
    for (float cx : {84.f, 172.f}) c.Fill(Ellipse(cx, 184, 12, 7), kCheek, 0.8f);
    c.Fill(Arc(128, 178, 16, 5), kInk);
    if (game == 0) {  // a cherry on top of the bakery's slime
        c.Fill(
            [](float x, float y) {
                return std::fabs(std::hypot(x - 150, y - 96) - 30) - 2.5f + (x > 150 ? 0 : 1e9f);
            },
            kInk);
        c.Shape(Circle(136, 100, 14), Hex(0xFF5A5F), 5);
    }
    return c.Png();
}

// ---------------------------------------------------------------- assets copy

bool ReadText(const sw::ContentSource& content, const std::string& name, std::string& out) {
    std::string why;
    // Any outcome but Ok counts as failure. The reason is dropped because the callers print
    // messages of their own.
    return content.Read(name, out, 16u << 20, why) == sw::ContentSource::Got::Ok;
}

bool WriteAssetsCopy(const fs::path& from, const fs::path& to, int port, bool openPanel) {
    std::error_code ec;
    fs::create_directories(to, ec);
    // Overwriting lets the same target be used again: a fresh copy first undoes the edits of an
    // earlier run, so the original URLs are there to be found.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "promo_server: cannot copy %s to %s: %s\n", from.c_str(), to.c_str(),
                     ec.message().c_str());
        return false;
    }
    const std::string domain = "https://games.slimeworks.example";
    const std::string local = "http://127.0.0.1:" + std::to_string(port);
    const sw::FolderContent copy(to.string());
    fs::path settings = to / "scenes/parts/crosspromo.json";
    std::string text;
    if (!ReadText(copy, "scenes/parts/crosspromo.json", text) || text.find(domain) == std::string::npos) {
        std::fprintf(stderr, "promo_server: %s has no %s URLs to point here\n", settings.c_str(),
                     domain.c_str());
        return false;
    }
    // Ends because the local address does not contain the domain.
    for (std::size_t at; (at = text.find(domain)) != std::string::npos;)
        text.replace(at, domain.size(), local);
    std::ofstream(settings, std::ios::binary) << text;
    if (openPanel) {
        fs::path menu = to / "scenes/parts/mainmenu_promo.json";
        // The match is literal, line break and spaces included, so a differently laid out scene
        // file is reported as having no closed panel.
        const std::string closed = "\"name\": \"PromoPanel\",\n      \"active\": false";
        if (!ReadText(copy, "scenes/parts/mainmenu_promo.json", text) ||
            text.find(closed) == std::string::npos) {
            std::fprintf(stderr, "promo_server: no closed \"PromoPanel\" in %s\n", menu.c_str());
            return false;
        }
        text.replace(text.find(closed), closed.size(), "\"name\": \"PromoPanel\",\n      \"active\": true");
        std::ofstream(menu, std::ios::binary) << text;
    }
    return true;
}

// ---------------------------------------------------------------- HTTP

void Reply(int fd, int status, const char* type, const std::string& body) {
    // Any status other than 200 is worded "Not Found". The connection is announced as closing
    // because each one carries a single request.
    std::string head = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
                       "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nConnection: close\r\n\r\n";
    std::string all = head + body;
    for (std::size_t sent = 0; sent < all.size();) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up into an error return; otherwise SIGPIPE would end the server.
        ssize_t n = ::send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += std::size_t(n);
    }
}

// Answers one request on fd and leaves closing it to the caller. covers must hold three pictures.
void Serve(int fd, const std::vector<std::string>& covers) {
    std::string req;
    char buf[2048];
    // Reads until the blank line after the headers. The size is checked before each read, so req
    // can grow to at most 16383 + 2048 bytes.
    while (req.find("\r\n\r\n") == std::string::npos && req.size() < 16384) {
        // Clients are served one at a time, so a silent one may hold up the others for only two
        // seconds per wait.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) return;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        req.append(buf, std::size_t(n));
    }
    std::istringstream line(req.substr(0, req.find("\r\n")));
    std::string method, path;
    // Only the path decides the reply; the method is just printed, so a POST is answered like a
    // GET.
    line >> method >> path;
    std::printf("promo_server: %s %s\n", method.c_str(), path.c_str());
    std::fflush(stdout);
    static const char* kLinks[3] = {"market://details?id=com.slimeworks.bakery",
                                    "market://details?id=com.slimeworks.garage",
                                    "market://details?id=com.slimeworks.jellyfarm"};
    for (int n = 1; n <= 3; ++n) {
        std::string base = "/crosspromo/" + std::to_string(n) + "/";
        // Paths count from 1 and covers from 0: /crosspromo/1/tile.png is covers[0]. The path must
        // match exactly, so one with a query string gets the 404.
        if (path == base + "tile.png") return Reply(fd, 200, "image/png", covers[std::size_t(n - 1)]);
        if (path == base + "link.txt") return Reply(fd, 200, "text/plain", kLinks[n - 1]);
    }
    Reply(fd, 404, "text/plain", "no such thing here");
}

const char* kUsage =
    "usage: promo_server [--port N] [--assets DIR --assets-out DIR [--open-panel]] [--seconds S]\n"
    "  --port N        port on 127.0.0.1 (default 8765; 0 lets the system choose)\n"
    "  --assets DIR    the assets to copy (default: the source tree's assets)\n"
    "  --assets-out D  write a copy of the assets whose cross-promotion URLs point here\n"
    "  --open-panel    in that copy, the main menu starts with the promotion panel open\n"
    "  --seconds S     stop after S seconds (default: run until interrupted)\n";

}  // namespace

int main(int argc, char** argv) {
    int port = 8765;
    double seconds = 0;
    bool openPanel = false;
    fs::path assets = fs::path(SW_SOURCE_DIR) / "assets", out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the option's value, so the loop does not take that value for an option. A
        // missing value ends the program with status 64.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "promo_server: %s needs a value\n%s", a.c_str(), kUsage);
                std::exit(64);
            }
            return argv[++i];
        };
        if (a == "--port")
            port = std::atoi(value());
        else if (a == "--seconds")
            seconds = std::atof(value());
        else if (a == "--assets")
            assets = value();
        else if (a == "--assets-out")
            out = value();
        else if (a == "--open-panel")
            openPanel = true;
        else {
            std::fprintf(stderr, "promo_server: unknown option \"%s\"\n%s", a.c_str(), kUsage);
            return 64;
        }
    }

    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from outside the machine
    addr.sin_port = htons(std::uint16_t(port));
    socklen_t len = sizeof addr;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        std::perror("promo_server: cannot listen on 127.0.0.1");
        return 1;
    }
    // With --port 0 the system picks the port, and getsockname has put the real one into addr. It
    // must be read before the assets are copied, since their URLs contain it.
    port = ntohs(addr.sin_port);
    if (!out.empty() && !WriteAssetsCopy(assets, out, port, openPanel)) return 1;

    std::vector<std::string> covers;
    for (int g = 0; g < 3; ++g) covers.push_back(Cover(g));
    std::printf("promo_server: serving on http://127.0.0.1:%d\n", port);
    std::fflush(stdout);

    // Fractions count: 1.5 seconds become 1500 ms. With 0 the end is never looked at and the loop
    // runs until the program is interrupted.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::int64_t(seconds * 1000));
    for (;;) {
        if (seconds > 0 && std::chrono::steady_clock::now() >= end) break;
        pollfd p{listener, POLLIN, 0};
        // Waking at least every 200 ms lets an idle server notice its end time.
        if (::poll(&p, 1, 200) <= 0) continue;
        int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0) continue;
        Serve(fd, covers);
        ::close(fd);
    }
    ::close(listener);
    return 0;
}
