// Fuzz target of both language-list readers: any bytes as murlo.lan give a
// count of 0-19 with codes and names in their cells, and a lookup that ends
// with a directory of at most 255 characters.
#include <cstdint>
#include <cstdlib>

#include "chat_state.h"
#include "records/language_list.h"

using namespace murlo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TextFile file;
  file.OpenMemory(data, size);
  LanguageList list = ReadLanguageList(file);
  if (list.count < 0 || list.count > kLanguageSlots - 1) std::abort();
  for (int n = 1; n <= kLanguageSlots; ++n) {
    if (TextLength(list.entries[n].code) > 2 || TextLength(list.entries[n].name) > 15) {
      std::abort();
    }
  }

  // Look up a common code and the input's own first two bytes.
  char codes[2][3] = {"en", ""};
  for (size_t i = 0; i < 2 && i < size; ++i) codes[1][i] = static_cast<char>(data[i]);
  for (const auto& code : codes) {
    static char directory[kDirectoryLength + 1];
    file.OpenMemory(data, size);
    if (ReadLanguageDirectory(file, code, directory) && TextLength(directory) > kDirectoryLength) {
      std::abort();
    }
  }
  file.Close();
  return 0;
}
