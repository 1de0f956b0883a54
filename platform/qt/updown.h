#pragma once
// The up-down control: two arrow buttons beside a buddy text box. The buddy shows the value;
// an arrow reads the buddy's number, steps it by the increment within Min..Max and writes it
// back. While the buddy holds no number the arrows do nothing.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tavo {

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    // The text box whose text shows the value (null: none).
    void setBuddy(QLineEdit* buddy);
    QLineEdit* buddy() const { return buddy_; }

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Increment() const { return increment_; }
    void setMin(int v);
    void setMax(int v);
    void setIncrement(int v);

    int Value() const { return value_; }
    // Clamped to Min..Max; the buddy's text follows.
    void setValue(int v);

    // One arrow step, as a click on that arrow does.
    void stepUp() { step(+1); }
    void stepDown() { step(-1); }

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

    QSize sizeHint() const override;

signals:
    void UpClick();
    void DownClick();
    void Change();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void step(int direction);
    int clamp(int v) const;
    void syncBuddy();

    QLineEdit* buddy_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    int min_ = 0;
    int max_ = 10;
    int increment_ = 1;
    int value_ = 0;
};

} // namespace tavo
