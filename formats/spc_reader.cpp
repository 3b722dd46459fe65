#include "formats/spc_reader.h"

#include "formats/binary_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "core/helpers.h"
#include "formats/reader_messages.h"
#include "formats/resample.h"
#include "formats/spc_binding.h"
#include "formats/text_loader.h"
#include "formats/value_gaps.h"
#include "platform/byte_order.h"
#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/input_file.h"
#include "platform/ui.h"

using namespace byteorder;

namespace {

constexpr double kEvToWavenumber = 8065.5409;

// Transmittance or reflectance values into the absorbance-like form: percent when the largest value
// exceeds 1.3; values at or below 1e-6 (as read) become 6.0.
void fractionToAbsorbance(std::vector<double>& v) {
    double m = 0;
    for (double x : v) m = std::max(m, x);
    bool percent = m > 1.3;
    for (double& x : v) x = x <= 1e-6 ? 6.0 : -std::log10(percent ? x / 100.0 : x);
}

// Whether the record was kept: one with fewer than two points, no usable step or non-finite values is not.
bool appendIfComplete(std::unique_ptr<TSpectrumRecord> rec, TSpectraList& list) {
    if (!rec->IsComplete()) return false;
    list.AddWithDefaultColor(std::move(rec));
    return true;
}

// Names a subfile left out for what it `holds`; the subfile of a file of one is the file.
std::string subfileLeftOutText(int32_t subfiles, int32_t index, const std::string& holds) {
    if (subfiles <= 1) return "The file holds " + holds + ".";
    return "Subfile " + std::to_string(index + 1) + " was left out: it holds " + holds + ".";
}


// What the file's values that were no numbers came to, for its one message: of the spectra kept, the
// places filled in and those left out at an end; the subfiles left out, each named with why.
struct NotNumbers {
    std::uint64_t filledIn = 0, atEnds = 0;
    std::vector<std::string> subfilesLeftOut;
};

// As the other readers of evenly spaced values do: a value that is no number is filled in between its
// neighbours, one at an end is left out and the grid's end (`from` or `to`) moves with it. `kept` counts
// what was done, to be told once the spectrum is kept; false, with the subfile named in `notes`, when
// fewer than two numbers are left.
bool fillNotNumbers(std::vector<double>& values, double& from, double& to, int32_t subfiles, int32_t index,
                    NotNumbers& kept, NotNumbers& notes) {
    const std::vector<std::size_t> gaps = NotNumberPlaces(values);
    const GapEnds ends = CloseValueGaps(values, gaps, from, to);
    if (values.size() < 2) {
        notes.subfilesLeftOut.push_back(subfileLeftOutText(subfiles, index, "fewer than two values that are numbers"));
        return false;
    }
    kept.atEnds = ends.lead + ends.trail;
    kept.filledIn = gaps.size() - kept.atEnds;
    return true;
}

// The file's one message: `told` and then what became of its values that were no numbers.
void tellFile(const std::string& path, std::vector<std::string> told, const NotNumbers& notes) {
    if (notes.filledIn > 0) told.push_back(FilledInValuesText(notes.filledIn));
    if (notes.atEnds > 0) told.push_back(LeftOutEndValuesText(notes.atEnds));
    told.insert(told.end(), notes.subfilesLeftOut.begin(), notes.subfilesLeftOut.end());
    if (told.empty()) return;
    std::string text = path;
    for (const std::string& line : told) text += "\r\n" + line;
    ui::showMessage(text);
}

// ---- The variant parsed here.

void loadOwnParse(const std::string& path, std::string_view bytes, TSpectraList& list) {
    if (bytes.size() < 124) vx::throwStreamRead();
    const auto* d = reinterpret_cast<const uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    const uint16_t yMode = getU16LE(d + 2);
    const double a = getF32LE(d + 10), b = getF32LE(d + 14);

    auto rec = std::make_unique<TSpectrumRecord>();
    rec->FileName = path;
    rec->Title = NameWithoutFolder(path);
    rec->SpecType = "shimadzu_spc";
    rec->PathLength = 1.0;
    rec->SourceKind = 46;
    rec->XUnit = SpecXNanometer;
    rec->YKind = yMode == 1 ? SpecYTransmittance : yMode == 3 ? SpecYIntensity : SpecYAbsorbance;
    rec->LineWidth = 1;
    std::string date;
    for (std::size_t i = 100; i < 116; ++i)
        if (d[i] != 0) date += static_cast<char>(d[i]);
    rec->DateText = cp1252::toUtf8(date);

    // The data block: its count word stands just before the first run of plausible values.
    std::size_t pos = 116;
    int plausible = 0;
    while (plausible < 10 && pos + 4 <= size) {
        double v = std::fabs(getF32LE(d + pos));
        pos += 4;
        if (v > 1e-4 && v < 250) ++plausible;
    }
    int64_t start = int64_t(pos) - 4 * int64_t(plausible) - 2;
    if (start < 0 || uint64_t(start) + 2 > size) return;
    const uint32_t n = getU16LE(d + start);
    std::vector<double> values;
    bool finite = true;
    std::size_t p = static_cast<std::size_t>(start) + 2;
    for (uint32_t i = 0; i < n && p + 4 <= size; ++i, p += 4) {
        const double v = getF32LE(d + p);
        finite = finite && std::isfinite(v);
        values.push_back(v);
    }
    // Only the values read count; fewer than two make no spectrum.
    if (n <= 1 || values.size() < 2) return;
    // As in the files read through the library: a value that is no number is filled in between its
    // neighbours, one at an end is left out and the grid's end moves with it.
    double from = a, to = b;
    NotNumbers kept, notes;
    if (!finite && !fillNotNumbers(values, from, to, 1, 0, kept, notes)) {
        tellFile(path, {}, notes);
        return;
    }
    const double steps = double(values.size() - 1);
    if (from > to) {
        rec->FirstX = to;
        rec->StepX = (from - to) / steps;
        std::reverse(values.begin(), values.end());
    } else {
        rec->FirstX = from;
        rec->StepX = (to - from) / steps;
    }
    if (yMode == 1) fractionToAbsorbance(values);
    rec->Values = std::move(values);
    if (appendIfComplete(std::move(rec), list)) tellFile(path, {}, kept);
}

// ---- Through the library.

template <class T>
T get(IGTarnvik* g, HRESULT (IGTarnvik::*member)(T*)) {
    T v{};
    CheckSpc((g->*member)(&v));
    return v;
}

std::string getText(IGTarnvik* g, HRESULT (IGTarnvik::*member)(BSTR*)) {
    com::Bstr s;
    CheckSpc((g->*member)(s.out()));
    return s.utf8();
}

// Makes `out` the floats of a point array as doubles, the first n of them, in order or reversed. False
// when one is no finite number (checked on the way, so no pass of its own).
bool doublesOf(const VARIANT& v, std::size_t n, bool reversed, std::vector<double>& out) {
    out.clear();
    auto f = com::floatsIn(v);
    if (!f) return true;
    const std::span<const float> values = f->first(std::min(n, f->size()));
    return binvalues::ConvertInto<sizeof(float)>(
        out, reinterpret_cast<const uint8_t*>(values.data()), values.size(),
        [](const uint8_t* p) {
            float x;
            std::memcpy(&x, p, sizeof x);
            return double(x);
        },
        reversed ? binvalues::Order::Reversed : binvalues::Order::AsStored);
}

std::size_t pointsIn(const VARIANT& v) {
    auto f = com::floatsIn(v);
    return f ? f->size() : 0;
}

bool isWavenumberLabel(const std::string& label) {
    return ContainsText("delta wave# (rcm-1) wavelength(d(1/cm)) raman shift(cm-1) wavenumber (cm-1) ",
                        LowerAscii(label));
}

void loadSubfile(IGTarnvik* g, const std::string& path, int32_t index, TSpectraList& list, NotNumbers& notes) {
    CheckSpc(g->put_SubFileIndex(index));
    auto rec = std::make_unique<TSpectrumRecord>();
    const int32_t fileType = get<spcFileType>(g, &IGTarnvik::get_FileType);
    const std::string comment = getText(g, &IGTarnvik::get_Comment);
    const int32_t subfiles = get<int32_t>(g, &IGTarnvik::get_NumSubfiles);
    const std::string technique = getText(g, &IGTarnvik::get_TechniqueLabel);
    com::Variant date;
    CheckSpc(g->get_Date(&date));
    const int32_t numPoints = get<int32_t>(g, &IGTarnvik::get_NumPoints);
    com::Variant yPoints, xPoints;
    CheckSpc(g->get_YPoints(&yPoints));
    if (fileType != 0) CheckSpc(g->get_XPoints(&xPoints));
    double first = get<double>(g, &IGTarnvik::get_FirstPoint);
    double last = get<double>(g, &IGTarnvik::get_LastPoint);
    const int32_t xType = get<spcXType>(g, &IGTarnvik::get_XType);
    std::string xLabel;
    if (xType == 0) xLabel = getText(g, &IGTarnvik::get_XLabel);
    const int32_t yType = get<spcYType>(g, &IGTarnvik::get_YType);
    const int32_t techType = get<spcTechType>(g, &IGTarnvik::get_TechniqueType);

    // Title, texts and fixed fields.
    std::string title = (!comment.empty() && !ContainsText(UpperAscii(comment), "EMISSION ACQUISITION"))
                            ? cp1252::cut(comment, 255)
                            : NameWithoutFolder(path);
    if (subfiles > 1) title += ", subfile " + std::to_string(index + 1);
    if (fileType == 0) title = ControlCharsToBlanks(title);
    rec->FileName = path;
    rec->Title = title;
    rec->Comment1 = technique;
    rec->SpecType = "korva_spc";
    rec->DateText = date.vt == VT_DATE ? DateTimeToText(date.date) : std::string();
    rec->PathLength = 1.0;
    rec->SourceKind = SpecSourceSpcLibrary;
    rec->LineWidth = 1;

    // X unit; micrometres stay micrometres, electron volts are stored as wavenumbers.
    double xScale = 1.0;
    bool descending = false;
    rec->XUnit = SpecXNanometer;
    if (xType == 13) {
        rec->XUnit = SpecXRamanShift;
        rec->Comment2 = "Raman Shift [1/cm]";
        descending = true;
    } else if (xType == 1 || (xType == 0 && isWavenumberLabel(xLabel))) {
        rec->XUnit = SpecXWavenumber;
        descending = true;
    } else if (xType == 14) {
        rec->XUnit = SpecXWavenumber;
        xScale = kEvToWavenumber;
        descending = true;
    } else if (xType == 2) {
        rec->XUnit = SpecXMicrometer;
    }

    // The point count never exceeds the arrays the library returned.
    std::size_t n = std::min<std::size_t>(numPoints > 0 ? std::size_t(numPoints) : 0, pointsIn(yPoints));
    if (fileType != 0) n = std::min(n, pointsIn(xPoints));
    if (n < 2) return;
    const double steps = double(n - 1);
    std::vector<double> values;
    NotNumbers kept;  // of this subfile, told once it is kept
    if (fileType == 0) {
        // The values are taken in the grid's direction as they are converted.
        first *= xScale;
        last *= xScale;
        const bool reversed = descending ? last > first : last < first;
        double from = reversed ? last : first, to = reversed ? first : last;  // x of the record's ends
        rec->StepX = (to - from) / steps;
        if (!doublesOf(yPoints, n, reversed, values) &&
            !fillNotNumbers(values, from, to, subfiles, index, kept, notes))
            return;
        rec->FirstX = from;
    } else {
        // Finite pairs resample into finite values; a pair that is not cannot be placed.
        std::vector<double> xs, ys;
        if (!doublesOf(xPoints, n, false, xs) || !doublesOf(yPoints, n, false, ys)) {
            notes.subfilesLeftOut.push_back(
                subfileLeftOutText(subfiles, index, "an x or y value that is not a number"));
            return;
        }
        for (double& x : xs) x *= xScale;
        ToRisingPairs(xs, ys);
        rec->FirstX = xs.front();
        rec->StepX = (xs.back() - xs.front()) / steps;
        if (!(rec->StepX > 0) || !std::isfinite(rec->StepX)) return;
        ResampleOntoGrid(xs, ys, rec->FirstX, rec->StepX, static_cast<int32_t>(n), values);
        if (descending && xs.front() < xs.back()) {
            rec->FirstX = xs.back();
            rec->StepX = (xs.front() - xs.back()) / steps;
            std::reverse(values.begin(), values.end());
        }
    }

    // Y kind; the conversions below keep finite values finite.
    rec->YKind = SpecYIntensity;
    if (yType == 2) {
        rec->YKind = SpecYAbsorbance;
    } else if (yType == 23) {
        rec->YKind = SpecYEpsilon;
        double m = 0;  // the largest value, at least 0
        for (double v : values) m = v > m ? v : m;
        const double product = m == 0 ? 0.0 : -std::log10(0.05) / m;
        rec->Concentration = product / rec->PathLength;
        for (double& v : values) v = (v == 0 ? 1000.0 : v) * product;
    } else if (yType == 128 || yType == 129) {
        rec->YKind = yType == 128 ? SpecYTransmittance : SpecYReflectance;
        fractionToAbsorbance(values);
    }
    if (techType == 11 || techType == 12) rec->YKind = SpecYIntensity;
    rec->Values = std::move(values);
    if (std::isfinite(rec->FirstX) && std::isfinite(rec->StepX) && rec->StepX != 0.0) {
        list.AddWithDefaultColor(std::move(rec));
        notes.filledIn += kept.filledIn;
        notes.atEnds += kept.atEnds;
    }
}

// Whether the library read fewer subfiles than the header counts, because no more fit in the file.
bool subfilesCutOff(IGTarnvik* g) {
    const int16_t warnings = get<int16_t>(g, &IGTarnvik::GetWarningCount);
    for (int16_t i = 0; i < warnings; ++i) {
        spcWarning code = spcWarningNone;
        CheckSpc(g->GetWarningCode(i, &code));
        if (code == spcWarningNSub) return true;
    }
    return false;
}

std::string cutShortText(std::uint64_t size, int32_t held, uint32_t announced) {
    std::string text = "The file is cut short after " + std::to_string(size) + " bytes";
    if (held == 0) return text + ", inside its first spectrum.";
    return text + ": it holds " + std::to_string(held) + " of the " + std::to_string(announced) +
           " spectra its header announces.";
}

}  // namespace

void LoadSpecSpc(const std::string& path, TSpectraList& list, std::uint64_t maxBytes,
                 const std::string& programFolder) {
    ProbeTarnvikServer(SpcBindCaller::Reader, programFolder);

    uint8_t head[124];
    std::uint64_t size = 0;
    {
        const InputFile in = InputFile::OpenOrThrow(path, vx::FileNaming::Bare);
        if (in.ReadAt(0, head, sizeof head) != static_cast<long long>(sizeof head)) vx::throwStreamRead();
        size = in.Size();
    }
    const double a = getF32LE(head + 10), b = getF32LE(head + 14);
    if (a > 100 && a < 5000 && b > 100 && b < 5000) {
        const MappedText file = MappedText::OpenBinaryFile(path, maxBytes, "SPC");
        loadOwnParse(path, file.Bytes(), list);
        return;
    }

    TarnvikPtr g = CreateTarnvik();
    com::Bstr name(path);
    CheckSpc(g->OpenFile(name.get()));
    (void)get<spcFileType>(g.get(), &IGTarnvik::get_FileType);
    const int32_t subfiles = get<int32_t>(g.get(), &IGTarnvik::get_NumSubfiles);
    // A file that ends before the subfiles its header counts opens with those that fit (none when it
    // ends inside the first); the user is told where it ends. A count of 0 leaves the counting to the
    // reader of the file.
    const uint32_t announced = head[1] == 'L' ? getU32BE(head + 24) : getU32LE(head + 24);
    std::vector<std::string> told;
    if (subfiles >= 0 && uint32_t(subfiles) < std::max<uint32_t>(announced, 1) && subfilesCutOff(g.get()))
        told.push_back(cutShortText(size, subfiles, announced));
    // One message for the file; what was found before a subfile's error is told all the same.
    NotNumbers notes;
    try {
        for (int32_t i = 0; i < subfiles; ++i) loadSubfile(g.get(), path, i, list, notes);
    } catch (...) {
        tellFile(path, told, notes);
        throw;
    }
    tellFile(path, told, notes);
}
