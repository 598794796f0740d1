// The lens-name rewrite applied to every lens name (property 0x40D) a host
// sets on a reference: fixed model names become the names the lens data uses.
#pragma once

#include <cstddef>

inline constexpr std::size_t kLensNameBufferSize = 64;

// Writes the rewritten name (at most 63 characters, always terminated) and
// answers true when the name begins with one of the fixed names; reads at
// most size bytes of name, which need not be terminated within them.
bool RewriteLensName(const char* name, std::size_t size, char (&out)[kLensNameBufferSize]);
