// Coverage-guided fuzzing of the reader of an executable's header with
// libFuzzer: any bytes give the flag the header holds, read again here from
// the format's offsets, or nothing. The command that builds and runs it is
// in README.md.
#include "app/game/GameFiles.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {
void Require(bool holds, const char* problem) {
    if (holds)
        return;
    std::fprintf(stderr, "FAILED: %s\n", problem);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<bool> aware = ParseLargeAddressAware(bytes);
    if (!aware)
        return 0;
    Require(size >= 0x40 && data[0] == 'M' && data[1] == 'Z', "a flag without a DOS header");
    const uint64_t pe = data[0x3C] | data[0x3D] << 8 | data[0x3E] << 16 | uint64_t(data[0x3F]) << 24;
    Require(pe + 24 <= size, "a flag past the end");
    Require(bytes.substr(pe, 4) == std::string_view("PE\0\0", 4), "a flag without the PE signature");
    Require(*aware == ((data[pe + 22] & 0x20) != 0), "another flag than the header's");
    return 0;
}
