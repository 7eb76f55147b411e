// Colour science for checking the cell palette: sRGB to CIELAB (D65), the CIEDE2000 colour
// difference, and simulated dichromat vision (Machado, Oliveira and Fernandes 2009, full
// severity, applied in linear RGB and clamped back into the display's range). Test code only.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace colour_vision {

struct Lab {
    double L = 0, a = 0, b = 0;
};
using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

struct Vision {
    std::string_view name;
    bool simulated = false;
    Matrix m{};
};

// Normal vision first, then protanopia, deuteranopia and tritanopia.
const std::vector<Vision>& Visions();

double SrgbToLinear(double c);
Lab LabOfLinear(const Rgb& linear);
// How `colour` (sRGB) looks under `vision`, in CIELAB.
Lab Seen(const engine::Color& colour, const Vision& vision);
double Ciede2000(const Lab& x, const Lab& y);

struct Pair {
    int first = 0, second = 0;  // indices into the colours
    double distance = 0;
};
// Every pair of `colours` under `vision`, closest first.
std::vector<Pair> PairDistances(const std::vector<engine::Color>& colours, const Vision& vision);

// The markdown table of every pair's distance under each vision, with a last row holding each
// vision's smallest distance and its pair.
std::string MarkdownTable(const std::vector<engine::Color>& colours, const std::vector<std::string>& names);

}  // namespace colour_vision
