// Fields of the service layer that the outside services' handlers touch from their own threads:
// Shared<T> is a copyable atomic, Guarded<T> a mutex-guarded slot (texts, handles). Both read and
// write like the plain value, and scene files and scenario commands see them as that value.
#pragma once

#include "engine/registry/TypeInfo.h"
#include "engine/time/WallClock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <utility>

namespace services {

/// An atomic value that can be copied (so components holding one can still be cloned).
template <class T> class Shared {
public:
    Shared() = default;
    Shared(T value) : value_(value) {}
    Shared(const Shared& other) : value_(other.load()) {}
    Shared& operator=(const Shared& other) {
        store(other.load());
        return *this;
    }
    Shared& operator=(T value) {
        store(value);
        return *this;
    }

    operator T() const { return load(); }
    T load() const { return value_.load(std::memory_order_acquire); }
    void store(T value) { value_.store(value, std::memory_order_release); }
    /// Sets `value` and answers the one before: a flag is taken with exchange(false).
    T exchange(T value) { return value_.exchange(value, std::memory_order_acq_rel); }

private:
    std::atomic<T> value_{};
};

/// A value behind a mutex, for what cannot be atomic (texts, shared handles).
template <class T> class Guarded {
public:
    Guarded() = default;
    Guarded(T value) : value_(std::move(value)) {}
    Guarded(const Guarded& other) : value_(other.get()) {}
    Guarded& operator=(const Guarded& other) {
        if (this != &other) set(other.get());
        return *this;
    }
    Guarded& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    operator T() const { return get(); }
    /// A copy of the value.
    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

    friend bool operator==(const Guarded& a, const T& b) { return a.get() == b; }
    friend bool operator==(const Guarded& a, const Guarded& b) { return a.get() == b.get(); }

private:
    mutable std::mutex mutex_;
    T value_{};
};

using SharedText = Guarded<std::string>;
using SharedTime = Shared<std::chrono::system_clock::time_point>;

} // namespace services

namespace engine {

namespace detail {
/// A wrapper W around a T reads and writes, in scene files and scenario commands, as the T.
template <class W, class T, T (W::*Get)() const, void (W::*Set)(T)> TypeInfo& wrappedType() {
    static TypeInfo t = [] {
        TypeInfo i = TypeOf<T>::info();
        i.read = [](void* dst, const Json& j, ReadContext& ctx) -> std::string {
            T value{};
            std::string err = TypeOf<T>::info().read(&value, j, ctx);
            if (err.empty()) (static_cast<W*>(dst)->*Set)(std::move(value));
            return err;
        };
        i.write = [](const void* src) -> Json {
            T value = (static_cast<const W*>(src)->*Get)();
            return TypeOf<T>::info().write(&value);
        };
        return i;
    }();
    return t;
}
} // namespace detail

template <class T> struct TypeOf<services::Shared<T>> {
    static TypeInfo& info() {
        using W = services::Shared<T>;
        return detail::wrappedType<W, T, &W::load, &W::store>();
    }
};

template <class T> struct TypeOf<services::Guarded<T>> {
    static TypeInfo& info() {
        using W = services::Guarded<T>;
        return detail::wrappedType<W, T, &W::get, &W::set>();
    }
};

/// A UTC time is written as "2026-12-23T08:00:00Z".
template <> struct TypeOf<services::SharedTime> {
    static TypeInfo& info() {
        static TypeInfo t = [] {
            TypeInfo i = detail::makeType(FieldKind::String, "UTC time");
            i.read = [](void* dst, const Json& j, ReadContext&) -> std::string {
                WallClock::TimePoint time;
                if (!j.is_string() || !WallClock::parseUtc(j.get<std::string>(), time))
                    return "expected a UTC time like \"2026-12-23T08:00:00Z\", found " +
                           describeJson(j);
                static_cast<services::SharedTime*>(dst)->store(time);
                return "";
            };
            i.write = [](const void* src) -> Json {
                return WallClock::formatUtc(static_cast<const services::SharedTime*>(src)->load());
            };
            return i;
        }();
        return t;
    }
};

} // namespace engine
