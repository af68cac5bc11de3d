/*
 * Sorts a table by its name and first bytes before a reader sees it. The constructor takes one
 * head from the bytes and runs each check on it: KindOfTable asks WhyNotText first, then looks at
 * the opening characters and the name. The result decides whether a refusal reason is stored or
 * lone CRs are turned into line ends for the readings that follow.
 */
#include "opened_table.h"

#include <algorithm>

namespace TableImport {

namespace {

std::string_view withoutMark(std::string_view head) noexcept {
    if (head.starts_with("\xEF\xBB\xBF")) {
        head.remove_prefix(3);
    }
    return head;
}

bool endsWithArff(std::string_view name) noexcept {
    constexpr std::string_view kArff = ".arff";
    if (name.size() < kArff.size()) {
        return false;
    }
    const std::string_view end = name.substr(name.size() - kArff.size());
    // Only the name's letters are folded, as kArff is already lower case: "T.ARFF" matches.
    return std::equal(end.begin(), end.end(), kArff.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// A control character that no table's text holds; tab, line ends, form feed, the end-of-text
// byte and escape do turn up in text files.
bool isStrayControl(unsigned char c) noexcept {
    return c < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1A &&
           c != 0x1B;
}

} // namespace

std::string WhyNotText(std::string_view head) {
    // Tested before the NUL search, since ASCII letters in UTF-16 carry NUL bytes and would get
    // the less helpful message.
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
        return "it is UTF-16, which is not read: save it as UTF-8";
    }
    const std::size_t nul = head.find('\0');
    if (nul != std::string_view::npos) {
        return "it is no text table: byte " + std::to_string(nul + 1) +
               " is a NUL, as in a program or a picture";
    }
    const auto stray = std::count_if(head.begin(), head.end(), [](char c) {
        return isStrayControl(static_cast<unsigned char>(c));
    });
    // Of 50 bytes, 5 strays refuse the table (5 * 10 >= 50) and 4 do not. Without stray > 0 an
    // empty head would be refused, as 0 >= 0.
    if (stray > 0 && static_cast<std::size_t>(stray) * 10 >= head.size()) {
        return "it is no text table: " + std::to_string(stray) + " of its first " +
               std::to_string(head.size()) + " bytes are control characters";
    }
    return {};
}

bool EndsLinesAtCr(std::string_view head) noexcept {
    return head.find('\r') != std::string_view::npos && head.find('\n') == std::string_view::npos;
}

TTableKind KindOfTable(std::string_view name, std::string_view head) {
    if (!WhyNotText(head).empty()) {
        return TTableKind::NotText;
    }
    std::string_view text = withoutMark(head);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // A head of blanks alone gives npos and becomes empty, so the name decides between ARFF and
    // CSV.
    text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    // Content goes before the name here: "x.arff" beginning with "{" is a Collection.
    if (text.starts_with("{") || text.starts_with("//")) {
        return TTableKind::Collection;
    }
    if (endsWithArff(name) || text.starts_with("%") || text.starts_with("@")) {
        return TTableKind::Arff;
    }
    return TTableKind::Csv;
}

TOpenedTable::TOpenedTable(const TTableSource& source, bool readTwice) : bytes_(source, readTwice) {
    const std::string head = bytes_.Head(kHeadBytes);
    kind_ = KindOfTable(bytes_.Name(), head);
    if (kind_ == TTableKind::NotText) {
        notText_ = TProblem{0, WhyNotText(head)};
    } else if (kind_ != TTableKind::Collection && EndsLinesAtCr(head)) {
        // Set only after Head, which reads through the same conversion and must show the CRs as
        // they stand.
        bytes_.EndLinesAtCr();
    }
}

} // namespace TableImport
