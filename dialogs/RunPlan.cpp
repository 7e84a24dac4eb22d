/*
 * Collects command options in a JSON object and wraps them as the single run of a batch plan.
 * Setting an option again replaces its value.
 */
#include "dialogs/RunPlan.h"

#include <utility>

CRunPlan::CRunPlan(std::string method) : method_(std::move(method)) {}

void CRunPlan::Text(const std::string& option, const std::string& value)
{
    options_[option] = value;
}

// A flag is present as true or absent; false is not stored.
void CRunPlan::Flag(const std::string& option)
{
    options_[option] = true;
}

void CRunPlan::List(const std::string& option, const std::vector<std::string>& values)
{
    options_[option] = values;
}

// dump throws when a stored text is not valid UTF-8.
std::string CRunPlan::Json() const
{
    nlohmann::ordered_json run = nlohmann::ordered_json::object();
    run["method"] = method_;
    run["options"] = options_;
    nlohmann::ordered_json plan = nlohmann::ordered_json::object();
    plan["keep_going"] = false;
    plan["runs"] = nlohmann::ordered_json::array({run});
    return plan.dump(2) + "\n";
}
