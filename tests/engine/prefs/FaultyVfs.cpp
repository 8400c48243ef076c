// The faulty file layer: a copy of the system layer whose files are wrapped, so that writes,
// shared-memory growth and reads can be made to fail on request.
#include "tests/engine/prefs/FaultyVfs.h"

#include <cstring>
#include <sqlite3.h>

namespace prefs_test {

namespace {

// Stands between SQLite and the system's file layer and makes chosen calls fail. installFaultyVfs
// copies the default layer, replaces four of its entries and registers the copy as the new
// default; from then on xOpen sets up a wrapper whose methods forward to the system's own file
// behind it. Reads, writes and shared-memory growth look at the one shared set of faults on each
// call, so those faults also reach files already open. The read-only fault acts only when a file
// is opened or its access is asked.
Faults active;
sqlite3_vfs* real = nullptr;
sqlite3_vfs faulty;

// Our file: the wrapper's methods first, the system layer's file right behind it.
struct File {
    // Must stay the first member: SQLite passes a pointer to it, and wrap() casts that pointer to
    // the whole File.
    sqlite3_file base;
    bool mainDb;
    // The room behind this struct exists only because installFaultyVfs adds the system layer's
    // szOsFile to the size SQLite allocates.
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* wrap(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
sqlite3_file* in(sqlite3_file* f) {
    return wrap(f)->inner();
}

int xClose(sqlite3_file* f) {
    return in(f)->pMethods->xClose(in(f));
}
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    int rc = in(f)->pMethods->xRead(in(f), buffer, amount, offset);
    // A short read, as from an empty file, has its own result code and passes unchanged. The -wal
    // is not the main database, so it still reads true.
    if (rc == SQLITE_OK && active.garbledStore && wrap(f)->mainDb)
        std::memset(buffer, 0x5a, static_cast<size_t>(amount));
    return rc;
}
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (active.writesFull) return SQLITE_FULL;
    return in(f)->pMethods->xWrite(in(f), buffer, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return in(f)->pMethods->xTruncate(in(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    return in(f)->pMethods->xSync(in(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return in(f)->pMethods->xFileSize(in(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return in(f)->pMethods->xLock(in(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return in(f)->pMethods->xUnlock(in(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return in(f)->pMethods->xCheckReservedLock(in(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return in(f)->pMethods->xFileControl(in(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return in(f)->pMethods->xSectorSize(in(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return in(f)->pMethods->xDeviceCharacteristics(in(f));
}
int xShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    // What the system layer answers when the disk has no room for the -shm file's pages.
    if ((active.sharedMemoryFull || active.writesFull) && extend) return SQLITE_IOERR_SHMSIZE;
    return in(f)->pMethods->xShmMap(in(f), page, pageSize, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return in(f)->pMethods->xShmLock(in(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    in(f)->pMethods->xShmBarrier(in(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return in(f)->pMethods->xShmUnmap(in(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    // Memory-mapped reads would go round xRead; say "not mapped" so every read comes through.
    if (active.garbledStore) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return in(f)->pMethods->xFetch(in(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return in(f)->pMethods->xUnfetch(in(f), offset, p);
}

// Entries are positional, in the struct's order. Version 3 tells SQLite that the shared-memory and
// fetch methods are present.
const sqlite3_io_methods methods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = wrap(f);
    // SQLite calls xClose even after a failed open if pMethods is set, so it is cleared before the
    // early return below.
    file->base.pMethods = nullptr;
    file->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (active.readOnly && (flags & SQLITE_OPEN_READWRITE)) {
        if (!file->mainDb) return SQLITE_CANTOPEN; // no -wal can be made in the folder
        // An open with READWRITE, CREATE and MAIN_DB (0x106) becomes READONLY and MAIN_DB (0x101).
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
    // Follows the system file, not rc: if that file has methods it needs closing, and the
    // wrapper's xClose is the way there.
    if (file->inner()->pMethods) file->base.pMethods = &methods;
    return rc;
}

int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    int rc = real->xAccess(real, name, flags, out);
    if (rc == SQLITE_OK && active.readOnly && flags == SQLITE_ACCESS_READWRITE) *out = 0;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return real->xDelete(real, name, syncDir);
}
int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return real->xFullPathname(real, name, size, out);
}

} // namespace

Faults& faults() {
    return active;
}

void installFaultyVfs() {
    // A second run would find the faulty layer as the default and make it forward to itself
    // without end.
    if (real) return;
    real = sqlite3_vfs_find(nullptr);
    // Entries not replaced below stay the system layer's own functions.
    faulty = *real;
    faulty.zName = "crindle-faulty";
    faulty.pNext = nullptr;
    faulty.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    faulty.xOpen = xOpen;
    faulty.xDelete = xDelete;
    faulty.xAccess = xAccess;
    faulty.xFullPathname = xFullPathname;
    // SQLite keeps this pointer, so the struct has to be static; the 1 makes it the default layer.
    sqlite3_vfs_register(&faulty, 1);
}

} // namespace prefs_test
