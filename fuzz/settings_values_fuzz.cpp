// libFuzzer target: the statistics values as the settings store hands them
// back (any text: the store is a file other programs and people can edit)
// through the end-of-scan update.
//
// Input: the stored scan count, a line end, the stored objects-found total,
// a line end, the number of files this scan found (decimal).
#include "scan/found_file_handling.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t first = input.find('\n');
    const std::string totalScan(input.substr(0, first));
    std::string objectsFound, foundText;
    if (first != std::string_view::npos) {
        const std::string_view rest = input.substr(first + 1);
        const std::size_t second = rest.find('\n');
        objectsFound = std::string(rest.substr(0, second));
        if (second != std::string_view::npos) foundText = std::string(rest.substr(second + 1, 18));
    }
    const long long found = std::strtoll(foundText.c_str(), nullptr, 10) % 1000000000000LL;

    const long long count = vv::scan::NextScanCount(totalScan);
    if (count < INT16_MIN || count > INT16_MAX) std::abort();
    // What is written reads back as what was meant, and the next scan counts on.
    const std::string countText = std::to_string(count);
    const long long next = vv::scan::NextScanCount(countText);
    if (next != (count == INT16_MAX ? count : count + 1)) std::abort();

    const std::string total = vv::scan::NextObjectsFoundText(objectsFound, found);
    char* end = nullptr;
    const double value = std::strtod(total.c_str(), &end);
    if (total.empty() || *end != '\0' || !std::isfinite(value)) std::abort();
    // A whole number is written without a decimal point.
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && total.find_first_of(".eE") != std::string::npos)
        std::abort();
    return 0;
}
