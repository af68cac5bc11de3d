#pragma once

// How a grid cell is coloured and weighted, decided without a painter so the rules can be
// tested as tables. Rows count the header row as row 0, as the grids show it.

#include <cstdint>
#include <optional>

namespace MainF {

// The two system colours the grids use; anything else is a fixed RGB colour.
enum class SystemColour { None, ButtonFace, Window };

struct Rgb {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct CellStyle {
    SystemColour System = SystemColour::Window;
    Rgb Colour; // used when System is None
    bool Bold = false;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

inline constexpr Rgb LightRed{255, 180, 180};
inline constexpr Rgb LightGreen{180, 255, 180};
inline constexpr Rgb LightYellow{255, 255, 180};

// Case number column on the button face, result column light red, both bold.
CellStyle CollectionCellStyle(int column, int columnCount);

// Result names light red and products light green, both bold; a factor of weight 0 below the
// header row light yellow. Weight is empty for cells that carry none.
CellStyle CalculationCellStyle(int column, int row, int columnCount,
                               std::optional<std::int64_t> weight);

} // namespace MainF
