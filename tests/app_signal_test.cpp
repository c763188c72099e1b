// The real program, ended from outside: it writes its log as it goes and ends the ordinary
// way on SIGTERM, in a window or headless.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game as a child process with its standard output on a pipe.
class Child {
public:
    Child(const std::vector<std::string>& args, bool window) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (window) ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            std::vector<char*> argv{const_cast<char*>(SW_APP_PATH)};
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(SW_APP_PATH, argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    // Reads standard output until `text` has arrived or the deadline passes.
    bool WaitFor(const std::string& text, double seconds) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (text_.find(text) == std::string::npos) {
            int left = int(std::chrono::duration<double, std::milli>(end - Clock::now()).count());
            if (left <= 0 || !ReadSome(left)) return false;
        }
        return true;
    }
    // Waits for the exit; false if it has not come by the deadline.
    bool WaitExit(double seconds) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            int raw = 0;
            if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                while (ReadSome(100)) {
                }
                return true;
            }
            ReadSome(5);
        }
        return false;
    }
    void Signal(int sig) { ::kill(pid_, sig); }
    int status() const { return status_; }
    const std::string& text() const { return text_; }

private:
    bool ReadSome(int ms) {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return false;
        char buf[4096];
        ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0) return false;
        text_.append(buf, std::size_t(n));
        return true;
    }
    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = -1;
    std::string text_;
};

fs::path PrefsDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("sw_signal_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct SignalCase {
    const char* name;
    bool window;
};

class EndOnSignal : public ::testing::TestWithParam<SignalCase> {};

// The log reaches a pipe line by line while the game runs, and SIGTERM ends the run through
// its ordinary end: standard error says why and the status is 0.
TEST_P(EndOnSignal, SigtermEndsTheRunTheOrdinaryWay) {
    fs::path prefs = PrefsDir(GetParam().name);
    std::vector<std::string> args{"--scene", "mainmenu", "--prefs", prefs.string()};
    if (!GetParam().window) args.insert(args.begin(), "--headless");
    Child game(args, GetParam().window);
    if (GetParam().window) {
        // The menu runs for ever: a line that only came with the exit would never come.
        ASSERT_TRUE(game.WaitFor("Banner Ad 1 Req\n", 60)) << game.text();
    } else {
        // Headless output is read when the run ends, so readiness is seen on disk instead: the
        // preference store's lock file is made after the signal handlers are in place. A
        // fixed pause was too short for a slow start (under an emulator, on a busy machine).
        fs::path lock = prefs / "prefs.lock";
        auto end = Clock::now() + std::chrono::seconds(60);
        while (!fs::exists(lock) && Clock::now() < end) ::usleep(10 * 1000);
        ASSERT_TRUE(fs::exists(lock)) << "the game never opened its preferences";
    }
    game.Signal(SIGTERM);
    ASSERT_TRUE(game.WaitExit(30)) << "still running after SIGTERM";
    EXPECT_EQ(game.status(), 0);
    EXPECT_NE(game.text().find("slimeworks: ended by SIGTERM\n"), std::string::npos) << game.text();
    fs::remove_all(prefs);
}

INSTANTIATE_TEST_SUITE_P(Runs, EndOnSignal,
                         ::testing::Values(SignalCase{"window", true}, SignalCase{"headless", false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
