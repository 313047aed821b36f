// Tessaril embedding interface: how a host program, a test or a tool starts and drives the runtime.
//
// The headless backend has no window: its millisecond clock moves only when the host says so,
// input is injected here, and message boxes are recorded instead of shown.
#pragma once

// The ready command line of an app (what `--help` lists): the device window, or headless runs
// with journals, snapshots and audio capture. An app that links the runtime's ready `main`
// gets it as its entry point; a host with a main of its own may call it. Returns the exit
// status: 0, 1 when an output could not be written or the runtime did not start, 2 for a bad
// command line or journal.
int HostMain(int argc, char** argv);

// Windowed program entry: opens the device window and runs the message loop until it closes.
// With maxFrames above 0 the window closes after that many frames (without AppExit), and a
// screenshot path, when given, receives the application screen as PNG. Returns the exit code.
int HostRunWindowed(int maxFrames, const char* screenshotPath);
// The same in steps, so that a host can look at the screen and state after the loop ends:
// start-up in the window (1 on success), and the message loop until the window closes or
// maxFrames (above 0) frames have run; the host then calls HostShutdown.
int HostStartWindowed(void);
void HostRunWindowLoop(int maxFrames);
// Shows the window zoom times larger (1, 2 or 3), every pixel a zoom x zoom block; pointer
// positions are divided back. Takes effect at the next windowed start; headless ignores it.
// A zoom set here wins over a remembered one.
void HostSetZoom(int zoom);
// Keeps the device window's zoom, place and orientation for the app `app` between windowed
// runs, in $XDG_CONFIG_HOME/<app>/window.conf (by default ~/.config/<app>/window.conf):
// written when the window closes, read at the next windowed start. A remembered place where the
// window would lie off every screen is not taken; the orientation is restored only for an app
// that allows both. A damaged or unwritable file is ignored with one line on stderr. Null or ""
// (the default) reads and writes nothing; headless runs never do.
void HostSetWindowMemory(const char* app);
// Keeps the window above all others (1) or not (0, the default), from the next windowed start.
void HostSetOnTop(int onTop);
// The folder that stands for the executable's folder (its Assets/ and Documents/) at the next
// windowed start; null or "" goes back to the executable's own folder.
void HostSetFolder(const char* folder);
// The assets folder and the documents folder of the next start (windowed or headless, that
// one only), in place of the Assets/ and Documents/ of its folder; null or "" keeps that one.
// The ready command line names them for an installed app.
void HostSetFolders(const char* assets, const char* documents);

// Headless program entry: the same start-up sequence with `folder` standing for the executable's
// folder (its Assets/ and Documents/). Calls AppStart. Returns 1 on success.
int HostStartHeadless(const char* folder);

// n times: advance the virtual clock by 33 ms and run one idle pass of the frame clock.
void HostRunFrames(int n);
// Finer control of the virtual clock: move it without running anything, then run idle passes.
void HostAdvanceClock(int milliseconds);
void HostIdle(void);
// Sets the virtual clock's reading (before or after start), e.g. just below its wrap-around.
void HostSetClock(unsigned int milliseconds);
int HostFrameCount(void);

// Pointer input in window coordinates: kind 1 press, 2 move, 3 release; clicks 2 marks the second
// press of a double click.
void HostMouse(int kind, int x, int y);
void HostMouseClicks(int kind, int x, int y, int clicks);
// One character message with the Shift state.
void HostChar(int code, int shift);

// The application screen of the last frame: BGR rows top-down.
const unsigned char* HostScreen(int* width, int* height, int* stride);
// Writes the application screen as a PNG file. Returns 1 on success.
int HostWriteScreenPng(const char* path);
// The whole window picture (skin with the screen inside), for tools and tests.
const unsigned char* HostWindow(int* width, int* height, int* stride);

// Where diagnostics and message boxes go; the sinks stay until replaced (null restores defaults).
void HostSetDiagnosticSink(void (*sink)(const char* text));
void HostSetMessageBoxSink(void (*sink)(const char* caption, const char* text));

// Captures everything the headless mixer plays from now on into a WAV file (44100 Hz stereo,
// 16-bit), written when capture stops or at shutdown. Returns 1 on success.
int HostAudioCaptureStart(const char* path);
void HostAudioCaptureStop(void);

// The application's own state as one JSON object, for snapshots. The provider returns a
// zero-terminated text that stays valid until its next call. Without a provider the state is "{}".
typedef const char* (*HostStateProvider)(void);
void HostSetStateProvider(HostStateProvider provider);
// The provider's text, or "{}"; valid until the next call.
const char* HostStateJson(void);
// Writes HostStateJson() and a line end to a file. Returns 1 on success.
int HostWriteStateJson(const char* path);

// ---- Input journals and snapshots at frames ----
// A journal is a text file of events, one a line: "FRAME tap X Y", "FRAME press X Y [CLICKS]",
// "FRAME move X Y", "FRAME release X Y", "FRAME char CODE [SHIFT]"; blank lines and text from
// "#" on are ignored. X and Y are window coordinates, as HostMouse takes them. An event
// stamped N is delivered after frame N ran and before frame N+1 (0: before the first frame),
// in the window and headless alike; frames never decrease from line to line.

// Loads a journal to replay (before or after start). Returns 1, or 0 with HostJournalError()
// saying "journal FILE, line N: <what is wrong>".
int HostReplayJournal(const char* path);
const char* HostJournalError(void);
// The frame of the loaded journal's last event; -1 when it has none.
int HostJournalLastFrame(void);
// Adds journal lines (the same format, one or more, separated by line ends) to the events still
// to be delivered, before or while the runtime runs: live input from a tool, entering where a
// replayed journal's events enter. An event stamped with the current frame is delivered at
// once. Returns 1, or 0 with nothing added when a line is bad or stamped before the current
// frame or before an event still waiting; HostJournalError() then says
// "journal text, line N: <what is wrong>".
int HostAddJournal(const char* text);
// Writes every pointer press, release and move (moves only while a button is held) and every
// character message that reaches the runtime from now on to a journal, each line flushed at
// once, stamped with HostFrameCount() at its arrival. Returns 1 on success.
int HostRecordJournal(const char* path);
// Snapshots right after frame N ran, before the events stamped N are delivered (frame 0:
// right after start-up): the application screen as PNG, or HostStateJson() as a file.
void HostScreenshotAt(int frame, const char* path);
void HostStateAt(int frame, const char* path);
// Records frames `from` to `to` (both included, taken as snapshots are) of the application
// screen as an animated GIF: 33 ms a frame, looping, each frame's changed rectangle with its
// own palette, unchanged pixels keeping their colour exactly, identical frames merged. The file
// is whole after every frame it holds, however the program ends.
void HostGifAt(int from, int to, const char* path);
// Writes, to stderr with `program` in front, every snapshot that was not taken because the
// run ended first or that could not be written, and every GIF that does not hold its whole
// range of frames. Returns how many.
int HostReportSnapshotFailures(const char* program);
// Writes the whole window picture (skin with the screen inside) as PNG. Returns 1 on success.
int HostWriteWindowPng(const char* path);

// How full the runtime's tables are, for tests that watch an application for leaks: for each
// table of objects the next handle it would give out (1 + the objects made since start-up; for
// images, 1 + the pictures loaded, the built-in one being handle 0), and the files open now.
typedef struct HostTableSizes {
  int images;
  int views;
  int touches;
  int buttons;
  int fonts;
  int nativeFonts;
  int texts;
  int textRecords;
  int edits;
  int sounds;
  int openDocuments;
} HostTableSizes;
// Fills `sizes`; all zero while the runtime is not running.
void HostGetTableSizes(HostTableSizes* sizes);

// ---- The control channel ----
// A Unix domain socket (mode 0600) through which one client at a time drives the running app:
// one JSON request a line, one JSON answer a line (the requests are listed in `--help`). Input
// requests enter as journal lines stamped with the current frame. Open it after start; a stale
// socket at `path` is replaced, any other file there is refused. Returns 1, or 0 with
// HostControlError() saying why. The windowed message loop serves it on every turn.
int HostControlOpen(const char* path);
const char* HostControlError(void);
// Headless: answers requests (frames run only on "step") until the app ends, "quit" comes, or
// frame maxFrames (above 0) has run.
void HostControlServe(int maxFrames);
// Closes the channel and removes its socket; HostShutdown does it too.
void HostControlClose(void);

// 1 while the runtime runs; 0 before start, after a failed start and after the exit path.
int HostRunning(void);

// The exit steps. Does not call AppExit. Safe after a failed start and after the exit path.
// Also closes a recorded journal and forgets the replayed journal and the snapshots.
void HostShutdown(void);
