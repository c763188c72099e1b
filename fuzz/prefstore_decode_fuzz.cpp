// libFuzzer entry for the preference file reader. The input is a file's body and the checksum
// is put right after it, so the fuzzer spends its time on the structure (counts, key lengths)
// rather than on checksums that never match: any body must come back as a refusal with a
// reason that leaves the values alone, or as values that write and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string file(reinterpret_cast<const char*>(data), size);
    const std::uint32_t sum = sw::PrefStore::Checksum(file.data(), file.size());
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>((sum >> (8 * i)) & 0xFFu));

    const std::map<std::string, int> before{{"untouched", 1}};
    std::map<std::string, int> out = before;
    std::string why;
    if (!sw::PrefStore::Decode(file, out, why)) {
        if (out != before || why.empty()) std::abort();
        return 0;
    }
    std::map<std::string, int> again;
    if (!sw::PrefStore::Decode(sw::PrefStore::Encode(out), again, why) || again != out) std::abort();
    return 0;
}
