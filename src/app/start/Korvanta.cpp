#include "app/start/CommandLine.h"
#include "app/start/Start.h"
#include "platform/Exception.h"
#include "ui/TApplication.h"
#include <cstdlib>

// The library's own handler for std::terminate writes the exception's
// demangled type to stderr, which a windowed program does not have; its
// demangler alone is some 45 KB of the exe. Ending is all that is left to do.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
} // namespace __gnu_cxx

namespace {

// The forms go before the entry point returns, while everything they use is
// still there; left to the exit, they would follow statics made after the
// application (their tips' list among them) and join Continue's thread there.
class FormsGoFirst {
  public:
    FormsGoFirst() = default;
    ~FormsGoFirst() { Application->Forget(); }
    FormsGoFirst(const FormsGoFirst&) = delete;
    FormsGoFirst& operator=(const FormsGoFirst&) = delete;
};

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const FormsGoFirst formsGoFirst;
    try {
        Application->Initialize();
        Application->Title = "Korvanta";
        // Before any window: asking for help must not start the game or write a file.
        if (HelpRequested()) {
            Application->MessageBox(HelpText(), MB_ICONINFORMATION);
            return 0;
        }
        // A profile started from the command line makes no window at all.
        if (StartKorvanta(CommandLineArguments()))
            Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    } catch (...) {
        // Past the message loop, a library's error text is no message for
        // the user; the box still tells that Korvanta stopped on an error.
        Application->ShowUnexpected();
    }
    return 0;
}
