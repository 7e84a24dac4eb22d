#pragma once
// A one-run batch plan made from a dialog's settings: the method and its command's options
// by their long names, so that `curvestd batch` works the dialog the same way again.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class CRunPlan {
public:
    // method: "histogram", "meanvar", "twopoint" or "trend".
    explicit CRunPlan(std::string method);

    const std::string& Method() const { return method_; }
    void Text(const std::string& option, const std::string& value);
    void Flag(const std::string& option);
    void List(const std::string& option, const std::vector<std::string>& values);
    // The plan file's text: {"keep_going": false, "runs": [{"method", "options"}]}.
    std::string Json() const;

private:
    std::string method_;
    nlohmann::ordered_json options_ = nlohmann::ordered_json::object();
};
