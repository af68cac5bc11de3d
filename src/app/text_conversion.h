#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

namespace MainF {

// Every text the core gives is UTF-8; this is the one way the window makes it a QString.
QString FromUtf8(std::string_view text);

// A text, perhaps from a file, for a place that shows one line: control characters and the
// invisible marks that reorder what follows become escapes ("\t", "\u202E"), as in messages.
QString ShownOnOneLine(const QString& text);

// How much of a text from a file a widget is given: enough for a label, a cell or a header,
// which cut it further to their width, and for a tooltip that shows a name whole. A text of a
// file may be megabytes long, and every metric and layout measures what it is given.
inline constexpr std::size_t kShownBytes = 200;
inline constexpr std::size_t kTipBytes = 4000;

// A text from a file (UTF-8) cut before it reaches a widget: at most Bytes of its bytes, cut at a
// character's start and marked with "…", then shown on one line as ShownOnOneLine shows it.
QString ShownCut(std::string_view text, std::size_t bytes = kShownBytes);
// The same cut for a grid's cell or header, which shows its text as it is (a copy of the cells
// gives what they hold).
QString FromUtf8Cut(std::string_view text, std::size_t bytes = kShownBytes);
// The same for a text already made a QString, counted in UTF-16 units.
QString Cut(const QString& text, qsizetype units = kShownBytes);

} // namespace MainF
