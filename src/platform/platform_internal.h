// State and helpers shared by the files of the platform layer; nothing outside
// src/platform (and its tests) includes this.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace twp {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The surface: one palette index a pixel.
extern uint8_t Frame[kHeight][kWidth];
// Set by every drawing operation; cleared when the frame is shown.
extern bool Dirty;

// Drawing state.
struct DrawState {
    int color = 0;   // KVsetcolor's argument; pixels get its low 8 bits
    int width = 1;   // 1 or 3
    bool xormode = false;
    int clipL = 0, clipT = 0, clipR = kWidth, clipB = kHeight; // right, bottom exclusive
};
extern DrawState Draw;

// Palette: the colours shown, as 8-bit components (already 4 x intensity mod 256).
struct PaletteState {
    bool made = false;
    int size = 16;
    uint8_t rgb[256][3] = {};
    unsigned version = 0; // bumped on every change, so the window re-reads it
};
extern PaletteState Palette;
uint8_t xor_mask();
void reset_surface();

// Per-primitive pixel writing. A primitive calls begin_primitive() once, then plot() or
// hspan() for every pixel it covers; in XOR mode each pixel flips once per primitive
// even where the parts of the figure overlap.
void begin_primitive();
void plot(int x, int y);
void hspan(int x0, int x1, int y); // inclusive

// Fonts: back to the small one, as at start.
void reset_fonts();

// Off-screen slots.
void reset_slots();

// Backend and system.
extern bool Headless; // backend chosen at KVPinit_system
extern bool SystemOpen;
// Time is virtual (ticks, KVdelay and tests move it): headless, and in a browser while a
// session script replays, so a replay there draws what it draws headless.
extern bool VirtualClock;
[[noreturn]] void fatal(const char *format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void quit_program();
void reset_system_handlers();

// Clock: milliseconds, virtual when headless.
uint32_t now_ms();
void reset_clock();

// Input: one queued line of input (pushed, scripted or from the window).
enum InputKind {
    IN_MOVE,       // pointer motion to x, y
    IN_PRESS,      // left button down (at x, y when has_pos)
    IN_RELEASE,    // left button up
    IN_KEY,        // EV_KEY with code
    IN_OTHER,      // EV_NONE without a position (other keys, other messages)
    IN_TICK,       // the 10 ms tick
    IN_EXPOSE,     // EV_EXPOSE
    IN_UNCOVER,    // the window was uncovered: show the framebuffer again (no event)
    IN_SCREENSHOT, // write the framebuffer to path (no event)
    IN_END         // end of the session
};
struct Input {
    explicit Input(InputKind k = IN_OTHER) : kind(k) {}
    InputKind kind;
    int x = 0, y = 0;
    bool has_pos = false;
    int code = 0;
    int count = 1; // IN_TICK: how many ticks in a row (kept as one entry)
    std::string path;
};
void queue_input(const Input &in); // after the pushed and scripted input
void queue_live(const Input &in);  // input from the window
void uncovered();                  // the window was uncovered: the frame is shown again
void reset_events();
// The times of inputs taken and frames shown, when the benchmark asks for them
// (frame_times.cpp).
void note_input_taken(const Input &in);
void note_frame_shown();
// Applies one input to the current event record (only the fields it carries).
void apply_input(const Input &in, KVEvent *cur);

// Keys by name, as every backend reports them: a key that types a character is that
// character (letters in lower case); the others are named here.
enum KeyId {
    KEY_LEFT = 256, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_DELETE, KEY_BACKSPACE, KEY_RETURN,
    KEY_KP_ENTER, KEY_TAB, KEY_ESCAPE, KEY_SHIFT, KEY_CTRL, KEY_ALT, KEY_HOME, KEY_END,
    KEY_PAGEUP, KEY_PAGEDOWN, KEY_INSERT, KEY_F1, KEY_F12 = KEY_F1 + 11,
    KEY_OTHER // any other key without a character
};
// Key translation shared by the backends and the scripts: key is a KeyId (or a
// character), ctrl whether Control is held. Returns the key code of the key going down,
// or -1 when the key makes no key event by itself (printable keys come as text; other
// keys give EV_NONE).
int translate_keydown(int key, bool ctrl);
// The KeyId of an SDL key code (the SDL window).
int key_from_sdl(int sym);

// Session scripts: parses text into inputs; on error returns false and sets *error.
// A script delivers at most kMaxScriptInputs inputs (ticks counted one by one) and its
// file holds at most kMaxScriptBytes.
constexpr long kMaxScriptInputs = 1000000;
constexpr long kMaxScriptBytes = 16L * 1024 * 1024;
bool parse_script(const std::string &text, std::vector<Input> *out, std::string *error);
bool load_script_file(const std::string &path, std::string *error);
std::string chosen_script();
void reset_script_choice();

// The window backend: the SDL window (sdl_window.cpp) or the browser's canvas
// (web_window.cpp).
bool window_open(const char *title, std::string *error);
void window_close();
void window_present();
// Moves the window's pending messages to the live input (dropping pointer and key input
// while a script is replaying); sets the expose and close flags.
void window_pump(bool drop_input);
void window_wait(int ms);
// A tick of a replay on the virtual clock: lets the browser have its turn now and then.
void window_yield();
void window_beep();
// Offers a written file to the user (a download in the browser; nothing on the desktop).
void window_offer(const char *path);
// A session script's screenshot was written: the browser hands the canvas to the page.
void window_shot(const char *path);
extern bool ExposePending;
extern bool ClosePending;

// The window's scale (window_scale.cpp). start_scale: the scale to open with, from the one
// requested (0: fit with room to spare). stepped_scale: one step up or down within what
// fits; the new scale (the scale handler told of it), or 0 when there is no such step.
// to_surface: a shown coordinate on the surface.
int start_scale(int usable_wd, int usable_ht);
int stepped_scale(int step, int usable_wd, int usable_ht);
int shown_scale();
int to_surface(int shown);
void reset_window_scale();

// PNG writing of an 8-bit indexed image.
bool write_png_indexed(const std::string &path, const uint8_t *pixels, int width, int height,
                       const uint8_t (*rgb)[3], int colors);
// zlib stream (deflate, fixed codes) of data; exposed for tests.
std::string zlib_compress(const uint8_t *data, size_t n);

}  // namespace twp
