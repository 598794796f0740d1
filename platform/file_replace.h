// Inside the file layer only: what both backends' replace-by-rename share
// (the new file's name, the one lock of the process, the leftover sweep)
// and what each backend gives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/file.h"

namespace quvax::platform::detail {

// "<path>.<process>-<count>.quvax-new", unique to this process and call.
std::string RenameTempPath(const std::string& path);

// Saves inside the process take turns under it.
std::mutex& RenameMutex();

// All of data through WriteFile, in transfers a u32 can count.
bool WriteAll(FileHandle file, const void* data, std::size_t size);

// From the backend.
std::uint32_t CurrentProcessId();
// True only when no process of that id runs now (one of another user
// counts as running).
bool ProcessHasEnded(std::uint32_t id);
// The entry's own last write time in ns of the file clock, a link not followed.
bool EntryModifiedTime(const std::string& path, std::int64_t* time);

}  // namespace quvax::platform::detail
