// Tessaril application interface: every runtime operation an application calls, and its call-ins.
//
// Objects are named by small integer handles into fixed tables; 0 as a result means failure.
// Misuse writes one diagnostic line ("Operation - reason\n") and returns 0 with nothing changed.
#pragma once

// ---- Call-ins the application defines -------------------------------------------------------
void AppStart(void);
void AppFrame(void);
void AppExit(void);

// ---- Callback types -----------------------------------------------------------------------------
typedef int (*TouchCallback)(int value, int event, int x, int y);  // event: 1 down, 2 move, 3 up
typedef int (*ButtonCallback)(int value);
typedef int (*OrientationCallback)(int orientation);  // 1 portrait, 2 landscape
typedef int (*EditCallback)(void);

// ---- Shell: diagnostics, device, random numbers -------------------------------------------------
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

int LandscapeSet(void);
int PortraitSet(void);
int AutoRotateInit(int allowed, OrientationCallback callback);
void Vibrate(void);
int LcdStayOn(int on);
int AccelGetx(void);
int AccelGety(void);
int AccelGetz(void);

void RandomSeed(int seed);
void RandomSeedFromFrame(void);
int RandomGet(int range);

// ---- Display: images and views ----------------------------------------------------------------
int ImageAdd(const char* name);
int ImageSetImage(int image, const char* name);
int ImageGetWidth(int image);
int ImageGetHeight(int image);
unsigned char* ImageGetBits(int image);
unsigned char* ImageGetAlpha(int image);

int ViewAdd(int image, int x, int y);
int ViewAddFile(const char* name, int x, int y);
int ViewAddFileTouch(const char* name, int x, int y, TouchCallback callback, int value);
int ViewAddTextWin(int record);
int ViewSetxy(int view, int x, int y);
int ViewSetImage(int view, int image);
int ViewSetVisible(int view, int visible);
int ViewSetRotate(int view, int angle);
int ViewSetSize(int view, int width, int height);
int ViewSetAlpha(int view, int percent);
int ViewGetx(int view);
int ViewGety(int view);
int ViewGetWidth(int view);
int ViewGetHeight(int view);
int ViewSetStats(int view, int* x, int* y, int* width, int* height);

// ---- Touch areas and buttons ------------------------------------------------------------------
int TouchAdd(int x, int y, int width, int height, TouchCallback callback, int value);
int TouchGetxy(int touch, int* x, int* y);
int TouchSetxy(int touch, int x, int y);
int TouchSetVisible(int touch, int visible);
int ViewSetTouch(int view, int touch);
int ViewSyncTouch(int view, int x, int y, int width, int height);
int ViewSyncTouchVisible(int view, int visible);

int ButtonAdd(const char* baseName, int x, int y, ButtonCallback callback, int value);
int ButtonAddOnPress(const char* baseName, int x, int y, ButtonCallback callback, int value);
int ButtonSetVisible(int button, int visible);
int ButtonSetxy(int button, int x, int y);

// ---- Text: strings (100-byte buffers), fonts, texts, native text records, edit fields ----------
// Bytes of every string buffer the runtime keeps or fills, terminator included: at most 99
// characters. Buffers handed to the runtime to fill must hold this many bytes.
inline constexpr int kStringBufferBytes = 100;

void StrCopy(char* destination, const char* source);
void StrAppend(char* destination, const char* source);
void StrAppend(char* destination, const char* first, const char* second);
int StrLength(const char* text);
void StrCopyLower(char* destination, const char* source);

int FontAdd(const char* folder);
int FontAdd(const char* face, const char* style, int size, int colour);
int FontNativeAdd(const char* face, const char* style, int size, int colour);
void* FontNativeGetFont(int index);
int FontNativeGetColor(int index);
void FontNativeInit(void);

int TextAdd(int x, int y, const char* text, int font);
int TextSetText(int text, const char* string);
int TextSetTextKern(int text, const char* string, int spacing);
int TextGetText(int text, char* destination);
int TextSetxy(int text, int x, int y);
int TextGetx(int text);
int TextGety(int text);
int TextSetVisible(int text, int visible);
int TextSetColor(int text, int colour);

int TextWinAdd(int x, int y, const char* string, int nativeFont);
int TextWinSetText(int record, const char* string);
int TextWinGetText(int record, char* destination);
int TextWinSetxy(int record, int x, int y);
int TextWinGetx(int record);
int TextWinGety(int record);
int TextWinSetVisible(int record, int visible);
int TextWinSetColor(int record, int colour);
void TextWinDraw(int record);

int EditAdd(int x, int y, int width);
int EditSetText(int edit, const char* string);
int EditSetLabel(int edit, const char* string);
int EditGetText(int edit, char* destination);
int EditSetxy(int edit, int x, int y);
int EditGetx(int edit);
int EditGety(int edit);
int EditSetVisible(int edit, int visible);
int EditSetFocus(int edit, int focus);
int EditSetCallback(EditCallback callback);

// ---- Sound: effects and music -----------------------------------------------------------------
int SoundAdd(const char* name);
int SoundPlay(int sound);
int SoundLoop(int sound);
void SoundSetVolume(int percent);  // master volume of effects and music, 0 to 100

int MusicAdd(const char* name);
int MusicLoop(int sound);
int MusicPlay(int sound);
int MusicStop(void);

// ---- Document files ---------------------------------------------------------------------------
int AssetOpen(const char* name);
int DocOpen(const char* name);
int DocCreate(const char* name);
int DocRead(int file, void* buffer, int count);
int DocWrite(int file, const void* buffer, int count);
int DocSeek(int file, int offset);
int DocClose(int file);
