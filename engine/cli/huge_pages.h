#pragma once

namespace jx::cli {

// Starts the program again (same arguments, same open files) with glibc's
// malloc asked to back large blocks with transparent huge pages, unless the
// environment already says how malloc is tuned. Page faults on the large
// tables cost more than the work done on them otherwise. Returns only when
// the program goes on as it is.
void preferHugePages(char** argv);

}  // namespace jx::cli
