// The possessed-lens list's file, "POSSESSIONLENSES.TXT" in the data folder:
// the two switch lines, then one lens name a line, newest first, each line
// ended by a line feed. Read and written here for the '.AUM' parser, whose
// members load it once, add to it, and save it when the reference goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

inline constexpr char kPossessionFile[] = "POSSESSIONLENSES.TXT";

struct PossessionFileContent {
  std::int32_t detect_from_camera = 1;
  std::int32_t detect_from_download = 1;
  std::vector<std::string> names;
};

// Reads the file's text into content: a switch line (wherever it stands, the
// later of two wins) sets its switch, other lines beginning with '[' and
// empty lines are passed over, every other line is appended as a name, a
// carriage return before its line feed included. A name ends at a NUL byte.
void ParsePossessionText(const std::uint8_t* data, std::size_t size, PossessionFileContent* content);

// The file's text: the camera switch line, the download switch line, then
// every name whole.
std::string FormatPossessionText(const PossessionFileContent& content);

// Whether a (non-empty) name reads back from the file as the same one name:
// it holds no line feed or NUL, and does not begin with '[' (it would read
// as a switch line, or be passed over).
bool IsStorablePossessionName(std::string_view name);

// The possessed-lens names in list order, newest first. An addition is a
// hash look-up and a put at the front, so adding the lenses of a large
// download folder grows with the folder, not with its square. The names
// never move once listed (a deque does not move its elements when it grows
// at either end), so the texts handed to a host stay put until the list is
// replaced, and the set of names can view them in place.
class PossessionList {
 public:
  PossessionList() = default;
  // The names as the file lists them, repeats kept.
  explicit PossessionList(std::vector<std::string> names) { Assign(std::move(names)); }
  PossessionList(const PossessionList&) = delete;
  PossessionList& operator=(const PossessionList&) = delete;

  // Puts a name at the front; false, and nothing changed, when it is listed.
  bool AddFront(const std::string& name);
  // Replaces every name, repeats kept.
  void Assign(std::vector<std::string> names);

  std::deque<std::string>::const_iterator begin() const { return names_.begin(); }
  std::deque<std::string>::const_iterator end() const { return names_.end(); }
  std::size_t size() const { return names_.size(); }
  bool empty() const { return names_.empty(); }
  std::vector<std::string> Names() const { return {names_.begin(), names_.end()}; }

 private:
  std::deque<std::string> names_;
  std::unordered_set<std::string_view> listed_;  // views of names_
};
