#pragma once
// The host window's log track of one well: a curve chooser over a depth track of the
// chosen curve (depth increasing downward, the picks of the well's first grade that has
// any marked), drawn by the module's track drawing.
#include <QWidget>

#include "charts/LogTrackDraw.h"

class QComboBox;
namespace host {
class CWellDataManager;
} // namespace host

class CWellTrackView final : public QWidget {
public:
    explicit CWellTrackView(QWidget* parent = nullptr);

    // Shows the well of the store: the curve named when the well has it, else the curve
    // chosen before when it has that, else its first curve. An unknown well clears the view.
    void ShowWell(host::CWellDataManager& store, const QString& well, const QString& curve = {});
    void Clear();

    const QString& Well() const { return well_; }
    QComboBox& CurveChooser() { return *curves_; }
    const CurveStandardSpace::LogTrack& Track() const { return track_; }

private:
    class CCanvas;
    void ShowCurve(const QString& curve);

    QComboBox* curves_;
    CCanvas* canvas_;
    host::CWellDataManager* store_ = nullptr;
    QString well_;
    CurveStandardSpace::LogTrack track_;
};
