#include "ui/TBackgroundJob.h"
#include "platform/Exception.h"
#include "platform/System.h"
#include "ui/TApplication.h"
#include <exception>
#include <memory>
#include <system_error>
#include <utility>

namespace {

const wchar_t kJobClass[] = L"KorvantaBackgroundJob";
constexpr UINT ResultMessage = WM_APP + 1;

} // namespace

struct TBackgroundJob::Delivery {
    unsigned Generation;
    Deliver Run;
};

TBackgroundJob::TBackgroundJob() {
    static const ATOM jobClass = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kJobClass;
        return RegisterClassExW(&wc);
    }();
    if (!jobClass)
        throw Exception("Unable to register the window class: " + SystemErrorMessage(GetLastError()));
    window_ = CreateWindowExW(0, kJobClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!window_)
        throw Exception("Unable to create a window: " + SystemErrorMessage(GetLastError()));
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TBackgroundJob::~TBackgroundJob() {
    WaitForThreads();
    // No thread posts any more; what they posted is dropped with its window.
    MSG msg;
    while (PeekMessageW(&msg, window_, ResultMessage, ResultMessage, PM_REMOVE))
        delete reinterpret_cast<Delivery*>(msg.lParam);
    DestroyWindow(window_);
}

void TBackgroundJob::Start(Work work) {
    const unsigned generation = ++generation_;
    // The thread is given copies only: the window's handle stays valid
    // until the thread has been waited for.
    auto body = [window = window_, generation, work = std::move(work)] {
        Deliver run;
        try {
            run = work();
        } catch (...) {
            // Shown on the window thread, as any handler's error is.
            run = [error = std::current_exception()] { std::rethrow_exception(error); };
        }
        auto delivery = std::make_unique<Delivery>(Delivery{generation, std::move(run)});
        if (PostMessageW(window, ResultMessage, 0, reinterpret_cast<LPARAM>(delivery.get())))
            delivery.release();
    };
    try {
        threads_.emplace_back(body);
    } catch (const std::system_error&) {
        // No thread to be had: the work is done now, its result still comes as a message.
        body();
    }
    pending_ = true;
}

void TBackgroundJob::Cancel() {
    ++generation_;
    pending_ = false;
}

void TBackgroundJob::WaitForThreads() {
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

void TBackgroundJob::Receive(Delivery& delivery) {
    if (!pending_ || delivery.Generation != generation_)
        return;
    pending_ = false;
    if (delivery.Run)
        Dispatch([&delivery](TControl*) { delivery.Run(); }, nullptr);
}

LRESULT CALLBACK TBackgroundJob::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != ResultMessage)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    const std::unique_ptr<Delivery> delivery(reinterpret_cast<Delivery*>(lParam));
    if (auto* job = reinterpret_cast<TBackgroundJob*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
        job->Receive(*delivery);
    return 0;
}
