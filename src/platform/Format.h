#pragma once

#include <QString>

// Writes a number with a mask of up to three sections separated by ";": the first for positive
// numbers, the second for negative ones, the third for zero. Within a section:
//   "0"   a digit that is always written;
//   "#"   a digit written only when it is significant;
//   "."   the decimal point;
//   ","   in the integer part: group the integer digits in threes with ",";
//   "\"   makes the next character literal;
// every other character is written as it stands.
// The number is rounded half away from zero at the last digit the section shows, using its
// shortest decimal form (so 2.675 shows as 2.68 with two decimals). Integer digits beyond the
// section's placeholders are all written. The negative section writes the magnitude (it
// supplies its own signs or parentheses); without one, a negative number is written with the
// first section and a leading "-". A number that rounds to zero is written with the zero
// section when there is one, otherwise with the first section and no sign. NaN and the
// infinities are written as "NaN", "INF" and "-INF".
QString Format(double number, const QString& mask);

// Reads the number at the start of a text: leading spaces, an optional sign, digits with an
// optional "." and fraction, an optional exponent ("e" or "E", a sign, digits). Reading stops
// at the first character that does not fit; a text that does not start with a number reads
// as 0. A number beyond the range of a double reads as an infinity.
double Val(const QString& text);
