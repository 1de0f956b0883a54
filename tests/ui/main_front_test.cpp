// The frame as the engine's front: window slots created on first use and loaded again after
// Close All, and the status panels.
#include "tests/ui/main_fixture.h"

#include "platform/core/error51.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using Front = MainFrameTest;

TEST_F(Front, SlotsCreateTheirWindowOnFirstUseAndAgainAfterCloseAll)
{
    load();
    EXPECT_FALSE(frame->isTableLoaded(3));
    EXPECT_FALSE(frame->isChartLoaded(2));
    EXPECT_EQ(frame->findTableByCaption("Table - Section Parameter"), nullptr);
    gFormIndex = 3;
    tavo::FlexGrid& grid = frame->tableGrid(3);
    EXPECT_TRUE(frame->isTableLoaded(3));
    EXPECT_EQ(&frame->tableGrid(3), &grid); // the same window while it stays loaded
    EXPECT_EQ(frame->findTableByCaption("Table - Section Parameter"), &grid);
    gFormIndex = 2;
    frame->chart(2);
    EXPECT_TRUE(frame->isChartLoaded(2));

    frame->mnuWindowAll_Click(2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frame->isTableLoaded(3));
    EXPECT_FALSE(frame->isChartLoaded(2));
    EXPECT_EQ(frame->findTableByCaption("Table - Section Parameter"), nullptr);
    gFormIndex = 3;
    frame->tableGrid(3);
    EXPECT_TRUE(frame->isTableLoaded(3));

    EXPECT_THROW(frame->tableGrid(6), tavo::Error51);
    EXPECT_THROW(frame->chart(11), tavo::Error51);
    EXPECT_THROW(frame->isChartLoaded(-1), tavo::Error51);
    frame->mnuWindowAll_Click(2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Front, PanelsByKey)
{
    load();
    frame->setPanelText("Mu", "1.2000E+08");
    EXPECT_EQ(frame->panelText("Mu"), "1.2000E+08");
    frame->setStepBoxText("2E-06");
    EXPECT_EQ(frame->stepBoxText(), "2E-06");
    const int before = host.processEventsCalls();
    frame->processEvents();
    frame->waitForEvents();
    EXPECT_EQ(host.processEventsCalls(), before + 2);
}

TEST_F(Front, PanelsWrittenDuringARunShowAtTheNextEventTurn)
{
    load();
    gJobState = JobRunning;
    frame->setPanelText("Count", "7");
    frame->setPanelText("Count", "8");
    EXPECT_EQ(frame->panelText("Count"), "8"); // the engine reads back what it wrote
    EXPECT_NE(frame->panel("Count")->text(), "8");
    frame->setEventInterval(0);
    frame->processEvents();
    EXPECT_EQ(frame->panel("Count")->text(), "8");

    frame->setPanelText("Status", "Waiting");
    gJobState = JobEnded;
    frame->fncUpdateCommands(); // a job that ends shows its last texts
    EXPECT_EQ(frame->panel("Status")->text(), "Waiting");
    frame->setPanelText("Mu", "1.0000E+00"); // no job: at once
    EXPECT_EQ(frame->panel("Mu")->text(), "1.0000E+00");
    gJobState = JobIdle;
}

} // namespace
