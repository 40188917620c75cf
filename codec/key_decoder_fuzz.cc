// Feeds arbitrary bytes to the key decoder, in pieces as reads deliver them, and checks that
// every 0 it makes is followed by a scan code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::KeyDecoder decoder;
  std::string keys;
  std::vector<platform::MouseReport> mouse;
  size_t i = 0;
  while (i < size) {
    const size_t piece = 1 + data[i] % 7;
    const size_t n = piece < size - i ? piece : size - i;
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), n), keys, mouse);
    if (data[i] % 5 == 0) decoder.Expire(keys);
    i += n;
  }
  decoder.Expire(keys);
  for (size_t k = 0; k < keys.size(); ++k) {
    if (keys[k] != '\0') continue;
    if (k + 1 >= keys.size() || keys[k + 1] == '\0') std::abort();
    ++k;
  }
  for (const platform::MouseReport& m : mouse) {
    if (m.column < 0 || m.row < 0) std::abort();
  }
  return 0;
}
