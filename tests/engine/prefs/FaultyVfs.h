// A file layer for SQLite that passes everything to the system's one unless a test turns on a
// fault: a full disk, a store that cannot be written, pages that read as garbage. It lets the
// store's error paths run anywhere, also as the superuser, whom permissions do not stop.
#pragma once

namespace prefs_test {

struct Faults {
    bool sharedMemoryFull = false; // growing the -shm file fails, as on a full disk
    bool writesFull = false;       // every write and growth of a file fails: the disk is full
    bool readOnly = false;         // the store file and its folder cannot be written
    bool garbledStore = false;     // the store file's pages read as garbage
};

/// The faults in force; tests set and clear them (one thread only).
Faults& faults();

/// Makes the faulty layer SQLite's default, with no fault on. Call once, before any store opens.
void installFaultyVfs();

/// Turns faults on for as long as it lives.
class ScopedFaults {
public:
    explicit ScopedFaults(const Faults& on) { faults() = on; }
    ~ScopedFaults() { faults() = Faults{}; }
    ScopedFaults(const ScopedFaults&) = delete;
    ScopedFaults& operator=(const ScopedFaults&) = delete;
};

} // namespace prefs_test
