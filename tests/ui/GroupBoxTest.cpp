#include "Printed.h"
#include "UiTest.h"
#include "ui/TGroupBox.h"

namespace {

// A control in a group box may ask for the box's picture behind it: the
// frame where the control reaches it, the plain background inside.
TEST_F(UiTest, AGroupBoxPaintsItsFrameForAnyPartThatReachesIt) {
    TForm& form = NewForm();
    TGroupBox group(form, "gbFrame", {8, 8, 240, 100}, "Group");
    form.Show();
    RECT client;
    GetClientRect(group.Handle(), &client);
    const Printed whole(group.Handle(), client);
    // Right of the caption: the frame's top line, then the inside.
    const int x = client.right * 3 / 4;
    const COLORREF inside = whole.At(x, client.bottom / 2);
    int line = 0;
    while (line < client.bottom / 2 && whole.At(x, line) == inside)
        ++line;
    ASSERT_LT(line, client.bottom / 2) << "no top line found";
    ASSERT_NE(inside, kUnpainted);

    const Printed acrossLine(group.Handle(), {x - 20, line - 3, x + 20, line + 17});
    EXPECT_EQ(acrossLine.At(x, line), whole.At(x, line));
    ASSERT_NE(whole.At(client.right - 1, 50), inside) << "no right edge found";
    const Printed acrossRightEdge(group.Handle(), {client.right - 30, 40, client.right, 60});
    EXPECT_EQ(acrossRightEdge.At(client.right - 1, 50), whole.At(client.right - 1, 50));
    const Printed withinFrame(group.Handle(), {20, 40, 200, 60});
    EXPECT_EQ(withinFrame.At(x, 50), inside);
}

} // namespace
