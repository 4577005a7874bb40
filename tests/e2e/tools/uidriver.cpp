// Drives Korvanta for the screenshot and demo scripts, inside a Wine virtual
// desktop under Xvfb:
//   uidriver screenshots KORVANTA.EXE FOLDER
//     starts Korvanta, saves main-settings.bmp, main-game.bmp, main-modding.bmp and options.bmp
//     (each window with its frame) into FOLDER, then closes it;
//   uidriver wait FORM MARKER
//     waits until a window of that name shows on this desktop, then writes MARKER;
//   uidriver click FORM CONTROL
//     presses a button of a window shown on this desktop;
//   uidriver check-main REPORT
//     waits for Korvanta's main window on this desktop, notes its title and
//     mod list, closes it with its cancel button and writes REPORT once the
//     window is gone (scripts/check-package.sh reads it);
//   uidriver exit-loop KORVANTA.EXE RUNS
//     RUNS times: starts Korvanta, opens the options, saves the next
//     interface language in turn, closes the main window with its close box
//     and waits for the process to end; prints each run that crashed or
//     outlived its window by more than 2 s, then how many did
//     (scripts/exit-loop.sh).
#include "e2e/Harness.h"
#include <cstdio>
#include <stdexcept>

using namespace e2e;

namespace {

void SaveBitmap(HWND window, const std::string& path) {
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // bottom-up, as BMP files store rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BOOL copied = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
    const size_t size = stride * static_cast<size_t>(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + size);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(BITMAPINFOHEADER));
    bytes.append(static_cast<const char*>(bits), size);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!copied)
        throw std::runtime_error("cannot copy the screen");
    WriteBytes(path, bytes);
}

// Let the window paint what the last action changed before it is copied.
void Settle(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(700);
}

int Screenshots(const std::string& exe, const std::string& folder) {
    MakeFolders(folder);
    Korvanta korvanta;
    korvanta.Start(exe, {});
    HWND main = korvanta.WaitForForm("frmMain");
    Settle(main);
    SaveBitmap(main, folder + "\\main-settings.bmp");

    HWND pages = korvanta.Control(main, "PageControl1");
    ChooseTab(pages, 1);
    Settle(main);
    SaveBitmap(main, folder + "\\main-game.bmp");
    ChooseTab(pages, 2);
    Settle(main);
    SaveBitmap(main, folder + "\\main-modding.bmp");
    ChooseTab(pages, 0);

    Click(korvanta.Control(main, "SpeedButton1"));
    HWND options = korvanta.WaitForForm("frmOptions");
    Settle(options);
    SaveBitmap(options, folder + "\\options.bmp");
    Click(korvanta.Control(options, "btnCancle"));
    Click(korvanta.Control(main, "sbCancel"));
    if (!korvanta.WaitForExit())
        throw std::runtime_error("Korvanta did not close");
    return 0;
}

HWND FindShownForm(const std::string& name) {
    struct Search {
        std::string name;
        HWND found;
    } search{name, nullptr};
    EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (WindowName(h) == s->name && IsWindowVisible(h)) {
                s->found = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int Wait(const std::string& form, const std::string& marker) {
    for (int waited = 0; waited < 60000; waited += 100) {
        if (HWND window = FindShownForm(form)) {
            Settle(window);
            WriteBytes(marker, form + "\n");
            return 0;
        }
        Sleep(100);
    }
    throw std::runtime_error(form + " did not show");
}

HWND FindControl(HWND window, const std::string& control) {
    struct Search {
        std::string name;
        HWND found;
    } search{control, nullptr};
    EnumChildWindows(
        window,
        [](HWND h, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (WindowName(h) == s->name) {
                s->found = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        throw std::runtime_error("no control " + control);
    return search.found;
}

int ClickControl(const std::string& form, const std::string& control) {
    HWND window = FindShownForm(form);
    if (!window)
        throw std::runtime_error("no " + form + " shown");
    Click(FindControl(window, control));
    return 0;
}

int CheckMain(const std::string& report) {
    HWND main = nullptr;
    for (int waited = 0; !main && waited < 60000; waited += 100) {
        main = FindShownForm("frmMain");
        if (!main)
            Sleep(100);
    }
    if (!main)
        throw std::runtime_error("frmMain did not show");
    Settle(main);
    std::string text = "title=" + Text(main) + "\nmods=";
    const std::vector<std::string> mods = Items(FindControl(main, "cbMod"));
    for (size_t i = 0; i < mods.size(); ++i)
        text += (i ? "|" : "") + mods[i];
    Click(FindControl(main, "sbCancel"));
    for (int waited = 0; IsWindow(main); waited += 100) {
        if (waited >= 30000)
            throw std::runtime_error("frmMain did not close");
        Sleep(100);
    }
    WriteBytes(report, text + "\nclosed=yes\n");
    return 0;
}

// Long enough for any clean exit on a loaded machine; a process still there
// then is stuck (a crash dialog, a thread never joined, a box nobody sees).
constexpr DWORD kStuck = 15000;
constexpr DWORD kOutlived = 2000;
constexpr DWORD kPace = 300;

struct ExitRun {
    DWORD ExitCode = 0;
    DWORD Lingered = 0; // ms from the window's close to the process's end
    bool Stuck = false;
    std::string Error; // the run itself went wrong before the close
};

ExitRun OptionsSaveClose(const std::string& exe, int language) {
    ExitRun run;
    Korvanta korvanta;
    try {
        korvanta.Start(exe, {});
        HWND main = korvanta.WaitForForm("frmMain");
        // A user's pace: each window paints what the last step changed (the
        // main window its disabled look while the options are open) before
        // the next step.
        Sleep(kPace);
        Click(korvanta.Control(main, "SpeedButton1"));
        HWND options = korvanta.WaitForForm("frmOptions");
        Sleep(kPace);
        HWND languages = korvanta.Control(options, "cbLanguage");
        Choose(languages, language % static_cast<int>(Items(languages).size()));
        Click(korvanta.Control(options, "btnSave"));
        // Save may tell something of the association in a box of its own.
        MessageBoxInfo box;
        while (IsWindowVisible(options) && korvanta.WaitForMessageBox(box, 2000))
            korvanta.Answer(box);
        if (IsWindowVisible(options))
            throw std::runtime_error("the options stayed open after Save");
        Sleep(kPace);
        CloseBox(main);
        for (int waited = 0; IsWindow(main) && IsWindowVisible(main); waited += 20) {
            if (waited >= 30000)
                throw std::runtime_error("the main window did not close");
            Sleep(20);
        }
    } catch (const std::exception& e) {
        run.Error = e.what();
        return run;
    }
    const DWORD closed = GetTickCount();
    run.Stuck = !korvanta.WaitForExit(kStuck);
    run.Lingered = GetTickCount() - closed;
    run.ExitCode = run.Stuck ? STILL_ACTIVE : korvanta.ExitCode();
    return run; // a stuck process is ended by korvanta's destructor
}

int ExitLoop(const std::string& exe, int runs) {
    int crashed = 0, outlived = 0, stuck = 0, failed = 0, errors = 0;
    for (int i = 1; i <= runs; ++i) {
        // Each run saves the next language, so the runs go through them all.
        const ExitRun run = OptionsSaveClose(exe, i);
        if (!run.Error.empty()) {
            ++errors;
            std::printf("run %d: %s\n", i, run.Error.c_str());
            continue;
        }
        const bool crash = !run.Stuck && run.ExitCode != 0;
        const bool late = run.Lingered > kOutlived;
        crashed += crash;
        outlived += late;
        stuck += run.Stuck;
        failed += crash || late;
        if (run.Stuck)
            std::printf("run %d: still running %lu ms after its window closed, ended by the driver\n", i,
                        run.Lingered);
        else if (crash || late)
            std::printf("run %d: exit code 0x%lx, %lu ms after its window closed\n", i, run.ExitCode,
                        run.Lingered);
        std::fflush(stdout);
    }
    std::printf("%d runs: %d crashed, %d outlived their window by more than %lu ms (%d still there after %lu "
                "ms); %d failed in all, %d went wrong before the close\n",
                runs, crashed, outlived, kOutlived, stuck, kStuck, failed, errors);
    return failed || errors ? 1 : 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        std::string command = argc > 1 ? Narrow(argv[1]) : "";
        if (command == "screenshots" && argc == 4)
            return Screenshots(Narrow(argv[2]), Narrow(argv[3]));
        if (command == "wait" && argc == 4)
            return Wait(Narrow(argv[2]), Narrow(argv[3]));
        if (command == "click" && argc == 4)
            return ClickControl(Narrow(argv[2]), Narrow(argv[3]));
        if (command == "check-main" && argc == 3)
            return CheckMain(Narrow(argv[2]));
        if (command == "exit-loop" && argc == 4)
            return ExitLoop(Narrow(argv[2]), std::stoi(Narrow(argv[3])));
        std::fputs(
            "usage: uidriver screenshots KORVANTA.EXE FOLDER | wait FORM MARKER | click FORM CONTROL | "
            "check-main REPORT | exit-loop KORVANTA.EXE RUNS\n",
            stderr);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "uidriver: %s\n", e.what());
        return 1;
    }
}
