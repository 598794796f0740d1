// The '.LDT' kind's property ids and the table of those the parser answers
// itself. Every other id is routed: with bit 30 to the master list (the bit
// cleared), else to the camera's adjust data; ldt_properties.cpp holds that
// routing and the kind's order of checks.
#pragma once

#include <cstdint>

#include "framework/result_codes.h"
#include "interface/property_table.h"
#include "interface/quvax.h"

class CDaxFileParserLENS;

namespace ldt {

inline constexpr std::uint32_t kPropAddedLensLog = QUVAX_LDT_ADDED_LENS_LOG;     // "addJol.log", read once
inline constexpr std::uint32_t kPropUpdatedLensLog = 0x2007;   // not kept for this kind: 7
inline constexpr std::uint32_t kPropLensName = QUVAX_LDT_LENS_NAME;              // a listed lens's display name
inline constexpr std::uint32_t kPropLensCount = QUVAX_LDT_LENS_COUNT;            // lenses listed (adjust data or master list)
inline constexpr std::uint32_t kPropLensInfo = QUVAX_LDT_LENS_INFO;              // one LensInfoRecord, its status completed
inline constexpr std::uint32_t kPropCameraModel = QUVAX_LDT_CAMERA_MODEL;        // set: selects the camera (u32 model id)
inline constexpr std::uint32_t kPropCameraBlock = QUVAX_LDT_CAMERA_BLOCK;        // the camera's correction-data block
inline constexpr std::uint32_t kPropCameraVersions = QUVAX_LDT_CAMERA_VERSIONS;  // set: a block to compare versions with
inline constexpr std::uint32_t kPropCameraZtaList = QUVAX_LDT_CAMERA_ZTA_LIST;   // set: the camera's ZTA list

// An id with this bit goes to the master list, the bit cleared.
inline constexpr std::uint32_t kMasterBit = QUVAX_LDT_MASTER_BIT;
// The lens information answers whose status is completed: the id with bits
// 29 and 30 cleared is 0x1003 (the master list's linked records included).
inline constexpr std::uint32_t kLensInfoIdMask = 0x9FFFFFFF;

inline constexpr std::uint32_t kLensNameSize = QUVAX_LDT_LENS_NAME_SIZE;

inline bool IsMasterId(std::uint32_t id) { return (id & kMasterBit) != 0; }
inline bool IsLensInfoId(std::uint32_t id) { return (id & kLensInfoIdMask) == kPropLensInfo; }

// What the routing takes of a call: its id and its param (a lens's index).
struct Selector {
  std::uint32_t prop;
  std::uint32_t param;
};

// A row on the parser (interface/property_table.h). The calls a row does not
// take are routed as any id.
using PropertyRow = ::PropertyRow<CDaxFileParserLENS, Selector>;

// The row of an id the parser answers itself, or null.
const PropertyRow* FindProperty(std::uint32_t id);

}  // namespace ldt
