// Every button's released and pressed pictures, and the small controls of the options panel.
#include <cmath>
#include <functional>
#include <string>

#include "button_style.h"
#include "game/asset_names.h"
#include "ingredients.h"
#include "layout.h"
#include "palette.h"
#include "pictures.h"

namespace assetgen {

namespace {

namespace names = cakeline::assets;
using namespace layout;

// Draws the button pictures with cairo and hands them to a PictureSet. MakeButtonPictures is the
// entry point: it goes through menu, help, bar, panel and grid buttons, mostly by way of AddPair,
// which runs one drawing callback twice, first released and then pressed, and stores both results
// under a shared prefix. Callbacks that draw their own icon or label paint the face first and then
// offset that content by kPressDepth when pressed. AddControlPictures works without AddPair
// because its pictures carry complete names.
constexpr double kPi = 3.14159265358979323846;

using FaceDrawer = std::function<void(cairo_t*, bool pressed)>;

// Writes prefix + "1.png" (released) and prefix + "2.png" (pressed).
void AddPair(PictureSet& set, const char* prefix, int w, int h, const FaceDrawer& draw) {
  for (bool pressed : {false, true}) {
    // A new canvas per state keeps the released drawing out of the pressed picture. It is moved
    // into the set below because Canvas cannot be copied.
    Canvas canvas(w, h);
    draw(canvas.cr(), pressed);
    set.Add(std::string(prefix) + (pressed ? names::kPressedSuffix : names::kReleasedSuffix),
            std::move(canvas));
  }
}

// A pair whose face holds just a label: DrawLabelButton receives the pressed flag and deals with
// both states. The lambda captures by reference, which works because AddPair finishes calling it
// before returning, while the arguments are still alive.
void AddLabelPair(PictureSet& set, const char* prefix, int w, int h, const Color& colour,
                  const std::string& label, double font_size) {
  AddPair(set, prefix, w, h, [&](cairo_t* cr, bool pressed) {
    DrawLabelButton(cr, w, h, colour, pressed, label, font_size);
  });
}

// ---- Small icons drawn on button faces, centred at (cx, cy).

void PlayIcon(cairo_t* cr, double cx, double cy, double s) {
  // The tip reaches further from cx than the back edge does: with s = 20 the triangle spans cx - 8
  // to cx + 11.
  cairo_move_to(cr, cx - s * 0.4, cy - s * 0.5);
  cairo_line_to(cr, cx + s * 0.55, cy);
  cairo_line_to(cr, cx - s * 0.4, cy + s * 0.5);
  cairo_close_path(cr);
  FillAndOutline(cr, kWhite, kInk, 1.8);
}

// d mirrors the x offsets around cx, so one set of points serves both directions. With s = 12 and
// right false, the back edge lies at cx + 4.8 and the tip at cx - 6.
void TriangleArrow(cairo_t* cr, double cx, double cy, double s, bool right) {
  const double d = right ? 1 : -1;
  cairo_move_to(cr, cx - d * s * 0.4, cy - s * 0.5);
  cairo_line_to(cr, cx + d * s * 0.5, cy);
  cairo_line_to(cr, cx - d * s * 0.4, cy + s * 0.5);
  cairo_close_path(cr);
  FillAndOutline(cr, kWhite, kInk, 1.5);
}

void TrophyIcon(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx - s * 0.45, cy - s * 0.5);
  cairo_line_to(cr, cx + s * 0.45, cy - s * 0.5);
  cairo_curve_to(cr, cx + s * 0.45, cy, cx + s * 0.2, cy + s * 0.15, cx, cy + s * 0.15);
  cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.15, cx - s * 0.45, cy, cx - s * 0.45, cy - s * 0.5);
  cairo_close_path(cr);
  RoundedRectPath(cr, cx - s * 0.3, cy + s * 0.32, s * 0.6, s * 0.18, 2);
  // The stem runs from cy + 0.1 * s to cy + 0.35 * s, so it overlaps the cup, which ends at 0.15 *
  // s, and the base, which begins at 0.32 * s. The three subpaths turn the same way, so cairo's
  // default winding rule fills the overlaps; a shape drawn in the opposite direction would leave
  // holes there.
  cairo_rectangle(cr, cx - s * 0.07, cy + s * 0.1, s * 0.14, s * 0.25);
  FillAndOutline(cr, palette::kYellow, kInk, 1.8);
}

// A star whose two radii are close together passes for a cog: 8 points alternating between 0.5 * s
// and 0.38 * s give 8 blunt teeth. The hub has to come second because it is painted over the white
// body, not cut out of it.
void GearIcon(cairo_t* cr, double cx, double cy, double s) {
  StarPath(cr, cx, cy, s * 0.5, s * 0.38, 8, 0);
  FillAndOutline(cr, kWhite, kInk, 1.8);
  EllipsePath(cr, cx, cy, s * 0.16, s * 0.16);
  FillAndOutline(cr, palette::kMintDark, kInk, 1.5);
}

void InfoIcon(cairo_t* cr, double cx, double cy, double s) {
  EllipsePath(cr, cx, cy, s * 0.48, s * 0.48);
  FillAndOutline(cr, kWhite, kInk, 1.8);
  TextStyle style;
  style.size = s * 0.75;
  style.fill = palette::kBlueDark;
  // DrawText expects the baseline, not the centre, so y moves down by about half a capital's
  // height: at s = 30 the font size is 22.5 and the baseline lies 8.1 below cy.
  DrawText(cr, "i", cx, cy + s * 0.27, style);
}

// ---- Menu buttons: a colour each, an icon on the left and the label.

void MenuButton(PictureSet& set, const char* prefix, const Color& colour, const std::string& label,
                int icon) {
  AddPair(set, prefix, kMenuButtonW, kMenuButtonH, [&](cairo_t* cr, bool pressed) {
    DrawButtonFace(cr, kMenuButtonW, kMenuButtonH, colour, pressed);
    const double dy = pressed ? kPressDepth : 0;
    // Centring leaves out the bottom four pixels of the button. The label box below uses the same
    // reduced height and the same dy, so icon and text stay level in both states.
    const double cy = (kMenuButtonH - 4) / 2.0 + dy;
    // Code 0 is the cake, 1 the trophy and 2 the gear; other values end up at the info sign, which
    // is how the 3 for the About button works.
    switch (icon) {
      case 0:
        DrawCake(cr, 3, 1, 1, 16, cy - 1, 0.55);
        break;
      case 1:
        TrophyIcon(cr, 32, cy, 30);
        break;
      case 2:
        GearIcon(cr, 32, cy, 32);
        break;
      default:
        InfoIcon(cr, 32, cy, 30);
        break;
    }
    TextStyle style;
    style.size = 22;
    style.outline_width = 2.5;
    // The box starts at x = 50 to clear the icons, which are centred on 32 and about 30 wide, and
    // stops 10 short of the right edge. The label is therefore centred in the space beside the
    // icon, not on the whole button.
    DrawTextInBox(cr, label, 50, dy, kMenuButtonW - 60, kMenuButtonH - 4, style);
  });
}

// ---- The twelve dispenser buttons: a tile in the dispenser's colour showing the ingredient.

void GridButton(PictureSet& set, const char* prefix, int dispenser, int kind) {
  // dispenser indexes this array, so it has to be 0, 1 or 2; the switch below maps those to base,
  // cream and topping.
  const Color tiles[3] = {palette::kYellow, palette::kPink, palette::kMint};
  AddPair(set, prefix, kGridCell, kGridCell, [&](cairo_t* cr, bool pressed) {
    DrawButtonFace(cr, kGridCell, kGridCell, tiles[dispenser], pressed, 10);
    const double dy = pressed ? kPressDepth : 0;
    // A white plate behind the ingredient keeps dark kinds visible on every tile.
    EllipsePath(cr, 25, 24 + dy, 18, 17);
    SetColor(cr, Color{1, 1, 1, 0.75});
    cairo_fill(cr);
    switch (dispenser) {
      case 0:
        // 0.4 is half of the 0.8 passed last, so the offsets step back half a scaled base from the
        // plate's centre at (25, 24 + dy). The x offsets of cream and topping pair 0.42 with 0.84
        // and 0.45 with 0.9 in the same way. Change such a factor and its scale together.
        DrawBase(cr, kind, 25 - kBaseW * 0.4, 24 + dy - kBaseH * 0.4, 0.8);
        break;
      case 1:
        DrawCream(cr, kind, 25 - kCreamW * 0.42, 25 + dy - 31 * 0.84, 0.84);
        break;
      default:
        DrawTopping(cr, kind, 25 - kToppingW * 0.45, 24 + dy - 12 * 0.9 - 1, 0.9);
        break;
    }
  });
}

// ---- Plain control pictures.

void RoundSign(Canvas& canvas, const Color& colour, bool pressed, bool plus) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  // The width serves for both sides, so the canvas has to be square, as it is in both callers.
  DrawButtonFace(cr, w, w, colour, pressed);
  const double cy = (w - 4) / 2.0 + (pressed ? kPressDepth : 0);
  // Measured from the centre, so a bar covers 0.52 of the width, while its thickness stays at 6
  // pixels whatever the button size.
  const double arm = w * 0.26;
  constexpr double kHalf = 3;  // half the bar thickness
  const double cx = w / 2;
  // One outline around the whole sign, so the plus has no seams where its bars cross.
  if (plus) {
    // Corners of the plus as offsets from the centre, clockwise on screen from the top left of the
    // upper arm. Their order matters because neighbours are joined by lines.
    const double pts[12][2] = {{-kHalf, -arm},  {kHalf, -arm},  {kHalf, -kHalf}, {arm, -kHalf},
                               {arm, kHalf},    {kHalf, kHalf}, {kHalf, arm},    {-kHalf, arm},
                               {-kHalf, kHalf}, {-arm, kHalf},  {-arm, -kHalf},  {-kHalf, -kHalf}};
    // Without a current point cairo_line_to acts as a move, so the first corner needs no special
    // case. This relies on no path being left over from the button face.
    for (const auto& p : pts) cairo_line_to(cr, cx + p[0], cy + p[1]);
    cairo_close_path(cr);
  } else {
    cairo_rectangle(cr, cx - arm, cy - kHalf, 2 * arm, 2 * kHalf);
  }
  FillAndOutline(cr, kWhite, kInk, 1.2);
}

// Draws the body first, then either two sound waves or a red cross to its right. The coordinates
// are fixed pixels and do not follow the canvas size, so a smaller icon would need new ones: the
// cross reaches x = 31 plus half its line width.
void SpeakerIcon(Canvas& canvas, bool on) {
  cairo_t* cr = canvas.cr();
  cairo_move_to(cr, 3, 10);
  cairo_line_to(cr, 9, 10);
  cairo_line_to(cr, 17, 3);
  cairo_line_to(cr, 17, 25);
  cairo_line_to(cr, 9, 18);
  cairo_line_to(cr, 3, 18);
  cairo_close_path(cr);
  FillAndOutline(cr, on ? palette::kBlue : palette::kSteelDark, kInk, 2);
  cairo_set_line_width(cr, 2.5);
  if (on) {
    SetColor(cr, palette::kBlueDark);
    // Both arcs run from -45 to 45 degrees around (18, 14), which is the mid height of the body,
    // so the waves open evenly to the right.
    for (double r : {5.0, 10.0}) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, 18, 14, r, -kPi / 4, kPi / 4);
      cairo_stroke(cr);
    }
  } else {
    SetColor(cr, palette::kRed);
    // Overrides the 2.5 set above, which is meant for the waves.
    cairo_set_line_width(cr, 3.5);
    cairo_move_to(cr, 22, 8);
    cairo_line_to(cr, 31, 20);
    cairo_move_to(cr, 31, 8);
    cairo_line_to(cr, 22, 20);
    cairo_stroke(cr);
  }
}

void KnobPicture(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  RoundedRectPath(cr, 2, 2, kKnobW - 4, kKnobH - 4, 7);
  // The last argument keeps the path after the gradient fill, so the same rounded shape can be
  // stroked below. A plain fill would clear it and the outline would vanish.
  FillVertical(cr, 2, kKnobH - 2, Lighter(palette::kPink, 0.3), palette::kPinkDark, true);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  SetColor(cr, Color{1, 1, 1, 0.7});
  // Grip lines, collected in one path and filled together after the loop. Each is 1.5 high and
  // centred on y, so the first covers 9.25 to 10.75.
  for (double y : {10.0, 14.0, 18.0}) {
    cairo_rectangle(cr, 7, y - 0.75, kKnobW - 14, 1.5);
  }
  cairo_fill(cr);
}

// These names are whole, with no released or pressed suffix to append, so the pictures are added
// directly. The volume buttons need four pictures, the knob has one, and the speaker varies by on
// and off instead of by pressed.
void AddControlPictures(PictureSet& set) {
  for (bool plus : {false, true}) {
    for (bool pressed : {false, true}) {
      Canvas canvas(kVolumeButton, kVolumeButton);
      RoundSign(canvas, palette::kBlue, pressed, plus);
      const char* name = plus ? (pressed ? names::kMorePressed : names::kMoreReleased)
                              : (pressed ? names::kLessPressed : names::kLessReleased);
      set.Add(name, std::move(canvas));
    }
  }
  Canvas knob(kKnobW, kKnobH);
  KnobPicture(knob);
  set.Add(names::kVolumeKnob, std::move(knob));
  for (bool on : {true, false}) {
    Canvas icon(kSoundIconW, kSoundIconH);
    SpeakerIcon(icon, on);
    set.Add(on ? names::kSoundOnIcon : names::kSoundOffIcon, std::move(icon));
  }
}

void BarButtons(PictureSet& set) {
  AddPair(set, names::kButtonPause, kBarButtonW, kBarButtonH, [](cairo_t* cr, bool pressed) {
    DrawButtonFace(cr, kBarButtonW, kBarButtonH, palette::kOrange, pressed, 6);
    const double dy = pressed ? kPressDepth : 0;
    // Both bars join one path, covering x from 9 to 12.5 and from 15 to 18.5, and are painted by
    // the single call below.
    for (double x : {9.0, 15.0}) cairo_rectangle(cr, x, 5 + dy, 3.5, 9);
    FillAndOutline(cr, kWhite, kInk, 1);
  });
  AddPair(set, names::kButtonRoundMenu, kBarButtonW, kBarButtonH, [](cairo_t* cr, bool pressed) {
    DrawButtonFace(cr, kBarButtonW, kBarButtonH, palette::kBlue, pressed, 6);
    const double dy = pressed ? kPressDepth : 0;
    for (double y : {5.0, 9.0, 13.0}) cairo_rectangle(cr, 7, y + dy, 12, 2.4);
    FillAndOutline(cr, kWhite, kInk, 0.8);
  });
}

void HelpButtons(PictureSet& set) {
  AddPair(set, names::kButtonHelp, kHelpButtonSize, kHelpButtonSize, [](cairo_t* cr, bool pressed) {
    DrawButtonFace(cr, kHelpButtonSize, kHelpButtonSize, palette::kPurple, pressed);
    TextStyle style;
    style.size = 24;
    style.outline_width = 2.5;
    DrawTextInBox(cr, "?", 0, pressed ? kPressDepth : 0, kHelpButtonSize, kHelpButtonSize - 4,
                  style);
  });
  for (bool next : {false, true}) {
    const char* prefix = next ? names::kButtonHelpNext : names::kButtonHelpPrevious;
    AddPair(set, prefix, kHelpNavW, kHelpNavH, [next](cairo_t* cr, bool pressed) {
      DrawButtonFace(cr, kHelpNavW, kHelpNavH, palette::kBlue, pressed);
      const double dy = pressed ? kPressDepth : 0;
      const double cy = (kHelpNavH - 4) / 2.0 + dy;
      // The arrow sits 14 from the edge it points to and the label box takes the rest. For Next
      // the box runs from 4 to kHelpNavW - 20, just clear of the arrow's back edge at kHelpNavW -
      // 18.8; Previous mirrors this.
      TriangleArrow(cr, next ? kHelpNavW - 14 : 14, cy, 12, next);
      TextStyle style;
      style.size = 14;
      style.outline_width = 1.8;
      DrawTextInBox(cr, next ? "Next" : "Previous", next ? 4 : 20, dy, kHelpNavW - 24,
                    kHelpNavH - 4, style);
    });
  }
  AddLabelPair(set, names::kButtonHelpQuit, kHelpQuitW, kHelpQuitH, palette::kRed, "Back", 14);
}

}  // namespace

void MakeButtonPictures(PictureSet& set) {
  MenuButton(set, names::kButtonNew, palette::kPink, "New game", 0);
  MenuButton(set, names::kButtonHighs, palette::kOrange, "High scores", 1);
  MenuButton(set, names::kButtonOptions, palette::kMint, "Options", 2);
  MenuButton(set, names::kButtonAbout, palette::kBlue, "About", 3);
  HelpButtons(set);
  BarButtons(set);
  for (bool up : {false, true}) {
    AddPair(set, up ? names::kButtonLivesUp : names::kButtonLivesDown, kLivesButton, kLivesButton,
            [up](cairo_t* cr, bool pressed) {
              // RoundSign reads the size from a Canvas, while AddPair passes a bare cairo context.
              // The sign is therefore drawn on a temporary canvas of the same size and copied
              // across at the origin. cairo keeps its own reference to the source surface, so face
              // may be destroyed when the lambda ends.
              Canvas face(kLivesButton, kLivesButton);
              RoundSign(face, palette::kPink, pressed, up);
              cairo_set_source_surface(cr, face.surface(), 0, 0);
              cairo_paint(cr);
            });
  }
  AddLabelPair(set, names::kButtonSound, kSoundButtonW, kSoundButtonH, palette::kOrange, "On/Off",
               16);
  AddPair(set, names::kButtonResume, kResumeW, kResumeH, [](cairo_t* cr, bool pressed) {
    DrawButtonFace(cr, kResumeW, kResumeH, palette::kGreen, pressed);
    const double dy = pressed ? kPressDepth : 0;
    // With size 20 around x = 28 the triangle ends at x = 39, just before the label box that
    // begins at 40.
    PlayIcon(cr, 28, (kResumeH - 4) / 2.0 + dy, 20);
    TextStyle style;
    style.size = 22;
    style.outline_width = 2.5;
    DrawTextInBox(cr, "Resume", 40, dy, kResumeW - 48, kResumeH - 4, style);
  });
  AddLabelPair(set, names::kButtonBack, kBackButtonW, kBackButtonH, palette::kRed, "Menu", 18);
  AddLabelPair(set, names::kButtonContinue, kContinueW, kContinueH, palette::kGreen, "Continue",
               22);
  AddLabelPair(set, names::kButtonResult, kResultButtonW, kResultButtonH, palette::kGreen, "Next",
               18);
  AddLabelPair(set, names::kButtonStart, kStartW, kStartH, palette::kGreen, "Start!", 26);
  AddLabelPair(set, names::kButtonWarningOk, kWarningButtonW, kWarningButtonH, palette::kGreen,
               "OK", 20);
  AddLabelPair(set, names::kButtonGlobal, kScopeButtonW, kScopeButtonH, palette::kBlue, "Global",
               17);
  AddLabelPair(set, names::kButtonLocal, kScopeButtonW, kScopeButtonH, palette::kOrange, "Local",
               17);
  // Four kinds for each of three dispensers: i / 4 is the dispenser and i % 4 + 1 the kind, so i =
  // 6 gives dispenser 1, kind 3. kGridButtons has to list its names in that order, or names and
  // pictures would no longer match.
  for (int i = 0; i < 12; ++i) {
    GridButton(set, names::kGridButtons[static_cast<std::size_t>(i)], i / 4, i % 4 + 1);
  }
  AddControlPictures(set);
}

}  // namespace assetgen
