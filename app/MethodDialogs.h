#pragma once
// The three standardization methods as the host's menu 曲线标准化 offers them.
#include <array>
#include <memory>

class CDialog;
class IWindow;

enum class Method { Histogram, MeanVariance, TrendSurface };

struct MethodEntry {
    Method method;
    const char* menuText;
    const char* fileStem; // of the method's screenshot
};

const std::array<MethodEntry, 3>& Methods();

// The method's dialog, not opened yet.
std::unique_ptr<CDialog> MakeMethodDialog(Method method, IWindow& parent);
