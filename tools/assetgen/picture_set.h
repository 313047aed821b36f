// The collection of generated pictures: each is written as a PNG and optionally kept for review.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "draw.h"

namespace assetgen {

class PictureSet {
 public:
  // Pictures go to `folder`; with `keep` they stay in memory for the contact sheet.
  PictureSet(std::string folder, bool keep);
  ~PictureSet();
  PictureSet(const PictureSet&) = delete;
  PictureSet& operator=(const PictureSet&) = delete;

  // Writes the canvas as folder/name (a PNG); throws std::runtime_error on failure.
  void Add(const std::string& name, Canvas&& canvas);

  struct Entry {
    std::string name;
    cairo_surface_t* surface;
  };
  const std::vector<Entry>& kept() const { return kept_; }
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::string folder_;
  bool keep_;
  std::vector<Entry> kept_;
  std::vector<std::string> names_;
};

}  // namespace assetgen
