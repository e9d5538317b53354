#pragma once

#include <cstddef>

// Asks the system to back [data, data + bytes) with memory at once, in one call, rather than one
// page fault per page as the buffer is first written. Worth it only for a large buffer that is
// about to be filled whole; a no-op where the system cannot do it.
void BackFreshPages(void *data, std::size_t bytes);
