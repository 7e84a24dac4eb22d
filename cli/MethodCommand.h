#pragma once
// curvestd histogram|meanvar|twopoint PROJECT [options]: opens the method's dialog on the
// headless toolkit and works it as a user would, in the order a user would.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/DialogRun.h"

namespace cli {

enum class Method { Histogram, MeanVariance, TwoPoint };

struct MethodOptions : DialogOptions {
    Method method = Method::Histogram;
    std::vector<std::string> keyWells;
    std::vector<std::string> correctedWells = {"rest"};
    std::optional<std::string> minimum;
    std::optional<std::string> maximum;
    std::optional<int> bins;
    std::optional<std::string> step;
    bool bars = false;
    std::optional<std::string> lowPercent;  // twopoint only
    std::optional<std::string> highPercent; // twopoint only
};

// Returns the exit status: 0 done, 2 an option names what the project or the dialog
// does not offer, 1 anything else (a dialog message that stops the run, I/O).
int RunMethod(const MethodOptions& options, std::ostream& out, std::ostream& err);

} // namespace cli
