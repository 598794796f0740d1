// The possessed-lens list's file, "POSSESSIONLENSES.TXT" in the data folder:
// the two switch lines, then one lens name a line, newest first, each line
// ended by a line feed. Read and written here for the '.AUM' parser, whose
// members load it once, add to it, and save it when the reference goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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
