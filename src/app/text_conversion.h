#pragma once

#include <QString>

#include <string_view>

namespace MainF {

// Every text the core gives is UTF-8; this is the one way the window makes it a QString.
QString FromUtf8(std::string_view text);

// A text, perhaps from a file, for a place that shows one line: control characters and the
// invisible marks that reorder what follows become escapes ("\t", "\u202E"), as in messages.
QString ShownOnOneLine(const QString& text);

} // namespace MainF
