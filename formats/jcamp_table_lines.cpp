#include "formats/jcamp_table_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/text_loader.h"

namespace jcamp {

bool isCompressedToken(std::string_view tok) {
    if (tok.empty()) return false;
    if (tok[0] == 'E' || tok[0] == 'e') return true;
    for (char c : tok) {
        if (c == '@' || c == '%') return true;
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (letter && c != 'E' && c != 'e') return true;
    }
    return false;
}

namespace {

bool isDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// A byte that may belong to a label line, a comment or a token of the compressed forms: "#", "$", "@",
// "%", and letters but an exponent's "E" or "e" (one behind a digit or a point).
bool mayBeCandidate(const char* q, const char* begin) {
    const char c = *q;
    if (c == '#' || c == '$' || c == '@' || c == '%') return true;
    const char lower = static_cast<char>(c | 0x20);
    if (lower < 'a' || lower > 'z') return false;
    return lower != 'e' || q == begin || !isDigitOrPoint(q[-1]);
}

// The first such byte in [p, e), or e; bytes from `begin` on may be read behind p.
const char* findCandidate(const char* p, const char* e, const char* begin) {
    if (p < e && p == begin) {
        if (mayBeCandidate(p, begin)) return p;
        ++p;
    }
#if defined(__SSE2__)
    for (; e - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
        const __m128i lower = _mm_or_si128(v, _mm_set1_epi8(0x20));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                             _mm_cmplt_epi8(lower, _mm_set1_epi8('z' + 1)));
        const __m128i exponent = _mm_and_si128(
            _mm_cmpeq_epi8(lower, _mm_set1_epi8('e')),
            _mm_or_si128(_mm_and_si128(_mm_cmpgt_epi8(prev, _mm_set1_epi8('0' - 1)),
                                       _mm_cmplt_epi8(prev, _mm_set1_epi8('9' + 1))),
                         _mm_cmpeq_epi8(prev, _mm_set1_epi8('.'))));
        const __m128i special =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('#')), _mm_cmpeq_epi8(v, _mm_set1_epi8('$'))),
                         _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('@')), _mm_cmpeq_epi8(v, _mm_set1_epi8('%'))));
        const __m128i found = _mm_or_si128(special, _mm_andnot_si128(exponent, letter));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(found));
        if (mask != 0) return p + __builtin_ctz(mask);
    }
#endif
    for (; p < e; ++p)
        if (mayBeCandidate(p, begin)) return p;
    return e;
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

PackedLook lookOverPackedTable(std::string_view bytes, std::size_t start) {
    const char* const data = bytes.data();
    const char* const begin = data + start;
    const char* const e = data + bytes.size();
    for (const char* p = begin; (p = findCandidate(p, e, begin)) < e;) {
        const char* from = p;
        while (from > begin && !isLineEnd(from[-1])) --from;
        const char* to = FindLineEnd(p, e);
        const std::string_view line(from, static_cast<std::size_t>(to - from));
        const auto at = static_cast<std::size_t>(from - data);
        if (line.find("##") != std::string_view::npos) return {std::string_view::npos, at};
        PackedTokens tokens(cutComment(line));
        for (std::string_view token; tokens.next(token);)
            if (isCompressedToken(token)) return {at, 0};
        p = to;
    }
    return {std::string_view::npos, bytes.size()};
}

namespace {

std::string_view firstToken(std::string_view line) {
    PackedTokens tokens(cutComment(line));
    std::string_view token;
    return tokens.next(token) ? token : std::string_view();
}

}  // namespace

std::string_view firstPackedX(std::string_view table) {
    LineCursor lines(table);
    for (std::string_view line; lines.Next(line);)
        if (const std::string_view token = firstToken(line); !token.empty()) return token;
    return {};
}

std::string_view lastPackedX(std::string_view table) {
    std::size_t to = table.size();
    while (to > 0) {
        std::size_t from = to;
        while (from > 0 && !isLineEnd(table[from - 1])) --from;
        if (const std::string_view token = firstToken(table.substr(from, to - from)); !token.empty()) return token;
        to = from > 0 ? from - 1 : 0;
    }
    return {};
}

long long countPairNumbers(std::string_view line, bool commas) {
    const char* p = line.data();
    const char* const e = p + line.size();
    long long n = 0;
    bool inNumber = false;
    for (; p < e; ++p) {
        const bool sep = separatesPair(p, e, commas);
        if (!sep && !inNumber) ++n;
        inNumber = !sep;
    }
    return n;
}

LineCommas lineCommas(std::string_view line) {
    // One pass over the line: whether it holds a ".", whether a comma stands inside a number (one
    // followed by anything but a blank, a tab or the line end), and its numbers when every comma
    // separates (the starts of runs without a separator).
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t n = line.size();
    unsigned dot = 0, inside = 0, before = 1;  // a separator before the line's first character
    long long numbers = 0;
    std::size_t k = 0;
#if defined(__SSE2__)
    for (; k + 16 <= n; k += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        const __m128i comma = _mm_cmpeq_epi8(v, _mm_set1_epi8(','));
        const __m128i blank = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(' ')), v);
        const __m128i sep = _mm_or_si128(_mm_or_si128(blank, comma), _mm_cmpeq_epi8(v, _mm_set1_epi8(';')));
        const unsigned sepMask = static_cast<unsigned>(_mm_movemask_epi8(sep));
        const unsigned commaMask = static_cast<unsigned>(_mm_movemask_epi8(comma));
        unsigned blankMask = static_cast<unsigned>(_mm_movemask_epi8(blank));
        // The byte after the chunk decides its last comma; the line end counts as a blank.
        if (k + 16 == n || p[k + 16] <= ' ') blankMask |= 1u << 16;
        dot |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))));
        inside |= commaMask & ~(blankMask >> 1);
        numbers += __builtin_popcount(~sepMask & ((sepMask << 1) | before) & 0xFFFFu);
        before = (sepMask >> 15) & 1u;
    }
#endif
    for (; k < n; ++k) {
        const unsigned c = p[k];
        const unsigned comma = c == ',';
        const unsigned sep = (c <= ' ') | (c == ';') | comma;
        dot |= c == '.';
        inside |= comma & (k + 1 < n && p[k + 1] > ' ');
        numbers += before & (sep ^ 1u);
        before = sep;
    }
    if (dot) return {true, false, 0};
    if (!inside) return {};
    return {false, true, numbers};
}

bool commasSeparate(std::string_view line, LineCommas kind, TableCommas table) {
    if (!kind.either) return kind.separate;
    if (table == TableCommas::EachLine) return countPairNumbers(line, false) % 2 == 1;
    return table == TableCommas::Separate;
}

namespace {

double gridStep(const CommaReading& r) {
    if (r.pairs < 2) return std::numeric_limits<double>::quiet_NaN();
    return std::fabs(r.lastX - r.firstX) / static_cast<double>(r.pairs - 1);
}

bool endsAgree(const CommaReading& r, double firstX, double lastX, double tolerance) {
    auto near = [tolerance](double x, double stated) {
        return std::isnan(stated) ||
               std::fabs(x - stated) <= tolerance + 1e-9 * std::max(std::fabs(x), std::fabs(stated));
    };
    return (near(r.firstX, firstX) && near(r.lastX, lastX)) || (near(r.firstX, lastX) && near(r.lastX, firstX));
}

}  // namespace

TableCommas decideTableCommas(const CommaReading& decimal, const CommaReading& separate, long long nPoints,
                              double firstX, double lastX) {
    if (nPoints >= 0) {
        const bool d = decimal.pairs == nPoints && decimal.countAtLineEnd;
        const bool s = separate.pairs == nPoints && separate.countAtLineEnd;
        if (d != s) return d ? TableCommas::Decimal : TableCommas::Separate;
    }
    if (!std::isnan(firstX) || !std::isnan(lastX)) {
        // Half the finer of the two readings' grids: a header's rounded ends still agree, the coarser
        // reading's ends do not pass for the finer one's.
        const double dStep = gridStep(decimal), sStep = gridStep(separate);
        double step = std::isfinite(dStep) ? dStep : sStep;
        if (std::isfinite(sStep) && sStep < step) step = sStep;
        const double tolerance = std::isfinite(step) ? step / 2.0 : 0.0;
        const bool d = endsAgree(decimal, firstX, lastX, tolerance);
        const bool s = endsAgree(separate, firstX, lastX, tolerance);
        if (d != s) return d ? TableCommas::Decimal : TableCommas::Separate;
    }
    if (decimal.loneX != separate.loneX) return decimal.loneX ? TableCommas::Separate : TableCommas::Decimal;
    return decimal.loneX ? TableCommas::EachLine : TableCommas::Decimal;
}

}  // namespace jcamp
