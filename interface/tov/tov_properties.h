// The '.TOV' kind's property ids and its table: one row per id with the
// type its size query answers, its size rule, its data and its set
// (interface/property_table.h). Every data query runs the row's size rule
// first (with the file it opens or the folder it lists), so the size and the
// data answers cannot drift apart.
#pragma once

#include <cstdint>

#include "interface/property_table.h"
#include "interface/quvax.h"
#include "lensdata/dictionary/lens_dictionary_record.h"

class DaxTOVLensParser;

namespace tov {

// 0x2006 and 0x2007, the update logs, are CDaxFileParser's: every kind answers them.
inline constexpr std::uint32_t kPropReloadLensList = QUVAX_TOV_RELOAD_LENS_LIST;   // set: ".000L.bin" read again
inline constexpr std::uint32_t kPropDataCode = QUVAX_TOV_DATA_CODE;                // of the selected lens
inline constexpr std::uint32_t kPropStoreFileD = QUVAX_TOV_STORE_FILE_D;           // ".000D.bin", unscrambled
inline constexpr std::uint32_t kPropDownloadFile = QUVAX_TOV_DOWNLOAD_FILE;        // the selected lens's per-lens file, as stored
inline constexpr std::uint32_t kPropDownloaded = QUVAX_TOV_DOWNLOADED;             // whether that file is in the download folder
inline constexpr std::uint32_t kPropFlags = QUVAX_TOV_FLAGS;                       // of the selected lens
inline constexpr std::uint32_t kPropStoreFileO = QUVAX_TOV_STORE_FILE_O;           // ".000O.bin", unscrambled
inline constexpr std::uint32_t kPropLensCount = QUVAX_TOV_LENS_COUNT;              // after the duplicates are removed
inline constexpr std::uint32_t kPropLensRecord = QUVAX_TOV_LENS_RECORD;            // the record at index param, display-named
inline constexpr std::uint32_t kPropDownloadedCodes = QUVAX_TOV_DOWNLOADED_CODES;  // the download folder's data-code numbers
inline constexpr std::uint32_t kPropDownloadVersion = QUVAX_TOV_DOWNLOAD_VERSION;  // of the per-lens file of data code param
inline constexpr std::uint32_t kPropFullLensId = QUVAX_TOV_FULL_LENS_ID;           // from a lens id's low byte and focal lengths

// The lens record of kPropLensRecord: the first 96 bytes of a dictionary
// record, and a host's reading of one (the reserved bytes zero).
inline constexpr std::uint32_t kLensRecordSize = QUVAX_TOV_LENS_RECORD_SIZE;
LensDictionaryRecord ReadLensRecord(const std::uint8_t (&bytes)[kLensRecordSize]);

// The call's three parameters. The ids that address one lens read them as
// its selector (lens id, wide end, tele end); others read param alone.
struct Selector {
  std::uint32_t param;
  std::uint32_t param2;
  std::uint32_t param3;
};

using PropertyRow = ::PropertyRow<DaxTOVLensParser, Selector>;
// A null out-pointer of a size query answers 96 for every id.
inline constexpr PropertyOrder<DaxTOVLensParser, Selector> kOrder{OutPointersChecked::kBeforeTheId};

// The row of an id, or null for an id the kind does not know.
const PropertyRow* FindProperty(std::uint32_t id);

}  // namespace tov
