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

#define QUVAX_NOT_A_REFERENCE 0xFFFFFFFFu

/* One lens as the library reports it (property 0x1003) and takes it back
 * (QuvaxGetCameraZTA). 88 bytes, little-endian, no padding. */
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
