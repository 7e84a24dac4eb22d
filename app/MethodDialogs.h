#pragma once
// The standardization methods as the host's menu 曲线标准化 offers them.
#include <array>
#include <memory>

namespace host {
class CDialog;
class IWindow;
} // namespace host

enum class Method { Histogram, MeanVariance, TrendSurface, TwoPoint };

struct MethodEntry {
    Method method;
    const char* menuText;
    const char* fileStem; // of the method's screenshot
};

const std::array<MethodEntry, 4>& Methods();

// The method's dialog, not opened yet.
std::unique_ptr<host::CDialog> MakeMethodDialog(Method method, host::IWindow& parent);
