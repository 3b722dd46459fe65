#include "formats/jcamp_pair_table.h"

#include <optional>

#include "formats/jcamp_table_lines.h"
#include "formats/text_loader.h"
#include "platform/errors.h"

namespace jcamp {

LinePos nextLabelLine(std::string_view bytes, LinePos from) {
    LineCursor c(bytes, from.offset);
    std::string_view line;
    for (;;) {
        const std::size_t at = c.Position();
        if (!c.Next(line)) return {at, from.index};
        if (line.find("##") != std::string_view::npos) return {at, from.index};
        ++from.index;
    }
}

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The x of pair k of a line as a table's reading reads the line; NaN where it is no number.
double xOfPair(std::string_view bytes, LinePos at, long long k, TableCommas table) {
    LineCursor c(bytes, at.offset);
    std::string_view raw;
    if (!c.Next(raw)) return kNaN;
    const std::string_view line = cutComment(raw);
    PairNumbers numbers(line, commasSeparate(line, lineCommas(line), table));
    PairNumber x;
    for (long long skip = 2 * k; skip > 0; --skip)
        if (!numbers.next(x)) return kNaN;
    return numbers.next(x) && x.number ? x.value : kNaN;
}

// The pairs one reading of a table gives, counted line by line from the numbers each line holds, up
// to the header's point count: what the choice of a reading weighs.
class ReadingTally {
public:
    explicit ReadingTally(long long nPoints) : n_(nPoints) {}
    bool done() const { return done_; }

    void addLine(long long numbers, LinePos line) {
        if (done_ || numbers == 0) return;
        const long long pairs = (numbers + 1) / 2;  // the last x of an odd count has no y
        if (!first_) first_ = line;
        last_ = line;
        if (n_ >= 0 && pairs_ + pairs >= n_) {
            lastInLine_ = n_ - pairs_ - 1;
            atLineEnd_ = pairs_ + pairs == n_;
            loneX_ = loneX_ || (atLineEnd_ && numbers % 2 == 1);
            pairs_ = n_;
            done_ = true;
            return;
        }
        lastInLine_ = pairs - 1;
        loneX_ = loneX_ || numbers % 2 == 1;
        pairs_ += pairs;
    }

    // Its first and last x are read from their lines only now, as `table` reads them.
    CommaReading reading(std::string_view bytes, TableCommas table, double xFactor) const {
        CommaReading r;
        r.pairs = pairs_;
        r.countAtLineEnd = atLineEnd_;
        r.loneX = loneX_;
        if (first_) {
            r.firstX = xOfPair(bytes, *first_, 0, table) * xFactor;
            r.lastX = xOfPair(bytes, last_, lastInLine_, table) * xFactor;
        }
        return r;
    }

private:
    long long n_;
    long long pairs_ = 0;
    bool done_ = false, atLineEnd_ = false, loneX_ = false;
    std::optional<LinePos> first_;
    LinePos last_;
    long long lastInLine_ = 0;
};

class PairTableReader {
public:
    PairTableReader(const MappedText& text, const PairHeader& header, PairSink sink)
        : text_(text), bytes_(text.Bytes()), h_(header), sink_(sink) {}

    PairTableEnd read(LinePos start) {
        sparing_ = sink_.into == PairSink::Into::Pairs;
        const Marks entry = marks();
        if (auto end = readLines(start, std::nullopt)) return *end;
        // A second x: the table is read again from its start, its pairs kept.
        restore(entry);
        sparing_ = false;
        return *readLines(start, std::nullopt);
    }

private:
    // What reading a pair met that ends the reading of the table.
    enum class Event { None, Compressed, BadX, Short, SecondX };

    // The lists and counts at a line, to read on from there another way.
    struct Marks {
        std::size_t xs, ys, values, gaps;
        long long read, kept;
        double oneX;
    };
    Marks marks() const {
        return {sink_.xs.size(), sink_.ys.size(), sink_.values.size(), sink_.gaps.size(), read_, kept_, oneX_};
    }
    void restore(const Marks& m) {
        sink_.xs.resize(m.xs);
        sink_.ys.resize(m.ys);
        sink_.values.resize(m.values);
        sink_.gaps.resize(m.gaps);
        read_ = m.read;
        kept_ = m.kept;
        oneX_ = m.oneX;
    }

    Event keep(const PairNumber& x, const PairNumber* y);
    Event readLine(std::string_view line, bool commas, bool countAll, long long& numbers);
    std::optional<PairTableEnd> readLines(LinePos from, std::optional<TableCommas> fixed);
    PairTableEnd raise(Event event, std::string_view badX, LinePos after, long long shortAt) const;

    const MappedText& text_;
    std::string_view bytes_;
    const PairHeader& h_;
    PairSink sink_;
    long long read_ = 0;  // pairs read, of the point count
    // While every pair kept has one x, xypoints store none of them: such a table gives no grid, and
    // would cost its lists for nothing. A second x reads the table again, storing.
    bool sparing_ = false;
    long long kept_ = 0;
    double oneX_ = 0.0;
    std::string_view badX_;
};

PairTableReader::Event PairTableReader::keep(const PairNumber& x, const PairNumber* y) {
    const bool yOk = y && y->number;
    // The compressed forms' digit letters are not read as numbers.
    if ((!x.number && isCompressedToken(x.text)) || (y && !y->number && isCompressedToken(y->text)))
        return Event::Compressed;
    switch (sink_.into) {
    case PairSink::Into::Nothing:
        return Event::None;
    case PairSink::Into::Pairs:
        if (!x.number) {
            badX_ = x.text;
            return Event::BadX;
        }
        if (!yOk) {
            sink_.gaps.push_back(sparing_ ? static_cast<std::size_t>(kept_) : sink_.xs.size());
            return Event::None;
        }
        if (sparing_) {
            if (kept_ > 0 && x.value != oneX_) return Event::SecondX;
            oneX_ = x.value;
            ++kept_;
            return Event::None;
        }
        sink_.xs.push_back(x.value * h_.xFactor);
        sink_.ys.push_back(y->value * h_.yFactor);
        return Event::None;
    case PairSink::Into::Values:
        if (!yOk) {
            sink_.gaps.push_back(sink_.values.size());
            sink_.values.push_back(kNaN);
        } else {
            sink_.values.push_back(y->value * h_.yFactor);
        }
        return Event::None;
    }
    return Event::None;
}

// The pairs of a line, its commas separating or not, up to the point count; `numbers` becomes the
// count of number fields read, of the whole line when `countAll`.
PairTableReader::Event PairTableReader::readLine(std::string_view line, bool commas, bool countAll,
                                                 long long& numbers) {
    PairNumbers fields(line, commas);
    PairNumber x, y;
    numbers = 0;
    for (; fields.next(x);) {
        const bool haveY = fields.next(y);
        numbers += haveY ? 2 : 1;
        if (h_.nPoints >= 0 && read_ >= h_.nPoints) {
            if (!countAll) break;
            continue;
        }
        ++read_;
        if (const Event e = keep(x, haveY ? &y : nullptr); e != Event::None) return e;
    }
    return Event::None;
}

PairTableEnd PairTableReader::raise(Event event, std::string_view badX, LinePos after, long long shortAt) const {
    if (event == Event::BadX) ReadNumberToken(text_.Utf8(badX));  // raises the conversion error
    if (event == Event::Short) throw vx::ListIndexError(shortAt);
    return {nextLabelLine(bytes_, after), true, false};  // compressed
}

// Reads the lines from `from`, the commas of lines that read either way as `fixed`. Without one, those
// lines are read with decimal commas while both readings are counted from the table's start; at the
// end the header decides, and where it chooses another reading the lines from the first such line are
// read again that way. What would end the decimal reading (an error, a compressed token) waits for
// that decision. Nothing when the table must be read again from its start (a second x).
std::optional<PairTableEnd> PairTableReader::readLines(LinePos from, std::optional<TableCommas> fixed) {
    const long long n = h_.nPoints;
    LineCursor lines(bytes_, from.offset);
    long long i = from.index;
    ReadingTally decimal(n), separate(n);
    bool deciding = false;
    LinePos eitherLine;
    Marks atEither{};
    Event waiting = Event::None;  // what ended the decimal reading, raised if the table reads so
    std::string_view waitingX;
    LinePos waitingAfter;
    long long shortAt = 0;
    LinePos end;
    for (;; ++i) {
        const std::size_t at = lines.Position();
        std::string_view raw;
        if (!lines.Next(raw) || raw.find("##") != std::string_view::npos) {
            end = {at, i};
            if (n < 0) break;
            if (!deciding) throw vx::ListIndexError(i);
            if (waiting == Event::None && read_ < n) {
                waiting = Event::Short;
                shortAt = i;
            }
            break;
        }
        const std::string_view line = cutComment(raw);
        const LineCommas kind = lineCommas(line);
        if (kind.either && !fixed && !deciding) {
            deciding = true;
            eitherLine = {at, i};
            atEither = marks();
        }
        const bool commas = fixed ? commasSeparate(line, kind, *fixed) : kind.separate;
        long long numbers = 0;
        if (waiting == Event::None) {
            const Event e = readLine(line, commas, deciding, numbers);
            if (e == Event::SecondX) return std::nullopt;
            if (e != Event::None) {
                if (!deciding) return raise(e, badX_, {lines.Position(), i + 1}, 0);
                waiting = e;
                waitingX = badX_;
                waitingAfter = {lines.Position(), i + 1};
                numbers = countPairNumbers(line, commas);
            }
        } else {
            numbers = countPairNumbers(line, commas);
        }
        if (!fixed) {
            decimal.addLine(numbers, {at, i});
            separate.addLine(kind.either ? kind.separated : numbers, {at, i});
        }
        if (n >= 0 && (deciding ? decimal.done() && separate.done() : read_ >= n)) {
            // Lines beyond the point count are no labels: the next block starts at the next label.
            end = nextLabelLine(bytes_, {lines.Position(), i + 1});
            break;
        }
    }
    if (deciding) {
        const TableCommas table =
            decideTableCommas(decimal.reading(bytes_, TableCommas::Decimal, h_.xFactor),
                              separate.reading(bytes_, TableCommas::Separate, h_.xFactor), n, h_.firstX, h_.lastX);
        if (table != TableCommas::Decimal) {
            restore(atEither);
            return readLines(eitherLine, table);
        }
        if (waiting != Event::None) return raise(waiting, waitingX, waitingAfter, shortAt);
    }
    PairTableEnd out{end, false, sparing_};
    return out;
}

}  // namespace

PairTableEnd readPairTable(const MappedText& text, LinePos start, const PairHeader& header, PairSink sink) {
    return PairTableReader(text, header, sink).read(start);
}

}  // namespace jcamp
