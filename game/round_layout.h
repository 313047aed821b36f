// Positions and helpers that the round's files share: the parking spot and the order column.
#pragma once

namespace cakeline {

// Where unused views wait, off the screen.
inline constexpr int kParkedX = -200;
inline constexpr int kParkedY = -200;

// Where a cake base is placed and the line it falls to.
inline constexpr int kCakeStartX = 102;
inline constexpr int kCakeStartY = 133;

// The plug's x on each dispenser; a dispenser's buttons are ignored while the plug's view stands
// there, shown or not.
inline constexpr int kPlugOnBase = 102;
inline constexpr int kPlugOnCream = 241;
inline constexpr int kPlugOnTopping = 360;

// Sets the six order slots' positions (slot 0 larger, at the top).
void PlaceOrderColumn();
// Gives the order column the pictures and sizes of the first six orders.
void DrawOrderColumn();
// DrawOrderColumn, with each slot's views moved into place and shown.
void ShowOrderColumn();

}  // namespace cakeline
