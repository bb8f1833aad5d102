// Helpers shared by the backends.
#include "engine/Platform.h"

namespace eng {

bool IsSafeExternalUrl(const std::string& url) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  std::string rest;
  // Encrypted links only: a plain http link could be changed on the way to the store.
  if (starts("https://")) rest = url.substr(8);
  else return false;
  if (rest.empty() || rest[0] == '/') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
  return true;
}

}  // namespace eng
