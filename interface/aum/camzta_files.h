// The "CAMZTA" folder of the data folder: lens data files prepared for the
// cameras' in-camera ZTA correction, written outside the library and named
// "<two characters><data code, four digits><kind letter or none>.bin". The
// '.AUM' parser lists them, assigns them to its master records, hands one
// whole to the host and reads their version words. Names here are plain
// file names as the folder's listing gives them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/result_codes.h"

// Which master records a CAMZTA file is for, by the character behind its data code.
enum class CamZtaKind {
  kNone,       // any other character, or a name too short: assigned to no record
  kPlain,      // '.': records of data without the third-generation extenders
  kExtender,   // 'E' or 'e': records of data with them
  kTele70,     // 'L' or 'l': records whose tele end is 70 mm
};

struct CamZtaName {
  std::int32_t data_code = 0;  // the number from the third character on; 0 without digits
  CamZtaKind kind = CamZtaKind::kNone;
};

CamZtaName ParseCamZtaName(const std::string& name);

// The folder's "*.bin" files (letters matched without regard to case), sorted the listing's way.
std::vector<std::string> ListCamZtaFiles();

// Without memory to open the file, the three below throw std::bad_alloc.
// Reads the whole file into buffer: 2 for an empty name, the open code when
// it does not open (34 when missing), 100 and nothing written when buffer
// holds fewer bytes than the file, else the read's code. Bytes of the
// buffer behind the file's length are not touched.
DaxResult ReadZtaFile(const std::string& name, std::uint32_t size, void* buffer);
// The file's length; 0 for an empty name or a file that does not open.
std::uint32_t GetZtaFileSize(const std::string& name);
// The u16 at bytes 6 and 7, little-endian, of a file longer than 16 bytes; else 0.
std::uint32_t GetZtaFileVersion(const std::string& name);

// The bytes of a CAMZTA file as its outside writer leaves one, as far as
// the library reads it: size bytes (at least the 17 that carry a version)
// with the version word in its place and fill everywhere else.
std::vector<std::uint8_t> MakeCamZtaFile(std::uint16_t version, std::uint32_t size, std::uint8_t fill = 0);
// The file name "<prefix><data code, four digits><kind letter>.bin" (no
// letter for the plain kind); empty when the code does not take four digits
// or the kind is none.
std::string CamZtaFileName(const char prefix[2], std::uint32_t data_code, CamZtaKind kind);
