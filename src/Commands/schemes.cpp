/*
 * Answers what the current scheme is called, how it is pictured, which key and product page belong
 * to it and which arch it works on. The name is indexed by id; pictures, keys and pages come from
 * tables of inclusive id ranges, where the first row holding the id wins and an unlisted id gives
 * an empty result, or the default expander. Pictures are read from resources registered on first
 * use. The arch answer starts from the scheme's family and turns to the scene only for the bonding
 * and bracket schemes; the names of the working arch and model build on it.
 */
#include "Commands/schemes.h"

#include <QCoreApplication>
#include <QIcon>
#include <QSettings>
#include <QToolButton>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "3DView/customopenglscene.h"
#include "app/mainwindow.h"
#include "app/os_application.h"
#include "builders/schemetraits.h"

// The library is static: the pictures stay linked only when something registers them. Q_INIT_RESOURCE
// must stand outside any namespace.
static void initSchemeResources() {
    // The initializer of a local static runs once, on the first call, so every picture request can
    // call this at almost no cost.
    static const bool registered = [] {
        Q_INIT_RESOURCE(schemes);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// Inclusive id ranges; a single id is {id, id}.
using Range = schemetraits::IdRange;
using schemetraits::inRanges;

// Guards the index into kNames, so the upper bound must move together with the size of that table.
bool known(int id) {
    return id >= 0 && id <= 64;
}

// Indexed by scheme id.
const char* const kNames[65] = {
    QT_TRANSLATE_NOOP("Wizard", "K2720-xxD 4 arms"),
    QT_TRANSLATE_NOOP("Wizard", "K2710-xxD 4 arms"),
    QT_TRANSLATE_NOOP("Wizard", "K2720-xxD\nscanbody aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K2720-xxD\nTAD heads"),
    QT_TRANSLATE_NOOP("Wizard", "K2720-xxD with\nmanually aligned"),
    "",
    QT_TRANSLATE_NOOP("Wizard", "K2720-xxD\nscanbody aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K2720-xxD\nTAD heads aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K2720-xxD\nmanually aligned"),
    "",
    QT_TRANSLATE_NOOP("Wizard", "Pellam\nmaxillary arch"),
    QT_TRANSLATE_NOOP("Wizard", "Quillon Expander"),
    QT_TRANSLATE_NOOP("Wizard", "Quillon Self Expander"),
    QT_TRANSLATE_NOOP("Wizard", "K2711-xxD 2 arms\nmaxillary arch"),
    QT_TRANSLATE_NOOP("Wizard", "Pellam\nmandibular arch"),
    QT_TRANSLATE_NOOP("Wizard", "K2711-xxD 2 arms\nmandibular arch"),
    QT_TRANSLATE_NOOP("Wizard", "Quillon Expander\nDistalizer\nscanbody aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Quillon Expander\nDistalizer\nTAD heads aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Quillon Expander\nDistalizer\nmanually aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K2720-xxD 2 arms"),
    QT_TRANSLATE_NOOP("Wizard", "K2710Dxx 4 arms"),
    QT_TRANSLATE_NOOP("Wizard", "Mirvo\nmaxillary arch"),
    QT_TRANSLATE_NOOP("Wizard", "Mirvo\nmandibular arch"),
    QT_TRANSLATE_NOOP("Wizard", "WEXA"),
    QT_TRANSLATE_NOOP("Wizard", "Quillon Self Expander\nDistalizer\nscanbody aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Quillon Self Expander\nDistalizer\nTAD heads aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Quillon Self Expander\nDistalizer\nmanually aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K3811-xxD 2 arms\nmaxillary arch"),
    QT_TRANSLATE_NOOP("Wizard", "K2713-xxD 2 arms\nmandibular arch"),
    QT_TRANSLATE_NOOP("Wizard", "Mirvo with TADs\nmaxillary arch\nscanbody aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Mirvo with TADs\nmaxillary arch\nTAD heads aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Mirvo with TADs\nmaxillary arch\nmanually aligned"),
    QT_TRANSLATE_NOOP("Wizard", "ZEVO K2720-xxD\nscanbody aligned"),
    QT_TRANSLATE_NOOP("Wizard", "ZEVO K2720-xxD\nTAD heads aligned"),
    QT_TRANSLATE_NOOP("Wizard", "ZEVO K2720-xxD\nmanually aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Face\nMask"),
    QT_TRANSLATE_NOOP("Wizard", "K3811-xxD Distalizer\nscanbody aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K3811-xxD Distalizer\nTAD heads aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K3811-xxD Distalizer\nmanually aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K2720-xxD K3811-xxD\nscanbody aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K2720-xxD K3811-xxD\nTAD heads aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K2720-xxD K3811-xxD\nmanually aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Indirect\nbonding"),
    QT_TRANSLATE_NOOP("Wizard", "K2730D-xxD\nscanbody aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K2730D-xxD\nTAD heads aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K2730D-xxD\nmanually aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K2730D-xxD\nscanbody aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K2730D-xxD\nTAD heads aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K2730D-xxD\nmanually aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K2730-xxD 4 arms"),
    QT_TRANSLATE_NOOP("Wizard", "Quillon Self Expander\nCorvida 4 arms"),
    QT_TRANSLATE_NOOP("Wizard", "Mini Quillon Self Expander\nbilateral distalizer\nscanbody aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Mini Quillon Self Expander\nbilateral distalizer\nTAD heads aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Mini Quillon Self Expander\nbilateral distalizer\nmanually aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Derudor Arirodazir"),
    QT_TRANSLATE_NOOP("Wizard", "Mini Quillon\nSelf Expander\nDistalizer"),
    QT_TRANSLATE_NOOP("Wizard", "Left Mini Quillon Self Expander\nleft distalizer\nscanbody aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Left Mini Quillon Self Expander\nleft distalizer\nTAD heads aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Left Mini Quillon Self Expander\nleft distalizer\nmanually aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Right Mini Quillon Self Expander\nright distalizer\nscanbody aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Right Mini Quillon Self Expander\nright distalizer\nTAD heads aligned"),
    QT_TRANSLATE_NOOP("Wizard", "Right Mini Quillon Self Expander\nright distalizer\nmanually aligned"),
    QT_TRANSLATE_NOOP("Wizard", "K2721Dxx 4 arms"),
    QT_TRANSLATE_NOOP("Wizard", "K2721Dxx 2 arms"),
    QT_TRANSLATE_NOOP("Wizard", "Bracket\ntray"),
};
static_assert(std::size(kNames) == 65);

// One row of a picture table: the ids it serves, the file name inside the icon resource folder and
// the product code. The icon table leaves the code empty because schemeIcon reads only the file.
struct Picture {
    std::vector<Range> schemes;
    const char* file;
    const char* code;
};

// The ranges do not overlap, so row order does not matter here; an id added to two rows would get
// the picture of the earlier one. Id 19 finds the first row and shows K2720D.png, while -1 finds
// none.
const Picture kIcons[] = {
    {{{0, 0}, {2, 9}, {19, 19}, {62, 63}}, "K2720D.png", ""},
    {{{1, 1}, {20, 20}}, "K2710D.png", ""},
    {{{10, 10}, {14, 14}}, "Pellam.png", ""},
    {{{11, 11}}, "Expander.png", ""},
    {{{12, 12}}, "SelfExpander.png", ""},
    {{{13, 13}, {15, 15}}, "K2711D.png", ""},
    {{{16, 18}}, "Expander_distalizer.png", ""},
    {{{21, 22}, {29, 31}}, "FrameWork.png", ""},
    {{{23, 23}}, "wexa.png", ""},
    {{{24, 26}}, "SelfExpander_distalizer.png", ""},
    {{{27, 27}}, "K3811D.png", ""},
    {{{28, 28}}, "K2713D.png", ""},
    {{{32, 34}}, "K2720D_ZEVO.png", ""},
    {{{35, 35}}, "FaceMask_transparent.png", ""},
    {{{36, 38}}, "DISTA_K2711D.png", ""},
    {{{39, 41}}, "K2720D_K2711D.png", ""},
    {{{42, 42}}, "IndirectBonding_transparent.png", ""},
    {{{43, 49}}, "K2730D.png", ""},
    {{{50, 50}}, "K4903D.png", ""},
    {{{51, 53}, {55, 55}}, "K4902D.png", ""},
    {{{54, 54}}, "DigitalDistalizer_transparent.png", ""},
    {{{56, 58}}, "K4902D_L.png", ""},
    {{{59, 61}}, "K4902D_R.png", ""},
    {{{64, 64}}, "BracketTray_transparent.png", ""},
};

// The code is shown as written, so a scheme that needs two keys names both in one row: id 40 gives
// "K1848-00 + K1846-01".
const Picture kKeys[] = {
    {{{0, 9}, {19, 19}, {32, 34}}, "K1846.png", "K1846-01"},
    {{{11, 11}, {13, 13}, {15, 18}, {20, 20}, {27, 28}, {36, 38}, {62, 63}}, "K1848.png", "K1848-00"},
    {{{39, 41}}, "K1848-K1846.png", "K1848-00 + K1846-01"},
    {{{43, 49}}, "K2730D_Key.png", "K2730D Key"},
};

// The expander that the arms, supports and TADs pages picture with its product code under it; the
// schemes not listed keep the form's.
const Picture kExpanders[] = {
    {{{0, 0}, {2, 9}, {19, 19}, {32, 34}, {39, 41}}, "K2720D.png", "K2720"},
    // No picture of its own: the K2721 looks like the K2720, as on its workflow tile.
    {{{62, 63}}, "K2720D.png", "K2721"},
};
// Has no ranges because no search reaches it: showExpander falls back to it when kExpanders has no
// row for the id, as for id 1, or for -1 when no scheme is set.
const Picture kFormExpander = {{}, "K2710D.png", "K2710"};

// Product page number of each scheme group.
struct Page {
    // Inclusive ranges, matched in the same way as those of the pictures.
    std::vector<Range> schemes;
    int page;
};

// The number becomes the end of a settings key, so renumbering a row makes its schemes read
// another stored address. Schemes that share a product share a number: 12, 17 and 25 all lead to
// page 3.
const Page kPages[] = {
    {{{1, 1}, {20, 20}}, 1},
    {{{0, 0}, {2, 9}, {19, 19}}, 2},
    {{{11, 12}, {16, 18}, {24, 26}}, 3},
    {{{27, 27}}, 4},
    {{{28, 28}}, 5},
    {{{43, 49}}, 6},
    {{{51, 53}, {55, 61}}, 7},
    {{{62, 63}}, 8},
};

// Returns the first row whose ranges hold the id, or null when none does. The result points into
// the static table, so callers may keep it but do not own it.
const Picture* findPicture(int id, const Picture* begin, const Picture* end) {
    for (const Picture* p = begin; p != end; ++p)
        if (inRanges(id, p->schemes)) return p;
    return nullptr;
}

QPixmap resourcePixmap(const char* file) {
    // Must come before the load: until the resources are registered the path does not exist and
    // the pixmap would be null.
    initSchemeResources();
    return QPixmap(QStringLiteral(":/icons/Resources/Icons/") + QLatin1String(file));
}

}  // namespace

QString WorkflowScheme::schemeName() const {
    // The range check has to come first, since -1 would otherwise index before the start of the
    // table. An empty entry is answered like an unknown id, without asking the translator.
    if (!known(schemeId) || !*kNames[schemeId]) return QString();
    return QCoreApplication::translate("Wizard", kNames[schemeId]);
}

QPixmap WorkflowScheme::schemeIcon() const {
    const Picture* icon = findPicture(schemeId, std::begin(kIcons), std::end(kIcons));
    return icon ? resourcePixmap(icon->file) : QPixmap();
}

QPixmap WorkflowScheme::schemeKey(QString& code) const {
    // Cleared before the search, so a caller that reuses its string does not keep the code of the
    // scheme asked before.
    code.clear();
    const Picture* key = findPicture(schemeId, std::begin(kKeys), std::end(kKeys));
    if (!key) return QPixmap();
    code = QLatin1String(key->code);
    return resourcePixmap(key->file);
}

void WorkflowScheme::showExpander(QToolButton* button) const {
    if (!button) return;
    const Picture* expander = findPicture(schemeId, std::begin(kExpanders), std::end(kExpanders));
    // With a fallback, both icon and text are set on each call, and nothing of an earlier scheme
    // stays on a reused button. Id 62 shows the K2720 picture with the text K2721, id 1 the K2710
    // with its own code.
    if (!expander) expander = &kFormExpander;
    button->setIcon(QIcon(resourcePixmap(expander->file)));
    button->setText(QLatin1String(expander->code));
}

bool WorkflowScheme::hasSchemeKey() const {
    // Changing kKeys does not change this answer: id 12 is listed here without a row there, and id
    // 32 has a row there but is not listed here.
    return inRanges(schemeId, {{0, 9}, {11, 12}, {16, 20}, {24, 28}, {43, 49}, {51, 53}, {55, 63}});
}

QUrl WorkflowScheme::schemeWebPage() const {
    for (const Page& p : kPages)
        if (inRanges(schemeId, p.schemes)) {
            // Opened on each call, so a changed address counts from the next query on. The domain
            // and application name select the store and must be the pair the addresses were
            // written with. Id 17, for example, reads "Preferences/PRODUCT_PAGE_3".
            QSettings store(QCoreApplication::organizationDomain(), QCoreApplication::applicationName());
            return QUrl(store.value(QStringLiteral("Preferences/PRODUCT_PAGE_%1").arg(p.page)).toString());
        }
    return QUrl();
}

bool WorkflowScheme::isLowerArchScheme(int id, const CustomOpenGLScene* scene) {
    // Families with a fixed arch are settled in these two steps without touching the scene, so a
    // null scene matters only for the bracket family.
    if (schemetraits::isLowerArch(id)) return true;
    if (!schemetraits::isBracket(id)) return false;
    // Bonding and bracket trays work on the arch the project holds; with both, the upper one.
    if (!scene || scene->getObject3D(QStringLiteral("upperArch"))) return false;
    // Reached only without an upper arch. Scheme 42 is therefore a lower-arch scheme when the
    // scene holds just "lowerArch"; with neither arch, as with no scene, it counts as upper.
    return scene->getObject3D(QStringLiteral("lowerArch")) != nullptr;
}

bool WorkflowScheme::isLowerArchScheme() const {
    // Looked up afresh on each call, so for schemes 42 and 64 the answer can change when an arch
    // is loaded or removed, with the id unchanged.
    return isLowerArchScheme(schemeId, archScene());
}

QString WorkflowScheme::workingArchName() const {
    // The same object names by which the static arch query looks up the arches in the scene.
    return isLowerArchScheme() ? QStringLiteral("lowerArch") : QStringLiteral("upperArch");
}

QString WorkflowScheme::workingModelName() const {
    const bool lower = isLowerArchScheme();
    // With the correction disabled a lower scheme gets "lowerArch", otherwise "lower_undercut".
    // Only the name is chosen here; whether the scene holds such an object is not checked.
    if (undercutsCorrectionDisabled())
        return lower ? QStringLiteral("lowerArch") : QStringLiteral("upperArch");
    return lower ? QStringLiteral("lower_undercut") : QStringLiteral("upper_undercut");
}

const CustomOpenGLScene* WorkflowScheme::archScene() const {
    // The cast gives null when the running application is of another class or there is none. That
    // case and a missing main window both end in a null scene, which the arch query accepts.
    const auto* application = qobject_cast<OS_application*>(QCoreApplication::instance());
    const MainWindow* window = application ? application->getMainWindow() : nullptr;
    return window ? window->getScene() : nullptr;
}
