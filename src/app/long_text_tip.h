#pragma once

#include <QString>

class QHelpEvent;
class QWidget;

namespace MainF {

// A tooltip that shows text letter for letter, its spaces and line breaks kept and a long line
// wrapped: tooltips take anything that looks like markup for markup.
QString PlainTip(const QString& text);

// Answers a tooltip request for a text that ends at textRight in a widget that shows it only up
// to visibleRight: the whole text when it is cut there (as much of it as a tooltip can show), then
// the note (what a grid's model says of the cell) on a line of its own; no tooltip when the text
// shows whole and there is no note.
void ShowTipWhenCut(const QHelpEvent& event, QWidget& widget, const QString& text, int textRight,
                    int visibleRight, const QString& note = {});

} // namespace MainF
