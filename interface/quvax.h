/* Quvax: the public interface of the lens aberration-correction data
 * library. Thirteen functions; every one answers a 32-bit code, 0 for
 * success (QuvaxRetain and QuvaxRelease answer a count). Usable from C and
 * C++; the functions use the stdcall convention in the 32-bit Windows build. */
#ifndef QUVAX_H
#define QUVAX_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define QUVAX_API __stdcall
#else
#define QUVAX_API
#endif

#if defined(QUVAX_BUILDING_LIBRARY)
#if defined(_WIN32)
#define QUVAX_EXPORT
#else
#define QUVAX_EXPORT __attribute__((visibility("default")))
#endif
#else
#define QUVAX_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* An opaque handle to a reference. */
typedef struct QuvaxReference* QuvaxRef;

/* UTF-16 text for QuvaxCreateRefEx. */
#if defined(_WIN32)
typedef wchar_t QuvaxWChar;
#elif defined(__cplusplus)
typedef char16_t QuvaxWChar;
#else
typedef uint16_t QuvaxWChar;
#endif

/* Reference kinds: four characters, the first in the most significant byte. */
#define QUVAX_KIND_AUM 0x2E41554Du /* ".AUM" */
#define QUVAX_KIND_TOV 0x2E544F56u /* ".TOV" */
#define QUVAX_KIND_LDT 0x2E4C4454u /* ".LDT" */

/* Open codes of QuvaxCreateRef and QuvaxCreateRefEx. */
#define QUVAX_CREATE_NEW 0u
#define QUVAX_CREATE_ALWAYS 1u
#define QUVAX_OPEN_EXISTING 2u
#define QUVAX_OPEN_ALWAYS 3u
#define QUVAX_TRUNCATE_EXISTING 4u
#define QUVAX_ACCESS_READ 0u
#define QUVAX_ACCESS_WRITE 1u
#define QUVAX_ACCESS_READ_WRITE 2u

/* Result codes: what every function answers, 0 for success. The library
 * keeps no texts for them; a host that shows one names it from this list. */
#define QUVAX_OK 0u                            /* success */
#define QUVAX_ERR_NOT_READY 2u                 /* not (or already) initialised, no camera selected, nothing found to build from */
#define QUVAX_ERR_NO_MEMORY 3u                 /* out of memory, master data of a version not served, no room in a camera image */
#define QUVAX_ERR_LENS_NOT_IN_DICTIONARY 6u    /* a lens the dictionary or the master list lacks, a lens block outside the data */
#define QUVAX_ERR_NOT_SUPPORTED 7u             /* property or operation not served by this kind; record not found */
#define QUVAX_ERR_NO_DICTIONARY_ENTRY 10u      /* a master record without a dictionary entry (no function answers it) */
#define QUVAX_ERR_FILE_NOT_FOUND 34u           /* opening an existing file (disposition 2 or 4) failed */
#define QUVAX_ERR_FILE_EXISTS 43u              /* creating a new file (disposition 0) failed: it exists */
#define QUVAX_ERR_UNKNOWN_KIND 44u             /* reference kind or file extension not served */
#define QUVAX_ERR_PROPERTY_NOT_AVAILABLE 80u   /* property not available from this object */
#define QUVAX_ERR_LENS_NOT_FOUND 81u           /* '.TOV': no lens with that lens id */
#define QUVAX_ERR_NO_CONTAINER 83u             /* '.AUM': the camera container an image is built from is missing */
#define QUVAX_ERR_INVALID_PARAMETER 96u        /* null pointer, handle that is no reference, index or size out of range */
#define QUVAX_ERR_NO_CHILD_LOADING 97u         /* child loading not provided (no function answers it) */
#define QUVAX_ERR_LIST_INDEX 99u               /* '.AUM': list index out of range */
#define QUVAX_ERR_BUFFER_TOO_SMALL 100u        /* the caller's buffer is smaller than the size query's answer */
#define QUVAX_ERR_NO_CALLBACK 101u             /* a callback stream's callback is missing (no function answers it) */
#define QUVAX_ERR_STREAM_NOT_OPEN 161u         /* the file is not open */
#define QUVAX_ERR_OPEN_FAILED 163u             /* opening with disposition 1 or 3 failed */
#define QUVAX_ERR_SEEK_FAILED 165u             /* a seek was refused */
#define QUVAX_ERR_POSITION_FAILED 166u         /* the file position could not be read */
#define QUVAX_ERR_READ_FAILED 167u             /* a read failed */
#define QUVAX_ERR_WRITE_FAILED 168u            /* a write failed */
#define QUVAX_ERR_BAD_OPEN_CODE 171u           /* a disposition or access code out of range */
#define QUVAX_ERR_SEEK_BEYOND_END 172u         /* a seek past the end of the file */
#define QUVAX_ERR_NOT_REFERENCE 0xFFFFFFFFu    /* QuvaxRetain, QuvaxRelease: the handle is no reference */
#define QUVAX_NOT_A_REFERENCE QUVAX_ERR_NOT_REFERENCE /* the same, by its older name */

/* Data types a size query (QuvaxGetPropertySize) answers. */
#define QUVAX_TYPE_RAW_BLOCK 0u      /* bytes laid out as the property defines them */
#define QUVAX_TYPE_TEXT 2u           /* a NUL-terminated text; the size counts the NUL */
#define QUVAX_TYPE_FIXED_BLOCK 6u    /* a block of a fixed size: a 64-byte lens name, a camera block */
#define QUVAX_TYPE_U16_ARRAY 7u      /* little-endian u16 values (the master list's table sizes) */
#define QUVAX_TYPE_U32 9u            /* one little-endian u32 */
#define QUVAX_TYPE_FILE_BLOCK 31u    /* a file's bytes as stored ('.AUM' slot files) */
#define QUVAX_TYPE_U32_ARRAY 36u     /* little-endian u32 values, size / 4 of them */
#define QUVAX_TYPE_TEXT_POINTERS 38u /* native pointers to NUL-terminated texts, sizeof(void*) bytes each */

/* '.TOV' properties. The ids that address one lens take its lens id in
 * param, its wide-end focal length in param2 and its tele-end in param3. */
#define QUVAX_TOV_RELOAD_LENS_LIST 0x2000u  /* set: ".000L.bin" and "DOWNLOAD_FOLDER.TXT" read again */
#define QUVAX_TOV_DATA_CODE 0x2001u         /* u32: the data code of the lens */
#define QUVAX_TOV_STORE_FILE_D 0x2002u      /* block: ".000D.bin", unscrambled */
#define QUVAX_TOV_DOWNLOAD_FILE 0x2003u     /* block: the lens's downloaded per-lens file, as stored */
#define QUVAX_TOV_DOWNLOADED 0x2004u        /* u32: 1 when the lens's per-lens file is in the download folder */
#define QUVAX_TOV_FLAGS 0x2005u             /* u32: the dictionary flags of the lens */
#define QUVAX_TOV_ADDED_LENS_LOG 0x2006u    /* text: "addTOV.log", deleted once read */
#define QUVAX_TOV_UPDATED_LENS_LOG 0x2007u  /* text: "updateTOV.log", deleted once read */
#define QUVAX_TOV_STORE_FILE_O 0x2008u      /* block: ".000O.bin", unscrambled */
#define QUVAX_TOV_LENS_COUNT 0x200Au        /* u32: lenses listed, once duplicates are removed */
#define QUVAX_TOV_LENS_RECORD 0x200Bu       /* block: the 96-byte lens record at index param, display-named */
#define QUVAX_TOV_DOWNLOADED_CODES 0x200Cu  /* u32 array: the download folder's data codes ("DOWNLOAD_FOLDER.TXT" read again) */
#define QUVAX_TOV_DOWNLOAD_VERSION 0x200Du  /* u32: the version of the per-lens file of data code param */
#define QUVAX_TOV_FULL_LENS_ID 0x200Eu      /* u32: the lens id with param's low byte and focal lengths param2, param3 */
#define QUVAX_TOV_LENS_RECORD_SIZE 96u      /* bytes of a QUVAX_TOV_LENS_RECORD answer */

/* '.LDT' properties. Ids without QUVAX_LDT_MASTER_BIT ask the selected
 * camera's lenses (index param); with it, the library's master list for that
 * camera, which answers QUVAX_LDT_LENS_COUNT, QUVAX_LDT_LENS_INFO and
 * QUVAX_LDT_LENS_NAME by index as well. */
#define QUVAX_LDT_MASTER_BIT 0x40000000u          /* set in an id: the master list answers it */
#define QUVAX_LDT_MASTER_ID(id) ((uint32_t)(id) | QUVAX_LDT_MASTER_BIT) /* an id asked of the master list */
#define QUVAX_LDT_ADDED_LENS_LOG 0x2006u          /* text: "addJol.log", deleted once read */
#define QUVAX_LDT_LENS_NAME 0x40Du                /* fixed block of 64: a lens's display name; set: add or replace the lens at index param by name */
#define QUVAX_LDT_LENS_COUNT 0x1002u              /* u32: lenses listed */
#define QUVAX_LDT_LENS_INFO 0x1003u               /* the LensInfoRecord at index param, its status completed; set: add or replace by record */
#define QUVAX_LDT_LENS_BLOCK_CAPACITY 0x1004u     /* u32: the lens blocks the camera's block holds */
#define QUVAX_LDT_FREE_LENS_BLOCKS 0x1005u        /* i32: lens blocks left (negative when over-full) */
#define QUVAX_LDT_CAMERA_MODEL 0x1000001u         /* set: selects the camera (u32 camera model id) */
#define QUVAX_LDT_CAMERA_BLOCK 0x100041Du         /* fixed block: the camera's correction-data block; set: the camera's, get: rebuilt */
#define QUVAX_LDT_CAMERA_VERSIONS 0x1000442u      /* set: a 3900 Ex camera's block to compare data versions with */
#define QUVAX_LDT_CAMERA_ZTA_LIST 0x1000443u      /* set: a 3900 Ex camera's ZTA list; loads the collect table */
#define QUVAX_LDT_MASTER_VERSION 0x2011u          /* master list, u16: the version word of the master data */
#define QUVAX_LDT_LINKED_COUNT 0x20001002u        /* master list, u32: the further records linked under the listed ones */
#define QUVAX_LDT_LINKED_INFO 0x20001003u         /* master list: the LensInfoRecord of linked record param, its status completed */
#define QUVAX_LDT_LENS_NAME_SIZE 64u              /* bytes of a QUVAX_LDT_LENS_NAME answer */

/* '.AUM' properties (param is an index where one is needed). */
#define QUVAX_AUM_ADDED_LENS_LOG 0x2006u          /* text: "addJol.log", deleted once read */
#define QUVAX_AUM_POSSESSED_LENSES 0x2020u        /* text pointers: the possessed lenses' names; set: replaces them */
#define QUVAX_AUM_DETECT_FROM_CAMERA 0x2021u      /* u32 switch: lenses set by name or id join the possessed lenses */
#define QUVAX_AUM_DETECT_FROM_DOWNLOAD 0x2022u    /* u32 switch: downloaded lenses join the possessed lenses */
#define QUVAX_AUM_POSSESSION_CHANGED 0x2023u      /* u32: 1 when a name was added since the last read, which clears it */
#define QUVAX_AUM_STATUS_COUNT 0x2024u            /* u32: lens status records */
#define QUVAX_AUM_STATUS_RECORD 0x2025u           /* block: the 76-byte lens status record at index param */
#define QUVAX_AUM_DETECT_DOWNLOADS 0x2027u        /* size query: downloaded lenses join the possessed ones (data: 7) */
#define QUVAX_AUM_CAMERA_SLOTS 0x2028u            /* text pointers: each camera slot's display name; set: the lenses wanted */
#define QUVAX_AUM_SLOT_FILE 0x2029u               /* file block: the file to write into camera slot param */
#define QUVAX_AUM_LENS_NAME 0x40Du                /* set: a possessed lens by display name */
#define QUVAX_AUM_LENS_ID 0x1000211u              /* set: a possessed lens by u32 lens id */
#define QUVAX_AUM_CONTAINER_B 0x100041Du          /* set: the camera's lens-correction container */
#define QUVAX_AUM_CONTAINER_A 0x1000442u          /* set: the camera's other correction container */
#define QUVAX_AUM_CAMERA_ZTA_LIST 0x1000453u      /* set: the camera's ZTA list (param QUVAX_AUM_ZTA_STATUS_ONLY: its statuses only) */
#define QUVAX_AUM_ZTA_STATUS_ONLY 1u              /* param of QUVAX_AUM_CAMERA_ZTA_LIST: update the camera statuses only */
#define QUVAX_AUM_STATUS_RECORD_SIZE 76u          /* bytes of a QUVAX_AUM_STATUS_RECORD answer */

/* One lens as the library reports it (QUVAX_LDT_LENS_INFO) and takes it
 * back (QUVAX_LDT_LENS_INFO set, QuvaxGetCameraZTA). 88 bytes,
 * little-endian, no padding. */
typedef struct LensInfoRecord {
  uint32_t flags;              /* the lens's dictionary flags */
  uint32_t entry_count;        /* entries the lens takes in a camera's entry table */
  char display_name[64];       /* NUL-terminated */
  uint32_t extender_kind;      /* 0 none, 1 extender, 2 third-generation extender */
  uint32_t lens_id_data_code;  /* lens id in the high, data code in the low 16 bits */
  uint32_t status;
  uint32_t wide_end_variant;   /* wide-end focal length low, variant number high 16 bits */
} LensInfoRecord;

#ifdef __cplusplus
static_assert(sizeof(LensInfoRecord) == 88, "LensInfoRecord is 88 bytes");
#else
_Static_assert(sizeof(LensInfoRecord) == 88, "LensInfoRecord is 88 bytes");
#endif

QUVAX_EXPORT uint32_t QUVAX_API QuvaxInitialize(void);
QUVAX_EXPORT uint32_t QUVAX_API QuvaxTerminate(void);
QUVAX_EXPORT uint32_t QUVAX_API QuvaxRetain(QuvaxRef ref);
QUVAX_EXPORT uint32_t QUVAX_API QuvaxRelease(QuvaxRef ref);
QUVAX_EXPORT uint32_t QUVAX_API QuvaxCreateRef(const char* path, uint32_t disposition, uint32_t access,
                                               QuvaxRef* out);
QUVAX_EXPORT uint32_t QUVAX_API QuvaxCreateEmptyRef(uint32_t kind, uint32_t param, QuvaxRef* out);
QUVAX_EXPORT uint32_t QUVAX_API QuvaxGetPropertySize(QuvaxRef ref, uint32_t prop, uint32_t param,
                                                     uint32_t param2, uint32_t param3, uint32_t* type,
                                                     uint32_t* size);
QUVAX_EXPORT uint32_t QUVAX_API QuvaxGetPropertyData(QuvaxRef ref, uint32_t prop, uint32_t param,
                                                     uint32_t param2, uint32_t param3, uint32_t size,
                                                     void* out);
QUVAX_EXPORT uint32_t QUVAX_API QuvaxSetPropertyData(QuvaxRef ref, uint32_t prop, uint32_t param,
                                                     uint32_t param2, uint32_t param3, uint32_t size,
                                                     const void* data);
QUVAX_EXPORT uint32_t QUVAX_API QuvaxGetPropertyDesc(QuvaxRef ref, uint32_t prop, void* description);
QUVAX_EXPORT uint32_t QUVAX_API QuvaxReflectProperty(QuvaxRef ref);
QUVAX_EXPORT uint32_t QUVAX_API QuvaxCreateRefEx(const QuvaxWChar* path, uint32_t disposition,
                                                 uint32_t access, QuvaxRef* out);
QUVAX_EXPORT uint32_t QUVAX_API QuvaxGetCameraZTA(LensInfoRecord info, const char* path);

/* The same functions as pointer types, for hosts that load the library at run time. */
typedef uint32_t(QUVAX_API* QuvaxInitializeFn)(void);
typedef uint32_t(QUVAX_API* QuvaxTerminateFn)(void);
typedef uint32_t(QUVAX_API* QuvaxRetainFn)(QuvaxRef);
typedef uint32_t(QUVAX_API* QuvaxReleaseFn)(QuvaxRef);
typedef uint32_t(QUVAX_API* QuvaxCreateRefFn)(const char*, uint32_t, uint32_t, QuvaxRef*);
typedef uint32_t(QUVAX_API* QuvaxCreateEmptyRefFn)(uint32_t, uint32_t, QuvaxRef*);
typedef uint32_t(QUVAX_API* QuvaxGetPropertySizeFn)(QuvaxRef, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t*,
                                                    uint32_t*);
typedef uint32_t(QUVAX_API* QuvaxGetPropertyDataFn)(QuvaxRef, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                                    void*);
typedef uint32_t(QUVAX_API* QuvaxSetPropertyDataFn)(QuvaxRef, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                                    const void*);
typedef uint32_t(QUVAX_API* QuvaxGetPropertyDescFn)(QuvaxRef, uint32_t, void*);
typedef uint32_t(QUVAX_API* QuvaxReflectPropertyFn)(QuvaxRef);
typedef uint32_t(QUVAX_API* QuvaxCreateRefExFn)(const QuvaxWChar*, uint32_t, uint32_t, QuvaxRef*);
typedef uint32_t(QUVAX_API* QuvaxGetCameraZTAFn)(LensInfoRecord, const char*);

#ifdef __cplusplus
}
#endif

#endif /* QUVAX_H */
