// The call fuzzer's table of operations: each entry calls one operation of the application
// interface with arguments from the input, and checks what the interface promises of its result.
#include "call_operations.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tessaril.h"

namespace callfuzz {
namespace {

// The largest result RandomGet can give: the largest 32-bit product over its modulus.
constexpr int kRandomCeiling = 18411;
// The largest unsigned 32-bit value, 4294967295, divided by this gives 18411, the ceiling above.
// CallRandom also uses it to bound half of its ranges.
constexpr int kModulus = 233280;
constexpr int kDocumentCountLimit = 100000;

// Not owned. While it is null, callbacks just return their value.
Arguments* g_callbackArguments = nullptr;
int g_depth = 0;

// Aborting, unlike assert, also works in builds that define NDEBUG, and the fuzzer sees it as a
// crash.
void Check(bool promise) {
  if (!promise) std::abort();
}

// Callbacks make one call of their own now and then, as application code does.
int CallBack(int value) {
  // The depth test comes before the draw, so a callback fired by a nested call takes nothing from
  // the input and returns at once. This limits nesting to one level and rules out endless
  // recursion between CallBack and CallOne.
  if (g_callbackArguments != nullptr && g_depth == 0 && g_callbackArguments->Input().OneIn(4)) {
    ++g_depth;
    CallOne(*g_callbackArguments);
    --g_depth;
  }
  return value;
}
int OnTouch(int value, int, int, int) { return CallBack(value); }
int OnButton(int value) { return CallBack(value); }
int OnOrientation(int orientation) { return CallBack(orientation); }
int OnEdit() { return CallBack(0); }

// A filled buffer must hold a terminated string.
void CheckTerminated(int result, const char* buffer) {
  // A result of 0 makes no promise about the buffer, so it is left unchecked. The search covers
  // exactly the buffer's 100 bytes.
  if (result != 0) Check(std::memchr(buffer, '\0', kStringBuffer) != nullptr);
}

// The pixel and alpha bytes an image hands out must cover its whole size.
void TouchImageBytes(Arguments& a) {
  // All four queries use the same handle, so the sizes belong to the bytes being touched.
  const int image = a.Handle();
  const int width = ImageGetWidth(image);
  const int height = ImageGetHeight(image);
  unsigned char* bits = ImageGetBits(image);
  if (bits != nullptr && width > 0 && height > 0) {
    // Pixel rows take 3 bytes per pixel, padded to a multiple of 4. A 5 by 2 image has a stride of
    // 16, so the last byte is at index 31.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    // The XOR both reads and writes the last byte, so a block that is too short shows up under a
    // memory checker. The size tests above keep the index from wrapping below zero.
    bits[stride * height - 1] ^= 0x55;
  }
  unsigned char* alpha = ImageGetAlpha(image);
  if (alpha != nullptr && width > 0 && height > 0) {
    // Alpha is one byte per pixel without padding: index 9 for a 5 by 2 image.
    alpha[static_cast<std::size_t>(width) * height - 1] ^= 0x55;
  }
}

void CallRandom(Arguments& a) {
  switch (a.Input().Below(3)) {
    case 0:
      RandomSeed(a.Any());
      return;
    case 1:
      RandomSeedFromFrame();
      return;
  }
  // Zero and negative ranges are drawn on purpose. For those only the ceiling is checked, while a
  // range of 10 must give 0 to 9.
  const int range = a.Input().OneIn(2) ? a.Any() : a.Input().Between(-kModulus, kModulus);
  const int result = RandomGet(range);
  Check(result >= 0 && result <= kRandomCeiling && (range < 1 || result < range));
}

void CallDevice(Arguments& a) {
  int result = 0;
  switch (a.Input().Below(9)) {
    case 0:
      result = LandscapeSet();
      break;
    case 1:
      result = PortraitSet();
      break;
    case 2:
      result = AutoRotateInit(a.Any(), a.Input().OneIn(4) ? nullptr : OnOrientation);
      break;
    case 3:
      Vibrate();
      break;
    case 4:
      result = LcdStayOn(a.Any());
      break;
    case 5:
      // Joining the results with OR merely lets one statement make all three calls; the value is
      // discarded.
      result = AccelGetx() | AccelGety() | AccelGetz();
      break;
    case 6:
      // The text goes in as an argument, not as the format, because a random '%' in a format would
      // ask for arguments that were not passed.
      DebugPrint("%s", a.Text());
      break;
    case 7:
      DebugPrint("%d %s %d", a.Any(), a.Name(), a.Any());
      break;
    default:
      SoundSetVolume(a.Any());
      break;
  }
  (void)result;
}

void CallImage(Arguments& a) {
  switch (a.Input().Below(5)) {
    case 0:
      a.Remember(ImageAdd(a.Name()));
      return;
    case 1:
      ImageSetImage(a.Handle(), a.Name());
      return;
    case 2:
      // The two sizes come from separately drawn handles, and even a handle that names no image
      // must not give a negative size.
      Check(ImageGetWidth(a.Handle()) >= 0 && ImageGetHeight(a.Handle()) >= 0);
      return;
    // Covers two of the five choices, so the byte access is tried twice as often as each other
    // image operation.
    default:
      TouchImageBytes(a);
      return;
  }
}

void CallViewAdd(Arguments& a) {
  switch (a.Input().Below(4)) {
    case 0:
      // Handles returned by the adding operations go into the recent ring, from which later calls
      // of every group may take them, including groups that expect another kind of handle.
      a.Remember(ViewAdd(a.Handle(), a.Coordinate(), a.Coordinate()));
      return;
    case 1:
      a.Remember(ViewAddFile(a.Name(), a.Coordinate(), a.Coordinate()));
      return;
    case 2:
      a.Remember(ViewAddFileTouch(a.Name(), a.Coordinate(), a.Coordinate(),
                                  a.Input().OneIn(8) ? nullptr : OnTouch, a.Any()));
      return;
    default:
      a.Remember(ViewAddTextWin(a.Handle()));
      return;
  }
}

void CallViewSet(Arguments& a) {
  const int view = a.Handle();
  switch (a.Input().Below(7)) {
    case 0:
      ViewSetxy(view, a.Coordinate(), a.Coordinate());
      return;
    case 1:
      ViewSetImage(view, a.Handle());
      return;
    case 2:
      ViewSetVisible(view, a.Any());
      return;
    case 3:
      ViewSetRotate(view, a.Any());
      return;
    case 4:
      ViewSetSize(view, a.Coordinate(), a.Coordinate());
      return;
    case 5:
      ViewSetAlpha(view, a.Any());
      return;
    default: {
      // The four locals only give the call somewhere to write; no promise about their values is
      // checked.
      int x = 0, y = 0, width = 0, height = 0;
      ViewSetStats(view, &x, &y, &width, &height);
      return;
    }
  }
}

void CallViewGet(Arguments& a) {
  // One view for all four getters. Their results are dropped, since the point is that any handle
  // is survived.
  const int view = a.Handle();
  (void)ViewGetx(view);
  (void)ViewGety(view);
  (void)ViewGetWidth(view);
  (void)ViewGetHeight(view);
}

void CallTouch(Arguments& a) {
  switch (a.Input().Below(7)) {
    case 0:
      a.Remember(TouchAdd(a.Coordinate(), a.Coordinate(), a.Coordinate(), a.Coordinate(),
                          a.Input().OneIn(8) ? nullptr : OnTouch, a.Any()));
      return;
    case 1: {
      int x = 0, y = 0;
      TouchGetxy(a.Handle(), &x, &y);
      return;
    }
    case 2:
      TouchSetxy(a.Handle(), a.Coordinate(), a.Coordinate());
      return;
    case 3:
      TouchSetVisible(a.Handle(), a.Any());
      return;
    case 4:
      // The view and touch handles are drawn independently, so mismatched and unknown pairs occur.
      ViewSetTouch(a.Handle(), a.Handle());
      return;
    case 5:
      ViewSyncTouch(a.Handle(), a.Coordinate(), a.Coordinate(), a.Coordinate(), a.Coordinate());
      return;
    default:
      ViewSyncTouchVisible(a.Handle(), a.Any());
      return;
  }
}

void CallButton(Arguments& a) {
  // Drawn before the operation is chosen, so it uses up input even when the chosen operation takes
  // no callback. One in eight is null.
  ButtonCallback callback = a.Input().OneIn(8) ? nullptr : OnButton;
  switch (a.Input().Below(4)) {
    case 0:
      a.Remember(ButtonAdd(a.Name(), a.Coordinate(), a.Coordinate(), callback, a.Any()));
      return;
    case 1:
      a.Remember(ButtonAddOnPress(a.Name(), a.Coordinate(), a.Coordinate(), callback, a.Any()));
      return;
    case 2:
      ButtonSetVisible(a.Handle(), a.Any());
      return;
    default:
      ButtonSetxy(a.Handle(), a.Coordinate(), a.Coordinate());
      return;
  }
}

void CallStrings(Arguments& a) {
  // The buffer arrives full of 'x' with no terminator, so each writing case has to produce its
  // own.
  char* destination = a.Buffer();
  switch (a.Input().Below(6)) {
    case 0:
      StrCopy(destination, a.Text());
      break;
    case 1:
      StrCopy(destination, a.Text());
      // The first text may already fill the buffer, leaving the append little or no room.
      StrAppend(destination, a.Text());
      break;
    case 2:
      StrAppend(destination, a.Text());  // onto a buffer without a terminator
      break;
    case 3:
      StrAppend(destination, a.Text(), a.Text());
      break;
    case 4:
      StrCopyLower(destination, a.Text());
      break;
    default: {
      const int length = StrLength(a.Text());
      // Texts can be 130 characters long, yet the reported length may not exceed 100.
      Check(length >= 0 && length <= kStringBuffer);
      // Returns instead of breaking, because nothing was written to the buffer and the check after
      // the switch would fail.
      return;
    }
  }
  // The constant 1 makes the check unconditional.
  CheckTerminated(1, destination);
}

void CallFonts(Arguments& a) {
  switch (a.Input().Below(6)) {
    case 0:
      a.Remember(FontAdd(a.Name()));
      return;
    case 1:
      // The two texts can be held at the same time because RandomText rotates its storage.
      a.Remember(FontAdd(a.Text(), a.Text(), a.FontSize(), a.Any()));
      return;
    case 2:
      a.Remember(FontNativeAdd(a.Text(), a.Text(), a.FontSize(), a.Any()));
      return;
    case 3:
      (void)FontNativeGetFont(a.Handle());
      return;
    case 4:
      (void)FontNativeGetColor(a.Handle());
      return;
    default:
      FontNativeInit();
      return;
  }
}

void CallTexts(Arguments& a) {
  switch (a.Input().Below(9)) {
    case 0:
      a.Remember(TextAdd(a.Coordinate(), a.Coordinate(), a.Text(), a.Handle()));
      return;
    case 1:
      TextSetText(a.Handle(), a.Text());
      return;
    case 2:
      TextSetTextKern(a.Handle(), a.Text(), a.Any());
      return;
    case 3: {
      char* buffer = a.Buffer();
      CheckTerminated(TextGetText(a.Handle(), buffer), buffer);
      return;
    }
    case 4:
      TextSetxy(a.Handle(), a.Coordinate(), a.Coordinate());
      return;
    case 5:
      (void)TextGetx(a.Handle());
      (void)TextGety(a.Handle());
      return;
    case 6:
      TextSetVisible(a.Handle(), a.Any());
      return;
    // Choices 7 and 8 both land here, so colour changes come up in two of nine draws.
    default:
      TextSetColor(a.Handle(), a.Any());
      return;
  }
}

void CallTextWins(Arguments& a) {
  switch (a.Input().Below(9)) {
    case 0:
      a.Remember(TextWinAdd(a.Coordinate(), a.Coordinate(), a.Text(), a.Handle()));
      return;
    case 1:
      TextWinSetText(a.Handle(), a.Text());
      return;
    case 2: {
      char* buffer = a.Buffer();
      CheckTerminated(TextWinGetText(a.Handle(), buffer), buffer);
      return;
    }
    case 3:
      TextWinSetxy(a.Handle(), a.Coordinate(), a.Coordinate());
      return;
    case 4:
      (void)TextWinGetx(a.Handle());
      (void)TextWinGety(a.Handle());
      return;
    case 5:
      TextWinSetVisible(a.Handle(), a.Any());
      return;
    case 6:
      TextWinSetColor(a.Handle(), a.Any());
      return;
    // Drawing likewise takes two of the nine choices.
    default:
      TextWinDraw(a.Handle());
      return;
  }
}

void CallEdits(Arguments& a) {
  switch (a.Input().Below(10)) {
    case 0:
      a.Remember(EditAdd(a.Coordinate(), a.Coordinate(), a.Coordinate()));
      return;
    case 1:
      EditSetText(a.Handle(), a.Text());
      return;
    case 2:
      EditSetLabel(a.Handle(), a.Text());
      return;
    case 3: {
      char* buffer = a.Buffer();
      CheckTerminated(EditGetText(a.Handle(), buffer), buffer);
      return;
    }
    case 4:
      EditSetxy(a.Handle(), a.Coordinate(), a.Coordinate());
      return;
    case 5:
      (void)EditGetx(a.Handle());
      (void)EditGety(a.Handle());
      return;
    case 6:
      EditSetVisible(a.Handle(), a.Any());
      return;
    case 7:
      EditSetFocus(a.Handle(), a.Any());
      return;
    default:
      // The callback is set without a handle, and one time in four it is cleared with null.
      EditSetCallback(a.Input().OneIn(4) ? nullptr : OnEdit);
      return;
  }
}

void CallSounds(Arguments& a) {
  switch (a.Input().Below(7)) {
    case 0:
      a.Remember(SoundAdd(a.Name()));
      return;
    case 1:
      SoundPlay(a.Handle());
      return;
    case 2:
      SoundLoop(a.Handle());
      return;
    case 3:
      a.Remember(MusicAdd(a.Name()));
      return;
    case 4:
      MusicLoop(a.Handle());
      return;
    case 5:
      MusicPlay(a.Handle());
      return;
    default:
      MusicStop();
      return;
  }
}

void CallDocuments(Arguments& a) {
  // Half the counts are small, near the sizes of the prepared documents, and half are spread
  // widely. Both ranges include negative values, and the same number serves as the seek position.
  const int count = a.Input().OneIn(2)
                        ? a.Input().Between(-2, 300)
                        : a.Input().Between(-kDocumentCountLimit, kDocumentCountLimit);
  switch (a.Input().Below(7)) {
    case 0:
      a.Remember(AssetOpen(a.Name()));
      return;
    case 1:
      a.Remember(DocOpen(a.Name()));
      return;
    case 2:
      a.Remember(DocCreate(a.Name()));
      return;
    case 3: {
      // Sized exactly to the count, so an overlong read leaves the allocation. At least one byte
      // keeps data() usable when the count is 0 or less.
      std::vector<unsigned char> buffer(count > 0 ? count : 1);
      const int read = DocRead(a.Handle(), buffer.data(), count);
      // A count of 300 allows 0 to 300 bytes, while a count of -2 allows only 0.
      Check(read >= 0 && read <= (count > 0 ? count : 0));
      return;
    }
    case 4: {
      // Filled with a fixed byte, so what is written does not depend on uninitialised memory.
      std::vector<unsigned char> buffer(count > 0 ? count : 1, 0xA5);
      const int written = DocWrite(a.Handle(), buffer.data(), count);
      Check(written >= 0 && written <= (count > 0 ? count : 0));
      return;
    }
    case 5:
      DocSeek(a.Handle(), count);
      return;
    default:
      DocClose(a.Handle());
      return;
  }
}

using Caller = void (*)(Arguments&);

// Groups of operations, picked alike; each group picks its operation.
constexpr Caller kGroups[] = {CallRandom,  CallDevice,   CallImage, CallViewAdd,  CallViewSet,
                              CallViewSet, CallViewGet,  CallTouch, CallButton,   CallStrings,
                              CallFonts,   CallTexts,    CallTexts, CallTextWins, CallEdits,
                              CallSounds,  CallDocuments};

}  // namespace

// The one entry point for the driver's steps, the application's call-ins and CallBack. The count
// comes from the table itself, so a new group needs only its entry there. CallViewSet and
// CallTexts are listed twice and so get two of the 17 chances each.
void CallOne(Arguments& arguments) {
  constexpr auto kGroupCount = static_cast<std::uint32_t>(sizeof kGroups / sizeof kGroups[0]);
  kGroups[arguments.Input().Below(kGroupCount)](arguments);
}

// The object must outlive its registration, so the caller passes null before destroying it.
void SetCallbackArguments(Arguments* arguments) { g_callbackArguments = arguments; }

}  // namespace callfuzz
