// The '.AUM' kind's property ids and its table: one row per id with the
// type its size query answers, its size rule, its data and its set. Every
// data query runs the row's size rule first (with the loading and detection
// it does), so the size and the data answers cannot drift apart.
#pragma once

#include <cstdint>

#include "framework/result_codes.h"
#include "interface/property_table.h"
#include "interface/quvax.h"

class DaxAsymmetryUMParser;

namespace aum {

inline constexpr std::uint32_t kPropAddedLensLog = QUVAX_AUM_ADDED_LENS_LOG;              // "addJol.log", read once
inline constexpr std::uint32_t kPropPossessedLenses = QUVAX_AUM_POSSESSED_LENSES;         // the possessed-lens names
inline constexpr std::uint32_t kPropDetectFromCamera = QUVAX_AUM_DETECT_FROM_CAMERA;      // switch DetectLensFromCamera
inline constexpr std::uint32_t kPropDetectFromDownload = QUVAX_AUM_DETECT_FROM_DOWNLOAD;  // switch DetectLensFromDownload
inline constexpr std::uint32_t kPropPossessionChanged = QUVAX_AUM_POSSESSION_CHANGED;     // a name was added; cleared by reading
inline constexpr std::uint32_t kPropStatusCount = QUVAX_AUM_STATUS_COUNT;                 // lens status records
inline constexpr std::uint32_t kPropStatusRecord = QUVAX_AUM_STATUS_RECORD;               // one lens status record
inline constexpr std::uint32_t kPropDetectDownloads = QUVAX_AUM_DETECT_DOWNLOADS;         // runs the download detection
inline constexpr std::uint32_t kPropCameraSlots = QUVAX_AUM_CAMERA_SLOTS;                 // the slots' display names; set: the wanted ones
inline constexpr std::uint32_t kPropSlotFile = QUVAX_AUM_SLOT_FILE;                       // the file to write into one slot
inline constexpr std::uint32_t kPropLensName = QUVAX_AUM_LENS_NAME;                       // set: a possessed lens by name
inline constexpr std::uint32_t kPropLensId = QUVAX_AUM_LENS_ID;                           // set: a possessed lens by lens id
inline constexpr std::uint32_t kPropContainerB = QUVAX_AUM_CONTAINER_B;                   // the camera's lens-correction container
inline constexpr std::uint32_t kPropContainerA = QUVAX_AUM_CONTAINER_A;                   // the camera's other correction container
inline constexpr std::uint32_t kPropCameraZtaList = QUVAX_AUM_CAMERA_ZTA_LIST;            // the camera's ZTA list

// Data types the size query answers.
inline constexpr std::uint32_t kTypeBlock = QUVAX_TYPE_RAW_BLOCK;
inline constexpr std::uint32_t kTypeText = QUVAX_TYPE_TEXT;
inline constexpr std::uint32_t kTypeU32 = QUVAX_TYPE_U32;
inline constexpr std::uint32_t kTypeFileBlock = QUVAX_TYPE_FILE_BLOCK;
// An array of native pointers, each to a NUL-terminated text the reference
// owns: 4 bytes an entry in the 32-bit DLL, 8 in a 64-bit build.
inline constexpr std::uint32_t kTypeTextPointers = QUVAX_TYPE_TEXT_POINTERS;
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
