// The colours of the game's look, shared by every picture so the style stays one.
#pragma once

#include "draw.h"

namespace assetgen::palette {

// Ingredient colours, indexed by kind - 1: bases vanilla, chocolate, strawberry, pistachio;
// creams whipped white, chocolate, raspberry, blueberry; toppings cherry, lemon star,
// mint leaf, blueberry candy.
inline const Color kBaseCrumb[4] = {Rgb(0xF7C95B), Rgb(0x8A4B2A), Rgb(0xF27C9A), Rgb(0x9CD35A)};
inline const Color kBaseDark[4] = {Rgb(0xD99A2B), Rgb(0x5C2E17), Rgb(0xC94C70), Rgb(0x6BA533)};
inline const Color kCream[4] = {Rgb(0xFFFDF4), Rgb(0x6B3A1F), Rgb(0xFF8FC8), Rgb(0x6FB7FF)};
inline const Color kCreamShade[4] = {Rgb(0xE8DCC8), Rgb(0x4A2612), Rgb(0xE0609F), Rgb(0x3F87D6)};
inline const Color kToppingMain[4] = {Rgb(0xE8202E), Rgb(0xFFD21F), Rgb(0x2FBF4F), Rgb(0x6A4BD8)};

inline const Color kSkyTop = Rgb(0x7FD4FF);
inline const Color kSkyBottom = Rgb(0xE4F7FF);
inline const Color kWall = Rgb(0xFFE7D1);
inline const Color kWallStripe = Rgb(0xFFD8BC);
inline const Color kPink = Rgb(0xFF6FA8);
inline const Color kPinkDark = Rgb(0xE0437F);
inline const Color kMint = Rgb(0x5FD3B3);
inline const Color kMintDark = Rgb(0x2FA98A);
inline const Color kYellow = Rgb(0xFFD44D);
inline const Color kOrange = Rgb(0xFF9A3C);
inline const Color kBlue = Rgb(0x52A8FF);
inline const Color kBlueDark = Rgb(0x2E74D6);
inline const Color kPurple = Rgb(0x9B6BFF);
inline const Color kRed = Rgb(0xF0434F);
inline const Color kGreen = Rgb(0x4CC85A);
inline const Color kPanel = Rgb(0xFFF6EA);
inline const Color kPanelEdge = Rgb(0xF3C9A6);
inline const Color kChocolate = Rgb(0x6B3A1F);
inline const Color kSteel = Rgb(0xB9C6D3);
inline const Color kSteelDark = Rgb(0x7D8C9C);

}  // namespace assetgen::palette
