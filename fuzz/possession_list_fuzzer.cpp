// Fuzz target: "POSSESSIONLENSES.TXT". The input is written as the file
// under the temporary data root and loaded by an '.AUM' parser, which adds
// a name and is destroyed, saving the list. What was loaded must equal what
// the text reader makes of the same bytes; every name must be one the file
// can hold; and the saved file must read back to the same switches and
// names (the added one first).
//
// Input: one byte, the length of the name to add (taken from the input's
// end), then the file.
#include <algorithm>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "interface/aum/aum_parser.h"
#include "interface/aum/possession_list.h"
#include "interface/maintenance/data_folder.h"

namespace {

PossessionFileContent Parse(const std::string& text) {
  PossessionFileContent content;
  ParsePossessionText(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), &content);
  return content;
}

std::vector<std::uint8_t> Input(std::uint8_t name_length, const std::string& file) {
  std::vector<std::uint8_t> input{name_length};
  input.insert(input.end(), file.begin(), file.end());
  return input;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  return {
      {"switches-and-names", Input(1, "[DetectLensFromCamera=0]\n[DetectLensFromDownload=1]\nA\nB\nC")},
      {"crlf", Input(3, "[DetectLensFromCamera=1]\r\nLens One\r\nLens Two\r\n")},
      {"odd-lines", Input(0, "[Other]\n\n[DetectLensFromDownload=-7x]\n[DetectLensFromCamera=]\nA" + std::string(1, '\0') + "B\nA\n")},
      {"long-name", Input(2, std::string(400, 'n') + "\n[DetectLensFromCamera=99999999999]\n")},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string added = file.substr(file.size() - std::min<std::size_t>(data[0], file.size()));
  const quvax::testing::DataRoot& root = quvax::fuzz::FreshDataRoot();
  const std::string path = DataFolderPath(kPossessionFile);
  root.Write(path, file);

  const PossessionFileContent expected = Parse(file);
  PossessionFileContent saved;
  {
    DaxAsymmetryUMParser parser;
    parser.LoadPossessionLenses();
    QUVAX_FUZZ_CHECK(parser.PossessionLenses() != nullptr && parser.PossessionLenses()->Names() == expected.names);
    QUVAX_FUZZ_CHECK(parser.detect_from_camera() == expected.detect_from_camera);
    QUVAX_FUZZ_CHECK(parser.detect_from_download() == expected.detect_from_download);
    for (const std::string& name : expected.names) QUVAX_FUZZ_CHECK(!name.empty() && IsStorablePossessionName(name));
    const bool storable = IsStorablePossessionName(added);
    QUVAX_FUZZ_CHECK(parser.AddPossessionLens(added) == (storable ? 0u : 96u));
    saved.detect_from_camera = parser.detect_from_camera();
    saved.detect_from_download = parser.detect_from_download();
    saved.names = parser.PossessionLenses()->Names();
    const bool listed = std::count(expected.names.begin(), expected.names.end(), added) != 0;
    QUVAX_FUZZ_CHECK(saved.names.size() == expected.names.size() + (storable && !added.empty() && !listed ? 1 : 0));
  }
  const PossessionFileContent back = Parse(root.Read(path));
  QUVAX_FUZZ_CHECK(back.detect_from_camera == saved.detect_from_camera);
  QUVAX_FUZZ_CHECK(back.detect_from_download == saved.detect_from_download);
  QUVAX_FUZZ_CHECK(back.names == saved.names);
  return 0;
}
