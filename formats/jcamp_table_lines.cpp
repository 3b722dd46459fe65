#include "formats/jcamp_table_lines.h"

#include <algorithm>
#include <cmath>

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

std::size_t countPairFields(std::string_view line, bool commas) {
    PairFields fields(line, commas);
    std::size_t n = 0;
    for (std::string_view f; fields.next(f);) ++n;
    return n;
}

LineCommas lineCommas(std::string_view line) {
    if (line.find('.') != std::string_view::npos) return LineCommas::Separate;
    if (line.find(',') == std::string_view::npos) return LineCommas::Decimal;
    return countPairFields(line, false) % 2 == 1 ? LineCommas::Separate : LineCommas::Either;
}

void PairCount::add(std::string_view line, bool commas) {
    PairFields fields(line, commas);
    std::size_t k = 0;
    for (std::string_view f; fields.next(f); ++k) {
        if (k % 2 == 1) continue;
        if (pairs++ == 0) firstX = f;
        lastX = f;
    }
}

bool fitsHeader(const PairCount& c, long long nPoints, double firstX, double lastX, double xFactor) {
    auto agrees = [xFactor](std::string_view text, double stated) {
        if (std::isnan(stated)) return true;
        double x = 0.0;
        if (!ParseNumberToken(text, x)) return false;
        x *= xFactor;
        return std::fabs(x - stated) <= 1e-6 * std::max(std::fabs(x), std::fabs(stated));
    };
    if (nPoints < 0 && std::isnan(firstX) && std::isnan(lastX)) return false;
    return (nPoints < 0 || c.pairs == nPoints) && agrees(c.firstX, firstX) && agrees(c.lastX, lastX);
}

}  // namespace jcamp
