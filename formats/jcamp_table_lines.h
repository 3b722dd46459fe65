#pragma once
// The numbers of JCAMP-DX table lines: the tokens of packed (X++(Y..Y)) lines, read without a list of
// their pieces, and the numbers of (XY..XY) lines with the reading of their commas.
#include <cstddef>
#include <limits>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formats/text_spectra_support.h"  // ScanNumber

namespace jcamp {

// A line without its comment: the text before "$$".
inline std::string_view cutComment(std::string_view s) {
    const auto p = s.find("$$");
    return p == std::string_view::npos ? s : s.substr(0, p);
}

// Characters of the compressed table forms (squeezed, difference and duplicate digits).
bool isCompressedToken(std::string_view tok);

// The numbers of a packed data line, one after another: blanks, tabs, and commas followed by a blank,
// a sign or the line end separate them, and a sign starts a new number unless it follows an exponent
// "E" or "e". Taken one at a time, so that a table of one long line costs no list of its pieces.
class PackedTokens {
public:
    explicit PackedTokens(std::string_view line) : line_(line) {}
    bool next(std::string_view& token) {
        std::size_t start = std::string_view::npos;
        for (; pos_ < line_.size(); ++pos_) {
            const char c = line_[pos_];
            bool sep = c == ' ' || c == '\t';
            if (c == ',') {
                const char nx = pos_ + 1 < line_.size() ? line_[pos_ + 1] : ' ';
                sep = nx == ' ' || nx == '+' || nx == '-' || nx == '\t';
            }
            if (sep) {
                if (start != std::string_view::npos) break;
                continue;
            }
            if ((c == '+' || c == '-') && start != std::string_view::npos &&
                !(line_[pos_ - 1] == 'E' || line_[pos_ - 1] == 'e'))
                break;
            if (start == std::string_view::npos) start = pos_;
        }
        if (start == std::string_view::npos) return false;
        token = line_.substr(start, pos_ - start);
        return true;
    }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

// What a look over a packed table's text finds before its values are read, in one quick pass over its
// bytes: the offset of its first line that holds a token of the compressed forms (none: npos), or else
// the offset of the line that ends the table (its label line, or the text's end).
struct PackedLook {
    std::size_t compressed = std::string_view::npos;
    std::size_t end = 0;
};
PackedLook lookOverPackedTable(std::string_view bytes, std::size_t start);

// The x token (first token) of the first and of the last line of a packed table's text that holds a
// token; empty for a table without one.
std::string_view firstPackedX(std::string_view table);
std::string_view lastPackedX(std::string_view table);

// A separator of (XY..XY) numbers at p: a blank, tab or other control character, ";", a comma followed
// by a blank, tab or the line end, and any comma when `commas`.
inline bool separatesPair(const char* p, const char* e, bool commas) {
    const char c = *p;
    if (static_cast<unsigned char>(c) <= ' ' || c == ';') return true;
    return c == ',' && (commas || p + 1 == e || static_cast<unsigned char>(p[1]) <= ' ');
}

// One number field of an (XY..XY) line: its text, and its value where the text is a number (the first
// "." or "," its decimal sign unless commas separate).
struct PairNumber {
    std::string_view text;
    double value = 0.0;
    bool number = false;
};

// The number fields of an (XY..XY) line one after another, each read where it stands.
class PairNumbers {
public:
    PairNumbers(std::string_view line, bool commas)
        : p_(line.data()), e_(line.data() + line.size()), commas_(commas) {}
    bool next(PairNumber& out) {
        while (p_ < e_ && separatesPair(p_, e_, commas_)) ++p_;
        if (p_ == e_) return false;
        const char* q = ScanNumber(p_, e_, out.value, commas_ ? ',' : '\0');
        out.number = q && (q == e_ || separatesPair(q, e_, commas_));
        if (!out.number)
            for (q = p_; q < e_ && !separatesPair(q, e_, commas_);) ++q;
        out.text = std::string_view(p_, static_cast<std::size_t>(q - p_));
        p_ = q;
        return true;
    }

private:
    const char* p_;
    const char* e_;
    bool commas_;
};

// The number fields of an (XY..XY) line.
long long countPairNumbers(std::string_view line, bool commas);

// How an (XY..XY) line's commas can be read. In a line that holds a "." they separate numbers (the "."
// is the decimal sign); so does a comma followed by a blank, a tab or the line end in every line. A line
// without "." whose other commas stand inside its numbers reads either way: "400,3 401,5" is two
// decimal-comma numbers or two whole-number pairs, as the table decides for all its lines.
struct LineCommas {
    bool separate = false;  // every comma separates, whatever the table decides
    bool either = false;    // the table decides
    long long separated = 0;  // of a line that reads either way: its numbers when commas separate
};
LineCommas lineCommas(std::string_view line);

// How a table reads the commas of its lines that read either way: as decimal signs, as separators, or
// each line as its own numbers allow (separators where decimal signs would leave an x without its y).
enum class TableCommas { Decimal, Separate, EachLine };

// Whether the commas of a line separate its numbers under a table's reading.
bool commasSeparate(std::string_view line, LineCommas kind, TableCommas table);

// What one reading of a table gives, up to where it stops: ##NPOINTS= pairs, or the table's end.
struct CommaReading {
    long long pairs = 0;
    bool countAtLineEnd = false;  // ##NPOINTS= pairs reached exactly at the end of a line
    bool loneX = false;           // some line leaves an x without its y
    double firstX = std::numeric_limits<double>::quiet_NaN();  // times the x factor
    double lastX = std::numeric_limits<double>::quiet_NaN();
};

// The reading a table's header supports, its evidence weighed in this order: the reading that gives
// ##NPOINTS= pairs (at a line end, what follows not being part of the table); between readings that
// both do or neither does, the one whose first and last x agree with ##FIRSTX=/##LASTX= (in either
// order, within half a grid step); then the one that leaves no x without its y; then decimal commas.
// `firstX`, `lastX` are NaN where the header states none, `nPoints` -1.
TableCommas decideTableCommas(const CommaReading& decimal, const CommaReading& separate, long long nPoints,
                              double firstX, double lastX);

// Between two numbers of a packed line: blanks, tabs and the commas that separate (those followed by a
// blank, a sign, a tab or the line end). Returns where the next token starts.
inline const char* skipPackedSeparators(const char* p, const char* e) {
    while (p < e) {
        if (*p == ' ' || *p == '\t') {
            ++p;
        } else if (*p == ',' && (p + 1 == e || p[1] == ' ' || p[1] == '+' || p[1] == '-' || p[1] == '\t')) {
            ++p;
        } else {
            break;
        }
    }
    return p;
}

// A number that the tokenizer would take as one whole token and ParseNumberToken would read: it ends at
// the line end, a blank or tab, a separating comma, or a sign. Null for anything else.
inline const char* scanPackedNumber(const char* p, const char* e, double& out) {
    if (p == e) return nullptr;
    const char c = *p;
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return nullptr;
    const char* q = ScanNumber(p, e, out);
    if (!q || q == e || *q == ' ' || *q == '\t' || *q == '+' || *q == '-') return q;
    if (*q == ',' && (q + 1 == e || q[1] == ' ' || q[1] == '+' || q[1] == '-' || q[1] == '\t')) return q;
    return nullptr;
}

}  // namespace jcamp
