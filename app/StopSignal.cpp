/*
 * The handler only stores the signal's number, which the main loop polls between frames.
 */
#include "app/StopSignal.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t g_raised = 0;

extern "C" void OnStopSignal(int sig) {
    g_raised = sig;
}

}  // namespace

void StopSignal::Install() {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        auto before = std::signal(sig, OnStopSignal);
        // The old handler is known only after replacing it; an ignored signal, as under nohup, is
        // put back too.
        if (before != SIG_DFL && before != SIG_ERR) std::signal(sig, before);
    }
}

int StopSignal::Raised() {
    return g_raised;
}

const char* StopSignal::Name(int sig) {
    return sig == SIGTERM ? "SIGTERM" : sig == SIGINT ? "SIGINT" : sig == SIGHUP ? "SIGHUP" : "a signal";
}
