// Pack directories and file names (see pack_location.h).
#include "pack_location.h"

#include "platform/text_file.h"

namespace murlo::tools {

// Pack paths are made by joining strings with nothing inserted but the dot, which is why
// DirectoryPrefix adds the slash and IsLanguageCode refuses separators.
std::string DirectoryPrefix(const std::string& directory) {
  if (directory.empty() || directory.back() == '/') return directory;
  return directory + "/";
}

bool IsLanguageCode(const std::string& code) {
  if (code.empty() || code.size() > 2) return false;
  for (char c : code) {
    // A NUL would end the name early where the path is passed on as a C string.
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

std::string ExistingName(const std::string& path) {
  char resolved[4096];
  if (!ResolveFileName(path.c_str(), resolved, sizeof resolved)) return path;
  return resolved;
}

std::string PackFileName(const std::string& prefix, const std::string& baseName,
                         const std::string& code, char letter) {
  return prefix + baseName + "." + code + letter;
}

}  // namespace murlo::tools
