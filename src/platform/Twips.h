#pragma once

// Window sizes and places are given in twips: 1440 twips are one logical
// inch, 15 twips one pixel at 96 dpi.
constexpr int twips(int value)
{
    return (value + (value >= 0 ? 7 : -7)) / 15;
}
