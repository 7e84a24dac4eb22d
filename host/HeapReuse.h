#pragma once
namespace host {

// How the process keeps memory it frees.

// Keeps large freed blocks in the heap for the next allocation instead of handing them
// back to the system: every well's pass allocates and frees buffers of a few megabytes
// (the file's text, its columns, the text written), and memory mapped afresh costs a
// page fault per page each time. The peak stays what the largest moment needs.
void ReuseFreedHeapMemory();

} // namespace host
