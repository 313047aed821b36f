// Builds .snd effect files from PCM through the ADPCM encoder.
#include "snd_writer.h"

#include "adpcm_encoder.h"
#include "file_util.h"

namespace assetgen {

std::vector<std::uint8_t> BuildSndFile(const std::vector<std::int16_t>& pcm) {
  const AdpcmEncoded encoded = AdpcmEncode(pcm);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kSndHeaderBytes + encoded.codes.size());
  PutLe32(bytes, kSndFormat);
  PutLe32(bytes, static_cast<std::int32_t>(encoded.codes.size()));
  bytes.insert(bytes.end(), encoded.codes.begin(), encoded.codes.end());
  return bytes;
}

}  // namespace assetgen
