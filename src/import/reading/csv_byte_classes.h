#pragma once

#include "byte_scanner.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TableImport {

// The bytes where a plain CSV record needs a look: the separator, LF, a quote and any byte
// outside ASCII, so that a field costs a few instructions however long it is.
struct CsvSpecials {
    char Separator = ',';

    bool Is(char c) const noexcept {
        return c == Separator || c == '\n' || c == '"' || static_cast<unsigned char>(c) >= 0x80;
    }
#if defined(__SSE2__)
    __m128i Hits(__m128i sixteen) const noexcept {
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8(Separator)),
                                      _mm_cmpeq_epi8(sixteen, _mm_set1_epi8('\n'))),
                         _mm_cmpeq_epi8(sixteen, _mm_set1_epi8('"')));
        // A byte outside ASCII has its high bit set already.
        return _mm_or_si128(hits, sixteen);
    }
#endif
};

using SpecialBytes = BayesU::ByteScanner<CsvSpecials>;

} // namespace TableImport
