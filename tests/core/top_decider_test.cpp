// The top decider held against exact fractions: random products, products that tie exactly
// (the same factors in another order, or other factors of the same value), products closer
// than the rounding can tell and products just beyond it, and shares on the edge of a tenth.
#include "top_decider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include <gmpxx.h>

namespace BayesU {
namespace {

using Factors = std::vector<TFactor>;

// The contract, with nothing of the decider's: a product is the rational product of its
// factors; the top is every candidate of the largest one above 0; its share is the largest
// over the sum, in tenths of a percent rounded half up.
struct Reference {
    TTopKind Kind = TTopKind::None;
    std::vector<std::uint32_t> Top;
    std::uint64_t Tenths = 0;
};

mpq_class Value(const Factors& factors) {
    mpq_class product = 1;
    for (const TFactor& factor : factors) {
        mpq_class f(mpz_class(static_cast<unsigned long>(factor.Weight)),
                    mpz_class(static_cast<unsigned long>(factor.Divisor)));
        f.canonicalize();
        product *= f;
    }
    return product;
}

Reference ReferenceTop(const std::vector<Factors>& candidates) {
    Reference reference;
    std::vector<mpq_class> values;
    mpq_class highest = 0;
    mpq_class sum = 0;
    for (const Factors& factors : candidates) {
        values.push_back(Value(factors));
        sum += values.back();
        if (values.back() > highest) {
            highest = values.back();
        }
    }
    if (highest == 0) {
        return reference;
    }
    for (std::size_t c = 0; c < values.size(); ++c) {
        if (values[c] == highest) {
            reference.Top.push_back(static_cast<std::uint32_t>(c));
        }
    }
    reference.Kind = reference.Top.size() > 1 ? TTopKind::Tie : TTopKind::Top;
    const mpq_class tenths = (1000 * highest) / sum + mpq_class(1, 2);
    reference.Tenths = mpz_class(tenths.get_num() / tenths.get_den()).get_ui();
    return reference;
}

// Products screened the way the judge forms them: each factor rounded to long double (then to
// double, for double), multiplied in order.
template <class Float> Float Screened(const Factors& factors) {
    Float product = 1;
    for (const TFactor& factor : factors) {
        product *= static_cast<Float>(ScreenFactor(factor));
    }
    return product;
}

template <class Float> std::size_t Roundings(std::size_t factorCount) {
    return (std::is_same_v<Float, double> ? 3 : 2) * factorCount;
}

constexpr std::uint64_t kMostCases = 0xFFFFFFFFu;

// Random candidates with every kind of closeness: a factor w / N is at most 2 (w = r · n with
// a rating up to 2) and, when not 0, at least 1 / N.
class Candidates {
  public:
    explicit Candidates(std::uint64_t seed) : random_(seed) {}

    std::vector<Factors> Make() {
        const std::size_t m = Pick({1, 2, 3, 5, 10, 31, 40});
        const std::size_t count = 1 + random_() % 12;
        std::vector<Factors> candidates;
        while (candidates.size() < count) {
            candidates.push_back(candidates.empty() ? Fresh(m) : Derived(candidates));
        }
        std::shuffle(candidates.begin(), candidates.end(), random_);
        return candidates;
    }

  private:
    std::size_t Pick(std::initializer_list<std::size_t> choices) {
        return *(choices.begin() + static_cast<std::ptrdiff_t>(random_() % choices.size()));
    }

    std::uint64_t Below(std::uint64_t bound) { return random_() % bound; }

    TFactor RandomFactor() {
        const std::uint64_t cases = random_() % 2 == 0 ? 1 + Below(20) : kMostCases - Below(1000);
        std::uint64_t weight = 1 + Below(2 * cases);
        if (Below(20) == 0) {
            weight = 0;
        }
        return {weight, cases};
    }

    Factors Fresh(std::size_t m) {
        Factors factors;
        for (std::size_t f = 0; f < m; ++f) {
            factors.push_back(RandomFactor());
        }
        // Two large equal weights over the largest cases, so that moving one from one to the
        // other changes the product by as little as it can.
        if (m >= 2 && Below(2) == 0) {
            const std::uint64_t x = kMostCases - 1 - Below(1 << 20);
            factors[0] = {x, kMostCases};
            factors[1] = {x, kMostCases};
        }
        return factors;
    }

    Factors Derived(const std::vector<Factors>& before) {
        Factors factors = before[Below(before.size())];
        const std::size_t m = factors.size();
        switch (Below(6)) {
        case 0: // the same factors in another order: an exact tie
            std::shuffle(factors.begin(), factors.end(), random_);
            break;
        case 1: { // the same value in other terms: an exact tie
            TFactor& f = factors[Below(m)];
            if (f.Divisor * 2 <= kMostCases) {
                f = {f.Weight * 2, f.Divisor * 2};
            }
            break;
        }
        case 2: // x · x against (x - d)(x + d'), d' about d: off by as little as d^2 / x^2
            if (m >= 2 && factors[0].Weight > (1u << 22) && factors[1].Divisor == kMostCases) {
                const std::uint64_t d = std::uint64_t{1} << Below(21);
                factors[0].Weight -= d;
                factors[1].Weight = std::min(factors[1].Weight + d + Below(3) - 1, kMostCases);
            }
            break;
        case 3: // a fresh product
            factors = Fresh(m);
            break;
        case 4: // the same factors: the tie that needs no arithmetic
            break;
        default: // one factor's weight one more or less
            if (TFactor& f = factors[Below(m)]; f.Weight > 1 && f.Weight < 2 * f.Divisor) {
                f.Weight = Below(2) == 0 ? f.Weight + 1 : f.Weight - 1;
            }
            break;
        }
        return factors;
    }

    std::mt19937_64 random_;
};

template <class Float>
TTopFound Decide(const TProductScreen<Float>& screen, const std::vector<Factors>& candidates,
                 const std::vector<Float>& screened, std::vector<std::uint32_t>& top) {
    TDecideScratch scratch;
    return FindTop(
        screen, candidates.size(), [&](std::size_t c) { return screened[c]; },
        [&](std::size_t c, Factors& into) { into = candidates[c]; }, scratch, top);
}

template <class Float> void ExpectScreenedAsExact(std::uint64_t seed) {
    Candidates random(seed);
    std::size_t exactTops = 0;
    std::size_t screenedTops = 0;
    std::size_t exactCompares = 0;
    std::size_t screenedShares = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::vector<Factors> candidates = random.Make();
        const std::size_t m = candidates.front().size();
        if (std::is_same_v<Float, double> && m > 31) {
            continue; // beyond double's range
        }
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << m << " factors");
        const Reference reference = ReferenceTop(candidates);
        const TProductScreen<Float> screen(Roundings<Float>(m));
        std::vector<Float> screened;
        Float sum = 0;
        for (const Factors& factors : candidates) {
            screened.push_back(Screened<Float>(factors));
            sum += screened.back();
        }

        std::vector<std::uint32_t> top;
        const TTopFound found = Decide(screen, candidates, screened, top);
        ASSERT_EQ(found.Kind, reference.Kind);
        ASSERT_EQ(top, reference.Top);
        (found.Exact ? exactTops : screenedTops) += 1;

        // Without the screen every product above 0 is compared exactly, to the same top.
        std::vector<Float> positive;
        for (const Factors& factors : candidates) {
            positive.push_back(Value(factors) > 0 ? 1 : 0);
        }
        std::vector<std::uint32_t> exactTop;
        const TTopFound unscreened =
            Decide(TProductScreen<Float>::Off(), candidates, positive, exactTop);
        ASSERT_EQ(unscreened.Kind, reference.Kind);
        ASSERT_EQ(exactTop, reference.Top);

        if (reference.Kind != TTopKind::None) {
            if (const auto tenths =
                    screen.ShareTenths(screened[top.front()], sum, candidates.size())) {
                ASSERT_EQ(*tenths, reference.Tenths);
                ++screenedShares;
            }
        }

        TDecideScratch scratch;
        for (std::size_t a = 0; a < candidates.size(); ++a) {
            const std::size_t b = (a + 1) % candidates.size();
            bool exact = false;
            const int order = Compare(
                screen, screened[a], screened[b], [&](Factors& into) { into = candidates[a]; },
                [&](Factors& into) { into = candidates[b]; }, scratch, exact);
            const int expected = cmp(Value(candidates[a]), Value(candidates[b]));
            ASSERT_EQ(order, (expected > 0) - (expected < 0)) << a << " against " << b;
            exactCompares += exact ? 1 : 0;
        }
    }
    // The rounds reach both sides of the screen's edge.
    EXPECT_GT(exactTops, 100u);
    EXPECT_GT(screenedTops, 100u);
    EXPECT_GT(exactCompares, 100u);
    EXPECT_GT(screenedShares, 100u);
}

TEST(TopDecider, DecidesAsExactFractionsInDouble) {
    ExpectScreenedAsExact<double>(27);
}

TEST(TopDecider, DecidesAsExactFractionsInLongDouble) {
    ExpectScreenedAsExact<long double>(28);
}

// Shares exactly on the edge of a tenth, (2j + 1) / 2000 of the sum: the screen must leave
// every one of them to the exact fractions, whose half rounds up.
TEST(TopDecider, LeavesSharesOnTheEdgeOfATenthToExactFractions) {
    std::mt19937_64 random(29);
    for (int round = 0; round < 2000; ++round) {
        const std::uint64_t j = 500 + random() % 500;
        const std::uint64_t scale = 1 + random() % 1000;
        // A top of (2j + 1) / 2000 of the sum, the rest in one to three other products.
        std::vector<Factors> candidates{{{(2 * j + 1) * scale, 2000 * scale}}};
        std::uint64_t rest = (2000 - 2 * j - 1) * scale;
        while (rest > 0) {
            const std::uint64_t part = candidates.size() == 3 ? rest : 1 + random() % rest;
            candidates.push_back({{part, 2000 * scale}});
            rest -= part;
        }
        const Reference reference = ReferenceTop(candidates);
        ASSERT_EQ(reference.Tenths, j + 1);
        for (const std::size_t roundings : {std::size_t{2}, std::size_t{3}}) {
            const TProductScreen<double> screen(roundings);
            double sum = 0;
            for (const Factors& factors : candidates) {
                sum += Screened<double>(factors);
            }
            EXPECT_EQ(screen.ShareTenths(Screened<double>(candidates[0]), sum, candidates.size()),
                      std::nullopt)
                << (2 * j + 1) << " / 2000";
        }
    }
}

// A finite Float as the exact fraction it is.
template <class Float> mpq_class ExactOf(Float x) {
    int exponent = 0;
    const long double mantissa = std::frexp(static_cast<long double>(x), &exponent);
    // 64 bits hold the mantissa of a long double, and so of a double.
    const auto whole = static_cast<unsigned long>(std::ldexp(mantissa, 64));
    mpq_class value{mpz_class(whole)};
    if (exponent >= 64) {
        value *= mpq_class(mpz_class(1) << static_cast<mp_bitcnt_t>(exponent - 64));
    } else {
        value /= mpq_class(mpz_class(1) << static_cast<mp_bitcnt_t>(64 - exponent));
    }
    return value;
}

// The least Float at or above an exact value near Guess.
template <class Float> Float AtLeast(const mpq_class& value, Float guess) {
    constexpr Float up = std::numeric_limits<Float>::infinity();
    while (ExactOf(guess) < value) {
        guess = std::nextafter(guess, up);
    }
    while (ExactOf(std::nextafter(guess, -up)) >= value) {
        guess = std::nextafter(guess, -up);
    }
    return guess;
}

// The proof: k roundings leave the screened a and b of two equal products as far apart as
// ((1 + u) / (1 - u))^k. Two screened values that far apart must be left to exact fractions,
// whatever the highest; a slack made smaller than the proof's fails here.
template <class Float> void ExpectTheSlackCoversTheProofsBound(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    const mpq_class u(mpz_class(1), mpz_class(1) << std::numeric_limits<Float>::digits);
    const mpq_class apart = (1 - u) / (1 + u);
    for (const std::size_t k : std::vector<std::size_t>{1, 2, 3, 6, 9, 30, 93, 200}) {
        SCOPED_TRACE(::testing::Message() << k << " roundings");
        mpq_class far = 1;
        for (std::size_t i = 0; i < k; ++i) {
            far *= apart;
        }
        const TProductScreen<Float> screen(k);
        for (int round = 0; round < 200; ++round) {
            // A highest anywhere from 2^-60 to 2, of every mantissa.
            const Float highest =
                std::ldexp(static_cast<Float>(1 + random() % (std::uint64_t{1} << 52)) /
                               static_cast<Float>(std::uint64_t{1} << 52),
                           -static_cast<int>(random() % 60));
            const mpq_class lowest = ExactOf(highest) * far;
            const Float value = AtLeast(lowest, static_cast<Float>(lowest.get_d()));
            ASSERT_TRUE(screen.MayReach(value, highest)) << static_cast<double>(highest);
            ASSERT_EQ(screen.Order(highest, value), 0) << static_cast<double>(highest);
            ASSERT_EQ(screen.Order(value, highest), 0) << static_cast<double>(highest);
        }
    }
}

TEST(TopDecider, LeavesToExactFractionsWhatTheRoundingMayHaveMovedApart) {
    ExpectTheSlackCoversTheProofsBound<double>(30);
    ExpectTheSlackCoversTheProofsBound<long double>(31);
}

TEST(TopDecider, TellsApartWhatTheRoundingCannotAndTiesWhatIsEqual) {
    const std::uint64_t x = 4294896508u;
    const std::uint64_t n = kMostCases;
    struct Case {
        const char* name;
        std::vector<Factors> candidates;
        TTopKind kind;
        std::vector<std::uint32_t> top;
        bool exact;
    };
    const std::vector<Case> cases{
        {"x² above (x - 1)(x + 1) by 1 / N²",
         {{{x - 1, n}, {x + 1, n}}, {{x, n}, {x, n}}},
         TTopKind::Top,
         {1},
         true},
        {"3/7 · 5/7 and 5/7 · 3/7 tie",
         {{{3, 7}, {5, 7}}, {{5, 7}, {3, 7}}, {{1, 7}, {1, 7}}},
         TTopKind::Tie,
         {0, 1},
         true},
        {"1/2 and 2/4 tie", {{{1, 2}}, {{2, 4}}}, TTopKind::Tie, {0, 1}, true},
        {"far apart: the screen decides",
         {{{1, 3}}, {{2, 3}}, {{0, 3}}},
         TTopKind::Top,
         {1},
         false},
        {"every product 0", {{{0, 3}}, {{0, 5}}}, TTopKind::None, {}, false},
        {"no candidate", {}, TTopKind::None, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> screened;
        for (const Factors& factors : c.candidates) {
            screened.push_back(Screened<double>(factors));
        }
        std::vector<std::uint32_t> top;
        const TTopFound found = Decide(TProductScreen<double>(6), c.candidates, screened, top);
        EXPECT_EQ(found.Kind, c.kind);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(found.Exact, c.exact);
    }
}

} // namespace
} // namespace BayesU
