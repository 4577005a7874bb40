#include "UiTest.h"
#include "platform/Exception.h"
#include "ui/TBackgroundJob.h"
#include <memory>
#include <string>
#include <vector>

namespace {

// An event that the test sets and a worker waits for.
class Event {
  public:
    Event() : handle_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Event() { CloseHandle(handle_); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    void Set() { SetEvent(handle_); }
    // A generous wait: a worker that never sees the event tells of a job run inline.
    bool WaitedFor() const { return WaitForSingleObject(handle_, 20000) == WAIT_OBJECT_0; }

  private:
    HANDLE handle_;
};

// The work's thread, and where and with what its result ran.
struct JobRun {
    DWORD WorkThread = 0;
    DWORD ResultThread = 0;
    bool SawEvent = false;
};

TEST_F(UiTest, ABackgroundJobWorksBesideTheWindowThreadAndItsResultRunsOnIt) {
    TBackgroundJob job;
    Event started;
    auto run = std::make_shared<JobRun>();
    job.Start([run, &started]() -> TBackgroundJob::Deliver {
        // Set by the window thread only once Start has returned.
        const bool saw = started.WaitedFor();
        const DWORD worker = GetCurrentThreadId();
        return [run, saw, worker] {
            run->SawEvent = saw;
            run->WorkThread = worker;
            run->ResultThread = GetCurrentThreadId();
        };
    });
    started.Set();
    EXPECT_TRUE(job.Pending());
    job.WaitForThreads();
    // Posted, not yet taken: it waits for the window thread's messages.
    EXPECT_EQ(run->ResultThread, 0u);
    EXPECT_TRUE(job.Pending());
    Application->ProcessMessages();

    EXPECT_TRUE(run->SawEvent);
    EXPECT_EQ(run->ResultThread, GetCurrentThreadId());
    EXPECT_NE(run->WorkThread, GetCurrentThreadId());
    EXPECT_FALSE(job.Pending());
    EXPECT_EQ(messages, std::vector<std::string>{});
}

// What can overtake a result on its way: the job started again, cancelled,
// or destroyed. Only the newest start's result ever runs.
struct Overtaking {
    const char* Name;
    void (*Overtake)(std::unique_ptr<TBackgroundJob>& job, std::vector<std::string>& ran);
    std::vector<std::string> Ran;
};

TBackgroundJob::Work Recording(std::vector<std::string>& ran, const std::string& name) {
    return [&ran, name]() -> TBackgroundJob::Deliver { return [&ran, name] { ran.push_back(name); }; };
}

const Overtaking OvertakingCases[] = {
    {"StartedAgain",
     [](std::unique_ptr<TBackgroundJob>& job, std::vector<std::string>& ran) {
         job->Start(Recording(ran, "second"));
     },
     {"second"}},
    {"Cancelled", [](std::unique_ptr<TBackgroundJob>& job, std::vector<std::string>&) { job->Cancel(); }, {}},
    {"Destroyed", [](std::unique_ptr<TBackgroundJob>& job, std::vector<std::string>&) { job.reset(); }, {}},
};

class BackgroundJobOvertaken : public UiTest, public testing::WithParamInterface<Overtaking> {};

TEST_P(BackgroundJobOvertaken, DropsTheOlderResult) {
    std::vector<std::string> ran;
    auto job = std::make_unique<TBackgroundJob>();
    job->Start(Recording(ran, "first"));
    // The first result is posted before it is overtaken.
    job->WaitForThreads();
    GetParam().Overtake(job, ran);
    if (job) {
        job->WaitForThreads();
        EXPECT_EQ(job->Pending(), !GetParam().Ran.empty());
    }
    Application->ProcessMessages();
    EXPECT_EQ(ran, GetParam().Ran);
    if (job) {
        EXPECT_FALSE(job->Pending());
    }
}

INSTANTIATE_TEST_SUITE_P(UiTest, BackgroundJobOvertaken, testing::ValuesIn(OvertakingCases),
                         [](const testing::TestParamInfo<Overtaking>& info) { return info.param.Name; });

TEST_F(UiTest, AnErrorInABackgroundJobIsShownOnTheWindowThread) {
    TBackgroundJob job;
    job.Start([]() -> TBackgroundJob::Deliver { throw Exception("The folder cannot be listed"); });
    job.WaitForThreads();
    EXPECT_EQ(messages, std::vector<std::string>{});
    Application->ProcessMessages();
    EXPECT_EQ(messages, std::vector<std::string>{"The folder cannot be listed"});
    EXPECT_FALSE(job.Pending());
}

} // namespace
