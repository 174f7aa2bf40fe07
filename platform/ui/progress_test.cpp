/*
 * Runs a modal progress dialog on the headless backend with one custom input queued beforehand. It
 * checks that the dialog tops the pop-up stack, that updates are drawn and clamped, that the
 * queued input stays pending until the test processes events itself, and that discarding empties
 * the stack and invalidates the handle.
 */
#include "platform/ui/progress.h"

#include <gtest/gtest.h>

#include "platform/ui/backend.h"
#include "platform/ui/model.h"
#include "platform/ui/ui.h"

namespace ui {
namespace {

TEST(ProgressDialog, ModalRepaintsAndDispatchesNothing) {
    ResetUserInterface();
    HeadlessBackend backend;
    SetBackend(&backend);
    int ran = 0;
    InputEvent e;
    e.kind = InputEvent::Kind::kCustom;
    e.custom = [&ran] { ++ran; };
    // This input must stay queued while the dialog exists and is updated.
    PostInput(e);

    int d = CreateProgressDialog("Daten senden", "Daten senden", 1, kProgressPercentMarker, "");
    ASSERT_GT(d, 0);
    ASSERT_FALSE(PopupStack().empty());
    EXPECT_EQ(PopupStack().back(), d) << "modal while it exists";
    int draws = backend.DrawCount();
    for (int p = 0; p <= 100; p += 25) {
        EXPECT_EQ(UpdateProgressDialog(d, p), 0);
    }
    // Clamped to 100, which the check of percent below relies on.
    EXPECT_EQ(UpdateProgressDialog(d, 140), 0);
    EXPECT_GT(backend.DrawCount(), draws) << "each update reaches the screen";
    const ProgressDialog* pd = FindProgressDialog(d);
    ASSERT_NE(pd, nullptr);
    EXPECT_EQ(pd->title, "Daten senden");
    EXPECT_EQ(pd->label, "Daten senden");
    EXPECT_EQ(pd->percent, 100);
    EXPECT_EQ(ran, 0) << "no queued input ran";
    EXPECT_EQ(PendingInputCount(), 1u);

    EXPECT_EQ(DiscardProgressDialog(d), 0);
    EXPECT_TRUE(PopupStack().empty());
    EXPECT_EQ(FindProgressDialog(d), nullptr);
    EXPECT_EQ(UpdateProgressDialog(d, 10), err::kInvalidPanel);
    (void)ProcessPendingEvents();
    EXPECT_EQ(ran, 1);
    SetBackend(nullptr);
    ResetUserInterface();
}

}  // namespace
}  // namespace ui
