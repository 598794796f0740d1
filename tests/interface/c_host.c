/* A host written in C that links the library at build time (the import
 * library on Windows): the public header must serve it as it is, with the
 * names of its codes, types and property ids. cpp_host.cpp builds the same
 * host as C++. */
#include <stdio.h>

#include "interface/quvax.h"

static unsigned failures = 0;

/* A failed check is counted and printed but does not stop the run, so the checks after it go on
   with whatever handles and counts the earlier calls left behind. */
static void Expect(int holds, const char* what) {
  if (!holds) {
    ++failures;
    printf("failed: %s\n", what);
  }
}

/* One u32 property: its size query answers type u32 and 4 bytes. */
static uint32_t U32(QuvaxRef ref, uint32_t prop, const char* what) {
  /* The value starts at 0, so a read that fails without writing returns 0. All three checks share
     the caller's label, which means one bad property can print the same line up to three times. */
  uint32_t type = 0, size = 0, value = 0;
  Expect(QuvaxGetPropertySize(ref, prop, 0, 0, 0, &type, &size) == QUVAX_OK, what);
  Expect(type == QUVAX_TYPE_U32 && size == 4, what);
  Expect(QuvaxGetPropertyData(ref, prop, 0, 0, 0, sizeof value, &value) == QUVAX_OK, what);
  return value;
}

int main(void) {
  QuvaxRef tov = 0, ldt = 0, aum = 0;
  uint32_t type = 0, size = 0, count = 0;
  unsigned char record[QUVAX_TOV_LENS_RECORD_SIZE];
  LensInfoRecord lens;

  /* This has to run before QuvaxInitialize, since the expected answer depends on the library not
     being up yet. */
  Expect(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &tov) == QUVAX_ERR_NOT_READY, "create before initialise");
  Expect(QuvaxInitialize() == QUVAX_OK, "initialise");
  Expect(QuvaxCreateEmptyRef(0x2E585858u, 0, &tov) == QUVAX_ERR_UNKNOWN_KIND, "an unknown kind");

  Expect(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &tov) == QUVAX_OK, "create '.TOV'");
  /* The count goes from 1 to 2 and back to 1, which leaves one reference held for the reads below
     and for the final release to zero. */
  Expect(QuvaxRetain(tov) == 2, "retain");
  Expect(QuvaxRelease(tov) == 1, "release to one");
  count = U32(tov, QUVAX_TOV_LENS_COUNT, "'.TOV' lens count");
  Expect(count > 0, "'.TOV' lists the built-in lenses");
  Expect(QuvaxGetPropertyData(tov, QUVAX_TOV_LENS_RECORD, 0, 0, 0, sizeof record, record) == QUVAX_OK,
         "'.TOV' first lens record");
  /* Valid indexes run from 0 to count - 1, so count itself is the first index that must be
     refused. */
  Expect(QuvaxGetPropertyData(tov, QUVAX_TOV_LENS_RECORD, count, 0, 0, sizeof record, record) ==
             QUVAX_ERR_INVALID_PARAMETER,
         "'.TOV' lens record past the end");
  /* One byte less than a record is enough to be refused; the size passed in is what the library
     checks, not the real buffer. */
  Expect(QuvaxGetPropertyData(tov, QUVAX_TOV_LENS_RECORD, 0, 0, 0, sizeof record - 1, record) ==
             QUVAX_ERR_BUFFER_TOO_SMALL,
         "'.TOV' lens record into a short buffer");
  Expect(QuvaxGetPropertySize(tov, QUVAX_TOV_DOWNLOADED_CODES, 0, 0, 0, &type, &size) == QUVAX_OK &&
             type == QUVAX_TYPE_U32_ARRAY,
         "'.TOV' downloaded codes");
  /* The record buffer only serves as a non-null place for a description here. */
  Expect(QuvaxGetPropertyDesc(tov, QUVAX_TOV_LENS_COUNT, record) == QUVAX_ERR_NOT_SUPPORTED, "descriptions");

  Expect(QuvaxCreateEmptyRef(QUVAX_KIND_LDT, 0x4001, &ldt) == QUVAX_OK, "create '.LDT'");
  Expect(U32(ldt, QUVAX_LDT_LENS_COUNT, "'.LDT' camera lens count") == 0, "an empty camera");
  /* The master list answers its count without a size query of its own. */
  Expect(QuvaxGetPropertySize(ldt, QUVAX_LDT_MASTER_ID(QUVAX_LDT_LENS_COUNT), 0, 0, 0, &type, &size) ==
             QUVAX_ERR_PROPERTY_NOT_AVAILABLE,
         "'.LDT' master lens count size");
  /* The && makes the call finish before count is read, so the comparison sees the master list's
     count and not the '.TOV' count stored earlier. */
  Expect(QuvaxGetPropertyData(ldt, QUVAX_LDT_MASTER_ID(QUVAX_LDT_LENS_COUNT), 0, 0, 0, sizeof count, &count) ==
             QUVAX_OK && count > 0,
         "the master list holds lenses for the camera");
  /* The lens filled in here is handed back unchanged by the set call below, so this read must come
     first. */
  Expect(QuvaxGetPropertyData(ldt, QUVAX_LDT_MASTER_ID(QUVAX_LDT_LENS_INFO), 0, 0, 0, sizeof lens, &lens) ==
             QUVAX_OK,
         "'.LDT' first master lens");
  /* The name size is fixed and is answered while the camera still has no lens. */
  Expect(QuvaxGetPropertySize(ldt, QUVAX_LDT_LENS_NAME, 0, 0, 0, &type, &size) == QUVAX_OK &&
             type == QUVAX_TYPE_FIXED_BLOCK && size == QUVAX_LDT_LENS_NAME_SIZE,
         "'.LDT' lens name size");
  Expect(QuvaxSetPropertyData(ldt, QUVAX_LDT_LENS_INFO, 0, 0, 0, sizeof lens, &lens) == QUVAX_OK,
         "'.LDT' a master lens added to the camera");
  /* The same query answered 0 above; the one set call in between accounts for the 1. */
  Expect(U32(ldt, QUVAX_LDT_LENS_COUNT, "'.LDT' camera lens count") == 1, "the camera lists the lens");
  Expect(QuvaxGetPropertySize(ldt, QUVAX_LDT_CAMERA_BLOCK, 0, 0, 0, &type, &size) == QUVAX_OK &&
             type == QUVAX_TYPE_FIXED_BLOCK && size > 0,
         "'.LDT' camera block size");

  Expect(QuvaxCreateEmptyRef(QUVAX_KIND_AUM, 0x3156, &aum) == QUVAX_OK, "create '.AUM'");
  /* An empty list is a successful answer of size 0, whereas asking for an entry of it, as the next
     check does, is an index error. */
  Expect(QuvaxGetPropertySize(aum, QUVAX_AUM_CAMERA_SLOTS, 0, 0, 0, &type, &size) == QUVAX_OK &&
             type == QUVAX_TYPE_TEXT_POINTERS && size == 0,
         "'.AUM' no camera slots before a ZTA list");
  Expect(QuvaxGetPropertySize(aum, QUVAX_AUM_SLOT_FILE, 0, 0, 0, &type, &size) == QUVAX_ERR_LIST_INDEX,
         "'.AUM' no slot file without slots");
  Expect(U32(aum, QUVAX_AUM_STATUS_COUNT, "'.AUM' status count") > 0, "'.AUM' status records");

  /* The && chain stops at the first release that does not answer 0, and the references after it
     then stay held. */
  Expect(QuvaxRelease(aum) == 0 && QuvaxRelease(ldt) == 0 && QuvaxRelease(tov) == 0, "release to zero");
  Expect(QuvaxRelease(tov) == QUVAX_ERR_NOT_REFERENCE, "release of a released reference");
  Expect(QUVAX_NOT_A_REFERENCE == QUVAX_ERR_NOT_REFERENCE, "the older name");
  Expect(QuvaxTerminate() == QUVAX_OK, "terminate");
  printf("%u failed\n", failures);
  /* The count is reduced to 0 or 1 because many systems keep only eight bits of an exit status,
     where 256 failures would read as success. */
  return failures == 0 ? 0 : 1;
}
