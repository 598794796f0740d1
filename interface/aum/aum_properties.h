// The '.AUM' kind's property ids and its table: one row per id with the
// type its size query answers, its size rule, its data and its set. Every
// data query runs the row's size rule first (with the loading and detection
// it does), so the size and the data answers cannot drift apart.
#pragma once

#include <cstdint>

#include "framework/result_codes.h"
#include "interface/property_table.h"

class DaxAsymmetryUMParser;

namespace aum {

inline constexpr std::uint32_t kPropAddedLensLog = 0x2006;       // "addJol.log", read once
inline constexpr std::uint32_t kPropPossessedLenses = 0x2020;    // the possessed-lens names
inline constexpr std::uint32_t kPropDetectFromCamera = 0x2021;   // switch DetectLensFromCamera
inline constexpr std::uint32_t kPropDetectFromDownload = 0x2022; // switch DetectLensFromDownload
inline constexpr std::uint32_t kPropPossessionChanged = 0x2023;  // a name was added; cleared by reading
inline constexpr std::uint32_t kPropStatusCount = 0x2024;        // lens status records
inline constexpr std::uint32_t kPropStatusRecord = 0x2025;       // one lens status record
inline constexpr std::uint32_t kPropDetectDownloads = 0x2027;    // runs the download detection
inline constexpr std::uint32_t kPropCameraSlots = 0x2028;        // the slots' display names; set: the wanted ones
inline constexpr std::uint32_t kPropSlotFile = 0x2029;           // the file to write into one slot
inline constexpr std::uint32_t kPropLensName = 0x40D;            // set: a possessed lens by name
inline constexpr std::uint32_t kPropLensId = 0x1000211;          // set: a possessed lens by lens id
inline constexpr std::uint32_t kPropContainerB = 0x100041D;      // the camera's lens-correction container
inline constexpr std::uint32_t kPropContainerA = 0x1000442;      // the camera's other correction container
inline constexpr std::uint32_t kPropCameraZtaList = 0x1000453;   // the camera's ZTA list

// Data types the size query answers.
inline constexpr std::uint32_t kTypeBlock = 0;
inline constexpr std::uint32_t kTypeText = 2;
inline constexpr std::uint32_t kTypeU32 = 9;
inline constexpr std::uint32_t kTypeFileBlock = 31;
// An array of native pointers, each to a NUL-terminated text the reference
// owns: 4 bytes an entry in the 32-bit DLL, 8 in a 64-bit build.
inline constexpr std::uint32_t kTypeTextPointers = 38;
inline constexpr std::uint32_t kTextPointerSize = sizeof(const char*);

// The size a slot to be written without a record answers; its data query
// fills the caller's buffer with zeros.
inline constexpr std::uint32_t kEmptySlotFileSize = 16;

// A row on the parser and the call's param (interface/property_table.h).
using PropertyRow = ::PropertyRow<DaxAsymmetryUMParser>;
// An id the kind does not know answers 7 whatever the out-pointers are.
inline constexpr PropertyOrder<DaxAsymmetryUMParser> kOrder{OutPointersChecked::kAfterTheId};

// The row of an id, or null for an id the kind does not know.
const PropertyRow* FindProperty(std::uint32_t id);

}  // namespace aum
