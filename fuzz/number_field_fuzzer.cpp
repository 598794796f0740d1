// Fuzz target: one number field of the dictionary's text form, decimal or
// hexadecimal after "0x", with whatever bytes a field may hold.
#include <cstdlib>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "lensdata/dictionary/lens_dictionary_text.h"

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  SeedList seeds;
  const char* fields[] = {"0x1A", " 42", "-1", "+7", "99999999999", "0x1FFFFFFFF", "1x5", "\r1234\r", "7~", " 0x 4"};
  int n = 0;
  for (const char* field : fields) seeds.push_back({"field-" + std::to_string(n++), Bytes(field)});
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string field(data, data + size);
  const std::uint32_t value = ParseNumberField(field);
  // Leading blanks are skipped, for decimal and hexadecimal fields alike.
  QUVAX_FUZZ_CHECK(ParseNumberField(" " + field) == value);
  QUVAX_FUZZ_CHECK(ParseNumberField("\t\t" + field) == value);
  // Up to nine decimal digits read as the number they write.
  if (size >= 1 && size <= 9 && field.find_first_not_of("0123456789") == std::string::npos) {
    QUVAX_FUZZ_CHECK(value == std::strtoul(field.c_str(), nullptr, 10));
  }
  return 0;
}
