// Items prepared on several threads and handed out in their order: the
// window ahead stays bounded, the failure raised is the first in order, and
// no worker outlives the pipeline, whatever the taker does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "archive/kinds/PreparePipeline.h"
#include "archive/kinds/StepRelay.h"

namespace vantelm::test {
namespace {

using namespace std::chrono_literals;

size_t ThreadsOfProcess() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

TEST(PreparePipelineTest, HandsOutEveryItemInOrderWithAtMostTheWindowAhead) {
    constexpr size_t kWorkers = 4;
    std::atomic<size_t> prepared = 0;
    std::atomic<size_t> taken = 0;
    std::atomic<size_t> mostAhead = 0;
    TKtPreparePipeline<std::string> pipeline(
        100,
        [&](size_t position) {
            const size_t ahead = ++prepared - taken;  // taken only grows: a bound from above
            for (size_t most = mostAhead; ahead > most && !mostAhead.compare_exchange_weak(most, ahead);) {
            }
            return std::to_string(position);
        },
        kWorkers);
    std::string order;
    while (!pipeline.AtEnd()) {
        // The taker is the slow side: the workers fill the window.
        std::this_thread::sleep_for(100us);
        for (std::string& item : pipeline.NextReady(3)) {
            order += item + ",";
            ++taken;
        }
    }
    std::string expected;
    for (size_t position = 0; position < 100; ++position) expected += std::to_string(position) + ",";
    EXPECT_EQ(order, expected);
    EXPECT_LE(mostAhead.load(), PreparingWindow(kWorkers) + 3);
}

TEST(PreparePipelineTest, TheFirstFailureInOrderIsRaisedEvenWhenALaterOneFailedSooner) {
    std::atomic<bool> laterFailed = false;
    std::atomic<size_t> highest = 0;
    TKtPreparePipeline<int> pipeline(
        1000,
        [&](size_t position) {
            for (size_t most = highest; position > most && !highest.compare_exchange_weak(most, position);) {
            }
            if (position == 5) {
                // Fails only once the later item has failed on another worker.
                while (!laterFailed) std::this_thread::sleep_for(1ms);
                throw std::runtime_error("item 5");
            }
            if (position == 6) {
                laterFailed = true;
                throw std::runtime_error("item 6");
            }
            return static_cast<int>(position);
        },
        4);
    for (int position = 0; position < 5; ++position) EXPECT_EQ(pipeline.Next(), position);
    try {
        pipeline.Next();
        FAIL() << "the failed item was handed out";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "item 5");
    }
    pipeline.Stop();
    // Nothing after the failure is taken up beyond the window it left.
    EXPECT_LT(highest.load(), 6 + PreparingWindow(4));
}

TEST(PreparePipelineTest, NextReadyStopsBeforeAFailureAndRaisesItWhenItIsFirst) {
    TKtPreparePipeline<int> pipeline(
        4,
        [](size_t position) {
            if (position == 2) throw std::runtime_error("item 2");
            return static_cast<int>(position);
        },
        1);
    std::vector<int> ready;
    while (ready.size() < 2)
        for (int item : pipeline.NextReady(10)) ready.push_back(item);
    EXPECT_EQ(ready, (std::vector<int>{0, 1}));
    EXPECT_THROW(pipeline.NextReady(10), std::runtime_error);
}

TEST(PreparePipelineTest, LeavingEarlyOrOnAFailureJoinsEveryWorker) {
    const size_t before = ThreadsOfProcess();
    const auto slowly = [](size_t position) {
        std::this_thread::sleep_for(2ms);
        if (position == 3) throw std::runtime_error("item 3");
        return position;
    };
    {
        // The taker itself fails after the first item, with workers busy.
        TKtPreparePipeline<size_t> pipeline(1000, slowly, 8);
        EXPECT_EQ(pipeline.Next(), 0u);
    }
    EXPECT_EQ(ThreadsOfProcess(), before);
    try {
        TKtPreparePipeline<size_t> pipeline(1000, slowly, 8);
        for (;;) pipeline.Next();
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ThreadsOfProcess(), before);
}

TEST(PreparePipelineTest, WhileWaitingRunsOnTheTakersThreadWithThePositionWaitedFor) {
    std::atomic<bool> release = false;
    TKtPreparePipeline<size_t> pipeline(
        1,
        [&](size_t position) {
            while (!release) std::this_thread::sleep_for(1ms);
            return position;
        },
        1);
    const std::thread::id taker = std::this_thread::get_id();
    int calls = 0;
    EXPECT_EQ(pipeline.Next([&](size_t position) {
        EXPECT_EQ(position, 0u);
        EXPECT_EQ(std::this_thread::get_id(), taker);
        if (++calls == 2) release = true;
    }),
              0u);
    EXPECT_GE(calls, 2);
}

// The steps a worker tells of the file it prepares reach the progress only
// on the run's thread, the latest of the file waited for, each once.
TEST(PreparePipelineTest, TheStepsOfAFileOnAWorkerAreShownByTheRunsThread) {
    class Steps : public TSilentProgress {
    public:
        void FileStepDone(int32_t done, int32_t steps) noexcept override {
            told.push_back(std::to_string(done) + "/" + std::to_string(steps));
            onRunThread = onRunThread && std::this_thread::get_id() == run;
        }
        std::vector<std::string> told;
        bool onRunThread = true;
        std::thread::id run = std::this_thread::get_id();
    } shown;
    TKtStepRelay relay(shown, 4);
    std::thread worker([&] {
        const TKtStepRelay::TPreparing preparing(relay, 3);
        relay.FileStepDone(1, 100);
        relay.FileStepDone(40, 100);
    });
    worker.join();
    EXPECT_TRUE(shown.told.empty());
    relay.ShowStepsOf(2);
    relay.ShowStepsOf(3);
    relay.ShowStepsOf(3);
    EXPECT_EQ(shown.told, (std::vector<std::string>{"40/100"}));
    EXPECT_TRUE(shown.onRunThread);
}

}  // namespace
}  // namespace vantelm::test
