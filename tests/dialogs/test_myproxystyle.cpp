// The proxy style's own three answers and, for every other hint, the wrapped style's, beside Fusion.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QStyleFactory>
#include <memory>

#include "dialogs/myproxystyle.h"

// Asks the proxy and a separate Fusion style for the same hints, from 0 up to
// SH_SpinBox_SelectOnStep. Three hints must answer 1 whatever Fusion says, and the others must
// match it.
TEST(MyProxyStyleTest, AnswersThreeHintsAndPassesTheRestToTheWrappedStyle) {
    std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    ASSERT_TRUE(fusion);
    // The proxy gets a Fusion instance of its own: a QProxyStyle takes over the style it is given,
    // and the one above already belongs to the unique_ptr.
    MyProxyStyle proxy(QStyleFactory::create("Fusion"));
    QComboBox combo;
    for (const QWidget* widget :
         {static_cast<const QWidget*>(nullptr), static_cast<const QWidget*>(&combo)}) {
        for (int h = 0; h <= QStyle::SH_SpinBox_SelectOnStep; ++h) {
            const auto hint = QStyle::StyleHint(h);
            const bool own = hint == QStyle::SH_ComboBox_Popup || hint == QStyle::SH_UnderlineShortcut ||
                             hint == QStyle::SH_ScrollBar_Transient;
            if (own)
                EXPECT_EQ(proxy.styleHint(hint, nullptr, widget), 1) << h;
            else
                EXPECT_EQ(proxy.styleHint(hint, nullptr, widget), fusion->styleHint(hint, nullptr, widget))
                    << h;
        }
    }
}
