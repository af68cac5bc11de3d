#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

namespace MainF {

// Every text the core gives is UTF-8; this is the one way the window makes it a QString.
QString FromUtf8(std::string_view text);

// How much of a text from a file may reach a widget: a cell, a header or a label gets at most
// kShownBytes of it (wider than any screen shows), a tooltip kTipBytes; the rest is cut at a
// character's start and marked with "…". A text of a file can then never make a font metric
// or a layout measure megabytes.
inline constexpr std::size_t kShownBytes = 1000;
inline constexpr std::size_t kTipBytes = 10000;
QString FromUtf8Cut(std::string_view text, std::size_t most = kShownBytes);
// The same for a text already made a QString, counted in UTF-16 units.
QString Cut(const QString& text, qsizetype most = kShownBytes);

// A text, perhaps from a file, for a place that shows one line: control characters and the
// invisible marks that reorder what follows become escapes ("\t", "\u202E"), as in messages.
QString ShownOnOneLine(const QString& text);

} // namespace MainF
