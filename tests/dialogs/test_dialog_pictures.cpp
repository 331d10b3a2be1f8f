// Every picture the settings and product dialogs load is in the resources.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QString>

#include "dialogs/settingsdialogs.h"

// Builds the resource path of each picture from its name and loads it into a QImage. A path that
// is missing and a file that can't be decoded both end as a null image, so one check covers both.
TEST(DialogPictures, EveryPictureTheDialogsLoadIsThere) {
    // Links the dialogs' resources in, as every settings dialog does.
    EXPECT_FALSE(settingsDialogStyleSheet("PrefsDialog").isEmpty());
    QStringList paths{":/svg/Resources/svg/Undo.svg"};
    for (const char* name : {"2ButtonsMouse", "3ButtonsMouse", "SpaceMouse_normal", "SpaceMouse_pressed",
                             "K1846", "K4902D", "K4902D_L", "K4902D_R", "TX", "TY", "TZ", "RX", "RY", "RZ",
                             "down", "down_disabled", "down_hover", "up", "up_disabled"})
        paths << QStringLiteral(":/icons/Resources/Icons/%1.png").arg(QLatin1String(name));
    // Four kinds in four states make 16 paths. The empty state is the plain picture: "next" gives
    // next.png first, then next_disabled.png and so on.
    for (const char* kind : {"next", "prev", "checked", "unchecked"})
        for (const char* state : {"", "_disabled", "_hover", "_pressed"})
            paths << QStringLiteral(":/icons/Resources/Icons/%1%2.png")
                         .arg(QLatin1String(kind), QLatin1String(state));
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QImage image(path);
        EXPECT_FALSE(image.isNull());
    }
}
