/*
 * Writes the score table as text, CSV or JSON from rows worked out on demand, and gives the
 * product text of a single result. ScoreRows collects a result's counts under each chosen value
 * and has BuildScoreRow turn them into factors and a product; it reuses one row, so a reference
 * from Row holds only until the next call. The text form goes through the rows twice, first for
 * the column widths and then for the lines, while CSV and JSON need one pass. ChoicesFit has to be
 * true before the rest is used, because ScoreRows indexes with the choices unchecked.
 */
#include "score_output.h"

#include "text_list.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ScoreCli {

namespace {

using namespace BayesU;

// The rows of the score table, made one at a time from the knowledge base.
class ScoreRows {
  public:
    // Keeps references to the three arguments, so they must outlive the object. The smaller of the
    // two sizes keeps the loops within both lists.
    ScoreRows(const TKnowledgeBase& knowledgeBase, const TChosens& chosens,
              const TScoreModel& model)
        : knowledgeBase_(knowledgeBase), chosens_(chosens), model_(model),
          counts_(std::min(knowledgeBase.Entries.size(), chosens.size()), 0) {
        // Collects the rated value sets in their order in the knowledge base: ratings 1, 0, 2 give
        // positions 0 and 2. The writers take factor f of a row to belong to the f-th of these, so
        // BuildScoreRow has to leave out the unrated ones in the same way.
        for (std::size_t k = 0; k < counts_.size(); ++k) {
            if (chosens[k].Rating > 0) {
                rated_.push_back(k);
            }
        }
    }

    std::size_t Count() const { return knowledgeBase_.Results.size(); }
    bool Prior() const { return model_.Options.Prior; }
    std::uint32_t Cases(std::size_t r) const { return knowledgeBase_.Results[r].Count; }
    std::uint64_t AllCases() const { return model_.AllCases; }
    const TScoreOptions& Options() const { return model_.Options; }
    const std::vector<std::size_t>& Rated() const { return rated_; }
    std::string_view SetName(std::size_t k) const { return knowledgeBase_.Entries[k].Name.view(); }
    std::string_view Name(std::size_t r) const { return knowledgeBase_.Results[r].Name.view(); }

    // Result r's factors and product.
    const TScoreRow& Row(std::size_t r) {
        // Fills a count for each value set, rated or not, since the ratings go to BuildScoreRow
        // with the choices. Nothing carries over from the previous call, so results can be asked
        // for in any order.
        for (std::size_t k = 0; k < counts_.size(); ++k) {
            const TValue& value =
                knowledgeBase_.Entries[k].Values[static_cast<std::size_t>(chosens_[k].ValueIndex)];
            // The count stored under the chosen value for result r. A negative ValueIndex would
            // become a huge position in the cast above, which is why ChoicesFit must come first.
            counts_[k] = value.Results[r].Count;
        }
        BuildScoreRow(knowledgeBase_.Results[r].Count, counts_, chosens_, row_, model_);
        return row_;
    }

  private:
    const TKnowledgeBase& knowledgeBase_;
    const TChosens& chosens_;
    const TScoreModel& model_;
    std::vector<std::uint32_t> counts_;
    std::vector<std::size_t> rated_;
    TScoreRow row_;
};

// Takes rows by non-const reference because Row overwrites the counts and the row inside it.
void WriteText(std::ostream& out, ScoreRows& rows, const OutputStyle& style,
               const SharesColumn* shares) {
    const std::vector<std::size_t>& rated = rows.Rated();
    // The first factor's column, after the result's and the prior's.
    const std::size_t first = rows.Prior() ? 2 : 1;
    // With the prior, two rated value sets and shares, first is 2, the factors take columns 2 and
    // 3, the product is in column 4, the share in column 5, and columns is 6.
    const std::size_t columns = rated.size() + first + 1 + (shares != nullptr ? 1 : 0);
    const std::size_t productColumn = rated.size() + first;
    std::vector<std::string> header{"Result"};
    if (rows.Prior()) {
        header.emplace_back("Prior");
    }
    for (const std::size_t k : rated) {
        header.push_back(Shown(rows.SetName(k), style));
    }
    header.emplace_back("Probability");
    if (shares != nullptr) {
        header.emplace_back("Share");
    }
    // Starting from the headings means that a column is at least as wide as its heading, even when
    // there are no results.
    std::vector<std::size_t> widths;
    for (const std::string& text : header) {
        widths.push_back(DisplayWidth(text));
    }
    // May be called only when shares is not null; both uses below test that first.
    auto shareText = [&](std::size_t r) { return ShareText(shares->shares.Rows[r], "."); };
    // First every width, then the lines; the product texts are kept between the two passes, a
    // few bytes a result where the rows themselves would take a hundred.
    TTextList products;
    for (std::size_t r = 0; r < rows.Count(); ++r) {
        // Measured on the text as Shown returns it, since that is what the second pass prints.
        widths[0] = std::max(widths[0], DisplayWidth(Shown(rows.Name(r), style)));
        const TScoreRow& row = rows.Row(r);
        if (rows.Prior()) {
            widths[1] = std::max(widths[1], DisplayWidth(row.Prior.Text));
        }
        for (std::size_t f = 0; f < row.Factors.size(); ++f) {
            widths[f + first] = std::max(widths[f + first], DisplayWidth(row.Factors[f].Text));
        }
        // Added once per result in order, so the position in the list equals r.
        products.Add(FormatProduct(row.Product, "."));
        widths[productColumn] = std::max(widths[productColumn], DisplayWidth(products[r]));
        if (shares != nullptr) {
            widths[columns - 1] = std::max(widths[columns - 1], DisplayWidth(shareText(r)));
        }
    }
    std::string line;
    // Appends one cell, padded to its column's width. The padding is an unsigned difference, so
    // the text must not be wider than the first pass found, or it would wrap to a huge number. A
    // text of width 4 under "Probability", width 11, gets 7 spaces.
    auto cell = [&](std::size_t column, std::string_view text) {
        if (column > 0) {
            line += "  ";
        }
        line += text;
        line.append(widths[column] - DisplayWidth(text), ' ');
    };
    // Drops the padding after the last cell, writes the line and empties it, so that the next call
    // to cell starts afresh.
    auto endLine = [&] {
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        line += '\n';
        out << line;
        line.clear();
    };
    for (std::size_t column = 0; column < columns; ++column) {
        cell(column, header[column]);
    }
    endLine();
    for (std::size_t r = 0; r < rows.Count() && out; ++r) {
        cell(0, Shown(rows.Name(r), style));
        // Worked out a second time, because the first pass kept only the product texts.
        const TScoreRow& row = rows.Row(r);
        if (rows.Prior()) {
            cell(1, row.Prior.Text);
        }
        for (std::size_t f = 0; f < row.Factors.size(); ++f) {
            cell(f + first, row.Factors[f].Text);
        }
        cell(productColumn, products[r]);
        if (shares != nullptr) {
            cell(columns - 1, shareText(r));
        }
        endLine();
    }
    if (shares != nullptr) {
        out << Shown(shares->verdict, style) << '\n';
    }
}

// The same list of texts serves the header and then each row, so both must add their fields in the
// same order: result, prior, rated value sets, product, share.
void WriteCsv(std::ostream& out, ScoreRows& rows, const OutputStyle& style,
              const SharesColumn* shares) {
    std::vector<std::string> texts{"Result"};
    if (rows.Prior()) {
        texts.emplace_back("Prior");
    }
    for (const std::size_t k : rows.Rated()) {
        texts.push_back(Shown(rows.SetName(k), style));
    }
    texts.emplace_back("Probability");
    if (shares != nullptr) {
        texts.emplace_back("Share");
    }
    std::string record;
    auto write = [&] {
        record.clear();
        // The views are made anew for each record, because refilling texts invalidates the earlier
        // ones.
        AppendCsvRecord(record, std::vector<std::string_view>(texts.begin(), texts.end()));
        out << record;
    };
    write();
    for (std::size_t r = 0; r < rows.Count() && out; ++r) {
        const TScoreRow& row = rows.Row(r);
        texts.clear();
        texts.push_back(Shown(rows.Name(r), style));
        if (rows.Prior()) {
            texts.push_back(row.Prior.Text);
        }
        for (const TScoreCell& factor : row.Factors) {
            texts.push_back(factor.Text);
        }
        texts.push_back(FormatProduct(row.Product, "."));
        if (shares != nullptr) {
            texts.push_back(ShareText(shares->shares.Rows[r], "."));
        }
        write();
    }
}

// Each row is built as a complete object and written before the next is made. Commas go in front
// of an element, so none is left over after the last.
void WriteJson(std::ostream& out, ScoreRows& rows, const OutputStyle& style,
               const SharesColumn* shares) {
    std::string text = "{\n";
    if (shares != nullptr) {
        text += "  \"verdict\": ";
        AppendJsonString(text, shares->verdict, style);
        text += ",\n";
    }
    text += rows.Prior() ? "  \"columns\": [\"Result\", \"Prior\"" : "  \"columns\": [\"Result\"";
    for (const std::size_t k : rows.Rated()) {
        text += ", ";
        AppendJsonString(text, rows.SetName(k), style);
    }
    text += ", \"Probability\"],\n  \"rows\": [";
    out << text;
    for (std::size_t r = 0; r < rows.Count() && out; ++r) {
        const TScoreRow& row = rows.Row(r);
        text = r > 0 ? ",\n    {" : "\n    {";
        text += "\"result\": ";
        AppendJsonString(text, rows.Name(r), style);
        if (rows.Prior()) {
            text += ", \"prior\": {\"text\": ";
            AppendJsonString(text, row.Prior.Text);
            // The plain numbers behind the prior, given besides its formatted text.
            text += ", \"count\": " + std::to_string(rows.Cases(r)) +
                    ", \"cases\": " + std::to_string(rows.AllCases()) + "}";
        }
        text += ", \"factors\": [";
        for (std::size_t f = 0; f < row.Factors.size(); ++f) {
            text += f > 0 ? ", " : "";
            text += "{\"valueSet\": ";
            // Leads from the factor's position back to its value set: with ratings 1, 0, 2, factor
            // 1 belongs to value set 2.
            AppendJsonString(text, rows.SetName(rows.Rated()[f]), style);
            text += ", \"text\": ";
            AppendJsonString(text, row.Factors[f].Text);
            text += ", \"weight\": " + WeightText(row.Factors[f].Weight, rows.Options()) + "}";
        }
        text += "], \"probability\": ";
        AppendJsonString(text, FormatProduct(row.Product, "."));
        // The product appears twice, as the quoted text that the other formats show and as what
        // JsonProduct returns, which is inserted without quotes and so must be valid JSON by
        // itself.
        text += ", \"product\": " + JsonProduct(row.Product);
        if (shares != nullptr) {
            const TShareRow& share = shares->shares.Rows[r];
            text += ", \"share\": ";
            AppendJsonString(text, ShareText(share, "."));
            text += share.Top ? ", \"top\": true" : ", \"top\": false";
        }
        text += "}";
        out << text;
    }
    // With no results the "[" of the rows is still open on its line and is closed there.
    out << (rows.Count() > 0 ? "\n  ]\n}\n" : "]\n}\n");
}

} // namespace

bool ChoicesFit(const TKnowledgeBase& knowledgeBase, const TChosens& chosens) {
    // Having more choices than value sets is accepted; ScoreRows ignores the surplus.
    if (chosens.size() < knowledgeBase.Entries.size()) {
        return false;
    }
    for (std::size_t k = 0; k < knowledgeBase.Entries.size(); ++k) {
        const TEntry& entry = knowledgeBase.Entries[k];
        // The order matters: the sign is tested before the cast and the range before the value is
        // looked up. With three values, 0 to 2 pass while -1 and 3 are refused. The chosen value
        // must also hold a count for each result, since Row reads it at position r.
        if (chosens[k].ValueIndex < 0 ||
            static_cast<std::size_t>(chosens[k].ValueIndex) >= entry.Values.size() ||
            entry.Values[static_cast<std::size_t>(chosens[k].ValueIndex)].Results.size() !=
                knowledgeBase.Results.size()) {
            return false;
        }
    }
    // The loop finds nothing wrong when there are no value sets, but such a knowledge base still
    // doesn't fit.
    return !knowledgeBase.Entries.empty();
}

void WriteScoreTable(std::ostream& out, const TKnowledgeBase& knowledgeBase,
                     const TChosens& chosens, const TScoreModel& model, OutputFormat format,
                     const OutputStyle& style, const SharesColumn* shares) {
    ScoreRows rows(knowledgeBase, chosens, model);
    switch (format) {
    case OutputFormat::Text:
        WriteText(out, rows, style, shares);
        break;
    case OutputFormat::Csv:
        WriteCsv(out, rows, style, shares);
        break;
    case OutputFormat::Json:
        WriteJson(out, rows, style, shares);
        break;
    }
}

// Sets up its own ScoreRows on each call and so goes through the choices again. The result must be
// a valid position, and the choices must fit.
std::string ProductText(const TKnowledgeBase& knowledgeBase, const TChosens& chosens,
                        const TScoreModel& model, std::size_t result) {
    ScoreRows rows(knowledgeBase, chosens, model);
    return FormatProduct(rows.Row(result).Product, ".");
}

} // namespace ScoreCli
