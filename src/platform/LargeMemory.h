#pragma once

#include <QImage>
#include <cstddef>

// Large buffers (site pictures, their BMP bytes) are first written page by page; with 4 KiB
// pages that costs one page fault per 4 KiB. Where the kernel offers transparent huge pages
// on request, these helpers ask for them before anything is written.
namespace LargeMemory {

// Buffers below this size are left as they are.
inline constexpr std::size_t kHugeFrom = std::size_t{4} << 20;

// Asks for huge pages for the whole 2 MiB pages inside the range; call before first writing
// it. Does nothing for small ranges, where the platform has no such request, or when the
// environment variable MV_HUGE_PAGES is 0 (for measuring what the advice brings).
void adviseHuge(void* data, std::size_t size);

// A new picture whose pixels are not yet written (nor counted against memory), huge pages
// asked for; a null picture when the memory cannot be had.
QImage picture(int width, int height, QImage::Format format);

}  // namespace LargeMemory
