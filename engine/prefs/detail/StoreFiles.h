// The files of a preference store on disk (the database and its -wal and -shm companions): what
// state they are in, whether another program has them open, and setting them aside.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine::detail {

/// Whether the file, or any of its companions, exists.
bool anyOfStoreExists(const std::filesystem::path& file);

/// Why the store cannot take writes ("the file is read-only", "its folder is read-only"), or
/// empty when it can (or does not exist yet in a folder that can take it). Asked through
/// SQLite's file layer, the one the store itself will use.
std::string whyNotWritable(const std::filesystem::path& file);

/// A zero-length file that has been so for a while: something emptied the store. A younger one
/// is another copy of the game that has just created the file and is making the store in it.
bool isLeftEmpty(const std::filesystem::path& file);

/// Whether the -wal companion exists with something in it.
bool hasWriteAheadLog(const std::filesystem::path& file);

/// Whether another program holds SQLite's locks on the store (it has it open in write-ahead
/// mode, or is inside a transaction). Call with no connection of this program open on the store:
/// closing the probe's descriptor drops this program's own locks on the file.
bool openedElsewhere(const std::filesystem::path& file);

/// Renames the store and its companions to "<file>.corrupt-<UTC time>" (plus "-wal", "-shm", so
/// the set still opens together), never over an existing file. Returns the new name, or nothing
/// with `error` set.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                               std::string& error);

/// Syncs a folder, so that the entries made in it reach the disk.
bool syncFolder(const std::filesystem::path& folder);

} // namespace engine::detail
