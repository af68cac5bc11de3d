#pragma once

#include <cstddef>
#include <functional>

namespace TableImport {

// Runs Work(0), ..., Work(Count - 1) side by side: Work(0) on the calling thread, each other
// on a thread of its own. One whose thread cannot be started (a process limit, low memory)
// runs on the calling thread once Work(0) is done, so the work is always done, and Work(0)
// always starts first. Returns when every one has ended; an exception thrown by any of them
// is thrown again then, the one of the lowest index first.
void RunSideBySide(std::size_t count, const std::function<void(std::size_t)>& work);

// The number of pieces worth running side by side on this machine: one per core, at least 1.
std::size_t CoresToUse();

} // namespace TableImport
