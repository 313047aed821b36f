// .snd effect files for tests: a little-endian header and the code bytes.
#include "support/snd_fixture.h"

namespace testapp {

std::vector<std::uint8_t> SndFile(std::int32_t format, std::int32_t count,
                                  const std::vector<std::uint8_t>& codes) {
  std::vector<std::uint8_t> out;
  for (std::int32_t field : {format, count}) {
    for (int i = 0; i < 4; ++i) {
      out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(field) >> (8 * i)));
    }
  }
  out.insert(out.end(), codes.begin(), codes.end());
  return out;
}

}  // namespace testapp
