#pragma once
// curvestd histogram|meanvar PROJECT [options]: opens the method's dialog on the
// headless toolkit and works it as a user would, in the order a user would.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cli {

enum class Method { Histogram, MeanVariance };

struct MethodOptions {
    Method method = Method::Histogram;
    std::filesystem::path project;
    std::optional<std::string> curve;
    std::optional<std::string> result;
    std::optional<std::string> grade; // 1..5 or 一级..五级
    // The standard layer: one of layer (分层), range (界限点: from, to) or thick
    // (界限点+厚度: base stratum, thickness).
    std::optional<std::string> layer;
    std::vector<std::string> range;
    std::vector<std::string> thick;
    std::vector<std::string> depths; // WELL=TOP:BOTTOM
    std::vector<std::string> keyWells;
    std::vector<std::string> correctedWells = {"rest"};
    std::optional<std::string> minimum;
    std::optional<std::string> maximum;
    std::optional<int> bins;
    std::optional<std::string> step;
    bool bars = false;
    bool analyseOnly = false;
    bool yes = false;
    bool json = false;
    std::optional<std::filesystem::path> xls;
    std::optional<std::filesystem::path> chart;
};

// Returns the exit status: 0 done, 2 an option names what the project or the dialog
// does not offer, 1 anything else (a dialog message that stops the run, I/O).
int RunMethod(const MethodOptions& options, std::ostream& out, std::ostream& err);

} // namespace cli
