// POSIX backend of the folder tree's deletion. Each folder is opened with
// O_NOFOLLOW | O_DIRECTORY and listed from that descriptor; what is below
// it is reached with openat and removed with unlinkat on it, so a name
// swapped for a link at any moment is at most removed as a link.
#include "platform/folder_tree.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"

namespace quvax::platform {
namespace {

// A held folder: its descriptor, which everything below it is reached through.
using Folder = std::unique_ptr<DIR, int (*)(DIR*)>;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The folder named in the folder at, never a link to one; null otherwise,
// with the cause in *error (ELOOP or ENOTDIR: it is no folder).
Folder OpenFolderAt(int at, const char* name, int* error) {
  int fd;
  do {
    fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  *error = fd < 0 ? errno : 0;
  Folder folder(fd >= 0 ? ::fdopendir(fd) : nullptr, ::closedir);
  if (fd >= 0 && !folder) {
    *error = errno;
    ::close(fd);
  }
  return folder;
}

bool IsNoFolder(int error) { return error == ELOOP || error == ENOTDIR; }

// One folder of the tree being deleted, with the names still to go. The
// whole listing is read before anything in it is removed: removing entries
// while reading may skip some.
struct Level {
  Folder folder;
  std::string path;  // the library's text for it, for the deletion seam
  std::string name;  // its name in the folder above
  std::vector<std::string> names;
  std::size_t next = 0;
};

Level Listed(Folder folder, std::string path, std::string name) {
  Level level{std::move(folder), std::move(path), std::move(name), {}, 0};
  while (struct dirent* d = ::readdir(level.folder.get())) {
    if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
    level.names.emplace_back(d->d_name);
  }
  return level;
}

// Whatever the name is now, short of a folder (a file, a link), goes;
// unlinkat never removes a folder and never follows a link.
bool RemoveNonFolder(int at, const std::string& name, const std::string& path) {
  return !DeleteRefusedForTesting(path.c_str()) && ::unlinkat(at, name.c_str(), 0) == 0;
}

}  // namespace

bool DeleteFolderTree(const char* folder) {
  std::string native = NativePath(folder);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if (native.empty()) return false;
  // The folder that holds the tree is taken as the caller names it; from
  // the tree down nothing is followed.
  const std::size_t slash = native.rfind('/');
  const std::string holder_path = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
  const std::string root_name = slash == std::string::npos ? native : native.substr(slash + 1);
  const Descriptor holder(::open(holder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (holder.get() < 0) return false;

  int error = 0;
  Folder root = OpenFolderAt(holder.get(), root_name.c_str(), &error);
  if (!root) {
    struct stat st;
    // A tree that is itself a link goes as a link: where it points is not
    // this tree's to delete. Anything else that is no folder stays.
    if (IsNoFolder(error)) {
      return ::fstatat(holder.get(), root_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) &&
             RemoveNonFolder(holder.get(), root_name, folder);
    }
    // A folder that cannot be listed goes only when it is empty.
    return ::unlinkat(holder.get(), root_name.c_str(), AT_REMOVEDIR) == 0;
  }

  // Depth first with a stack of its own, one held folder a level; a folder
  // is removed, from the folder above it, once everything listed in it has
  // been tried.
  std::vector<Level> open;
  open.push_back(Listed(std::move(root), folder, root_name));
  bool removed = false;
  while (!open.empty()) {
    Level& top = open.back();
    if (top.next == top.names.size()) {
      const std::string name = std::move(top.name);
      open.pop_back();
      // AT_REMOVEDIR on a name that became a link fails: it stays.
      const int above = open.empty() ? holder.get() : ::dirfd(open.back().folder.get());
      removed = ::unlinkat(above, name.c_str(), AT_REMOVEDIR) == 0;
      continue;
    }
    const std::string& name = top.names[top.next++];
    const int at = ::dirfd(top.folder.get());
    std::string path = top.path + "/" + name;
    if (RemoveNonFolder(at, name, path)) continue;
    Folder below = OpenFolderAt(at, name.c_str(), &error);
    if (below) {
      open.push_back(Listed(std::move(below), std::move(path), name));
      continue;
    }
    // A folder when removed, no folder when opened: it has been swapped
    // since, and whatever took its place goes as it is.
    if (IsNoFolder(error)) {
      RemoveNonFolder(at, name, path);
    } else {
      ::unlinkat(at, name.c_str(), AT_REMOVEDIR);
    }
  }
  return removed;
}

}  // namespace quvax::platform
