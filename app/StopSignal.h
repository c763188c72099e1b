#pragma once

// SIGTERM, SIGINT and SIGHUP end the run the ordinary way (the frame finishes, the engine
// stops its workers) instead of killing the process mid-frame. Signals someone else already
// handles stay theirs.
class StopSignal {
public:
    static void Install();
    // The signal that arrived, or 0.
    static int Raised();
    static const char* Name(int sig);
};
