/*
 * Builds one LogTrack from the store whenever the well or the curve changes, and lets the canvas
 * paint it. ShowWell fills the chooser with its signals blocked and then calls ShowCurve itself; a
 * choice by the user reaches ShowCurve through the signal. ShowCurve looks up the log and the
 * position by name again, so between calls the view holds just the store's pointer and the well's
 * name. The store must therefore outlive the view or be dropped with Clear.
 */
#include "app/WellTrackView.h"

#include <QComboBox>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "host/qt/QtControls.h"
#include "host/qt/QtRasterDeviceContext.h"
#include "host/wells/WellData.h"

using namespace host;

using namespace CurveStandardSpace;

// Paints the track at the widget's size through the raster context the module draws with.
class CWellTrackView::CCanvas final : public QWidget {
public:
    CCanvas(const LogTrack& track, QWidget* parent) : QWidget(parent), track_(track)
    {
        setMinimumSize(160, 240);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        CQtRasterDeviceContext image(width(), height(), devicePixelRatioF());
        if (!image.IsValid())
            return;
        DrawLogTrack(image, {0, 0, width(), height()}, track_);
        QPainter(this).drawImage(0, 0, image.Image());
    }

private:
    const LogTrack& track_;
};

// track_ is declared after canvas_ and is not constructed yet here, so the canvas may bind its
// reference but must not read it in its constructor.
CWellTrackView::CWellTrackView(QWidget* parent)
    : QWidget(parent), curves_(new QComboBox(this)), canvas_(new CCanvas(track_, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->addWidget(curves_);
    column->addWidget(canvas_, 1);
    connect(curves_, &QComboBox::currentTextChanged, this, [this](const QString& curve) { ShowCurve(curve); });
}

void CWellTrackView::Clear()
{
    // Unblocked, clear() would signal a changed text and run ShowCurve on the well being dropped.
    const QSignalBlocker quiet(curves_);
    curves_->clear();
    well_.clear();
    store_ = nullptr;
    track_ = {};
    canvas_->update();
}

void CWellTrackView::ShowWell(CWellDataManager& store, const QString& well, const QString& curve)
{
    const QString kept = curves_->currentText();
    CWellLog* log = store.GetWellLog(ToUtf8(well));
    // The position decides whether a well is known. One with a position but no log stays shown,
    // with an empty chooser and its picks.
    if (store.GetWellPosition()->GetData(ToUtf8(well)) == nullptr) {
        Clear();
        return;
    }
    store_ = &store;
    well_ = well;
    {
        const QSignalBlocker quiet(curves_);
        curves_->clear();
        for (int i = 0; log != nullptr && i < log->GetColumnCount(); ++i)
            curves_->addItem(FromUtf8(log->GetColumnByIndex(i)->GetName()));
        int index = curves_->findText(curve);
        if (index < 0)
            index = curves_->findText(kept);
        // With curves GR and SP, a request for AC and SP chosen before, the index is 1; with
        // neither found it is 0, and without curves it stays -1.
        curves_->setCurrentIndex(index < 0 && curves_->count() > 0 ? 0 : index);
    }
    ShowCurve(curves_->currentText());
}

void CWellTrackView::ShowCurve(const QString& curve)
{
    track_ = {};
    track_.Title = ToUtf8(well_);
    track_.WindowTop = kMissingValue;
    track_.WindowBottom = kMissingValue;
    CWellLog* log = store_ != nullptr ? store_->GetWellLog(ToUtf8(well_)) : nullptr;
    if (CWellLogColumn* column = log != nullptr ? log->GetColumn(ToUtf8(curve)) : nullptr) {
        track_.Title += " · " + column->GetName();
        const double* depths = column->GetDepthBuf();
        const double* values = column->GetDataBuf();
        if (depths != nullptr && values != nullptr) {
            // Drawn in the project's depth unit, as its picks are.
            const double toProject = log->GetDepthToProject();
            for (int i = 0; i < column->GetCount(); ++i)
                track_.Depths.push_back(depths[i] * toProject);
            track_.Source.assign(values, values + column->GetCount());
        }
    }
    const WELLPOSITION* position = store_ != nullptr ? store_->GetWellPosition()->GetData(ToUtf8(well_)) : nullptr;
    // The test for empty picks falls between grades: if grade 0 has two picks with missing depths
    // and grade 1 three with known ones, the track gets those three and later grades are not read.
    for (int grade = 0; position != nullptr && grade < kStratumGradeCount && track_.Picks.empty(); ++grade)
        if (const CWellStratum* picks = position->GetStratumTable(grade))
            for (int k = 0; k < picks->GetCount(); ++k)
                if (const WELLSTRATUM* pick = picks->GetDataByIndex(k); !IsMissingDepth(pick->Depth))
                    track_.Picks.push_back({pick->Name, pick->Depth});
    canvas_->update();
}
