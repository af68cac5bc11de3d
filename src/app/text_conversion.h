#pragma once

#include <QString>

#include <string_view>

namespace MainF {

// Every text the core gives is UTF-8; this is the one way the window makes it a QString.
QString FromUtf8(std::string_view text);

} // namespace MainF
