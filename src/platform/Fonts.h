#pragma once

// The windows and the register name the fonts as the program always has;
// these substitutions map them to the Ming and Kai faces installed here.
void installFontSubstitutions();
