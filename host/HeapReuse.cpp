#include "host/HeapReuse.h"

#include <malloc.h>

namespace host {

void ReuseFreedHeapMemory()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MB (the most it takes) come from the heap; its top is trimmed beyond 256 MB.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

} // namespace host
