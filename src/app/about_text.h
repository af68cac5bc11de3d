#pragma once

#include <QString>

namespace MainF {

// The about box's text: eleven lines laid out as a comment block, naming the version.
QString AboutText();

} // namespace MainF
