#pragma once
// The numbers of JCAMP-DX table lines: the tokens of packed (X++(Y..Y)) lines, read without a list of
// their pieces, and the fields of (XY..XY) lines with the reading of their commas.
#include <cstddef>
#include <string_view>

#include "formats/text_spectra_support.h"  // ScanNumber

namespace jcamp {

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

// The numbers of an (XY..XY) line, one after another: blanks, tabs and ";" separate them, and "," too
// when `commas`.
class PairFields {
public:
    PairFields(std::string_view line, bool commas) : line_(line), commas_(commas) {}
    bool next(std::string_view& field) {
        while (pos_ < line_.size() && separates(line_[pos_])) ++pos_;
        if (pos_ == line_.size()) return false;
        const std::size_t start = pos_;
        while (pos_ < line_.size() && !separates(line_[pos_])) ++pos_;
        field = line_.substr(start, pos_ - start);
        return true;
    }

private:
    bool separates(char c) const {
        return static_cast<unsigned char>(c) <= ' ' || c == ';' || (commas_ && c == ',');
    }
    std::string_view line_;
    bool commas_;
    std::size_t pos_ = 0;
};

// The fields of an (XY..XY) line.
std::size_t countPairFields(std::string_view line, bool commas);

// How an (XY..XY) line's commas read: as separators in a line that holds a "." (its decimal sign) and
// in a line whose commas read as decimal signs would leave an x without its y ("400,12" is x 400 and y
// 12); either way in any other line with commas ("400,3 401,5" is two pairs or one), as the table
// decides once for all its lines.
enum class LineCommas { Separate, Decimal, Either };

LineCommas lineCommas(std::string_view line);

// The reading of the lines whose commas can be read either way, one for the whole table.
enum class TableCommas { Decimal, Separate };

inline bool commasSeparate(LineCommas line, TableCommas table) {
    return line == LineCommas::Separate || (line == LineCommas::Either && table == TableCommas::Separate);
}

// What one reading of an (XY..XY) table gives: its pairs, and the x texts of its first and last pair.
struct PairCount {
    long long pairs = 0;
    std::string_view firstX, lastX;
    // Counts the pairs of a line, its commas separating or not.
    void add(std::string_view line, bool commas);
};

// Whether a reading gives the pairs that the header states: the point count, and the first and last x
// (times the x factor, up to the rounding of the header's digits). False when the header states none.
bool fitsHeader(const PairCount& c, long long nPoints, double firstX, double lastX, double xFactor);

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
