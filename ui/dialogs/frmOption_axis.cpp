// The options dialog's Axis tab: the value scales of the main window's active chart window.
#include "ui/dialogs/frmOption.h"

#include "platform/controls/chart.h"
#include "platform/core/numtext.h"
#include "platform/qt/qtext.h"
#include "platform/qt/updown.h"
#include "ui/main/mdiMain.h"
#include "ui/results/frmChart.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

using tavo::fromQString;
using tavo::toQString;

tavo::Chart* frmOption::activeChart() const
{
    if (!main_ || !main_->mdiArea())
        return nullptr;
    // The current sub-window: while this dialog is active the MDI area reports no active one.
    auto* chart = qobject_cast<frmChart*>(main_->mdiArea()->currentSubWindow());
    return chart && chart->isLoaded() && !chart->isUnloaded() ? &chart->MSChart1() : nullptr;
}

void frmOption::enableAxis(bool on)
{
    for (size_t i = 0; i < 2; ++i)
        for (QWidget* w : std::initializer_list<QWidget*>{Check31[i], Text31[i], Text32[i], Text33[i], UpDown31[i]})
            w->setEnabled(on);
}

void frmOption::readAxis(bool clearFirst)
{
    if (clearFirst) {
        for (size_t i = 0; i < 2; ++i) {
            for (QLineEdit* e : {Text31[i], Text32[i], Text33[i]})
                e->setText("N/A");
            Check31[i]->setChecked(false);
        }
    }
    tavo::Chart* chart = activeChart();
    if (!chart) {
        enableAxis(false);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        const tavo::ChartValueScale s = chart->valueScale(i);
        // The texts first: each of them clears Auto.
        Text31[size_t(i)]->setText(toQString(tavo::formatGeneral(s.Minimum)));
        Text32[size_t(i)]->setText(toQString(tavo::formatGeneral(s.Maximum)));
        Text33[size_t(i)]->setText(QString::number(s.MajorDivision));
        Check31[size_t(i)]->setChecked(s.Auto);
    }
}

void frmOption::applyAxis()
{
    tavo::Chart* chart = activeChart();
    if (!chart)
        return;
    for (int i = 0; i < 2; ++i) {
        if (Check31[size_t(i)]->isChecked()) {
            chart->setValueScaleAuto(i, true);
            continue;
        }
        chart->setValueScaleAuto(i, false);
        // A refused text ("N/A", a division out of range) leaves only that property.
        chart->setValueScaleMinimum(i, std::string_view(fromQString(Text31[size_t(i)]->text())));
        chart->setValueScaleMaximum(i, std::string_view(fromQString(Text32[size_t(i)]->text())));
        chart->setValueScaleMajorDivision(i, std::string_view(fromQString(Text33[size_t(i)]->text())));
    }
}
