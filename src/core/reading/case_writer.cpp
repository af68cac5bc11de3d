/*
 * Turns the parts of a collection file, handed over in file order, into numbered texts,
 * definitions and one row of codes per case, and can count the cases into a tally on the way.
 * Results and definitions must come before the first case, because StartCases fixes the codes, the
 * row width and the tally's layout from them. A usual case is described by its row alone. One that
 * departs from this, by its names, their order or a missing set, becomes general: its assignments
 * are also kept as written, and its counts are made from places_ when it is stored.
 */
#include "case_writer.h"

#include <algorithm>

namespace BayesU {

namespace {

constexpr std::uint32_t kNone = TCompactCollection::None;
// The next set of a case that is not usual: no value set's number, nor None.
constexpr std::uint32_t kGeneral = kNone - 1;

void growTo(std::vector<std::uint32_t>& table, std::uint32_t index, std::uint32_t fill) {
    if (index >= table.size()) {
        table.resize(std::size_t{index} + 1, fill);
    }
}

// Packs both numbers into one key without overlap: set 2 and class 5 give 2 * 2^32 + 5.
std::uint64_t setClassKey(std::uint32_t set, std::uint32_t cls) {
    return (std::uint64_t{set} << 32) | cls;
}

} // namespace

TCaseWriter::TCaseWriter(TCompactCollection& collection) : collection_(collection) {}

void TCaseWriter::CountInto(TCaseTally& tally) {
    tally_ = &tally;
    counting_ = true;
    // When the cases have already started, StartCases will not lay out the tally any more, so it
    // is done here.
    if (collection_.CasesStarted) {
        layOutTally();
    }
}

void TCaseWriter::layOutTally() {
    if (!counting_) {
        return;
    }
    // When the tally cannot be laid out, counting ends but the writing goes on: idle_ takes the
    // Add calls that storeOther still makes, and the places become 0.
    if (!tally_->LayOut(collection_)) {
        tally_ = &idle_;
        counting_ = false;
        return;
    }
    missingPlace_ = tally_->MissingPlace();
    places_.assign(row_.size(), missingPlace_);
}

std::uint32_t TCaseWriter::resultPlace(std::uint32_t code) const {
    // Goes from the code of a spelling to the declared result, so that different spellings of one
    // result are counted in the same place.
    return counting_ ? tally_->ResultPlace(collection_.ResultVariants.Declared[code]) : 0;
}

std::uint32_t TCaseWriter::valuePlace(std::uint32_t set, std::uint32_t code) const {
    if (!counting_) {
        return 0;
    }
    // kNone must be tested first, as it is no index into ValueVariants.
    return set == kNone ? missingPlace_
                        : tally_->ValuePlace(set, collection_.ValueVariants[set].Declared[code]);
}

void TCaseWriter::Result(std::string_view text) {
    const std::uint32_t id = intern(text);
    const std::uint32_t cls = classOf(id);
    growTo(collection_.ResultOfClass, cls, kNone);
    // The first result of a class keeps the class. A later one of the same class still enters
    // Results, but lookups by class lead to the first.
    if (collection_.ResultOfClass[cls] == kNone) {
        collection_.ResultOfClass[cls] = static_cast<std::uint32_t>(collection_.Results.size());
    }
    collection_.Results.push_back(id);
}

void TCaseWriter::Definition(std::string_view nameText, std::string_view valueText) {
    const std::uint32_t name = intern(nameText);
    const std::uint32_t value = intern(valueText);
    const std::uint32_t nameClass = classOf(name);
    growTo(collection_.SetOfClass, nameClass, kNone);
    std::uint32_t set = collection_.SetOfClass[nameClass];
    if (set == kNone) {
        set = static_cast<std::uint32_t>(collection_.Sets.size());
        collection_.SetOfClass[nameClass] = set;
        // The set keeps the spelling of its first definition as its name; Assignment compares
        // against it.
        collection_.Sets.push_back({name, {}});
    }
    std::vector<std::uint32_t>& values = collection_.Sets[set].Values;
    const auto index = static_cast<std::uint32_t>(values.size());
    // insert gives back the index already held for the key, if there is one. For the values A, B,
    // A the third call offers 2 and gets 0, so the repeat is not added.
    if (collection_.ValueOfClass.insert(setClassKey(set, classOf(value)), index) == index) {
        values.push_back(value);
    }
}

void TCaseWriter::StartCases() {
    if (collection_.CasesStarted) {
        return;
    }
    TCompactCollection& c = collection_;
    c.CasesStarted = true;
    // The declared texts take the first codes, so that a usual file's codes say the declared
    // index directly.
    for (const std::uint32_t result : c.Results) {
        // A result declared twice with the same text gets one code only.
        if (c.ResultVariants.Find(result) == nullptr) {
            c.ResultVariants.Add(result, c.DeclaredResultOf(classOf(result)));
        }
    }
    c.ValueVariants.assign(c.Sets.size(), {});
    for (std::size_t s = 0; s < c.Sets.size(); ++s) {
        const std::vector<std::uint32_t>& values = c.Sets[s].Values;
        for (std::uint32_t v = 0; v < values.size(); ++v) {
            c.ValueVariants[s].Add(values[v], v);
        }
    }
    // Column 0 holds the result and column s + 1 the value of set s, hence one more than the sets.
    c.Rows = std::make_shared<TCodeRows>(c.Sets.size() + 1);
    c.Rows->Hold(c.LargestCode());
    layOutTally();
    // Called last, so that the listener finds the codes, the rows and the tally's layout ready.
    if (casesStarted_) {
        casesStarted_();
    }
}

std::uint32_t TCaseWriter::resultCode(std::uint32_t text) {
    TVariants& variants = collection_.ResultVariants;
    if (const std::uint32_t* known = variants.Find(text)) {
        return *known;
    }
    // A spelling not met before gets the next free code, linked to the declared result of its
    // class. Hold tells the rows of the code before a row with it is appended.
    const std::uint32_t code = variants.Add(text, collection_.DeclaredResultOf(classOf(text)));
    collection_.Rows->Hold(code);
    return code;
}

std::uint32_t TCaseWriter::valueCode(std::uint32_t set, std::uint32_t text) {
    TVariants& variants = collection_.ValueVariants[set];
    if (const std::uint32_t* known = variants.Find(text)) {
        return *known;
    }
    const std::uint32_t* declared = collection_.ValueOfClass.find(setClassKey(set, classOf(text)));
    // A value outside the set's definition still gets a code, with kNone as its declared index, so
    // the case can be stored as read.
    const std::uint32_t code = variants.Add(text, declared != nullptr ? *declared : kNone);
    collection_.Rows->Hold(code);
    return code;
}

void TCaseWriter::CaseHeader(std::string_view result, TLineMeaning& meaning) {
    // Must come first: the codes below need the variants and the rows it sets up.
    StartCases();
    meaning = {};
    meaning.Kind = TLineMeaning::TKind::CaseHeader;
    meaning.Value = intern(result);
    meaning.Code = resultCode(meaning.Value);
    meaning.Place = resultPlace(meaning.Code);
    startCase(meaning.Code, meaning.Place);
}

void TCaseWriter::Assignment(std::string_view name, std::string_view value, TLineMeaning& meaning) {
    meaning = {};
    meaning.Kind = TLineMeaning::TKind::Assignment;
    meaning.Name = intern(name);
    meaning.Value = intern(value);
    meaning.NameClass = classOf(meaning.Name);
    meaning.Set = collection_.SetOf(meaning.NameClass);
    // Without a set the code is 0, which is also a real code, so Set has to be looked at before
    // Code.
    meaning.Code = meaning.Set == kNone ? 0 : valueCode(meaning.Set, meaning.Value);
    meaning.Place = valuePlace(meaning.Set, meaning.Code);
    // The definitions are final here, so whether the name is written as first is for good.
    meaning.UsualSet = meaning.Set != kNone && meaning.Name == collection_.Sets[meaning.Set].Name
                           ? meaning.Set
                           : kNone;
    assign(meaning);
}

void TCaseWriter::assignOther(const TLineMeaning& meaning) {
    // Has to precede the writes below, since it resets the columns of the sets not yet reached.
    if (usual_) {
        becomeGeneral();
    }
    if (meaning.Set != kNone) {
        row_[meaning.Set + 1] = meaning.Code;
        places_[meaning.Set + 1] = meaning.Place;
    }
    const std::uint32_t cls = meaning.NameClass;
    // A name repeated in the case replaces the value and keeps the name as first written.
    if (cls < classStamp_.size() && classStamp_[cls] == stamp_) {
        assigns_[classPlace_[cls]].second = meaning.Value;
        return;
    }
    keep(cls, meaning.Name, meaning.Value);
}

void TCaseWriter::keep(std::uint32_t cls, std::uint32_t name, std::uint32_t value) {
    if (cls >= classStamp_.size()) {
        classStamp_.resize(std::size_t{cls} + 1, 0);
        classPlace_.resize(std::size_t{cls} + 1, 0);
    }
    classStamp_[cls] = stamp_;
    classPlace_[cls] = static_cast<std::uint32_t>(assigns_.size());
    assigns_.emplace_back(name, value);
}

void TCaseWriter::becomeGeneral() {
    usual_ = false;
    // The values counted so far are counted again with the case, from its places, when it is
    // stored.
    places_[0] = resultPlace_;
    for (std::uint32_t s = 0; s < nextSet_; ++s) {
        places_[s + 1] = valuePlace(s, row_[s + 1]);
        // Takes back the count made when the value was read; otherwise it would count twice, as
        // storeOther adds the whole case.
        --caseValues_[places_[s + 1]];
    }
    assigns_.clear();
    // A new stamp forgets the names of earlier cases without clearing the table. When it wraps to
    // 0, old stamps could match again, so they are wiped and it restarts at 1, leaving 0 to mean
    // never seen.
    if (++stamp_ == 0) {
        std::fill(classStamp_.begin(), classStamp_.end(), 0);
        stamp_ = 1;
    }
    // With 4 sets and nextSet_ at 2, columns 0 to 2 stay and columns 3 and 4 become missing, so
    // nothing from an earlier case remains in them.
    std::fill(row_.begin() + nextSet_ + 1, row_.end(), TCodeRows::Missing);
    std::fill(places_.begin() + nextSet_ + 1, places_.end(), missingPlace_);
    const TCompactCollection& c = collection_;
    for (std::uint32_t s = 0; s < nextSet_; ++s) {
        // Rebuilds the assignments from the row: the name is the set's own, and the code leads
        // back to the value's exact spelling.
        keep(classOf(c.Sets[s].Name), c.Sets[s].Name, c.ValueVariants[s].Texts[row_[s + 1]]);
    }
    // Comes last, because the loops and fills above still need the old nextSet_.
    nextSet_ = kGeneral;
}

void TCaseWriter::storeOther() {
    TCompactCollection& c = collection_;
    // Taken before Append, so it is the number of the row this case is about to get.
    const std::size_t index = c.Rows->Count();
    if (usual_) {
        // Fewer value sets than defined: the rest are missing, and the case is kept as written.
        becomeGeneral();
    }
    c.Rows->Append(row_.data());
    tally_->Add(places_.data());
    c.General.Cases.push_back(index);
    c.General.Assigns.insert(c.General.Assigns.end(), assigns_.begin(), assigns_.end());
    // Marks where this case's assignments end and the next general case's begin: with 5 held
    // before and 3 added, 8.
    c.General.Begin.push_back(c.General.Assigns.size());
}

} // namespace BayesU
