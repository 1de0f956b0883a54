/*
 * Holds an integer within its range and mirrors it into the buddy text box. Arrow clicks and the
 * public step calls meet in step(), which starts from the buddy's text and passes through
 * setValue() to clamp, write back and emit Change; the click signal comes last.
 */
#include "platform/qt/updown.h"

#include "platform/core/numtext.h"
#include "platform/qt/qtext.h"

#include <QEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace tavo {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    // Held arrows repeat their clicks, and without a focus policy they leave the caret in the text
    // box.
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(6, 6));
    }
    up_->setObjectName("up");
    down_->setObjectName("down");
    connect(up_, &QToolButton::clicked, this, [this] { step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    setFocusPolicy(Qt::NoFocus);
}

void UpDown::setBuddy(QLineEdit* buddy) { buddy_ = buddy; }

void UpDown::setMin(int v) {
    min_ = v;
    value_ = clamp(value_);
}

void UpDown::setMax(int v) {
    max_ = v;
    value_ = clamp(value_);
}

void UpDown::setIncrement(int v) { increment_ = std::max(1, v); }

int UpDown::clamp(int v) const {
    // std::clamp needs ordered bounds, so Min 10 and Max 0 act as 0..10.
    return std::clamp(v, std::min(min_, max_), std::max(min_, max_));
}

void UpDown::setValue(int v) {
    const int c = clamp(v);
    const bool changed = c != value_;
    value_ = c;
    // Written even when the value is unchanged, so a text of 007 turns into 7.
    syncBuddy();
    if (changed)
        emit Change();
}

void UpDown::syncBuddy() {
    if (buddy_)
        buddy_->setText(QString::number(value_));
}

namespace {

// Casting a double outside int's range is undefined, so both ends are pinned first. NaN would slip
// through; the caller rules it out.
int saturate(double v)
{
    return v < -2147483647.0 ? -2147483647 : v > 2147483647.0 ? 2147483647 : static_cast<int>(v);
}

} // namespace

void UpDown::step(int direction) {
    if (!isEnabled())
        return;
    if (buddy_) {
        // The buddy is the value as the user sees it: a typed number is where the step starts.
        const auto n = parseNumber(fromQString(buddy_->text()));
        if (!n || !std::isfinite(*n))
            return;
        value_ = clamp(saturate(std::nearbyint(*n)));
    }
    // Summed in double, as an int sum could overflow near the limits.
    setValue(saturate(static_cast<double>(value_) + static_cast<double>(direction) * increment_));
    if (direction > 0)
        emit UpClick();
    else
        emit DownClick();
}

QSize UpDown::sizeHint() const { return QSize(16, 20); }

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The lower arrow takes the odd pixel: 21 splits into 10 and 11.
    const int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    down_->setGeometry(0, h, width(), height() - h);
}

void UpDown::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        up_->setEnabled(isEnabled());
        down_->setEnabled(isEnabled());
    }
    QWidget::changeEvent(event);
}

} // namespace tavo
