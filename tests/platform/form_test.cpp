#include "platform/form.h"
#include "platform/image_control.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Every speech bubble starts the same way: frameless at its size, its see-through picture laid
// over the given block and lying beneath every control added later.
TEST(BubbleForm, StartsFramelessWithItsPictureUnderItsControls)
{
    platform::BubbleForm bubble(QSize(175, 75), QRect(25, 0, 125, 75));
    auto* field = new QLineEdit(&bubble);
    EXPECT_TRUE(bubble.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(bubble.size(), QSize(175, 75));
    ASSERT_NE(bubble.Image1, nullptr);
    EXPECT_EQ(bubble.Image1->objectName(), QStringLiteral("Image1"));
    EXPECT_EQ(bubble.Image1->geometry(), QRect(25, 0, 125, 75));
    EXPECT_TRUE(bubble.Image1->Transparent());
    EXPECT_EQ(bubble.children().indexOf(bubble.Image1), 0);
    EXPECT_GT(bubble.children().indexOf(field), 0);
}

} // namespace
