/*
 * Writes fixed presets into a chart model: an emptied grid, an XY look, and line or marker styles
 * for a series. Axis and marker styles are fetched as copies, changed and set back, so fields not
 * named here keep their values, and nothing reaches the chart until the set call.
 */
#include "services/modChart/modChart.h"

#include <algorithm>

namespace tavo {

namespace {

// Components above 255 are capped, so (300, 0, 0) gives (255, 0, 0). A single negative one makes
// the whole colour automatic, whatever the others hold.
Color colorOf(int32_t red, int32_t green, int32_t blue)
{
    if (red < 0 || green < 0 || blue < 0)
        return Color::autoColor();
    auto c = [](int32_t v) { return int(std::min<int32_t>(v, 255)); };
    return Color::rgb(c(red), c(green), c(blue));
}

} // namespace

void fncChartReset(Chart& chart)
{
    chart.setColumnCount(0);
    chart.setColumnLabelCount(0);
    chart.setRowCount(0);
    chart.setRowLabelCount(0);
    chart.setRandomFill(false);
}

void fncChartInitXY(Chart& chart)
{
    chart.setChartType(chartType::XY2d);
    chart.setBackdropColor(Color::rgb(255, 255, 255));
    chart.setUniformAxis(false);
    for (int id : {chartAxis::X, chartAxis::Y}) {
        ChartAxisStyle a = chart.axis(id);
        a.titleFont.size = 12;
        a.titleFont.color = Color::rgb(0, 0, 255);
        a.labelFont.size = 12;
        a.labelFont.color = Color::rgb(0, 0, 128);
        a.axisPen = ChartPen{penStyle::Solid, 10, Color::rgb(128, 128, 128)};
        a.gridPen = ChartPen{penStyle::Solid, 10, Color::rgb(128, 128, 128)};
        chart.setAxis(id, a);
        chart.setValueScaleAuto(id, true);
    }
}

void fncChartSetLine(Chart& chart, int16_t series, int16_t style, int32_t red, int32_t green, int32_t blue)
{
    chart.setSeriesLine(series, true, ChartPen{style, 30, colorOf(red, green, blue)});
}

void fncChartSetMarker(Chart& chart, int16_t series, int16_t style, int16_t size, int32_t red, int32_t green,
                       int32_t blue)
{
    const Color c = colorOf(red, green, blue);
    ChartSeries s = chart.series(series);
    s.showLine = false;
    s.autoMarker = false;
    s.marker.visible = true;
    s.marker.style = style;
    s.marker.size = static_cast<float>(size);
    s.marker.fillColor = c;
    // Outline and fill share one colour value, so an automatic colour applies to both.
    s.marker.pen = ChartPen{penStyle::Solid, 30, c};
    chart.setSeries(series, s);
}

} // namespace tavo
