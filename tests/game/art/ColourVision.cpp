/*
 * Turns sRGB colours into CIELAB as a given kind of eye would see them, then measures how far
 * apart they look. Seen linearises the channels, applies the vision's matrix and converts to Lab;
 * PairDistances does this for a list of colours and hands each pair to Ciede2000; MarkdownTable
 * repeats that for each entry of Visions and writes the distances out. The only state is the
 * constant list of visions, built on first use, so the functions can be called in any order.
 */
#include "game/art/ColourVision.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace colour_vision {

namespace {

constexpr double kPi = std::numbers::pi;
double Radians(double degrees) { return degrees * kPi / 180; }
double Degrees(double radians) { return radians * 180 / kPi; }
double Pow7(double x) { return x * x * x * x * x * x * x; }

// The hue angle in degrees, 0 to 360; a neutral colour's is 0.
double Hue(double b, double a) {
    // Settled before atan2, which has no direction to give here and would turn a negative zero in
    // a into 180.
    if (a == 0 && b == 0) return 0;
    double h = Degrees(std::atan2(b, a));
    // atan2 answers from -180 to 180, so the lower half moves up a turn: a = 0, b = -1 gives -90,
    // returned as 270.
    return h < 0 ? h + 360 : h;
}

double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

}  // namespace

const std::vector<Vision>& Visions() {
    // Each matrix row weighs the linear red, green and blue that make one seen channel. Normal
    // vision keeps a zero matrix, which Seen never reads because simulated is false. Callers pick
    // a vision by its position, so the order must hold.
    static const std::vector<Vision> visions{
        {"normal", false, {}},
        {"protanopia",
         true,
         {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
        {"deuteranopia",
         true,
         {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
        {"tritanopia",
         true,
         {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
    };
    return visions;
}

// A straight line near black and a power curve above it; at 0.04045 both give about 0.0031. An
// input of 0.5 becomes about 0.214.
double SrgbToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Lab LabOfLinear(const Rgb& v) {
    // sRGB primaries to XYZ, then CIELAB against the D65 white.
    const double x = 0.4124564 * v[0] + 0.3575761 * v[1] + 0.1804375 * v[2];
    const double y = 0.2126729 * v[0] + 0.7151522 * v[1] + 0.0721750 * v[2];
    const double z = 0.0193339 * v[0] + 0.1191920 * v[1] + 0.9503041 * v[2];
    auto f = [](double t) {
        // The linear branch keeps the slope finite near black. Both branches meet at kEpsilon: the
        // cube root gives 6/29, and (8 + 16) / 116 is the same.
        constexpr double kEpsilon = 216.0 / 24389, kKappa = 24389.0 / 27;
        return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16) / 116;
    };
    // Dividing by the white's own XYZ makes all three values 1 for white, hence L = 100 and a = b
    // = 0.
    const double fx = f(x / 0.95047), fy = f(y / 1.0), fz = f(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

Lab Seen(const engine::Color& colour, const Vision& vision) {
    Rgb linear{SrgbToLinear(colour.r), SrgbToLinear(colour.g), SrgbToLinear(colour.b)};
    if (vision.simulated) {
        // Kept apart from linear because each row needs the unchanged input. Pure blue under
        // protanopia gives a red of -0.204868, which the clamp raises to 0.
        Rgb seen{};
        for (size_t i = 0; i < 3; ++i)
            seen[i] = Clamp01(vision.m[i][0] * linear[0] + vision.m[i][1] * linear[1] + vision.m[i][2] * linear[2]);
        linear = seen;
    }
    return LabOfLinear(linear);
}

double Ciede2000(const Lab& x, const Lab& y) {
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cMean7 = Pow7((c1 + c2) / 2);
    // Stretches the a axis for dull colours: g is 0.5 at zero chroma and nears 0 for vivid ones.
    // It is worked out from the mean chroma, so both colours get the same factor.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + Pow7(25))));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double c1p = std::hypot(a1, x.b), c2p = std::hypot(a2, y.b);
    const double h1 = Hue(x.b, a1), h2 = Hue(y.b, a2);
    const bool neutral = c1p * c2p == 0;

    const double dL = y.L - x.L, dC = c2p - c1p;
    double dh = 0;
    if (!neutral) {
        // Takes the short way round the circle: from 350 to 10 the raw difference is -340, which
        // becomes 20.
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));

    const double lMean = (x.L + y.L) / 2, cMean = (c1p + c2p) / 2;
    // The plain sum stands when a colour is neutral: its hue is 0, so the sum is the other
    // colour's hue.
    double hMean = h1 + h2;
    // The mean must lie on the shorter arc. Hues 350 and 30 add up to 380 and give 10, not 190;
    // 340 and 10 add up to 350 and give 355.
    if (!neutral) {
        if (std::abs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2;
        else
            hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                     0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double rc = 2 * std::sqrt(Pow7(cMean) / (Pow7(cMean) + Pow7(25)));
    const double l50 = (lMean - 50) * (lMean - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cMean, sh = 1 + 0.015 * cMean * t;
    // Ties chroma and hue differences together for vivid colours near hue 275. It multiplies c * h
    // below, so dC and dH must keep their signs.
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

std::vector<Pair> PairDistances(const std::vector<engine::Color>& colours, const Vision& vision) {
    std::vector<Lab> seen;
    for (const engine::Color& c : colours) seen.push_back(Seen(c, vision));
    std::vector<Pair> pairs;
    // Starting j after i lists each pair once, with first < second: eight colours give 28 pairs.
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j) pairs.push_back({int(i), int(j), Ciede2000(seen[i], seen[j])});
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& p, const Pair& q) { return p.distance < q.distance; });
    return pairs;
}

// Needs a name for each colour at the same index, and at least two colours, since the last row
// reads the front of each pair list.
std::string MarkdownTable(const std::vector<engine::Color>& colours, const std::vector<std::string>& names) {
    const std::vector<Vision>& visions = Visions();
    std::vector<std::vector<Pair>> byVision;
    for (const Vision& v : visions) byVision.push_back(PairDistances(colours, v));
    auto pairName = [&](const Pair& p) { return names[size_t(p.first)] + "–" + names[size_t(p.second)]; };
    auto number = [](double d) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", d);
        return std::string(text);
    };

    std::string out = "| pair |";
    for (const Vision& v : visions) out.append(" ").append(v.name).append(" |");
    out += "\n|---|";
    for (size_t i = 0; i < visions.size(); ++i) out += "---:|";
    out += "\n";
    // Rows in the colours' order; each vision's list is sorted, so look the pair up.
    for (size_t i = 0; i < colours.size(); ++i) {
        for (size_t j = i + 1; j < colours.size(); ++j) {
            out.append("| ").append(pairName({int(i), int(j), 0})).append(" |");
            for (const std::vector<Pair>& pairs : byVision)
                for (const Pair& p : pairs)
                    if (p.first == int(i) && p.second == int(j))
                        out.append(" ").append(number(p.distance)).append(" |");
            out += "\n";
        }
    }
    out += "| **smallest** |";
    for (const std::vector<Pair>& pairs : byVision)
        out.append(" **")
            .append(number(pairs.front().distance))
            .append("** (")
            .append(pairName(pairs.front()))
            .append(") |");
    out += "\n";
    return out;
}

}  // namespace colour_vision
