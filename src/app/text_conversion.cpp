#include "text_conversion.h"

#include "message_text.h"

namespace MainF {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ShownOnOneLine(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return FromUtf8(BayesU::EscapedText(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

} // namespace MainF
