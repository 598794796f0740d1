// CDaxParse: the reference object a host holds (type id 110). It chooses and
// owns the parser of its kind, owns the file stream of a reference created
// from a path, and forwards every property call to the parser.
#pragma once

#include <cstdint>

#include "framework/file_stream.h"
#include "framework/object.h"
#include "framework/stream.h"
#include "interface/file_parser.h"

inline constexpr std::uint32_t kKindAUM = 0x2E41554D;  // ".AUM"
inline constexpr std::uint32_t kKindTOV = 0x2E544F56;  // ".TOV"
inline constexpr std::uint32_t kKindLDT = 0x2E4C4454;  // ".LDT"

class CDaxParse : public CDaxObject {
 public:
  // The lens name a host sets on a reference of any kind: some names are
  // rewritten on their way to the parser.
  static constexpr std::uint32_t kPropLensName = 0x40D;

  CDaxParse();
  ~CDaxParse() override;

  DaxResult GetPropertyDesc(std::uint32_t prop, void* description) override;
  virtual DaxResult GetPropertySizeEx(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                      std::uint32_t param3, std::uint32_t* type, std::uint32_t* size);
  virtual DaxResult GetPropertyDataEx(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                      std::uint32_t param3, std::uint32_t size, void* out);
  virtual DaxResult SetPropertyDataEx(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                      std::uint32_t param3, std::uint32_t size, const void* data);

  DaxResult CreateEmpty(std::uint32_t kind, std::uint32_t param);
  DaxResult CreateFromFile(const char* path, std::uint32_t disposition, std::uint32_t access);
  DaxResult CreateFromFileW(const DaxWideChar* path, std::uint32_t disposition, std::uint32_t access);
  // Over a stream the caller keeps; nothing in the library calls it.
  DaxResult CreateFromStream(std::uint32_t kind, CDaxStream* stream);
  DaxResult Reflect();

  CDaxFileParser* GetParser() const { return parser_; }

 protected:
  // Takes ownership; for references whose parser is made elsewhere.
  void AdoptParser(CDaxFileParser* parser) {
    delete parser_;
    parser_ = parser;
  }

 private:
  template <typename Call>
  DaxResult Forward(Call call);
  DaxResult OpenStream(CDaxFileStream* stream);
  DaxResult CreateLensParser(CDaxStream* stream);

  CDaxStream* stream_;
  CDaxFileParser* parser_;
};

// The kind code a file extension names: the '.' and three characters, upper-cased.
// Narrow paths: after the last '.', exactly three characters; wide paths: from
// the first '.' of the file name, its first four characters.
std::uint32_t KindFromNarrowPath(const char* path);
std::uint32_t KindFromWidePath(const DaxWideChar* path);
