// Writes generated pictures as PNG files and keeps them for the contact sheet when asked.
#include "picture_set.h"

#include <stdexcept>
#include <utility>

#include "file_util.h"

namespace assetgen {

PictureSet::PictureSet(std::string folder, bool keep) : folder_(std::move(folder)), keep_(keep) {}

PictureSet::~PictureSet() {
  for (Entry& entry : kept_) cairo_surface_destroy(entry.surface);
}

void PictureSet::Add(const std::string& name, Canvas&& canvas) {
  Canvas owned(std::move(canvas));
  // From here this function owns the surface, so each branch below either destroys it or stores it
  // in kept_, whose surfaces the destructor frees.
  cairo_surface_t* surface = owned.Release();
  const std::string path = JoinPath(folder_, name);
  MakeParentFolders(path);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
  }
  // A name is recorded after its file was written, so names() lists no failed picture. Adding a
  // name twice overwrites the file and lists it twice.
  names_.push_back(name);
  if (keep_) {
    kept_.push_back(Entry{name, surface});
  } else {
    cairo_surface_destroy(surface);
  }
}

}  // namespace assetgen
