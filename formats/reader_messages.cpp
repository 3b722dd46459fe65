#include "formats/reader_messages.h"

std::string FilledInValuesText(std::uint64_t count) {
    if (count == 1) return "1 value was not a number; its place was filled in between its neighbours.";
    return std::to_string(count) + " values were not numbers; their places were filled in between their neighbours.";
}

std::string LeftOutEndValuesText(std::uint64_t count) {
    if (count == 1) return "1 value at an end of the spectrum was not a number; it was left out.";
    return std::to_string(count) + " values at the ends of the spectrum were not numbers; they were left out.";
}
