/*
 * Creates the parser behind a host's reference and passes property calls on to it. A create from a
 * path opens the file stream first, then checks the extension, then lets the '.LDT' parser read
 * the stream; an empty create picks one of three parsers by kind code. Each create expects a fresh
 * object, because parser_ and stream_ are simply assigned. Whatever a failed create has already
 * stored stays with the object until the destructor frees it.
 */
#include "interface/dax_parse.h"

#include <cstring>
#include <new>

#include "framework/dax_exception.h"
#include "framework/win_file_stream.h"
#include "interface/aum/aum_parser.h"
#include "interface/ldt/ldt_parser.h"
#include "interface/lens_name_rewrite.h"
#include "interface/tov/tov_parser.h"

namespace {

// The cast turns a negative char into a huge value, so bytes from 0x80 up fail the ASCII test just
// as wide characters do. They come back as '\0', which KindCode takes as a refusal.
template <typename Char>
char UpperAscii(Char c) {
  const auto value = static_cast<std::uint32_t>(c);
  if (value >= 'a' && value <= 'z') return static_cast<char>(value - 'a' + 'A');
  return value < 0x80 ? static_cast<char>(value) : '\0';
}

// Four characters, the first in the most significant byte; 0 when one is not ASCII.
template <typename Char>
std::uint32_t KindCode(const Char* text) {
  std::uint32_t code = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = UpperAscii(text[i]);
    // Also stops at the text's own NUL, so a short text is not read past its end.
    if (c == '\0') return 0;
    // ".ldt" builds up as 0x2E, 0x2E4C, 0x2E4C44, 0x2E4C4454, which equals kKindLDT.
    code = (code << 8) | static_cast<unsigned char>(c);
  }
  return code;
}

}  // namespace

std::uint32_t KindFromNarrowPath(const char* path) {
  if (path == nullptr) return 0;
  const char* dot = std::strrchr(path, '.');
  // "lens.ldt" passes with three characters after the dot; "lens.ldtx" gives 0, and so does
  // "a.b/lens", where the last dot belongs to the folder.
  if (dot == nullptr || std::strlen(dot + 1) != 3) return 0;
  return KindCode(dot);
}

std::uint32_t KindFromWidePath(const DaxWideChar* path) {
  if (path == nullptr) return 0;
  // The file name's first '.', not the path's: a dotted folder name
  // ("C:\Users\a.b\lens.ldt") must not hide the file's extension.
  std::size_t name_start = 0;
  std::size_t length = 0;
  for (; path[length] != 0; ++length) {
    if (path[length] == u'/' || path[length] == u'\\') name_start = length + 1;
  }
  for (std::size_t i = name_start; i < length; ++i) {
    // The 4 counts the dot itself. Characters beyond the fourth are ignored, so "lens.ldtx" still
    // names '.LDT' here, unlike in the narrow form.
    if (path[i] == u'.') return length - i >= 4 ? KindCode(path + i) : 0;
  }
  return 0;
}

CDaxParse::CDaxParse() : CDaxObject(kTypeReference, nullptr, 0), stream_(nullptr), parser_(nullptr) {}

// The parser goes first, while the stream it was initialised from is still held. stream_ is set
// only by OpenStream, so a stream given to CreateFromStream is not released here.
CDaxParse::~CDaxParse() {
  delete parser_;
  parser_ = nullptr;
  if (stream_ != nullptr) stream_->InternalRelease();
  stream_ = nullptr;
}

// Gives property calls one shared guard: without a parser the answer is kErrNotReady, and an
// exception from the parser becomes a result code.
template <typename Call>
DaxResult CDaxParse::Forward(Call call) {
  if (parser_ == nullptr) return kErrNotReady;
  try {
    return call(parser_);
  } catch (...) {
    return CodeOfCurrentException();
  }
}

DaxResult CDaxParse::GetPropertyDesc(std::uint32_t prop, void* description) {
  return Forward([&](CDaxFileParser* p) { return p->GetPropertyDesc(prop, description); });
}

DaxResult CDaxParse::GetPropertySizeEx(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                       std::uint32_t param3, std::uint32_t* type, std::uint32_t* size) {
  return Forward([&](CDaxFileParser* p) { return p->GetPropertySize(prop, param, param2, param3, type, size); });
}

DaxResult CDaxParse::GetPropertyDataEx(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                       std::uint32_t param3, std::uint32_t size, void* out) {
  return Forward([&](CDaxFileParser* p) { return p->GetPropertyData(prop, param, param2, param3, size, out); });
}

DaxResult CDaxParse::SetPropertyDataEx(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                       std::uint32_t param3, std::uint32_t size, const void* data) {
  // Declared outside the if because data may point into it until Forward returns. A name that is
  // not rewritten goes on with the caller's own pointer and size.
  char rewritten[kLensNameBufferSize];
  if (prop == kPropLensName && RewriteLensName(static_cast<const char*>(data), size, rewritten)) {
    // The receivers read the name as text; its own length keeps a caller's
    // larger size from reaching past this buffer.
    data = rewritten;
    size = static_cast<std::uint32_t>(std::strlen(rewritten) + 1);
  }
  return Forward([&](CDaxFileParser* p) { return p->SetPropertyData(prop, param, param2, param3, size, data); });
}

DaxResult CDaxParse::Reflect() {
  return Forward([](CDaxFileParser* p) { return p->Reflect(); });
}

// The param goes to the parser's Initialize; the '.LDT' parser takes it as the camera model id. If
// Initialize fails, the parser stays in parser_ for the destructor to delete.
DaxResult CDaxParse::CreateEmpty(std::uint32_t kind, std::uint32_t param) {
  if (kind == 0) return kErrInvalidParameter;
  try {
    switch (kind) {
      case kKindAUM: parser_ = new (std::nothrow) DaxAsymmetryUMParser; break;
      case kKindTOV: parser_ = new (std::nothrow) DaxTOVLensParser; break;
      case kKindLDT: parser_ = new (std::nothrow) CDaxFileParserLENS; break;
      default: return kErrUnknownKind;
    }
    // A kind that is served but finds no memory for its parser is a failed
    // allocation, not an unknown kind.
    if (parser_ == nullptr) return kErrNoMemory;
    return parser_->Initialize(param);
  } catch (...) {
    return CodeOfCurrentException();
  }
}

DaxResult CDaxParse::OpenStream(CDaxFileStream* stream) {
  // Callers pass the result of a nothrow new straight in, so null means a failed allocation.
  if (stream == nullptr) return kErrNoMemory;
  // Stored before Open, so that a stream that fails to open is still released by the destructor.
  stream_ = stream;
  const DaxResult result = stream->Open();
  if (result != kDaxOk) return result;
  stream->Seek(0, kSeekBegin);
  return kDaxOk;
}

DaxResult CDaxParse::CreateLensParser(CDaxStream* stream) {
  auto* parser = new (std::nothrow) CDaxFileParserLENS;
  if (parser == nullptr) return kErrNoMemory;
  // Owned before InitializeEx runs, so a failure or an exception there does not leak the parser.
  parser_ = parser;
  return parser->InitializeEx(stream);
}

DaxResult CDaxParse::CreateFromFile(const char* path, std::uint32_t disposition, std::uint32_t access) {
  if (path == nullptr) return kErrInvalidParameter;
  try {
    const DaxResult opened = OpenStream(new (std::nothrow) CWinFileStream(path, access, disposition));
    if (opened != kDaxOk) return opened;
    // Checked only after the open, so a file that cannot be opened reports that error even when
    // its extension is unknown.
    if (KindFromNarrowPath(path) != kKindLDT) return kErrUnknownKind;
    return CreateLensParser(stream_);
  } catch (...) {
    return CodeOfCurrentException();
  }
}

DaxResult CDaxParse::CreateFromFileW(const DaxWideChar* path, std::uint32_t disposition, std::uint32_t access) {
  if (path == nullptr) return kErrInvalidParameter;
  try {
    const DaxResult opened = OpenStream(new (std::nothrow) CWinFileStream(path, access, disposition));
    if (opened != kDaxOk) return opened;
    if (KindFromWidePath(path) != kKindLDT) return kErrUnknownKind;
    return CreateLensParser(stream_);
  } catch (...) {
    return CodeOfCurrentException();
  }
}

DaxResult CDaxParse::CreateFromStream(std::uint32_t kind, CDaxStream* stream) {
  if (kind == 0) return kErrInvalidParameter;
  if (kind != kKindLDT) return kErrUnknownKind;
  try {
    // The stream is not stored in stream_. A null one is refused by the parser's InitializeEx with
    // kErrInvalidParameter.
    return CreateLensParser(stream);
  } catch (...) {
    return CodeOfCurrentException();
  }
}
