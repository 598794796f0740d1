// Windows backend of the folder tree's deletion. Every folder and file is
// opened as itself (FILE_FLAG_OPEN_REPARSE_POINT: a symbolic link, junction
// or other reparse point is opened, not what it points at), judged by its
// handle's attributes, listed through its handle and deleted through it.
// A folder is held, from its listing until it is removed, with a share mode
// that lets nobody rename or delete it; so while the wipe is below a folder,
// the path through the held folders names what the wipe opened. Where a
// link still opens as its target (Wine's symbolic links carry no reparse
// point), the name the system gives what was opened is not the one it was
// opened by, and the entry stays.
#include "platform/folder_tree.h"

#include <string>
#include <utility>
#include <vector>

// Before the system header, whose A/W name macros would rename its calls.
#include "platform/file.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace quvax::platform {
namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

constexpr DWORD kAsItself = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
// A held folder may be read and written by others, never renamed or deleted.
constexpr DWORD kFolderShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kFolderAccess = DELETE | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
// A file is opened to delete it, as DeleteFile would.
constexpr DWORD kFileShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kFileAccess = DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

Handle Open(const std::wstring& path, DWORD access, DWORD share) {
  return Handle(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, kAsItself, nullptr));
}

Handle OpenAsItself(const std::wstring& path, bool folder) {
  if (!folder) return Open(path, kFileAccess, kFileShare);
  Handle handle = Open(path, kFolderAccess, kFolderShare);
  // One that others hold where it cannot be deleted is still emptied.
  if (!handle) handle = Open(path, kFolderAccess & ~DELETE, kFolderShare);
  return handle;
}

bool Attributes(const Handle& handle, DWORD* attributes) {
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileInformationByHandle(handle.get(), &info) == FALSE) return false;
  *attributes = info.dwFileAttributes;
  return true;
}

bool IsLinkAttributes(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
bool IsFolderAttributes(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !IsLinkAttributes(attributes);
}

// Deletes what the handle has open (a link itself, never its target); a
// folder only when it is empty. It goes when the last handle to it closes.
bool DeleteByHandle(const Handle& handle) {
  FILE_DISPOSITION_INFO disposition = {TRUE};
  return ::SetFileInformationByHandle(handle.get(), FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

std::wstring Widened(const char* text) {
  const int size = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (size <= 1) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], size);
  wide.resize(static_cast<std::size_t>(size - 1));
  return wide;
}

std::string Narrowed(const std::wstring& text) {
  const int size = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string narrow(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &narrow[0], size, nullptr, nullptr);
  narrow.resize(static_cast<std::size_t>(size - 1));
  return narrow;
}

// What the handle has open, as the system names it; empty when it names none.
std::wstring FinalPath(const Handle& handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = ::GetFinalPathNameByHandleW(handle.get(), &path[0], static_cast<DWORD>(path.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0) return std::wstring();
    if (size < path.size()) {
      path.resize(size);
      return path;
    }
    path.resize(size);  // the size it needs, its terminator included
  }
}

std::wstring Below(const std::wstring& folder, const std::wstring& name) {
  if (!folder.empty() && folder.back() != L'\\') return folder + L'\\' + name;
  return folder + name;
}

// Whether the handle has open the entry of that name in the folder whose
// final path is given; true when the system named neither.
bool OpenedAsNamed(const Handle& handle, const std::wstring& folder_final, const std::wstring& name) {
  if (folder_final.empty()) return true;
  const std::wstring expected = Below(folder_final, name);
  const std::wstring opened = FinalPath(handle);
  return ::CompareStringOrdinal(opened.c_str(), static_cast<int>(opened.size()), expected.c_str(),
                                static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
}

// The final path of the folder holding the named one, as the caller names
// it (the tree's own place is checked against it); empty when there is none.
std::wstring HolderFinalPath(const std::wstring& folder, std::wstring* name) {
  std::wstring path = folder;
  while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return std::wstring();
  *name = path.substr(separator + 1);
  path.resize(separator + 1);
  const Handle holder(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | SYNCHRONIZE, kFileShare, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return holder ? FinalPath(holder) : std::wstring();
}

struct Entry {
  std::wstring name;
  DWORD attributes;
};

// One held folder of the tree being deleted, with the entries still to go,
// all read before anything in it is removed.
struct Level {
  Handle folder;
  std::wstring wide_path;
  std::wstring final_path;  // as the system names it; empty when it names none
  std::string path;  // the library's text for it, for the deletion seam
  std::vector<Entry> entries;
  std::size_t next = 0;
};

// The folder's entries, read through its handle.
void ListByHandle(const Handle& folder, std::vector<Entry>* entries) {
  std::vector<unsigned char> buffer(64 * 1024);
  FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
  while (::GetFileInformationByHandleEx(folder.get(), kind, buffer.data(), static_cast<DWORD>(buffer.size())) !=
         FALSE) {
    kind = FileIdBothDirectoryInfo;
    for (std::size_t offset = 0;;) {
      const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer.data() + offset);
      std::wstring name(info->FileName, info->FileNameLength / sizeof(WCHAR));
      if (name != L"." && name != L"..") entries->push_back(Entry{std::move(name), info->FileAttributes});
      if (info->NextEntryOffset == 0) break;
      offset += info->NextEntryOffset;
    }
  }
}

Level Listed(Handle folder, std::wstring wide_path, std::wstring final_path, std::string path) {
  Level level{std::move(folder), std::move(wide_path), std::move(final_path), std::move(path), {}, 0};
  ListByHandle(level.folder, &level.entries);
  return level;
}

}  // namespace

bool DeleteFolderTree(const char* folder) {
  if (folder == nullptr || *folder == '\0') return false;
  const std::wstring wide_folder = Widened(folder);
  if (wide_folder.empty()) return false;
  std::wstring root_name;
  const std::wstring holder_final = HolderFinalPath(wide_folder, &root_name);
  Handle root = OpenAsItself(wide_folder, true);
  DWORD attributes = 0;
  if (!root || !Attributes(root, &attributes) || !OpenedAsNamed(root, holder_final, root_name)) return false;
  // A tree that is itself a link goes as a link: where it points is not
  // this tree's to delete. Anything else that is no folder stays.
  if (IsLinkAttributes(attributes)) return !DeleteRefusedForTesting(folder) && DeleteByHandle(root);
  if (!IsFolderAttributes(attributes)) return false;

  // Depth first with a stack of its own, one held folder a level; a folder
  // is deleted once everything listed in it has been tried.
  std::vector<Level> open;
  std::wstring root_final = holder_final.empty() ? std::wstring() : Below(holder_final, root_name);
  open.push_back(Listed(std::move(root), wide_folder, std::move(root_final), folder));
  bool removed = false;
  while (!open.empty()) {
    Level& top = open.back();
    if (top.next == top.entries.size()) {
      removed = DeleteByHandle(top.folder);
      open.pop_back();
      continue;
    }
    const Entry& entry = top.entries[top.next++];
    std::wstring wide_path = top.wide_path + L"\\" + entry.name;
    std::string path = top.path + "/" + Narrowed(entry.name);
    // Opened as the listing saw it; what it is now decides.
    const bool as_folder = IsFolderAttributes(entry.attributes);
    Handle handle = OpenAsItself(wide_path, as_folder);
    if (!handle || !Attributes(handle, &attributes) || !OpenedAsNamed(handle, top.final_path, entry.name)) continue;
    if (!IsFolderAttributes(attributes)) {
      if (!DeleteRefusedForTesting(path.c_str())) DeleteByHandle(handle);
      continue;
    }
    // A folder in the place of a file listed before: not held the way a
    // folder is entered, so it stays.
    if (!as_folder) continue;
    std::wstring final_path = top.final_path.empty() ? std::wstring() : Below(top.final_path, entry.name);
    open.push_back(Listed(std::move(handle), std::move(wide_path), std::move(final_path), std::move(path)));
  }
  return removed;
}

}  // namespace quvax::platform
