#pragma once
// The floor of a binary reader: what its reader does to have the file's bytes and the record's list of
// doubles, done the same way, and the one tight pass that converts the values into that list; nothing
// else. No reader of the file into records can do less, so a reader's time is set beside its floor's:
// reader time / floor time, 1.0 when the reader does no more than the floor.
//
// The same way means the same calls: a reader that maps its file is floored by the same mapping
// (MappedText::OpenBinaryFile), its lists by the same reservation and page advice
// (binvalues::ReserveFaultedIn). A floor built on fread into fresh 4 KiB pages costs page faults the
// readers never pay and lets a reader seem faster than anything could be. The readers that read
// otherwise (RVX through stdio, the SPC library through pread, ProcSpec through the ZIP library) have
// floors of their own that read as they do.
#include <sys/mman.h>
#include <zip.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "formats/binary_values.h"
#include "formats/text_loader.h"
#include "formats/text_spectra_support.h"
#include "platform/input_file.h"

namespace bench_floors {

using Lists = std::vector<std::vector<double>>;

// `n` fields of `Stride` bytes from p as a list made the way the readers make theirs (reserved with its
// pages advised and faulted in), written once in one tight pass that checks nothing.
template <std::size_t Stride, class Convert>
std::vector<double> IntoDoubles(const uint8_t* p, std::size_t n, Convert f) {
    static_assert(!std::is_pointer_v<Convert>, "a lambda, which the pass inlines, not a function called per value");
    std::vector<double> out;
    binvalues::ConvertFiniteInto<Stride>(out, p, n, f);
    return out;
}

// Where the values of a file lie: `lists` runs of `count` fields, the first at `offset`, each run `gap`
// bytes after the end of the one before.
struct Runs {
    std::size_t offset = 0;
    std::size_t lists = 1;
    std::size_t count = 0;
    std::size_t gap = 0;
};

// The floor of a reader that maps its file: the mapping the readers use, then a list per run. Empty when
// the file is shorter than the runs.
template <std::size_t Stride, class Convert>
Lists MappedIntoDoubles(const std::string& path, const Runs& runs, Convert f) {
    const MappedText file = MappedText::OpenBinaryFile(path, UINT64_MAX, "floor");
    const std::string_view bytes = file.Bytes();
    if (runs.offset + runs.lists * (runs.count * Stride + runs.gap) - runs.gap > bytes.size()) return {};
    Lists out(runs.lists);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + runs.offset;
    for (auto& list : out) {
        list = IntoDoubles<Stride>(p, runs.count, f);
        p += runs.count * Stride + runs.gap;
    }
    return out;
}

// The values of the "<double>" elements of an XML text in one pass, each parsed with the readers' number
// scanner, into one list per element list (a list ends at the first tag that is no "<double>" or
// "</double>"). Each list is reserved for as many values as the rest of the text could hold and faulted
// in a block ahead of the values, as the ProcSpec reader keeps its lists.
inline Lists ParseDoubleElements(std::string_view text) {
    Lists out;
    constexpr std::string_view kOpen = "<double>", kClose = "</double>";
    constexpr std::size_t kLeast = kOpen.size() + 1 + kClose.size();  // the bytes of the shortest element
    binvalues::FaultAhead ahead;
    bool inList = false;
    const char* const end = text.data() + text.size();
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (text.compare(at, kOpen.size(), kOpen) == 0) {
            if (!inList) {
                out.emplace_back().reserve((text.size() - at) / kLeast + 1);
                ahead = {};
            }
            inList = true;
            double v = 0;
            const char* from = text.data() + at + kOpen.size();
            const char* to = ScanNumber(from, end, v);
            out.back().push_back(v);
            if ((out.back().size() & 1023) == 1) ahead(out.back());
            at = static_cast<std::size_t>((to ? to : from) - text.data());
        } else if (text.compare(at, kClose.size(), kClose) != 0) {
            inList = false;
        }
    }
    return out;
}

// The floor of the ProcSpec reader: the archive opened by the ZIP library on the file, the member
// unpacked in 1 MiB pieces into memory mapped, advised and faulted in whole, as the reader unpacks it, and
// its values parsed in one pass. Empty when the member could not be unpacked.
inline Lists UnzipIntoDoubles(const std::string& path, const char* member) {
    InputFile file;
    if (InputFile::Open(path, file) != 0) return {};
    int err = 0;
    zip_t* z = zip_fdopen(file.Fd(), 0, &err);
    if (!z) return {};
    file.Release();
    Lists out;
    zip_stat_t st;
    zip_stat_init(&st);
    zip_file_t* f = nullptr;
    if (zip_stat(z, member, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && (f = zip_fopen(z, member, 0))) {
        const auto n = static_cast<std::size_t>(st.size);
        void* m = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m != MAP_FAILED) {
            binvalues::AdviseHugePages(m, n);
            binvalues::FaultIn(m, n);
            char* text = static_cast<char*>(m);
            std::size_t got = 0;
            for (zip_int64_t k; got < n && (k = zip_fread(f, text + got, std::min<std::size_t>(n - got, std::size_t{1} << 20))) > 0;)
                got += static_cast<std::size_t>(k);
            if (got == n) out = ParseDoubleElements(std::string_view(text, n));
            ::munmap(m, n);
        }
        zip_fclose(f);
    }
    zip_discard(z);
    return out;
}

}  // namespace bench_floors
