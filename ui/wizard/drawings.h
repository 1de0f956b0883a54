#pragma once
// The wizard's own pictures, painted: the shape icons of the picture buttons and the dimension
// drawings of page 1, whose letters say what each field measures. Whole shapes are blue, holes
// teal; the dimension drawings have a transparent background, so a hole drawing placed over a
// whole drawing shows the two together.
#include <QColor>
#include <QIcon>
#include <QWidget>

namespace wizard {

inline const QColor kWholeColor(0, 0, 255);
inline const QColor kHoleColor(0, 128, 128);

// Shape 0 trapezoid, 1 ellipse, 2 I-section (whole only).
QIcon shapeIcon(int shape, bool hole, int size);

class DimensionDrawing : public QWidget {
public:
    // shape: 0 trapezoid, 1 ellipse, 2 I-section for a whole; 0, 1, 2 (none: nothing) for a hole.
    DimensionDrawing(int shape, bool hole, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int shape_;
    bool hole_;
};

} // namespace wizard
