#include "frontend/HelperThread.h"

#include "engine/log/Log.h"

#include <chrono>
#include <system_error>

namespace frontend {

HelperThread::HelperThread() {
    try {
        thread_ = std::thread([this] { loop(); });
    } catch (const std::system_error& e) {
        engine::Log::warning(std::string("window: no helper thread (") + e.what() +
                             "); the frame's preparation runs on one core");
    }
}

HelperThread::~HelperThread() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void HelperThread::split(const std::function<void()>& theirs, const std::function<void()>& mine) {
    if (!thread_.joinable()) {
        theirs();
        mine();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = &theirs;
    }
    wake_.notify_one();
    mine();
    // The helper's half takes about as long as this one: wait for it awake a while, as a
    // thread put to sleep takes long to be woken again on a virtual machine.
    const auto until = std::chrono::steady_clock::now() + kSpin;
    while (!finished_.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return task_ == nullptr; });
    finished_.store(false);
}

void HelperThread::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return quit_ || task_ != nullptr; });
        if (quit_) return;
        const std::function<void()>* task = task_;
        lock.unlock();
        (*task)();
        lock.lock();
        task_ = nullptr;
        finished_.store(true);
        done_.notify_one();
    }
}

} // namespace frontend
