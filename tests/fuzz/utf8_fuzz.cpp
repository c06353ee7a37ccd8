// Fuzz target of the UTF-8 and code page 437 conversions: any bytes convert
// within bounds, and the result converts back and forth unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cp437.h"

using namespace murlo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::string_view rest = input; !rest.empty();) {
    Utf8Char next = DecodeUtf8(rest);
    if (next.length == 0) break;
    if (next.length < 0 || static_cast<size_t>(next.length) > rest.size()) std::abort();
    rest.remove_prefix(static_cast<size_t>(next.length));
  }
  std::string cp437;
  int unmappable = Utf8ToCp437(input, cp437);
  if (unmappable < 0 || cp437.size() > input.size()) std::abort();
  std::string again;
  if (Utf8ToCp437(Cp437ToUtf8(cp437, ControlBytes::kKeep), again) != 0 || again != cp437)
    std::abort();
  return 0;
}
