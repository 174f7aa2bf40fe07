// The comment buffer rule of both editors, apart from the editor pop-up so the file
// readers and writers use it without a window.
#include <algorithm>

#include "curves/editor/Kommentareditor.h"

namespace {
constexpr std::size_t kKommentarMax = 999;
}  // namespace

std::string KommentarAusPuffer(std::span<const char> puffer) {
    const std::size_t max = std::min(puffer.size(), kKommentarMax);
    const auto ende =
        std::find(puffer.begin(), puffer.begin() + static_cast<std::ptrdiff_t>(max), '\0');
    return std::string(puffer.begin(), ende);
}

void KommentarInPuffer(const std::string& kommentar, std::span<char> puffer) {
    if (puffer.empty()) {
        return;
    }
    const std::size_t n = std::min({kommentar.size(), kKommentarMax, puffer.size() - 1});
    std::fill(std::copy_n(kommentar.begin(), n, puffer.begin()), puffer.end(), '\0');
}
