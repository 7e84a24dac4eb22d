#pragma once
// One pass over the wells of a table on the worker pool, under a progress window kept
// by the calling thread.
#include <functional>
#include <vector>

namespace host {
class CWellDataManager;
} // namespace host

namespace CurveStandardSpace {

struct WellPass {
    const char* Title = "";
    int Maximum = 0; // the progress window's range: the table's wells
    std::vector<int> Wells; // the wells to visit, ascending
    host::CWellDataManager* Store = nullptr; // takes the warnings and errors of the visits; may be null
};

// Visits every well of the pass once, several at a time on the worker pool, so visit
// must touch only its own well's objects. The bar steps as wells finish, through the same
// positions as one thread visiting in order. Warnings and errors the store gets during a
// visit reach it after the pass, in well order. When the user stops the pass, no well
// starts any more and those in hand are finished. Returns whether every well was visited.
bool RunWellPass(const WellPass& pass, const std::function<void(int)>& visit);

} // namespace CurveStandardSpace
