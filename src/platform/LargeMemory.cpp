#include "platform/LargeMemory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace LargeMemory {

namespace {
// MV_HUGE_PAGES=0 leaves the pages small, to measure what the advice brings.
bool wanted() {
    static const bool on = qEnvironmentVariable("MV_HUGE_PAGES") != QLatin1String("0");
    return on;
}
}  // namespace

void adviseHuge(void* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (!data || size < kHugeFrom || !wanted()) {
        return;
    }
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (start + size) & ~(kHuge - 1);
    if (end > first) {
        // Only advice: where huge pages are off, the pages stay small.
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
#else
    (void)data;
    (void)size;
#endif
}

QImage picture(int width, int height, QImage::Format format) {
    QImage image(width, height, format);
    if (!image.isNull()) {
        adviseHuge(image.bits(), static_cast<std::size_t>(image.sizeInBytes()));
    }
    return image;
}

}  // namespace LargeMemory
