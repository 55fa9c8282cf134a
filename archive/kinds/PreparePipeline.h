// Items prepared ahead on every core and handed out in their order: a run
// of adds converts and packs its files on worker threads while its own
// thread stores them one after the other. The window is bounded: at most
// kAheadPerWorker items per worker are being prepared or wait, prepared,
// ahead of the ones handed out, so memory (and open files) stay a few
// records whatever the run's length.
//
// An item whose preparation failed is raised when its turn comes, so the
// failure a run reports is the first in order, even where a later item
// failed sooner on another core; nothing after it is prepared any more.
// Stop (and the destructor, so also a failure of the storing thread) lets
// every worker finish the item it prepares and joins it: no thread outlives
// the pipeline, and what was prepared ahead is dropped.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vantelm {

// The workers a pipeline runs when not told otherwise: one per usable core.
size_t PreparingWorkers();
inline constexpr size_t kAheadPerWorker = 2;
// The most items a pipeline of that many workers holds at once.
inline size_t PreparingWindow(size_t workers = PreparingWorkers()) {
    return std::max<size_t>(workers, 1) * kAheadPerWorker;
}

template <typename T>
class TKtPreparePipeline {
public:
    // Runs on the workers, several at once: must read nothing the thread
    // that takes the items changes meanwhile.
    using TPrepare = std::function<T(size_t position)>;

    TKtPreparePipeline(size_t count, TPrepare prepare, size_t workers = PreparingWorkers())
        : FCount(count), FPrepare(std::move(prepare)) {
        workers = std::max<size_t>(1, std::min(workers, count));
        FSlots.resize(PreparingWindow(workers));
        FStopAt = count;
        try {
            for (size_t i = 0; i < workers && count > 0; ++i) FWorkers.emplace_back([this] { Work(); });
        } catch (...) {
            // No thread to be had: the ones started are stopped and joined.
            Stop();
            throw;
        }
    }
    ~TKtPreparePipeline() { Stop(); }
    TKtPreparePipeline(const TKtPreparePipeline&) = delete;
    TKtPreparePipeline& operator=(const TKtPreparePipeline&) = delete;

    // The position of the item Next hands out next.
    size_t Position() const {
        const std::lock_guard lock(FMutex);
        return FNext;
    }
    bool AtEnd() const { return Position() >= FCount; }

    // The next items in order that are prepared: at least one, waiting for
    // it, at most most. An item that failed ends them; when it is the first,
    // its failure is raised instead. whileWaiting, when given, runs on this
    // thread every interval while it waits, with the position waited for.
    std::vector<T> NextReady(size_t most, const std::function<void(size_t position)>& whileWaiting = {}) {
        std::vector<T> ready;
        std::exception_ptr failure;
        bool refill = false;
        {
            std::unique_lock lock(FMutex);
            WaitForNext(lock, whileWaiting);
            while (FNext < FCount && ready.size() < std::max<size_t>(most, 1) && !failure) {
                TSlot& slot = SlotOf(FNext);
                if (!slot.Done || (slot.Failure && !ready.empty())) break;
                if (slot.Failure)
                    failure = slot.Failure;
                else
                    ready.push_back(std::move(*slot.Value));
                slot = TSlot{};
                ++FNext;
            }
            refill = FreeSlots() >= FSlots.size() / 2;
        }
        // The workers are woken once half the window is free, to take
        // several items each, rather than one wake for every item taken.
        if (refill) FRoom.notify_all();
        if (failure) std::rethrow_exception(failure);
        return ready;
    }
    T Next(const std::function<void(size_t position)>& whileWaiting = {}) {
        return std::move(NextReady(1, whileWaiting).front());
    }

    // Workers take no new item; each finishes the one it prepares. Joins them.
    void Stop() noexcept {
        {
            const std::lock_guard lock(FMutex);
            FStopping = true;
        }
        FRoom.notify_all();
        for (std::thread& worker : FWorkers)
            if (worker.joinable()) worker.join();
        FWorkers.clear();
    }

    static constexpr std::chrono::milliseconds kWaitingInterval{25};

private:
    struct TSlot {
        std::optional<T> Value;
        std::exception_ptr Failure;
        bool Done = false;
    };

    TSlot& SlotOf(size_t position) { return FSlots[position % FSlots.size()]; }
    // Slots that no worker has taken a position for.
    size_t FreeSlots() const { return FNext + FSlots.size() - std::min(FTaken, FNext + FSlots.size()); }

    void WaitForNext(std::unique_lock<std::mutex>& lock, const std::function<void(size_t position)>& whileWaiting) {
        // After Stop, only what was prepared is still handed out.
        if (FStopping && FNext < FCount && !SlotOf(FNext).Done) throw std::logic_error("The workers were stopped");
        const auto ready = [this] { return FNext >= FCount || SlotOf(FNext).Done; };
        // Waiting for an item no worker took: they wait for room.
        if (!ready() && FTaken <= FNext) FRoom.notify_all();
        while (!ready()) {
            if (!whileWaiting) {
                FReady.wait(lock, ready);
                break;
            }
            if (FReady.wait_for(lock, kWaitingInterval, ready)) break;
            const size_t position = FNext;
            lock.unlock();
            whileWaiting(position);
            lock.lock();
        }
        if (FNext >= FCount) throw std::out_of_range("No item is left to prepare");
    }

    // A worker: takes the next position while the window has room for it.
    void Work() {
        std::unique_lock lock(FMutex);
        for (;;) {
            FRoom.wait(lock, [this] { return FStopping || FTaken >= FStopAt || FTaken < FNext + FSlots.size(); });
            if (FStopping || FTaken >= FStopAt) return;
            const size_t position = FTaken++;
            lock.unlock();
            TSlot done;
            try {
                done.Value.emplace(FPrepare(position));
            } catch (...) {
                done.Failure = std::current_exception();
            }
            done.Done = true;
            lock.lock();
            // Nothing after a failure is wanted: the run stops there.
            if (done.Failure) FStopAt = std::min(FStopAt, position + 1);
            SlotOf(position) = std::move(done);
            // Only the taker waits for items, and only for the next one.
            if (position == FNext) {
                lock.unlock();
                FReady.notify_one();
                lock.lock();
            }
        }
    }

    const size_t FCount;
    const TPrepare FPrepare;
    mutable std::mutex FMutex;
    std::condition_variable FReady;  // the next item was prepared
    std::condition_variable FRoom;   // the window moved, or the workers stop
    std::vector<TSlot> FSlots;       // position % size: the window ahead of FNext
    size_t FNext = 0;                // the next to hand out
    size_t FTaken = 0;               // the next a worker takes
    size_t FStopAt = 0;              // no worker takes this one or later
    bool FStopping = false;
    std::vector<std::thread> FWorkers;
};

}  // namespace vantelm
