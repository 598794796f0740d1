// What the three tools share on their command lines: the help words, numbers,
// and files read and written whole with errors that name the file and the
// cause. Paths are the library's: a drive path ("C:/...") lands under the
// data root natively, as the library's own paths do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quvax::tools {

// "--help", "-h" or "help": the word that asks for the usage.
bool IsHelpWord(const std::string& word);
// A command line of no words (the usage on stderr, status 2) or of a help
// word alone (on stdout, status 0): true with the usage printed.
bool AnswerUsage(const std::vector<std::string>& words, void (*usage)(std::FILE*), int* status);

// A u32 in C notation (decimal, 0x hex); false for anything else.
bool ParseU32(const std::string& text, std::uint32_t* value);

// Makes the folder and every missing folder above it; false with
// "cannot make folder PATH: CAUSE".
bool MakeFolders(const std::string& folder, std::string* error);
// Makes the folders a file's path needs.
bool MakeFoldersFor(const std::string& file, std::string* error);

// Reads the whole file; false with "cannot read PATH: CAUSE".
bool ReadInput(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* error);
// Writes the whole file, making its folders first; false with "cannot write PATH: CAUSE".
bool WriteOutput(const std::string& path, const std::uint8_t* data, std::size_t size, std::string* error);
inline bool WriteOutput(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
  return WriteOutput(path, bytes.data(), bytes.size(), error);
}

// Why a file another writer (the library) should have left is not there, as
// far as the file system shows it: "no such folder", "a folder stands
// there", or an empty text when nothing tells.
std::string MissingFileCause(const std::string& path);

}  // namespace quvax::tools
