// GridElementType is the colour of a piece or of a filled cell. Gray is the greyed-out look of
// a lost match; the others are piece colours.
#pragma once

namespace Quarn {

enum class GridElementType : int {
    Gray = 0,
    Blue = 1,
    Yellow = 2,
    Red = 3,
    Pink = 4,
    Green = 5,
    Cyan = 6,
    Purple = 7,
    Orange = 8
};

constexpr int kGridElementTypeCount = 9;

constexpr const char* GridElementTypeName(GridElementType t) {
    switch (t) {
        case GridElementType::Gray:
            return "Gray";
        case GridElementType::Blue:
            return "Blue";
        case GridElementType::Yellow:
            return "Yellow";
        case GridElementType::Red:
            return "Red";
        case GridElementType::Pink:
            return "Pink";
        case GridElementType::Green:
            return "Green";
        case GridElementType::Cyan:
            return "Cyan";
        case GridElementType::Purple:
            return "Purple";
        case GridElementType::Orange:
            return "Orange";
    }
    return "Unknown";
}

}  // namespace Quarn
