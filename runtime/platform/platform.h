// The platform contract: everything the runtime needs from the machine, behind one header.
//
// Each backend implements `Backend`: a windowed one per platform (SDL2 on Linux, the page in a
// browser) and the headless one driven by the host. A program links one window backend, or
// none, and the codecs of its platform (pictures, fonts, MP3, PNG writing); the choice is made
// at link time. Backends only move pixels, samples and events; they never reach into the
// runtime's tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tessaril::platform {

// ---- Pictures -----------------------------------------------------------------------------------

// A decoded picture: BGR pixel rows top-down, and either an alpha plane or a transparent colour
// or neither.
struct Picture {
  int width = 0;
  int height = 0;
  int stride = 0;                    // bytes per pixel row, a multiple of 4
  std::vector<std::uint8_t> pixels;  // stride * height bytes, blue, green, red per pixel
  std::vector<std::uint8_t> alpha;   // width * height opacity bytes (255 opaque); empty: none
  bool hasKey = false;               // pixels of colour `key` (0xRRGGBB) are transparent
  std::uint32_t key = 0;

  bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
  bool HasAlpha() const { return !alpha.empty(); }
  void Clear() { *this = Picture(); }
  // Allocates a black picture of the given size without alpha.
  void Allocate(int w, int h);
};

enum class ImageHint { kNone, kJpeg, kTga, kPng };

// Pictures wider or taller than this are refused: far beyond any screen, and a damaged header
// could otherwise ask for gigabytes.
inline constexpr int kMaxPictureSide = 8192;

// Loads a picture file: with a hint, first as that format; if there is no hint or that fails,
// by recognising the content. Returns false (and leaves `out` empty) on any failure.
bool LoadPictureFile(const std::string& path, ImageHint hint, Picture* out);
// Decodes a picture held in memory, as LoadPictureFile does a file's bytes; each backend's
// decoder provides it. Returns false (and leaves `out` empty) on any failure.
bool DecodePictureBytes(const std::vector<std::uint8_t>& bytes, ImageHint hint, Picture* out);
// Reads a picture file's bytes whole; false when it cannot be read.
bool ReadPictureFile(const std::string& path, std::vector<std::uint8_t>* bytes);
// Whether the bytes are known to decode, without decoding them: true gives the picture's size
// and promises that DecodePictureBytes succeeds with the same bytes and hint later, so the
// decoding can wait until the picture is needed; false says nothing (decode now to know).
bool PictureDecodesLater(const std::vector<std::uint8_t>& bytes, ImageHint hint, int* width,
                         int* height);
// Decodes a PNG file held in memory.
bool DecodePngMemory(const void* data, std::size_t size, Picture* out);
// The PNG reader on its own, and the general decoder on its own (which also reads PNG), so that
// tests can hold them against each other. Both leave `out` empty on failure.
bool DecodePngDirect(const unsigned char* data, std::size_t size, Picture* out);
// The PNG reader's answer to PictureDecodesLater for a PNG file.
bool PngDecodesLater(const unsigned char* data, std::size_t size, int* width, int* height);
bool DecodeWithGeneralDecoder(const unsigned char* data, std::size_t size, Picture* out);
// Writes BGR rows as a truecolour PNG file.
bool WritePngFile(const std::string& path, const std::uint8_t* bgr, int stride, int width,
                  int height);

// ---- Native fonts -----------------------------------------------------------------------------

// A platform font made from a face name ("Verdana Bold", "Times New Roman") and a character
// height in pixels. Strings are 8-bit Latin-1.
class NativeFont {
 public:
  virtual ~NativeFont() = default;
  // Width in pixels of the string as DrawText lays it out.
  virtual int Measure(const char* text) = 0;
  // Draws the string with its cell's top-left corner at (x, y), anti-aliased in colour
  // 0xRRGGBB over the BGR target, transparent background, clipped to the target.
  virtual void Draw(const char* text, int x, int y, std::uint32_t colour, std::uint8_t* bgr,
                    int stride, int width, int height) = 0;
  // The pixels Draw at (x, y) may change: left and top included, right and bottom excluded.
  // Empty (right <= left) for a text that draws nothing.
  struct Extent {
    long long left = 0, top = 0, right = 0, bottom = 0;
  };
  virtual Extent Cover(const char* text, int x, int y) = 0;
};
// The largest character height that is rendered: the screen's longer side, since no taller
// glyph can be shown whole. Larger heights, like heights of 0 or less, make no font, so that a
// wrong size cannot cost gigabytes of glyph pictures.
inline constexpr int kLargestFontPixels = 480;
// Glyph pictures all native fonts keep together, in bytes. Glyphs rendered past it are drawn
// from a fresh rendering each time instead of being kept.
inline constexpr std::size_t kKeptGlyphBytes = 16u << 20;
// Null when the height is outside 1 to kLargestFontPixels or no face can be opened.
std::unique_ptr<NativeFont> CreateNativeFont(const char* faceName, int pixelHeight);

// The font file a face name leads to. `standIn` is true when the face's own family (or the family
// that stands in for it) is not installed and the nearest installed family was taken instead.
struct FontFile {
  std::string path;
  int index = 0;
  std::string family;
  std::string style;
  bool standIn = false;
};
bool ResolveFontFile(const char* faceName, FontFile* out);

// ---- MP3 decoding ------------------------------------------------------------------------------

// Decodes MPEG audio held in memory into interleaved signed 16-bit PCM, frame by frame: the
// first step may fill up to `maxBytes`, every further step offers `stepBytes` of room and
// decoding stops before the output would pass `maxBytes`, when the input is used up, or at an
// error (keeping what came before). Returns false only if the decoder could not be set up.
bool DecodeMp3(const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
               std::size_t stepBytes, std::vector<std::uint8_t>* pcm);

// Decoding beside the frames, for a platform whose decoder works apart from the app's thread
// (the browser's): starts decoding the bytes and returns a ticket, or 0 when the platform
// decodes only at once (DecodeMp3 then does it). The bytes may go once the call returns.
int StartMp3Decoding(const std::uint8_t* data, std::size_t size);
// False while the ticket's decoding is under way. Once it has finished: true, with `pcm` holding
// its samples cut before `maxBytes` as DecodeMp3 cuts them (empty when the bytes could not be
// decoded). A ticket's samples are taken once.
bool TakeDecodedMp3(int ticket, std::size_t maxBytes, std::vector<std::uint8_t>* pcm);

// ---- Audio output ------------------------------------------------------------------------------

// Effect channels play 22050 Hz mono 16-bit PCM; each started effect gets the output's own
// converted copy, freed when the channel is released. Music plays 44100 Hz stereo 16-bit PCM
// on a stream of its own, straight from the caller's buffer (which outlives the music).
class AudioOutput {
 public:
  static constexpr int kEffectChannels = 10;
  // The rates and channel counts of the two kinds of PCM above.
  struct PcmFormat {
    int rate;
    int channels;
  };
  static constexpr PcmFormat kEffectFormat{22050, 1};
  static constexpr PcmFormat kMusicFormat{44100, 2};
  virtual ~AudioOutput() = default;
  virtual bool Open() = 0;  // false when there is no audio device at all
  virtual void Close() = 0;
  virtual bool StartEffect(int channel, const std::int16_t* pcm, std::size_t bytes, bool loop) = 0;
  virtual bool ReleaseEffect(int channel) = 0;  // stops and frees; true when nothing was held
  virtual bool EffectPlaying(int channel) = 0;
  virtual void StartMusic(const std::uint8_t* pcm, std::size_t bytes, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual void SetVolume(int percent) = 0;  // master volume 0..100 of effects and music
};

// ---- The system's files and folders ------------------------------------------------------------

// The running program's full path with "/" between folders; empty when the system does not say.
std::string ExecutablePath();
// The folder the user's settings go in, ending with "/" ($XDG_CONFIG_HOME or ~/.config/ on
// Linux, %APPDATA%\ on Windows); empty when the environment does not say.
std::string UserSettingsFolder();
// Where an app named `name` whose Assets/ lie beside it in `exeFolder` keeps its documents when
// it cannot keep them beside itself (an install in a folder that is not the user's, such as
// Program Files), ending with "/"; empty when they stay beside the executable.
std::string DocumentsFolderOutsideProgram(const std::string& exeFolder, const std::string& name);
// Whether a window may open at all: false on a Linux desktop session without an X or Wayland
// display named in the environment.
bool DisplayMayBeThere();
// The whole-number zoom that suits the main screen's scale (a 200 % screen: 2), from 1 to 3; 1
// where the system does not tell.
int PreferredZoom();
// Writes a stream's buffered bytes through to the disk; false when that failed.
bool FlushToDisk(std::FILE* stream);
// Gives the file open in `to` the permissions of the one open in `from`, where files have them.
void CopyPermissions(std::FILE* from, std::FILE* to);
// Puts the file `from` in the place of `to` in one step: a reader sees the old file or the
// new one, never neither or a mix. False (with both files as they were) on failure.
bool ReplaceFileWith(const std::string& from, const std::string& to);

// ---- Window, clock and events -----------------------------------------------------------------

// kSimulatorKey: a key of the simulator itself (it produces no character message and the
// application never sees it); `code` is one of the kSimulatorKey... values below.
enum class EventKind { kMouseDown, kMouseMove, kMouseUp, kChar, kExpose, kClose, kSimulatorKey };

// The simulator's keys, named by their function key numbers.
inline constexpr int kSimulatorKeyInspect = 2;      // F2: inspection overlay on and off
inline constexpr int kSimulatorKeyPause = 5;        // F5: frame clock paused and resumed
inline constexpr int kSimulatorKeyStep = 6;         // F6: one frame while paused
inline constexpr int kSimulatorKeyRecord = 9;       // F9: GIF recording started and stopped
inline constexpr int kSimulatorKeyScreenshot = 12;  // F12: screenshot into the documents

// The control codes of character messages that keys of their own produce.
enum CharCode : int { kCharBackspace = 8, kCharTab = 9, kCharEnter = 13, kCharEscape = 27 };

struct Event {
  EventKind kind = EventKind::kExpose;
  int x = 0;  // window coordinates for mouse events
  int y = 0;
  int clicks = 1;  // 2 for the second press of a quick double click
  int code = 0;    // 8-bit character code for kChar, the key for kSimulatorKey
  bool shift = false;
};

// One rectangle of a window shape, edges left/top inclusive, right/bottom exclusive.
struct ShapeRect {
  int left, top, right, bottom;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  // Folder of the running program, ending with "/".
  virtual std::string ExecutableFolder() = 0;
  virtual bool OpenWindow(const char* title, int width, int height) = 0;
  virtual void ShowWindow() = 0;
  virtual void CloseWindow() = 0;
  virtual std::uint32_t Milliseconds() = 0;
  // Blocks until `ms` milliseconds have passed or an event is waiting, whichever is first.
  virtual void Wait(std::uint32_t ms) = 0;
  virtual bool PollEvent(Event* event) = 0;
  // Shows the top-left width x height of a BGR picture in the window.
  virtual void Present(const std::uint8_t* bgr, int stride, int width, int height) = 0;
  // The same picture when only the rectangle at (x, y) of w x h changed since the last one
  // shown: a frame changes the screen only, and sending the rest again would cost most of it.
  virtual void PresentArea(const std::uint8_t* bgr, int stride, int width, int height, int x, int y,
                           int w, int h) {
    (void)x, (void)y, (void)w, (void)h;
    Present(bgr, stride, width, height);
  }
  // The same picture when only the given rectangles changed since the last one shown (none:
  // nothing changed). A backend that can send several rectangles at once does so.
  virtual void PresentAreas(const std::uint8_t* bgr, int stride, int width, int height,
                            const ShapeRect* rects, int count) {
    for (int i = 0; i < count; ++i) {
      const ShapeRect& r = rects[i];
      PresentArea(bgr, stride, width, height, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
  }
  // Makes only the given rectangles of the window visible.
  virtual void SetShape(const ShapeRect* rects, int count) = 0;
  // Lets the pointer drag the window until the button is released.
  virtual void BeginWindowDrag() = 0;
  // Where a press starts a window move, in window coordinates; a backend whose window manager
  // moves windows itself asks it before the press is reported.
  using DragTest = bool (*)(int x, int y);
  virtual void SetDragTest(DragTest) {}
  virtual void ShowMessageBox(const char* caption, const char* text) = 0;
  virtual void DebugOutput(const char* text) = 0;
  virtual AudioOutput& Audio() = 0;
  // A document was closed (after a save, once its copy was renamed over the original). A
  // backend whose files only live in memory until it stores them elsewhere (the browser's)
  // makes the documents durable here; on a disk there is nothing more to do.
  virtual void DocumentClosed() {}
  // Where the window's top-left corner lies on the desktop; false when there is no window.
  virtual bool GetWindowPlace(int* x, int* y) {
    (void)x, (void)y;
    return false;
  }
  // Asks for the window's top-left corner at (x, y) when it is shown (or now, if it is). A
  // place where too little of the window would lie on any screen to take hold of it is not
  // taken: the window appears where it would have without it.
  virtual void SetWindowPlace(int x, int y) { (void)x, (void)y; }
  // Keeps the window above all others; takes effect when the window opens.
  virtual void SetOnTop(bool onTop) { (void)onTop; }
};

// The windowed backend the program was linked with (each window backend defines it); null in a
// program linked with the headless backend alone. With a zoom of 2 or 3 the window shows every
// pixel as a zoom x zoom block (its shape scaled the same way) and divides pointer positions
// back, so the runtime keeps working in unzoomed window coordinates.
std::unique_ptr<Backend> CreateWindowBackend(int zoom = 1);

// The headless backend, with the controls only a host has.
class HeadlessBackend : public Backend {
 public:
  virtual void AdvanceClock(std::uint32_t ms) = 0;
  virtual void SetClock(std::uint32_t ms) = 0;
  virtual bool StartAudioCapture(const std::string& wavPath) = 0;
  virtual void StopAudioCapture() = 0;
};
std::unique_ptr<HeadlessBackend> CreateHeadlessBackend();

}  // namespace tessaril::platform
