#include "text_conversion.h"

#include "message_text.h"

namespace MainF {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FromUtf8Cut(std::string_view text, std::size_t bytes) {
    const std::string_view kept = BayesU::CutAtCharacter(text, bytes);
    QString shown = FromUtf8(kept);
    if (kept.size() < text.size()) {
        shown += QChar(0x2026);
    }
    return shown;
}

QString Cut(const QString& text, qsizetype units) {
    if (text.size() <= units) {
        return text;
    }
    // A surrogate pair is one character: it stays whole or goes whole.
    qsizetype end = units;
    if (end > 0 && text.at(end).isLowSurrogate()) {
        --end;
    }
    return text.left(end) + QChar(0x2026);
}

QString ShownOnOneLine(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QString shown = FromUtf8(BayesU::EscapedText(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
    // A label breaks its line at these as at a line end, which the escapes above let through.
    shown.replace(QChar::LineSeparator, QStringLiteral("\\u2028"));
    shown.replace(QChar::ParagraphSeparator, QStringLiteral("\\u2029"));
    return shown;
}

QString ShownCut(std::string_view text, std::size_t bytes) {
    const std::string_view kept = BayesU::CutAtCharacter(text, bytes);
    QString shown = ShownOnOneLine(FromUtf8(kept));
    if (kept.size() < text.size()) {
        shown += QChar(0x2026);
    }
    return shown;
}

} // namespace MainF
