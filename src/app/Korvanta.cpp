#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "platform/Exception.h"
#include "ui/TApplication.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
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
    } catch (const std::exception&) {
        // Past the message loop, a library's error text is no message for
        // the user; the box still tells that Korvanta stopped on an error.
        Application->ShowException(Exception(""));
    }
    return 0;
}
