/*
 * Gives parsers their defaults: Initialize and GetPropertyDesc fail unless overridden, and a set
 * held_object_ is released.
 */
#include "interface/file_parser.h"

CDaxFileParser::~CDaxFileParser() {
  if (held_object_ != nullptr) held_object_->InternalRelease();
}

DaxResult CDaxFileParser::Initialize(std::uint32_t) { return 1; }

DaxResult CDaxFileParser::GetPropertyDesc(std::uint32_t, void*) { return kErrNotSupported; }
