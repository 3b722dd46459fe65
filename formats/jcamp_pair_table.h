#pragma once
// The pairs of a JCAMP-DX (XY..XY) table, read in one pass: the commas of its lines without a decimal
// point are read one way for the whole table, as its header states.
#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

#include "formats/resample.h"  // PairList

class MappedText;

namespace jcamp {

// A line of the text: where it starts and its number (from 0).
struct LinePos {
    std::size_t offset = 0;
    long long index = 0;
};

// The first line from `from` on that holds "##", or the end of the text.
LinePos nextLabelLine(std::string_view bytes, LinePos from);

// What the header states of a table.
struct PairHeader {
    long long nPoints = -1;  // -1: the table runs to the next label line
    double firstX = std::numeric_limits<double>::quiet_NaN();
    double lastX = std::numeric_limits<double>::quiet_NaN();
    double xFactor = 1.0, yFactor = 1.0;
};

// Where the pairs of a table go: into the pair lists (xypoints), their y into the values (xydata), or
// nowhere (a table refused whatever its numbers, gone through only for the errors of a short or bad
// table and for where it ends). A y that is no number leaves its place in `gaps`: the place in `xs`
// where the pair would be (the pair is left out), or the place in `values` (holding NaN).
struct PairSink {
    enum class Into { Pairs, Values, Nothing } into;
    PairList& xs;
    PairList& ys;
    std::vector<double>& values;
    std::vector<std::size_t>& gaps;
};

struct PairTableEnd {
    LinePos next;             // where the next block's label scan starts
    bool compressed = false;  // a token of the compressed forms: the table is refused
    bool oneX = false;        // pairs whose x are all one: nothing was stored, no grid can be made
};

// Reads the table from `start`: ##NPOINTS= pairs, several to a line where the file has them, or the
// pairs up to the next label line. Raises the list index error for a table shorter than its count and
// the conversion error for an x that is no number where x is kept (xypoints).
PairTableEnd readPairTable(const MappedText& text, LinePos start, const PairHeader& header, PairSink sink);

}  // namespace jcamp
