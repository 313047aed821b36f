// .snd effect files for tests, built byte by byte.
#pragma once

#include <cstdint>
#include <vector>

namespace testapp {

// A .snd file: format, count and the code bytes that follow (which may differ from count).
std::vector<std::uint8_t> SndFile(std::int32_t format, std::int32_t count,
                                  const std::vector<std::uint8_t>& codes);

}  // namespace testapp
