#pragma once
// One answer of the second network, as it travels from a Java thread to the main thread.
#include <cstdint>
#include <string>

namespace sw::ads {

struct JniVideoEvent {
    enum class Kind {
        Initialized,
        InitializationFailed,
        LoadComplete,
        LoadFailed,
        ShowFailed,
        ShowStart,
        ShowClick,
        ShowComplete
    };
    Kind kind = Kind::Initialized;
    std::int64_t ticket = 0;  // the call it answers
    int code = 0;             // error or completion state, as the network numbers them
    std::string message;
};

}  // namespace sw::ads
