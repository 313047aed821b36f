// The asset generator: draws, synthesizes and writes every file the game loads.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "core/sanitizer_defaults.h"  // this program's built-in leak settings
#include "effects.h"
#include "file_util.h"
#include "game/asset_names.h"
#include "ingredients.h"
#include "mp3_writer.h"
#include "music.h"
#include "picture_set.h"
#include "pictures.h"
#include "score_table.h"
#include "snd_writer.h"

namespace {

namespace names = cakeline::assets;

// Runs one generation pass from the command line. Arguments become an Options value, the output
// folder is probed for writing, and then pictures, sounds and the score table are produced in that
// order. The picture makers share one PictureSet, which stays alive to the end because the
// optional contact sheet and the final count read from it. The completeness check looks for files
// on disk, so it has to follow the writers. A std::exception thrown on the way ends in main as one
// message and a failure code.
struct Options {
  std::string out_dir;
  std::string contact_sheet;  // empty: none
};

// Exit codes: 2 for a bad command line, 1 for a run that started and then failed, so a calling
// script can tell them apart.
constexpr int kUsageError = 2;
constexpr int kFailure = 1;

void PrintUsage() {
  std::fprintf(stderr,
               "usage: assetgen OUTDIR\n"
               "       assetgen --contact-sheet FILE OUTDIR\n"
               "Writes the game's pictures (OUTDIR/Images), sounds and music (OUTDIR/Sounds)\n"
               "and the default score table (OUTDIR/Scores.dat).\n");
}

// An empty out_dir means that no folder has been seen yet, so the contact sheet option may stand
// before or after OUTDIR.
bool ParseArgs(int argc, char** argv, Options& options) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--contact-sheet") {
      if (i + 1 >= args.size()) return false;
      // The increment consumes the file name, so the loop does not read it again as the output
      // folder. The name is taken even if it begins with a dash.
      options.contact_sheet = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      std::fprintf(stderr, "assetgen: unknown option %s\n", args[i].c_str());
      return false;
    } else if (options.out_dir.empty()) {
      options.out_dir = args[i];
    } else {
      std::fprintf(stderr, "assetgen: more than one output folder given\n");
      return false;
    }
  }
  return !options.out_dir.empty();
}

// Fails early, with a plain message, when the output folder cannot be made or written.
void CheckOutputFolder(const std::string& folder) {
  const std::string probe = assetgen::JoinPath(folder, ".assetgen-probe");
  assetgen::WriteFileBytes(probe, {});
  // The error_code overload does not throw for a file system error, so a probe file that cannot be
  // deleted does not stop the run.
  std::error_code ignored;
  std::filesystem::remove(probe, ignored);
}

void WriteSounds(const std::string& folder) {
  for (const assetgen::Effect& effect : assetgen::MakeEffects()) {
    assetgen::WriteFileBytes(assetgen::JoinPath(folder, effect.name),
                             assetgen::BuildSndFile(effect.pcm));
  }
  assetgen::WriteFileBytes(assetgen::JoinPath(folder, names::kMenuMusic),
                           assetgen::EncodeMp3(assetgen::MakeMenuMusic()));
  assetgen::WriteFileBytes(assetgen::JoinPath(folder, names::kPlayMusic),
                           assetgen::EncodeMp3(assetgen::MakePlayMusic()));
}

// Every name the game loads must have been produced; a gap is a bug in the generator.
void CheckComplete(const std::string& folder) {
  // Gaps are collected before throwing, so one run reports the full list.
  std::vector<std::string> missing;
  for (const std::string& name : names::AllAssetNames()) {
    if (!std::filesystem::exists(assetgen::JoinPath(folder, name))) missing.push_back(name);
  }
  if (missing.empty()) return;
  std::string list;
  for (const std::string& name : missing) list += "\n  " + name;
  throw std::runtime_error("these assets were not generated:" + list);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) {
    PrintUsage();
    return kUsageError;
  }
  try {
    CheckOutputFolder(options.out_dir);
    assetgen::PictureSet pictures(options.out_dir, !options.contact_sheet.empty());
    assetgen::MakeIngredientPictures(pictures);
    assetgen::MakeCreamSplatPictures(pictures);
    assetgen::MakeButtonPictures(pictures);
    assetgen::MakePlayFieldPictures(pictures);
    assetgen::MakeOverlayPictures(pictures);
    assetgen::MakeMenuPictures(pictures);
    WriteSounds(options.out_dir);
    assetgen::WriteFileBytes(assetgen::JoinPath(options.out_dir, names::kDefaultScores),
                             assetgen::BuildScoreFile(assetgen::DefaultScoreEntries()));
    CheckComplete(options.out_dir);
    if (!options.contact_sheet.empty()) {
      assetgen::WriteContactSheet(pictures, options.contact_sheet);
    }
    // The effect count is the size of the name list, not a tally of files written, and the 2 is
    // fixed text: a third music piece needs this line changed.
    std::printf("assetgen: wrote %zu pictures, %zu effects, 2 music pieces and %s to %s\n",
                pictures.names().size(), names::kSoundEffects.size(), names::kDefaultScores,
                options.out_dir.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "assetgen: %s\n", error.what());
    return kFailure;
  }
  return 0;
}
