/*
 * Forks a child that keeps changing preferences, kills it after a random delay, then reopens the
 * same folder and compares its whole content with what the counters allow. The child raises begun
 * before a write and done after it returns, so the parent expects the state of one or the other.
 * The accepted change number stays in step_, and the next trial's child writes on from there.
 */
#pragma once
// Kills a preference writer with SIGKILL at a random moment and checks what
// the next launch reads. Shared by the unit test and tools/prefs_stress.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/PrefStore.h"

namespace sw::test {

class PrefKillTrial {
public:
    struct Tally {
        long trials = 0;
        long failures = 0;
        long midWrite = 0;   // killed after a change began and before it returned
        long newSeen = 0;    // of those, the new value was already on disk
        long fallbacks = 0;  // loads that used the previous generation
        std::vector<std::string> problems;
    };

    // Values every trial must find untouched.
    static inline const std::string kOddKey{"odd\n\0key", 8};

    // The folder must hold no ID2 or ID3 yet, because step_ starts at 0 and the first child
    // compares their sum with it. If the mapping fails, shared_ stays null and RunOne reports a
    // failure for each trial.
    PrefKillTrial(std::string dir, unsigned seed, int maxDelayUs)
        : dir_(std::move(dir)), rng_(seed), maxDelayUs_(maxDelayUs) {
        void* mem =
            ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        shared_ = mem == MAP_FAILED ? nullptr : new (mem) Shared{};
        PrefStore seedStore(dir_, [](const std::string&) {});
        seedStore.SetInt("PolicyAgreed", 1);
        seedStore.SetInt(kOddKey, -7);
    }
    ~PrefKillTrial() {
        if (shared_) ::munmap(shared_, sizeof(Shared));
    }
    PrefKillTrial(const PrefKillTrial&) = delete;
    PrefKillTrial& operator=(const PrefKillTrial&) = delete;

    // After change number s the store holds ID2 = ceil(s/2), ID3 = floor(s/2).
    static int Id2(long s) { return static_cast<int>((s + 1) / 2); }
    // For s = 5 ID2 is 3 and ID3 is 2. Their sum gives s back, which is how a change number is
    // recovered from a store.
    static int Id3(long s) { return static_cast<int>(s / 2); }

    void Run(long trials) {
        for (long i = 0; i < trials; ++i) RunOne();
    }
    const Tally& tally() const { return tally_; }

private:
    // Lives in a shared mapping made before the fork, so the child's last counter values can still
    // be read after it is killed.
    struct Shared {
        std::atomic<long> begun{0};
        std::atomic<long> done{0};
        std::atomic<int> ready{0};
    };

    // Counts each failure but keeps the text of the first 20 only.
    void Fail(std::string why) {
        ++tally_.failures;
        if (tally_.problems.size() < 20)
            tally_.problems.push_back("trial " + std::to_string(tally_.trials) + ": " + std::move(why));
    }

    // Leaves through _exit, so the copied parent state runs no exit handlers and flushes no
    // inherited output buffers. Code 3 means the reopened store did not match step_, code 4 that
    // nobody killed the child within ten seconds.
    [[noreturn]] void Child() {
        PrefStore store(dir_, [](const std::string&) {});
        long s = store.GetInt("ID2") + store.GetInt("ID3");
        if (s != step_ || store.GetInt(kOddKey) != -7) ::_exit(3);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Set only once the store is open and checked, so that the parent's random delay starts
        // when writing is about to begin.
        shared_->ready.store(1);
        while (std::chrono::steady_clock::now() < deadline) {
            ++s;
            shared_->begun.store(s);
            // One key changes per step: from 2 and 2 at s = 4, change 5 sets ID2 to 3 and change 6
            // sets ID3 to 3.
            if (s % 2)
                store.SetInt("ID2", Id2(s));
            else
                store.SetInt("ID3", Id3(s));
            shared_->done.store(s);
        }
        ::_exit(4);
    }

    void RunOne() {
        ++tally_.trials;
        if (!shared_) return Fail("no shared memory");
        // Both counters start at the state already on disk, so a kill before the first change
        // still finds a matching state.
        shared_->begun.store(step_);
        shared_->done.store(step_);
        shared_->ready.store(0);
        pid_t pid = ::fork();
        if (pid < 0) return Fail("fork failed");
        if (pid == 0) Child();

        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // After five seconds without a ready signal the trial goes on and kills the child as it
        // is.
        while (!shared_->ready.load() && std::chrono::steady_clock::now() < giveUp) {
            int st = 0;
            if (::waitpid(pid, &st, WNOHANG) == pid)
                return Fail("writer exited early with " + std::to_string(st));
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        std::uniform_int_distribution<int> delay(0, maxDelayUs_);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng_)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            return Fail("writer was not killed (status " + std::to_string(status) + ")");

        const long begun = shared_->begun.load();
        const long done = shared_->done.load();
        std::vector<std::string> lines;
        PrefStore store(dir_, [&](const std::string& l) { lines.push_back(l); });
        for (const auto& l : lines) {
            if (l.find("previous generation") != std::string::npos)
                ++tally_.fallbacks;
            else
                return Fail("unexpected log: " + l);
        }
        const auto& v = store.values();
        auto stateIs = [&](long s) {
            // The maps must be equal, so a missing or extra key fails too. A zero value has no key
            // yet: state 0 has neither ID, state 1 has ID2 alone.
            std::map<std::string, int> want{{"PolicyAgreed", 1}, {kOddKey, -7}};
            if (Id2(s)) want["ID2"] = Id2(s);
            if (Id3(s)) want["ID3"] = Id3(s);
            return v == want;
        };
        if (begun != done) ++tally_.midWrite;
        // The newer state is tried first. With begun 8 and done 7, an ID3 of 4 means the change
        // reached the disk and counts as newSeen; an ID3 of 3 sends step_ back to 7.
        if (stateIs(begun)) {
            if (begun != done) ++tally_.newSeen;
            step_ = begun;
        } else if (stateIs(done)) {
            step_ = done;
        } else {
            std::string got;
            for (const auto& [k, val] : v) got += " " + k + "=" + std::to_string(val);
            Fail("read{" + got + " } after change " + std::to_string(done) + " of " + std::to_string(begun));
            // Takes up the sum the store really holds, so that the next child's opening check
            // compares against that and not against the expected number.
            step_ = store.GetInt("ID2") + store.GetInt("ID3");
        }
    }

    std::string dir_;
    std::mt19937 rng_;
    int maxDelayUs_;
    Shared* shared_ = nullptr;
    long step_ = 0;
    Tally tally_;
};

}  // namespace sw::test
