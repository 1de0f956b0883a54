/*
 * Tests how an up-down control takes the number from the text of its buddy field, clamps and steps
 * it, and writes it back. Each test builds a Pair, sets a text or a value, and then checks the
 * field and, in all but the first test, the signals counted by spies.
 */
#include "platform/qt/updown.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

using tavo::UpDown;

namespace {

// The field is declared before the control and so is destroyed after it; the control never
// outlives its buddy.
struct Pair {
    QLineEdit text;
    UpDown upDown;
    Pair(int min, int max, int increment) {
        upDown.setBuddy(&text);
        upDown.setMin(min);
        upDown.setMax(max);
        upDown.setIncrement(increment);
    }
};

} // namespace

TEST(UpDown, ArrowStepsTheBuddysNumberWithinTheLimits)
{
    struct Case { const char* text; int direction; const char* after; };
    // With limits 5 to 500 and step 5, 612 is clamped to 500 and gives 495, 3 is clamped to 5 and
    // gives 10, and 500 stays put going up.
    const Case cases[] = {
        {"100", +1, "105"}, {"100", -1, "95"},  {"500", +1, "500"}, {"5", -1, "5"},
        {"7", +1, "12"},     {"3", +1, "10"},    // below the minimum: clamped, then stepped
        {"612", -1, "495"},  {"99.6", +1, "105"}, // a typed number outside or fractional
    };
    for (const Case& c : cases) {
        Pair p(5, 500, 5);
        p.text.setText(c.text);
        if (c.direction > 0)
            p.upDown.stepUp();
        else
            p.upDown.stepDown();
        EXPECT_EQ(p.text.text().toStdString(), c.after) << c.text << " " << c.direction;
        EXPECT_EQ(p.upDown.Value(), std::stoi(c.after));
    }
}

TEST(UpDown, NoNumberInTheBuddyMeansNoStep)
{
    // 1e999 has the form of a number but exceeds the range of a double; it counts as no number,
    // like the empty text.
    for (const char* text : {"", "abc", "-", "1e999"}) {
        Pair p(1, 20, 1);
        p.text.setText(text);
        QSignalSpy up(&p.upDown, &UpDown::UpClick);
        p.upDown.stepUp();
        EXPECT_EQ(p.text.text().toStdString(), text);
        EXPECT_EQ(up.count(), 0) << text;
    }
}

TEST(UpDown, SetValueClampsAndShowsInTheBuddy)
{
    Pair p(50, 1000, 50);
    QSignalSpy change(&p.upDown, &UpDown::Change);
    p.upDown.setValue(2000);
    EXPECT_EQ(p.upDown.Value(), 1000);
    EXPECT_EQ(p.text.text(), "1000");
    p.upDown.setValue(p.upDown.Min());
    EXPECT_EQ(p.text.text(), "50");
    EXPECT_EQ(change.count(), 2);
}

TEST(UpDown, ClicksOnTheArrowsStepAndReport)
{
    Pair p(1, 200, 1);
    p.text.setText("10");
    QSignalSpy up(&p.upDown, &UpDown::UpClick);
    QSignalSpy down(&p.upDown, &UpDown::DownClick);
    p.upDown.upButton()->click();
    p.upDown.downButton()->click();
    p.upDown.downButton()->click();
    EXPECT_EQ(p.text.text(), "9");
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(down.count(), 2);

    p.upDown.setEnabled(false);
    // A direct call has to respect the disabled state too.
    p.upDown.stepUp();
    EXPECT_EQ(p.text.text(), "9");
}
