// Helpers for the sandbox tests: a thread-safe recorder of handler calls (what, virtual time,
// thread) and a scratch folder that is removed afterwards.
#pragma once

#include "platform/ads/AdNetwork.h"
#include "platform/sandbox/AnswerScheduler.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform::test {

// Gives tests a log of handler calls and a temporary folder. The handler sets built by the
// recorder all end in one locked append, which stamps each entry with the scheduler's time and the
// calling thread. Queries work on a copy of the list, so handlers may go on recording from other
// threads meanwhile. The handlers point back to the recorder, which must outlive them, as the
// scheduler must outlive the recorder.
struct Recorded {
    std::string what;
    double at = 0;
    std::thread::id thread;
};

class Recorder {
public:
    explicit Recorder(AnswerScheduler& scheduler) : scheduler_(scheduler) {}

    void add(std::string what) {
        // Time and thread are taken before the lock, so with several threads the list order is the
        // order of appending, which can differ from the order of the times.
        Recorded r{std::move(what), scheduler_.now(), std::this_thread::get_id()};
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(r));
    }
    std::function<void()> note(std::string what) {
        return [this, what] { add(what); };
    }
    std::vector<Recorded> items() const {
        std::lock_guard lock(mutex_);
        return items_;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& r : items())
            out.push_back(r.what);
        return out;
    }
    // Also true when nothing was recorded, so a test should check the names or the count as well.
    bool allOn(std::thread::id thread) const {
        for (auto& r : items())
            if (r.thread != thread) return false;
        return true;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        items_.clear();
    }

    /// Handlers that record "opened", "closed", "failed:<code>", "impression", "clicked",
    /// "paid:<micros> <currency>".
    FullScreenAdEvents fullScreenEvents() {
        FullScreenAdEvents e;
        e.onOpened = note("opened");
        e.onClosed = note("closed");
        e.onFailedToShow = [this](const AdError& error) {
            add(std::string("failed:") + toString(error.code));
        };
        e.onImpression = note("impression");
        e.onClicked = note("clicked");
        e.onPaid = [this](const AdValue& v) {
            add("paid:" + std::to_string(v.valueMicros) + " " + v.currencyCode);
        };
        return e;
    }
    RewardHandler rewardHandler() {
        return [this](const Reward& r) { add("reward:" + r.type); };
    }

private:
    AnswerScheduler& scheduler_;
    mutable std::mutex mutex_;
    std::vector<Recorded> items_;
};

/// A fresh folder under the system's temporary folder, removed with this object.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        // Process id plus a shared atomic counter keeps folders apart: in process 4211 the first
        // two names end in "-4211-0" and "-4211-1".
        path_ =
            std::filesystem::temp_directory_path() /
            ("crindle-platform-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so a folder left by a killed run may bear this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the test program.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace platform::test
