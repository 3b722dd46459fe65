#pragma once
// CCD spectrograph data files with the extension SPE (format code 21): a 4100-byte header and the
// pixel data of every frame, one record per frame and stripe (detector row). From version 3 a frame
// may be followed by data of its own, and an XML footer ends the file.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/spectra_list.h"

inline constexpr const char* kSpeWrongFormat = "Wrong File Format!";
// Files of version 3 may follow each frame with data of their own; the XML footer at the end tells
// how far apart the frames are. Shown after the file name when that cannot be told.
inline constexpr const char* kSpeFooterMisplaced =
    "The offset of the XML footer lies beyond the end of the file or inside its frames.";
inline constexpr const char* kSpeStrideMisfit =
    "The frame stride in the XML footer is no whole number, or the frames at that stride do not fill the space "
    "before the footer.";
inline constexpr const char* kSpeStrideUnknown =
    "The frames are followed by data of unknown length: where each frame starts cannot be told.";

// Appends one record per frame and stripe, frames outer. A file that is no such file, or whose data
// type or calibration cannot be used, shows "Wrong File Format!" and adds nothing; a version-3 file
// whose frames cannot be found shows the file name and why, and adds nothing; a file shorter than
// its header or than the data it announces raises "Stream read error" before anything is added. A file
// larger than `maxBytes` is refused before it is read.
void LoadSpecWinSpecSpe(const std::string& fileName, TSpectraList& list, std::uint64_t maxBytes);
// The same on file contents in memory; every record gets `dateText`.
void ReadSpeBytes(std::string_view bytes, const std::string& fileName, const std::string& dateText,
                  TSpectraList& list);
