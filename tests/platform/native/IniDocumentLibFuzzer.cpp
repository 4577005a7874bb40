// Coverage-guided fuzzing of the portable ini core with libFuzzer: the input
// chooses the encoding, the file and a session of changes, which are checked
// against the plain model as the property check does. The command that builds
// and runs it is in README.md; new inputs go to the first folder it is given.
#include "IniModel.h"
#include <fuzzer/FuzzedDataProvider.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
void Require(const std::string& problem) {
    if (problem.empty())
        return;
    std::fprintf(stderr, "FAILED: %s\n", problem.c_str());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    auto kind = static_cast<inimodel::CodecKind>(input.ConsumeIntegralInRange<int>(0, 2));
    std::string file = input.ConsumeRandomLengthString(1 << 16);
    inimodel::Session session(file, kind);
    Require(session.Start());
    for (int step = 0; step < 16 && input.remaining_bytes() > 0; ++step) {
        int what = input.ConsumeIntegralInRange<int>(0, 9);
        std::string section = input.ConsumeRandomLengthString(32);
        std::string key = input.ConsumeRandomLengthString(32);
        if (what == 0)
            Require(session.Erase(section));
        else if (what == 1)
            Require(session.Delete(section, key));
        else
            Require(session.Write(section, key, input.ConsumeRandomLengthString(64)));
    }
    // Once per session, for speed; the property check compares after every step.
    Require(session.Check());
    Require(inimodel::CheckUtf16(file, kind == inimodel::CodecKind::Utf8Folding));
    IniLayout layout = IniCodec::Detect(file, kind == inimodel::CodecKind::SingleByte ? IniEncoding::Ansi
                                                                                      : IniEncoding::Own);
    // Run under the sanitizers on any bytes; the mark it reports is the one the file starts with.
    bool marked = layout.Bom == 0 || (layout.Bom == IniCodec::Bom(layout.Form).size() &&
                                      file.compare(0, layout.Bom, IniCodec::Bom(layout.Form)) == 0);
    Require(marked ? "" : "a byte-order mark the file does not start with");
    int value = 0;
    IniDocument::ParseInteger(file.substr(0, 16), value);
    return 0;
}
