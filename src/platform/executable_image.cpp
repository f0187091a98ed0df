#include "platform/executable_image.h"

#include <link.h>

#include <cstdint>

namespace nodapex {

namespace {

struct SegmentSearch {
  std::uintptr_t address;
  std::size_t size;
  long long offset = -1;
};

int FindSegment(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<SegmentSearch*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    std::uintptr_t start = info->dlpi_addr + ph.p_vaddr;
    std::uintptr_t end = start + ph.p_filesz;
    if (search->address >= start && search->address + search->size <= end) {
      search->offset = static_cast<long long>(ph.p_offset + (search->address - start));
      return 1;
    }
  }
  return 0;
}

}  // namespace

long long FileOffsetOfLoadedData(const void* address, std::size_t size) {
  // On ELF the data lies in the loadable segment that holds it: its file
  // offset is the segment's offset plus the data's place within it. Only the
  // part of a segment the file holds counts (not the zero-filled rest).
  SegmentSearch search{reinterpret_cast<std::uintptr_t>(address), size};
  dl_iterate_phdr(FindSegment, &search);
  return search.offset;
}

}  // namespace nodapex
