// GIF recording in the browser: not offered, since its colour quantiser is a native library
// that is not built for the web. Every recording fails to open, as an unwritable file does.
#include "platform/gif_writer.h"

namespace tessaril::platform {

GifWriter::~GifWriter() { Close(); }

bool GifWriter::Open(const std::string&, int, int) { return false; }

bool GifWriter::AddFrame(const std::uint8_t*, int) { return false; }

bool GifWriter::Close() { return ok_; }

}  // namespace tessaril::platform
