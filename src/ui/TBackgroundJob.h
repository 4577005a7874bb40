#pragma once
#include <windows.h>
#include <functional>
#include <thread>
#include <vector>

// Work that runs on a thread of its own, beside the window thread, and hands
// its result back to the thread that started it through that thread's
// messages, so that a window can take it as it takes a click.
//
// work runs on the new thread and touches nothing but what it was given; it
// returns what to do with its result, which then runs on the starting
// thread, inside Dispatch, when that thread next handles its messages (any
// message loop does, a modal one too). A result is dropped, never run, when
// the job has been started again or cancelled meanwhile, or is destroyed.
// The destructor waits for the threads it started, so none outlives the
// job or the window its result was meant for.
class TBackgroundJob {
  public:
    using Deliver = std::function<void()>;
    using Work = std::function<Deliver()>;

    TBackgroundJob();
    ~TBackgroundJob();
    TBackgroundJob(const TBackgroundJob&) = delete;
    TBackgroundJob& operator=(const TBackgroundJob&) = delete;

    void Start(Work work);
    // The result on its way is dropped.
    void Cancel();
    // Started, and its result neither run nor dropped yet.
    bool Pending() const { return pending_; }
    // Waits until every thread started has ended; a result not yet run is
    // then among the messages waiting, run by the next that handles them.
    void WaitForThreads();

  private:
    struct Delivery;
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Receive(Delivery& delivery);

    // A message-only window of the starting thread, which the results are posted to.
    HWND window_ = nullptr;
    unsigned generation_ = 0;
    bool pending_ = false;
    std::vector<std::thread> threads_;
};
