/*
 * Turns the keywords of a Python method call into a MethodCall. Both builders let CommonArguments
 * run before they read their own keywords, because it refuses unknown names and fills the options
 * the methods share. Values other than flags and whole numbers are kept as text, so no number is
 * parsed from them here. An absent keyword and one given as None come to the same thing
 * throughout. What breaks a rule raises UsageError, and nothing here looks at a project.
 */
#include "python/MethodKeywords.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "host/text/Messages.h"
#include "python/PackageErrors.h"

using namespace host;

namespace py = pybind11;

namespace pycurvestd {

namespace {

// A number option as the command line would get it typed: its text.
std::optional<std::string> OptionText(const py::object& value)
{
    if (value.is_none())
        return std::nullopt;
    // Python's own str() makes the text, so 0.5 and "0.5" both arrive as "0.5". An empty text
    // still counts as a given option; only None means not given.
    return py::str(value).cast<std::string>();
}

// A list of names given as one "W,W" text or as a sequence.
std::vector<std::string> NameList(const py::object& value, std::vector<std::string> fallback)
{
    if (value.is_none())
        return fallback;
    // Text has to be caught before the loop, because a Python string is itself iterable and
    // "W1,W2" would fall apart into single characters. It stays one entry, commas included.
    if (py::isinstance<py::str>(value))
        return {value.cast<std::string>()};
    std::vector<std::string> names;
    for (const py::handle item : value)
        names.push_back(py::str(item).cast<std::string>());
    // An empty sequence gives an empty list, not the fallback; the fallback stands for None alone.
    return names;
}

// Returns either nothing, for None, or exactly two texts, so callers test empty() and then index 0
// and 1 without a further check. The name and form serve only the error message.
std::vector<std::string> Pair(const py::object& value, const char* name, const char* form)
{
    if (value.is_none())
        return {};
    std::vector<std::string> items;
    if (!py::isinstance<py::str>(value) && py::isinstance<py::iterable>(value))
        for (const py::handle item : value)
            items.push_back(py::str(item).cast<std::string>());
    // A text or a plain number was never iterated and arrives here with no items, so "10,20" is
    // refused just as (10, 20, 30) is.
    if (items.size() != 2)
        throw UsageError(MessageText(MessageId::ApiPairOption, {name, form}));
    return items;
}

// The options every method takes: the curve, the grade, the standard layer, the depths and
// the result name.
void CommonArguments(MethodArguments& arguments, const py::kwargs& keywords, std::vector<std::string> allowed)
{
    // The list is this function's own copy, so adding the shared names does not change the
    // caller's.
    allowed.insert(allowed.end(), {"curve", "grade", "layer", "range", "thick", "window", "depth", "result",
                                   "analyse_only", "yes"});
    // Checked before any value is read, so a misspelt keyword is reported instead of being
    // silently ignored.
    for (const auto& [key, value] : keywords) {
        const std::string name = py::str(key).cast<std::string>();
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
            throw UsageError(MessageText(MessageId::ApiUnknownOption, {name}));
    }
    const auto get = [&](const char* key) { return keywords.contains(key) ? py::object(keywords[key]) : py::object(py::none()); };
    arguments.curve = OptionText(get("curve"));
    arguments.grade = OptionText(get("grade"));
    arguments.layer = OptionText(get("layer"));
    arguments.range = Pair(get("range"), "range", "(FROM, TO)");
    arguments.thick = Pair(get("thick"), "thick", "(BASE, THICKNESS)");
    arguments.window = OptionText(get("window"));
    arguments.depths = NameList(get("depth"), {});
    arguments.result = OptionText(get("result"));
    // The four ways to choose the layer exclude one another. With layer and window both given the
    // count is 2 and the call is refused; a count of 0 is let through.
    const int given = (arguments.layer ? 1 : 0) + (arguments.range.empty() ? 0 : 1) + (arguments.thick.empty() ? 0 : 1) +
                      (arguments.window ? 1 : 0);
    if (given > 1)
        throw UsageError(MessageText(MessageId::ApiOneLayerOption));
}

bool Flag(const py::kwargs& keywords, const char* key)
{
    // Python truthiness decides, so 1 counts as true while None, 0 and an absent key count as
    // false.
    return keywords.contains(key) && py::bool_(keywords[key]);
}

std::optional<int> IntOption(const py::kwargs& keywords, const char* key)
{
    if (!keywords.contains(key) || keywords[key].is_none())
        return std::nullopt;
    const py::object value = keywords[key];
    // In Python bool is a subclass of int, so True would pass the int test and become 1; it is
    // ruled out first. A float such as 10.0 is refused too.
    if (py::isinstance<py::bool_>(value) || !py::isinstance<py::int_>(value))
        throw UsageError(MessageText(MessageId::ApiWholeNumber, {key, py::str(value).cast<std::string>()}));
    // Read wider than an int so that 3000000000 can be seen as out of range and refused, not cut
    // down to another number.
    const long long number = value.cast<long long>();
    // Beyond an int the command line's parser refuses it too.
    if (number < INT_MIN || number > INT_MAX)
        throw UsageError(MessageText(MessageId::ApiWholeNumber, {key, py::str(value).cast<std::string>()}));
    return static_cast<int>(number);
}

} // namespace

MethodCall KeyWellCall(const std::string& method, const py::kwargs& keywords)
{
    MethodCall call;
    MethodArguments& arguments = call.arguments;
    arguments.method = method;
    std::vector<std::string> allowed = {"key", "correct", "min", "max", "bins", "step", "bars"};
    // Only this method accepts the two percentages. For another method they have been refused by
    // CommonArguments, so the reads of low and high further down find nothing.
    if (method == "twopoint")
        allowed.insert(allowed.end(), {"low", "high"});
    CommonArguments(arguments, keywords, allowed);
    const auto get = [&](const char* key) { return keywords.contains(key) ? py::object(keywords[key]) : py::object(py::none()); };
    arguments.keyWells = NameList(get("key"), {});
    arguments.correctedWells = NameList(get("correct"), {"rest"});
    arguments.minimum = OptionText(get("min"));
    arguments.maximum = OptionText(get("max"));
    arguments.bins = IntOption(keywords, "bins");
    arguments.step = OptionText(get("step"));
    // Tests whether each was given, not its value: bins=0 together with a step is refused as well.
    if (arguments.bins && arguments.step)
        throw UsageError(MessageText(MessageId::ApiBinsOrStep));
    arguments.lowPercent = OptionText(get("low"));
    arguments.highPercent = OptionText(get("high"));
    call.chart.bars = Flag(keywords, "bars");
    call.analyseOnly = Flag(keywords, "analyse_only");
    call.yes = Flag(keywords, "yes");
    return call;
}

MethodCall TrendCall(const py::kwargs& keywords)
{
    MethodCall call;
    MethodArguments& arguments = call.arguments;
    arguments.method = "trend";
    CommonArguments(arguments, keywords, {"wells", "feature", "bins", "degree", "grid_cells", "grid_step", "residual"});
    const auto get = [&](const char* key) { return keywords.contains(key) ? py::object(keywords[key]) : py::object(py::none()); };
    arguments.trendWells = NameList(get("wells"), {"all"});
    arguments.feature = OptionText(get("feature"));
    arguments.bins = IntOption(keywords, "bins");
    arguments.degree = IntOption(keywords, "degree");
    const std::vector<std::string> cells = Pair(get("grid_cells"), "grid_cells", "(NX, NY)");
    const std::vector<std::string> steps = Pair(get("grid_step"), "grid_step", "(SX, SY)");
    if (!cells.empty() && !steps.empty())
        throw UsageError(MessageText(MessageId::ApiCellsOrStep));
    call.chart.residual = Flag(keywords, "residual");
    // The leading flag tells how the two texts are to be read: false for cell counts, true for
    // step sizes. With neither given, the chart's grid keeps its default.
    if (!cells.empty())
        call.chart.grid = {false, cells[0], cells[1]};
    else if (!steps.empty())
        call.chart.grid = {true, steps[0], steps[1]};
    call.analyseOnly = Flag(keywords, "analyse_only");
    call.yes = Flag(keywords, "yes");
    return call;
}

} // namespace pycurvestd
