// One whole read per process, for comparing readers with a plain fread as whole processes:
//   bench_read_whole_file make-rvx|make-spc FILE [MB] writes a sample file of about 100 MB (or MB, at
//                                                     least 1, for a quick trial of the comparison)
//   bench_read_whole_file fread|rvx|spc|spclib FILE reads FILE once and exits
//   bench_read_whole_file floor-rvx|floor-spc FILE  the reader's floor: its way of reading and the one
//                                                   pass into doubles (reader_floors.h)
// bench/spc_rvx_vs_fread.sh and bench/binary_readers_vs_floor.sh run these side by side.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/spectra_list.h"
#include "formats/format_table.h"
#include "formats/rvx.h"
#include "formats/spc_reader.h"
#include "bench_files.h"
#include "platform/byte_order.h"
#include "platform/input_file.h"
#include "reader_floors.h"
#include "sample_files.h"
#include "spclib/tarnvik_api.h"

namespace fs = std::filesystem;

namespace {

// A spectrum of 10,000 points is 80 kB in an RVX file and 40 kB in an SPC file.
int makeRvx(const std::string& path, int megabytes) {
    SaveRvxFile(path, bench_samples::RvxSpectra(megabytes * 25 / 2));
    return 0;
}

int makeSpc(const std::string& path, int megabytes) {
    return bench_samples::WriteSpc(path, megabytes * 25, 10'000) ? 0 : 1;
}

int freadWhole(const std::string& path) {
    return bench_files::FreadWhole(path, static_cast<std::size_t>(fs::file_size(path))) ? 0 : 1;
}

// The floor of the RVX reader: the file read as the reader reads it, through stdio, the 10-byte header
// and each record's 864-byte image read over (the image gives the point count), each record's doubles
// read through a buffer of 64 Ki values into a list reserved for them. Every list is kept to the end of
// the process, as the reader's records are.
int floorRvx(const std::string& path) {
    static bench_floors::Lists kept;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 1;
    uint8_t image[10 + 864];
    constexpr std::size_t kPiece = 65536;
    std::vector<double> piece(kPiece);
    bool whole = std::fread(image, 1, 10, f) == 10;
    for (int32_t k = 0, records = byteorder::getI32LE(image + 6); whole && k < records; ++k) {
        whole = std::fread(image, 1, 864, f) == 864;
        const auto n = static_cast<std::size_t>(std::max(0, byteorder::getI32LE(image + 832)));
        std::vector<double>& list = kept.emplace_back();
        list.reserve(n);
        for (std::size_t done = 0; whole && done < n; done += kPiece) {
            const std::size_t m = std::min(kPiece, n - done);
            whole = std::fread(piece.data(), 8, m, f) == m;
            list.insert(list.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(m));
        }
    }
    std::fclose(f);
    return whole && !kept.empty() ? 0 : 1;
}

// The floor of the SPC reader on an evenly spaced file of single values (the 512-byte header with the
// point count at 4 and the subfile count at 24, then per subfile its 32-byte header and its values): the
// values of each subfile read with pread, as the library reads an open file's values, and converted into
// a list made as the reader makes its lists. Kept to the end of the process.
int floorSpc(const std::string& path) {
    static bench_floors::Lists kept;
    InputFile file;
    uint8_t head[28] = {};
    if (InputFile::Open(path, file) != 0 || file.ReadAt(0, head, sizeof head) != sizeof head) return 1;
    const auto points = static_cast<std::size_t>(std::max(0, byteorder::getI32LE(head + 4)));
    const auto subfiles = static_cast<std::size_t>(std::max(0, byteorder::getI32LE(head + 24)));
    std::vector<float> y(points);
    const auto bytes = static_cast<long long>(4 * points);
    for (std::size_t k = 0, at = 512 + 32; k < subfiles; ++k, at += 32 + 4 * points) {
        if (file.ReadAt(at, y.data(), 4 * points) != bytes) return 1;
        kept.push_back(bench_floors::IntoDoubles<4>(reinterpret_cast<const uint8_t*>(y.data()), points,
                                                    [](const uint8_t* p) { return double(byteorder::getF32LE(p)); }));
    }
    return subfiles > 0 && points > 0 ? 0 : 1;
}

int readSpcLibrary(const std::string& path) {
    HTARNVIK h = TARNVIK_Create();
    int r = TARNVIK_OpenFile(h, path.c_str());
    int32_t subfiles = 0;
    TARNVIK_GetNumSubfiles(h, &subfiles);
    std::vector<float> y;
    for (int32_t k = 0; r == 0 && k < subfiles; ++k) {
        int32_t n = 0;
        TARNVIK_SetSubFileIndex(h, k);
        TARNVIK_GetNumPoints(h, &n);
        y.resize(std::size_t(n));
        r = TARNVIK_GetYPoints(h, y.data(), n);
    }
    TARNVIK_Destroy(h);
    return r == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool make = argc >= 2 && std::strncmp(argv[1], "make-", 5) == 0;
    const int megabytes = make && argc == 4 ? std::atoi(argv[3]) : 100;
    if (argc != 3 && !(make && argc == 4 && megabytes >= 1)) {
        std::fprintf(stderr, "usage: %s make-rvx|make-spc FILE [MB] | fread|rvx|spc|spclib|floor-rvx|floor-spc FILE\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1], path = argv[2];
    // The program finds the library beside itself; without a registry folder given (the comparison
    // script gives one, so that the library is registered once, as on a user's machine) the
    // registration goes to a folder of this run.
    fs::path registry;
    if (!std::getenv("VAROLUX32_REGISTRY_DIR")) {
        registry = fs::temp_directory_path() / ("vxbench_reg_" + std::to_string(::getpid()));
        setenv("VAROLUX32_REGISTRY_DIR", registry.c_str(), 1);
    }
    const std::string programFolder = fs::canonical("/proc/self/exe").parent_path().string() + "/";
    int result = 2;
    if (mode == "make-rvx") result = makeRvx(path, megabytes);
    if (mode == "make-spc") result = makeSpc(path, megabytes);
    if (mode == "fread") result = freadWhole(path);
    if (mode == "spclib") result = readSpcLibrary(path);
    if (mode == "floor-rvx") result = floorRvx(path);
    if (mode == "floor-spc") result = floorSpc(path);
    if (mode == "rvx" || mode == "spc") {
        // Left to the end of the process, as the program's list is.
        static TSpectraList list;
        if (mode == "rvx") LoadRvxFile(path, list);
        else LoadSpecSpc(path, list, ReadLimitOf(OpenFormat::Spc), programFolder);
        result = list.Count() > 0 ? 0 : 1;
    }
    if (!registry.empty()) fs::remove_all(registry);
    std::fflush(stdout);
    _exit(result);
}
