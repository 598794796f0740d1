// A data root of its own for one test: natively a fresh folder that
// QUVAX_ROOT points at; under Wine the prefix's own drive C, whose data
// folder is emptied before and after (tests that use it run one at a time).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace quvax::testing {

class DataRoot {
 public:
  DataRoot();
  ~DataRoot();
  DataRoot(const DataRoot&) = delete;
  DataRoot& operator=(const DataRoot&) = delete;

  // Where a library drive path ("C:/...") lives for this test.
  std::filesystem::path Native(const std::string& drive_path) const;
  // Writes a file at a drive path, making its folders.
  void Write(const std::string& drive_path, const std::string& bytes) const;
  void Write(const std::string& drive_path, const std::vector<std::uint8_t>& bytes) const;
  std::string Read(const std::string& drive_path) const;
  bool Exists(const std::string& drive_path) const;

 private:
  void ClearDataFolder() const;
  TempDir root_;
};

}  // namespace quvax::testing
