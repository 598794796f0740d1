// The '.AUM' reference's lens status list: one 76-byte record per master
// lens (its display name, dictionary flags and two status codes) telling a
// host whether the camera takes the lens and whether the camera's
// correction containers hold it, and with what data version. This pair owns
// the record's layout, the two values every camera match derives from a
// master record, and the parser's members that match camera items, build
// the list and take camera container A. The image builder and the UM list
// update use the same match.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interface/quvax.h"


class ByteReader;
class SpanWriter;
class DaxAberrationCorrectionCamera;
class DaxLensCorrectionData;

inline constexpr std::uint32_t kLensStatusRecordSize = QUVAX_AUM_STATUS_RECORD_SIZE;
inline constexpr std::size_t kLensStatusNameSize = 64;

// The record as the host receives it (property 0x2025), little-endian.
struct LensStatusRecord {
  char name[kLensStatusNameSize];  // NUL-terminated, zero bytes behind
  std::uint32_t flags;             // the lens's dictionary flags
  std::uint32_t status1;
  std::uint32_t status2;
};
static_assert(sizeof(LensStatusRecord) == kLensStatusRecordSize, "a lens status record is 76 bytes");
static_assert(offsetof(LensStatusRecord, flags) == 64);
static_assert(offsetof(LensStatusRecord, status1) == 68);
static_assert(offsetof(LensStatusRecord, status2) == 72);

// False (and a zeroed record) when fewer than 76 bytes remain; the name
// always ends within its field.
bool ReadLensStatusRecord(ByteReader* in, LensStatusRecord* record);
void WriteLensStatusRecord(const LensStatusRecord& record, SpanWriter* out);

// The codes of status1 (the camera's ZTA data, or whether the camera takes
// the lens) and status2 (the camera's correction containers, or whether the
// camera takes it). A master record's camera status holds the status1 codes
// 0, 1, 3 and 5.
namespace lens_status {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kZtaCurrent = 1;            // status1: after a full ZTA list update
inline constexpr std::uint32_t kInBCurrent = 1;            // status2
inline constexpr std::uint32_t kInAOlderMaster = 2;        // status2: the camera's data is newer
inline constexpr std::uint32_t kZtaNewerFile = 3;          // status1: a newer CAMZTA file is at hand
inline constexpr std::uint32_t kInBOlderMaster = 3;        // status2
inline constexpr std::uint32_t kCameraTakes = 4;           // both: a per-camera lens the camera takes
inline constexpr std::uint32_t kZtaCurrentStatusOnly = 5;  // status1: after a status-only update
inline constexpr std::uint32_t kInACurrent = 5;            // status2
inline constexpr std::uint32_t kNotTaken = 6;              // both: the camera does not take the lens
inline constexpr std::uint32_t kNotSupported = 7;          // both: neither its kind nor a lens id
}  // namespace lens_status

// A master record's focal length for matching camera items: the tele end of
// a prime lens (both ends equal), 0 for a zoom.
std::uint32_t MatchFocalLength(const DaxLensCorrectionData& record);
// A master record's CameraExtenderCode: 255 without extender flags; the 2x
// flag (which decides when both are set) gives 2, the 1.4x flag 1, for data
// of the third-generation extenders, else 0.
std::uint16_t MasterExtenderCode(const DaxLensCorrectionData& record);
// Whether a camera item's extender code names a record's: equal, or one is
// "no extender" (255) while the other is the plain extender code 0.
bool ExtenderCodesMatch(std::uint16_t item_code, std::uint16_t record_code);

// How many of a container's entries the camera passes can take: no more
// than its header counts, its reader delivered, and its table holds.
std::size_t UsableEntryCount(const DaxAberrationCorrectionCamera& container);
// The lens block of an entry, inside the container's image copy; null for
// an entry beyond the usable ones or whose block does not lie wholly inside
// the image: every pass over a container skips such an entry.
const std::uint8_t* EntryLensBlock(const DaxAberrationCorrectionCamera& container, std::size_t index);
// The data version of an entry's lens block, the u16 at its byte 2. False
// without a block, or for blocks too small to hold it.
bool EntryDataVersion(const DaxAberrationCorrectionCamera& container, std::size_t index, std::uint16_t* version);
