#include "interface/lens_name_rewrite.h"

#include <cstring>
#include <string>
#include <string_view>

#include "resources/catalogue.h"

namespace {

struct NameRule {
  std::string_view prefix;
  std::string_view replacement;
};

namespace names = quvax::catalogue;
constexpr std::string_view kMarked = names::kMarkedModelName;

// Checked in order; the first prefix that matches wins.
constexpr NameRule kRules[] = {
    {names::kRewrittenModelName1, names::kCombinedModelName},
    {names::kRewrittenModelName2, names::kCombinedModelName},
    {kMarked, kMarked.substr(0, kMarked.size() - 4)},  // without the blank and its mark
};

}  // namespace

bool RewriteLensName(const char* name, std::size_t size, char (&out)[kLensNameBufferSize]) {
  if (name == nullptr) return false;
  const std::string_view given(name, strnlen(name, size));
  for (const NameRule& rule : kRules) {
    if (given.substr(0, rule.prefix.size()) != rule.prefix) continue;
    std::string result(rule.replacement);
    result.append(given.substr(rule.prefix.size()));
    const std::size_t length = result.size() < kLensNameBufferSize - 1 ? result.size() : kLensNameBufferSize - 1;
    std::memcpy(out, result.data(), length);
    out[length] = '\0';
    return true;
  }
  return false;
}
