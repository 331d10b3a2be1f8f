// The main window form's workflow choice page: its six groups, the thirty tiles with their captions and
// key pictures, the two sets of TAD alignment options, the scroll areas, creation and focus order, the
// texts that go through the translation, and the tiles' pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>

#include "bracket_translator.h"
#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/mainwindowform.h"

// The application's style sheet, which the tiles' pictures need (a tile with a native border draws no
// image); Q_INIT_RESOURCE must stand outside any namespace.
static QString applicationStyleSheet() {
    // Registers the compiled-in resource collection named application. A collection linked from a
    // static library may not register itself, and the path below would then not open. Registering
    // it again does no harm.
    Q_INIT_RESOURCE(application);
    QFile file(QStringLiteral(":/styles/Resources/styles/tavro.qss"));
    // A file that can't be opened gives a null string, which EveryTileShowsItsPicture turns into a
    // failure with its isEmpty check.
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

namespace {

// One tile: its button, the caption label (text null: a caption of the translation step), the key
// picture label (null: none; "" a blank one) with its height, the group it stands in and its picture.
struct TileRow {
    // Object name of the tile. It finds the widget in the form and is also the key under which
    // tilePictures files the picture.
    const char* button;
    const char* label;
    // When set, the same text is expected in the plain form and in the marked one, so it must
    // never come out in brackets. A null caption is covered by the table in
    // TextsGoThroughTheTranslation.
    const char* text;
    // Null makes the key checks skip the row, as for the tiles of frADDITIONALS.
    const char* key;
    // Three cases: null expects a label with no pixmap and unscaled contents, "" expects scaled
    // contents but still no pixmap, and a file name expects exactly that image.
    const char* keyPixmap;
    int keyHeight;
    // Null and "" both end up as an expected empty tool tip, so the check does not tell them
    // apart. Any other text is expected in brackets.
    const char* keyToolTip;  // null: the translation step leaves it alone
    const char* parent;
    // File name under :/icons/Resources/Icons/. Two tiles may share one, as tbK2720D and tbK2721D
    // do.
    const char* picture;
};

// In creation order.
const TileRow kTiles[] = {
    {"tbK2710D_TB", "lb_K2710_TB", "K2710Dxx", "lb_K2710_TB_ICO", "K1848.png", 21, "K1848-00", "frRPE4",
     "K2710D.png"},
    {"tbK2720D", "lb_K2720", "K2720-xxD", "tbK2720D_ICO", "K1846.png", 21, "K1845-01", "frRPE4",
     "K2720D.png"},
    {"tbK2710D", "lb_K2710", "K2710-xxD", "tbK2710DICO", "K1846.png", 21, "K1845-01", "frRPE4", "K2710D.png"},
    {"tbQuillonExpander", "lb_Expander", "Quillon\nExpander", "tbQuillonExpander_ICO", "K1848.png", 21,
     "K1848-00", "frRPE4", "Expander.png"},
    {"tbQuillonSelfExpander", "lb_SelfExpander", "Quillon\nSelf Expander", "label_46", "", 21, nullptr,
     "frRPE4", "SelfExpander.png"},
    {"tbK4903", "lb_K4903", "Quillon\nSelf Expander\nCorvido", "lb_K4903_ICO", "", 10, nullptr, "frRPE4",
     "K4903D.png"},
    {"tbK2730D", "lb_K2730D", "K2730-xxD", "lb_K2730D_ICO", "K2730D_Key.png", 21, "", "frRPE4", "K2730D.png"},
    {"tbK2721D", "lb_K2721", "K2721Dxx", "tbK2721_ICO", "K1848.png", 21, "K1848-00", "frRPE4", "K2720D.png"},
    {"tbK3811D", "lb_K3811D", "K3811-xxD", "lb_K3811D_ICO", "K1848.png", 21, "K1848-00", "frRPE2",
     "K3811D.png"},
    {"tbK2713D", "lb_K2713D", "K2713-xxD", "lb_K2713D_ICO", "K1848.png", 21, "K1848-00", "frRPE2",
     "K2713D.png"},
    {"tbK2720D_2Arms", "lb_K2720D", "K2720-xxD", "tbK2720D_2Arms_ICO", "K1846.png", 21, "K1845-01", "frRPE2",
     "K2720D.png"},
    {"tbK2711D", "lb_K2711D", "K2711-xxD", "tbK2711_ICO", "K1848.png", 21, "K1848-00", "frRPE2",
     "K2711D.png"},
    {"tbK2721D_2Arms", "lb_K2721_2", "K2721Dxx", "tbK2721_ICO_2", "K1848.png", 21, "K1848-00", "frRPE2",
     "K2720D.png"},
    {"tbK4902_TB", "lb_K4902_TB", nullptr, "lb_K4902_TB_ICO", "", 10, nullptr, "frDISTALIZER_TB",
     "K4902D.png"},
    {"tbK2720D_TADS", "lb_K2720D_TADS", "K2720-xxD", "lb_K2720D_TADS_ICO", "K1846.png", 21, "K1845-01",
     "scrollAreaWidgetTADSContents", "K2720D.png"},
    {"tbK2720D_VYN_TADS", "lb_K2720D_VYN_TADS", nullptr, "lb_K2720D_VYN_TADS_ICO", "K1846.png", 21,
     "K1845-01", "scrollAreaWidgetTADSContents", "K2720D_VYN.png"},
    {"tbK2730D_TADS", "lb_K2730D_TADS", "K2730-xxD", "lb_K2730D_TADS_ICO", "K2730D_Key.png", 21, "",
     "scrollAreaWidgetTADSContents", "K2730D.png"},
    {"tbMirvoTADS", "lb_MirvoTADS", "Mirvo\nTADS", "label_24", nullptr, 21, nullptr,
     "scrollAreaWidgetTADSContents", "FrameWork.png"},
    {"tbQuillonDistalizer", "lb_QuillonDistalizer", "Quillon\nExpander", "lb_QuillonDistalizer_ICO",
     "K1848.png", 21, "K1848-00", "scrollAreaWidgetDISTALIZERSContents", "Expander_distalizer.png"},
    {"tbQuillonSelfDistalizer", "lb_QuillonSelfDistalizer", "Quillon\nSelf Expander",
     "lb_QuillonSelfDistalizer_ICO", "", 21, nullptr, "scrollAreaWidgetDISTALIZERSContents",
     "SelfExpander_distalizer.png"},
    {"tbK4902_TADS", "lb_K4902_TADS", nullptr, "lb_K4902_ICO", "", 21, nullptr,
     "scrollAreaWidgetDISTALIZERSContents", "K4902D.png"},
    {"tbK2711D_TADS", "lb_K2711D_TADS", nullptr, "lb_K2711D_TADS_ICO", "K1848.png", 21, "K1848-00",
     "scrollAreaWidgetDISTALIZERSContents", "DISTA_K2711D.png"},
    {"tbK2720D_K2711D_TADS", "lb_K2720D_K2711D_TADS", nullptr, "lb_K2720D_K2711D_TADS_ICO", "K1848-K1846.png",
     21, "K1845-01\nK1848-00", "scrollAreaWidgetDISTALIZERSContents", "K2720D_K2711D.png"},
    {"tbRetainer", "lb_Retainer", "Pellam", nullptr, nullptr, 0, nullptr, "frADDITIONALS", "Pellam.png"},
    {"tbWeXA", "lb_Wexa", "WEXA", nullptr, nullptr, 0, nullptr, "frADDITIONALS", "weXa.png"},
    {"tbMirvo", "lb_Mirvo", "Mirvo", nullptr, nullptr, 0, nullptr, "frADDITIONALS", "FrameWork.png"},
    {"tbFaceMask", "lbFaceMask", nullptr, nullptr, nullptr, 0, nullptr, "frADDITIONALS", "FaceMask.png"},
    {"tbIndirectBonding", "lbIndirectBonding", nullptr, nullptr, nullptr, 0, nullptr, "frADDITIONALS",
     "IndirectBonding.png"},
    {"tbBracketTray", "lbBracketTray", nullptr, nullptr, nullptr, 0, nullptr, "frADDITIONALS",
     "BracketTray.png"},
    {"tbDigitalDistalizer", "lbDigitalDistalizer", nullptr, nullptr, nullptr, 0, nullptr, "frADDITIONALS",
     "DigitalDistalizer.png"},
};

// The order counts: CreationAndFocusOrder expects the boxes in this sequence, and the expected
// states in the exclusion test are matched by index.
const char* const kTadOptions[] = {"cbTADS_ScanBody", "cbTADS_Heads", "cbManualRings"};
const char* const kDistalizerOptions[] = {"cbTADS_ScanBody_DIST", "cbTADS_Heads_DIST", "cbManualRings_DIST"};

// Adds nothing to the shared fixture except a suite name of its own.
class WorkflowPage : public FormPageTest {};

TEST_F(WorkflowPage, TilesStandInTheirGroupsWithTheirProperties) {
    EXPECT_EQ(ui.swWorkArea->widget(1), ui.pageWorkFlow);
    EXPECT_EQ(ui.swWorkArea->currentWidget(), ui.pageWorkFlow);
    for (const TileRow& t : kTiles) {
        SCOPED_TRACE(t.button);
        auto* button = w<QToolButton>(t.button);
        // An ASSERT leaves the whole test, not just this round of the loop, so a tile that is not
        // found also ends the checks of the rows after it. It keeps the lines below from using a
        // null pointer.
        ASSERT_NE(button, nullptr);
        // A subclass would also fit a QToolButton pointer. The class name in the meta object pins
        // the exact type.
        EXPECT_STREQ(button->metaObject()->className(), "QToolButton");
        EXPECT_EQ(button->parentWidget()->objectName(), t.parent);
        EXPECT_EQ(button->minimumSize(), QSize(90, 90));
        // Equal minimum and maximum sizes fix the tile at 90 by 90, whatever the layouts around it
        // do.
        EXPECT_EQ(button->maximumSize(), QSize(90, 90));
        EXPECT_EQ(button->iconSize(), QSize(90, 90));
        EXPECT_TRUE(button->isCheckable());
        EXPECT_FALSE(button->isChecked());
        // Tiles of one group share a parent, so auto-exclusive tiles would uncheck each other. The
        // last steps of TheTwoOptionSetsExcludeWithinThemselves depend on this being off.
        EXPECT_FALSE(button->autoExclusive());
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_TRUE(button->text().isEmpty());
        // The picture is not an icon. It comes from an image rule in the window's style sheet,
        // which EveryTileShowsItsPicture reads.
        EXPECT_TRUE(button->icon().isNull());

        auto* label = w<QLabel>(t.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parentWidget(), button->parentWidget());
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        if (t.text) EXPECT_EQ(label->text(), QString::fromUtf8(t.text));

        if (!t.key) continue;
        auto* key = w<QLabel>(t.key);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->parentWidget(), button->parentWidget());
        EXPECT_EQ(key->minimumSize(), QSize(90, t.keyHeight));
        EXPECT_EQ(key->maximumSize(), QSize(90, t.keyHeight));
        EXPECT_TRUE(key->text().isEmpty());
        // The null check has to come before the dereference of keyPixmap further down.
        if (!t.keyPixmap) {
            // label_24 only keeps the place.
            EXPECT_FALSE(key->hasScaledContents());
            EXPECT_TRUE(key->pixmap().isNull());
            continue;
        }
        EXPECT_TRUE(key->hasScaledContents());
        EXPECT_EQ(key->alignment(), Qt::AlignCenter);
        if (*t.keyPixmap) {
            const QImage expected(QStringLiteral(":/icons/Resources/Icons/") + QLatin1String(t.keyPixmap));
            // Two null images compare equal, so without this stop a wrong file name in the table
            // could match a label that has no pixmap and pass.
            ASSERT_FALSE(expected.isNull()) << t.keyPixmap;
            // QImage treats images of different formats as unequal, and a pixmap may keep its
            // pixels in another format than the loaded file. Both sides are therefore brought to
            // one format first.
            EXPECT_EQ(key->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                      expected.convertToFormat(QImage::Format_ARGB32));
        } else {
            EXPECT_TRUE(key->pixmap().isNull());
        }
    }
}

TEST_F(WorkflowPage, GroupsFramesAndScrollAreas) {
    // The parent here is the parent widget. A layout between two frames does not show up in this
    // relation, so the nesting of layouts is checked separately below.
    const struct {
        const char* name;
        const char* parent;
    } frames[] = {
        {"frDialog", "pageWorkFlow"},
        {"frRPE4", "scrollAreaWidgetWorkFlows"},
        {"frRPE4_Title", "frRPE4"},
        {"frRPE2", "scrollAreaWidgetWorkFlows"},
        {"frRPE2_Title", "frRPE2"},
        {"frDISTALIZER_TB", "scrollAreaWidgetWorkFlows"},
        {"frDITALIZER_TB_Title", "frDISTALIZER_TB"},
        {"frTADS", "scrollAreaWidgetWorkFlows"},
        {"frTADS_Title", "frTADS"},
        {"frameTADSAligments", "frTADS_Title"},
        {"frDISTALIZER_Title", "scrollAreaWidgetWorkFlows"},
        {"frameDISTALIZERAligments", "frDISTALIZER_Title"},
        {"frADDITIONALS", "scrollAreaWidgetWorkFlows"},
        {"frADDITIONALS_Title", "frADDITIONALS"},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        auto* frame = w<QFrame>(f.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_STREQ(frame->metaObject()->className(), "QFrame");
        EXPECT_EQ(frame->parentWidget()->objectName(), f.parent);
        // frDialog, the outer panel around the scroll area, is the only frame in the table
        // expected to have a raised border. The others must be plain and shapeless.
        const bool dialog = QByteArray(f.name) == "frDialog";
        EXPECT_EQ(frame->frameShape(), dialog ? QFrame::StyledPanel : QFrame::NoFrame);
        EXPECT_EQ(frame->frameShadow(), dialog ? QFrame::Raised : QFrame::Plain);
    }
    // The entries follow the order inside the layout, with nullptr for a place that holds no named
    // widget or layout. A stretch list, where given, runs parallel to them: {0, 1, 0} gives the
    // spare height to frDialog in the middle.
    expectBoxLayout({ui.verticalLayout_83,
                     "verticalLayout_83",
                     ui.pageWorkFlow,
                     6,
                     QMargins(11, 11, 11, 11),
                     {nullptr, ui.frDialog, nullptr},
                     {0, 1, 0}});
    expectBoxLayout({ui.verticalLayout_56,
                     "verticalLayout_56",
                     ui.frDialog,
                     6,
                     QMargins(11, 11, 11, 11),
                     {ui.scrollAreaWorkFlows},
                     {}});
    // The six groups stand from top to bottom with stretch 0, and the unnamed last place has
    // stretch 1. Spare height therefore gathers below the groups instead of pulling them apart.
    expectBoxLayout({ui.verticalLayout_44,
                     "verticalLayout_44",
                     ui.scrollAreaWidgetWorkFlows,
                     6,
                     QMargins(11, 11, 11, 11),
                     {ui.frRPE4, ui.frRPE2, ui.frDISTALIZER_TB, ui.frTADS, ui.frDISTALIZER_Title,
                      ui.frADDITIONALS, nullptr},
                     {0, 0, 0, 0, 0, 0, 1}});
    expectBoxLayout({ui.verticalLayout_62,
                     "verticalLayout_62",
                     ui.frRPE4,
                     3,
                     QMargins(0, 0, 0, 0),
                     {ui.frRPE4_Title, ui.hl4Arms},
                     {}});
    // The null in third place marks a layout that no widget owns directly because it is nested in
    // another layout. hl4Arms below is such a case: it is an entry of verticalLayout_62.
    expectBoxLayout({ui.horizontalLayout_54,
                     "horizontalLayout_54",
                     nullptr,
                     10,
                     QMargins(-1, -1, -1, -1),
                     {ui.verticalLayout_67, ui.label_28, nullptr},
                     {}});
    // One column for each tile of the group: eight layouts for the eight rows of kTiles whose
    // parent is frRPE4. A new tile there needs a change in both places.
    expectBoxLayout(
        {ui.hl4Arms,
         "hl4Arms",
         nullptr,
         6,
         QMargins(-1, -1, 0, -1),
         {ui.verticalLayout_68, ui.verticalLayout_69, ui.verticalLayout_70, ui.verticalLayout_71,
          ui.verticalLayout_72, ui.verticalLayout_121, ui.verticalLayout_119, ui.verticalLayout_128, nullptr},
         {}});
    expectBoxLayout({ui.verticalLayout_87,
                     "verticalLayout_87",
                     ui.frTADS,
                     3,
                     QMargins(0, 0, 0, 0),
                     {ui.frTADS_Title, ui.scrollAreaTADS},
                     {}});
    expectBoxLayout({ui.horizontalLayout_50,
                     "horizontalLayout_50",
                     nullptr,
                     10,
                     QMargins(-1, -1, -1, -1),
                     {ui.verticalLayout_61, ui.label_15, ui.label_31, ui.frameTADSAligments, nullptr},
                     {}});
    // Four columns for the four tiles in scrollAreaWidgetTADSContents. This layout is owned by the
    // contents widget, not by the scroll area around it.
    expectBoxLayout(
        {ui.horizontalLayout_49,
         "horizontalLayout_49",
         ui.scrollAreaWidgetTADSContents,
         6,
         QMargins(0, 0, 0, 0),
         {ui.verticalLayout_80, ui.verticalLayout_24, ui.verticalLayout_110, ui.verticalLayout_54, nullptr},
         {}});
    expectBoxLayout({ui.verticalLayout_92,
                     "verticalLayout_92",
                     ui.frDISTALIZER_Title,
                     0,
                     QMargins(0, 0, 0, 0),
                     {ui.horizontalLayout_59, ui.line_34, ui.scrollAreaDISTALIZER},
                     {}});
    // Five columns, matching the five rows of kTiles with this contents widget as their parent.
    expectBoxLayout({ui.horizontalLayout_58,
                     "horizontalLayout_58",
                     ui.scrollAreaWidgetDISTALIZERSContents,
                     6,
                     QMargins(0, 0, 0, 0),
                     {ui.verticalLayout_81, ui.verticalLayout_82, ui.verticalLayout_120, ui.verticalLayout_53,
                      ui.verticalLayout_55, nullptr},
                     {}});
    expectBoxLayout({ui.horizontalLayout_53,
                     "horizontalLayout_53",
                     nullptr,
                     0,
                     QMargins(-1, -1, -1, -1),
                     {ui.verticalLayout_65, nullptr},
                     {}});
    expectBoxLayout({ui.verticalLayout_65,
                     "verticalLayout_65",
                     nullptr,
                     1,
                     QMargins(-1, -1, -1, -1),
                     {ui.line_23, ui.lbTitle4},
                     {}});
    // Seven columns for the seven tiles of frADDITIONALS.
    expectBoxLayout({ui.hlAdditionals,
                     "hlAdditionals",
                     nullptr,
                     6,
                     QMargins(-1, -1, 0, -1),
                     {ui.verticalLayout_77, ui.verticalLayout_78, ui.verticalLayout_79, ui.verticalLayout_30,
                      ui.verticalLayout_107, ui.verticalLayout_131, ui.verticalLayout_122, nullptr},
                     {}});
    // A tile of the additional modules has no key picture row.
    expectBoxLayout({ui.verticalLayout_107,
                     "verticalLayout_107",
                     nullptr,
                     6,
                     QMargins(0, -1, -1, -1),
                     {ui.tbIndirectBonding, ui.lbIndirectBonding},
                     {}});
    // A full tile column, from top to bottom: button, caption, key picture. CreationAndFocusOrder
    // expects the same order of creation within a tile.
    expectBoxLayout({ui.verticalLayout_55,
                     "verticalLayout_55",
                     nullptr,
                     6,
                     QMargins(-1, -1, 0, 0),
                     {ui.tbK2720D_K2711D_TADS, ui.lb_K2720D_K2711D_TADS, ui.lb_K2720D_K2711D_TADS_ICO},
                     {}});

    // The scroll directions are split: the page area scrolls only vertically, the two areas nested
    // in it only horizontally.
    EXPECT_EQ(ui.scrollAreaWorkFlows->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(ui.scrollAreaWorkFlows->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(ui.scrollAreaWorkFlows->widgetResizable());
    EXPECT_EQ(ui.scrollAreaWorkFlows->widget(), ui.scrollAreaWidgetWorkFlows);
    for (QScrollArea* area : {ui.scrollAreaTADS, ui.scrollAreaDISTALIZER}) {
        SCOPED_TRACE(area->objectName().toStdString());
        // The height is fixed at 165. A button of 90 and a key picture of 21 leave 54 for the
        // caption, the spacing and the horizontal scroll bar. With the vertical bar switched off,
        // taller contents would be cut off with no bar to reach them.
        EXPECT_EQ(area->minimumHeight(), 165);
        EXPECT_EQ(area->maximumHeight(), 165);
        EXPECT_EQ(area->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        EXPECT_EQ(area->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_TRUE(area->widgetResizable());
    }
    EXPECT_EQ(ui.scrollAreaTADS->widget(), ui.scrollAreaWidgetTADSContents);
    EXPECT_EQ(ui.scrollAreaDISTALIZER->widget(), ui.scrollAreaWidgetDISTALIZERSContents);

    for (const char* name : {"line_25", "line_26", "line_20", "line_22", "line_50", "line_51", "line_15",
                             "line_19", "line_33", "line_34", "line_23", "line_24"}) {
        SCOPED_TRACE(name);
        auto* line = w<QFrame>(name);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->frameShape(), QFrame::HLine);
        EXPECT_EQ(line->frameShadow(), QFrame::Sunken);
        // For a sunken line the frame takes twice the line width plus the mid-line width, here 2 *
        // 0 + 2 = 2 pixels.
        EXPECT_EQ(line->lineWidth(), 0);
        EXPECT_EQ(line->midLineWidth(), 2);
    }
    for (const char* name : {"lbTitle1", "lbTitle2", "lbTitle6", "lbTitle3", "lbTitle5", "lbTitle4"}) {
        SCOPED_TRACE(name);
        auto* title = w<QLabel>(name);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->maximumHeight(), 30);
        EXPECT_EQ(title->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    }
    // lbTitle5 carries a font of its own. The comparison with lbTitle1 at the end shows that the
    // size of 24 belongs to this title and is not simply inherited by all of them.
    EXPECT_EQ(ui.lbTitle5->font().family(), "Poppins");
    EXPECT_EQ(ui.lbTitle5->font().pointSize(), 24);
    EXPECT_EQ(ui.lbTitle5->font().weight(), QFont::Normal);
    EXPECT_FALSE(ui.lbTitle5->font().italic());
    EXPECT_NE(ui.lbTitle1->font().pointSize(), 24);
}

TEST_F(WorkflowPage, TheTwoOptionSetsExcludeWithinThemselves) {
    // The arrays decay to pointers in this list and lose their length, so the bound of 3 below has
    // to be kept in step with both arrays.
    for (const auto* set : {kTadOptions, kDistalizerOptions}) {
        for (int i = 0; i < 3; ++i) {
            auto* box = w<QCheckBox>(set[i]);
            ASSERT_NE(box, nullptr) << set[i];
            // Qt applies auto-exclusion among buttons with the same parent widget. The two sets
            // can hold separate choices only as long as their boxes have different parents.
            EXPECT_TRUE(box->autoExclusive());
            EXPECT_TRUE(box->isEnabled());
            // Nothing is chosen at the start. An exclusive set allows that until the first click,
            // after which one box stays checked.
            EXPECT_FALSE(box->isChecked());
            EXPECT_EQ(box->minimumSize(), QSize(0, 0));
            EXPECT_EQ(box->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        }
    }
    // The first click checks the heads option and the second makes a choice in the other set. The
    // third moves the first set's choice to the manual option and the fourth changes nothing, so
    // both sets should end with only their last box checked.
    w<QCheckBox>("cbTADS_Heads")->click();
    w<QCheckBox>("cbManualRings_DIST")->click();
    w<QCheckBox>("cbManualRings")->click();
    w<QCheckBox>("cbManualRings")->click();  // a checked option stays checked
    // Indexed like kTadOptions and kDistalizerOptions. The unchecked heads box proves the
    // exclusion within a set, and two checked manual boxes prove that the sets do not affect each
    // other.
    const bool tads[] = {false, false, true};
    const bool distalizer[] = {false, false, true};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w<QCheckBox>(kTadOptions[i])->isChecked(), tads[i]) << kTadOptions[i];
        EXPECT_EQ(w<QCheckBox>(kDistalizerOptions[i])->isChecked(), distalizer[i]) << kDistalizerOptions[i];
    }
    // Without the workflow command's group a tile is an independent toggle.
    ui.tbK2720D->click();
    ui.tbK2710D->click();
    // Both tiles have frRPE4 as their parent, so two checked tiles side by side show that no
    // exclusion is at work.
    EXPECT_TRUE(ui.tbK2720D->isChecked());
    EXPECT_TRUE(ui.tbK2710D->isChecked());
    // A second click unchecks the tile, which an exclusive button would refuse, as cbManualRings
    // did above.
    ui.tbK2720D->click();
    EXPECT_FALSE(ui.tbK2720D->isChecked());
}

TEST_F(WorkflowPage, CreationAndFocusOrder) {
    // The tiles and options in the order the keyboard reaches them, which is the order of creation.
    QStringList order;
    for (const TileRow& t : kTiles) {
        // Each option set is created just before the first tile of its group, so its names go in
        // ahead of that tile. The full list has 36 names: thirty tiles and six options.
        if (QByteArray(t.button) == "tbK2720D_TADS")
            order << kTadOptions[0] << kTadOptions[1] << kTadOptions[2];
        if (QByteArray(t.button) == "tbQuillonDistalizer")
            order << kDistalizerOptions[0] << kDistalizerOptions[1] << kDistalizerOptions[2];
        order << t.button;
    }
    QStringList created;
    // findChildren walks the tree depth first and visits siblings in the order they were added to
    // their parent. The filter drops frames, labels and other widgets, so a missing, doubled or
    // moved name shows up as a difference between the lists.
    for (QWidget* widget : ui.pageWorkFlow->findChildren<QWidget*>())
        if (order.contains(widget->objectName())) created << widget->objectName();
    EXPECT_EQ(created, order);
    EXPECT_EQ(focusOrder(ui.pageWorkFlow, order), order);
    // Within a tile: button, caption, key picture.
    QStringList tile;
    // children() also returns layouts, hence the test for widgets. Only direct children of frRPE4
    // are looked at, so the tiles of other groups with K2720 in their name stay out.
    for (QObject* child : ui.frRPE4->children())
        if (child->isWidgetType() && child->objectName().contains(QLatin1String("K2720")))
            tile << child->objectName();
    EXPECT_EQ(tile, QStringList({"tbK2720D", "lb_K2720", "tbK2720D_ICO"}));
}

TEST_F(WorkflowPage, TextsGoThroughTheTranslation) {
    // A second form, separate from the fixture's window, in which translated texts arrive in
    // square brackets. A text without brackets did not go through the translation.
    MarkedForm markedForm;
    QMainWindow& marked = markedForm.window;
    auto text = [&](const char* name) {
        QWidget* widget = marked.findChild<QWidget*>(QLatin1String(name));
        // EXPECT records the failure and carries on. qobject_cast turns a null pointer into null,
        // so the lambda then returns an empty string instead of crashing.
        EXPECT_NE(widget, nullptr) << name;
        if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
        // Covers the check boxes as well as the tiles, since both derive from QAbstractButton.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
        return QString();
    };
    // A line break belongs to the text, so a caption of two lines is one translated string with
    // one pair of brackets. label_31, label_24 and label_32 must stay empty, without even the
    // brackets.
    const struct {
        const char* name;
        const char* text;
    } texts[] = {
        {"lbTitle1", "[TOOTH BORNE]"},
        {"label_28", "[4 ARMS]"},
        {"lbTitle2", "[TOOTH BORNE]"},
        {"label_27", "[2 ARMS]"},
        {"lbTitle6", "[TOOTH BORNE]"},
        {"label_44", "[DISTALIZERS]"},
        {"lb_K4902_TB", "[Mini Quillon\nSelf Expander]"},
        {"lbTitle3", "[TAD SUPPORTED]"},
        {"label_15", "[EXPANDERS]"},
        {"label_31", ""},
        {"cbTADS_ScanBody", "[Scan body]"},
        {"cbTADS_Heads", "[TAD head]"},
        {"cbManualRings", "[Manual]"},
        {"lb_K2720D_VYN_TADS", "[ZEVO\nK2720-xxD]"},
        {"label_24", ""},
        {"lbTitle5", "[TAD SUPPORTED]"},
        {"label_21", "[DISTALIZERS]"},
        {"label_32", ""},
        {"cbTADS_ScanBody_DIST", "[Scan body]"},
        {"cbTADS_Heads_DIST", "[TAD head]"},
        {"cbManualRings_DIST", "[Manual]"},
        {"lb_K4902_TADS", "[Mini Quillon\nSelf Expander]"},
        {"lb_K2711D_TADS", "[K3811-xxD]"},
        {"lb_K2720D_K2711D_TADS", "[K2720-xxD\nK3811-xxD]"},
        {"lbTitle4", "[ADDITIONAL MODULES]"},
        {"lbFaceMask", "[Face\nMask]"},
        {"lbIndirectBonding", "[Indirect\nBonding]"},
        {"lbBracketTray", "[Bracket\nTray]"},
        {"lbDigitalDistalizer", "[Digital\nDistalizer]"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(text(t.name), QString::fromUtf8(t.text)) << t.name;
    // The captions the form sets itself are not translated; tile buttons get an empty text.
    for (const TileRow& t : kTiles) {
        EXPECT_TRUE(text(t.button).isEmpty()) << t.button;
        if (t.text && QByteArray(t.label) != "lb_K2720D_VYN_TADS")
            EXPECT_EQ(text(t.label), QString::fromUtf8(t.text));
        if (!t.key) continue;
        QWidget* key = marked.findChild<QWidget*>(QLatin1String(t.key));
        // "K1845-01" becomes "[K1845-01]", while null and "" both become an empty string. The two
        // keys of tbK2720D_K2711D_TADS form one text and share one pair of brackets.
        const QString expected = !t.keyToolTip || !*t.keyToolTip
                                     ? QString()
                                     : QStringLiteral("[%1]").arg(QString::fromUtf8(t.keyToolTip));
        EXPECT_EQ(key->toolTip(), expected) << t.key;
    }
    // These are the form's source strings, compared character by character. A change of wording in
    // the form has to be repeated here.
    const struct {
        const char* name;
        const char* toolTip;
    } tips[] = {
        {"cbTADS_ScanBody", "[The upper model contain the Scan Body features]"},
        {"cbTADS_Heads", "[The upper model contain the heads of the TADs features]"},
        {"cbManualRings", "[Manual positioning without feature identification]"},
        {"cbTADS_ScanBody_DIST", "[The upper model contain the Scan Body features]"},
        {"cbTADS_Heads_DIST", "[The upper model contain the heads of the TADs features]"},
        {"cbManualRings_DIST", "[Manual positioning without feature identification]"},
    };
    for (const auto& t : tips) {
        QWidget* widget = marked.findChild<QWidget*>(QLatin1String(t.name));
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(t.toolTip)) << t.name;
        EXPECT_TRUE(widget->statusTip().isEmpty()) << t.name;
    }
}

// The tile pictures of the main window style sheet, by button name.
QMap<QString, QString> tilePictures(const QString& styleSheet) {
    QMap<QString, QString> pictures;
    // Matches a comma-separated list of QToolButton#name selectors whose block begins with an
    // image url. "QToolButton#a, QToolButton#b { image: url(x.png)" captures the whole list first
    // and x.png second. A block that starts with another property is passed over, and so is a
    // selector with a state such as :checked right before the brace.
    static const QRegularExpression rule(
        QStringLiteral("((?:QToolButton#\\w+\\s*,\\s*)*QToolButton#\\w+)\\s*\\{\\s*"
                       "image:\\s*url\\(([^)]+)\\)"));
    // Applied to the captured selector list only, to take it apart into the single button names.
    static const QRegularExpression name(QStringLiteral("#(\\w+)"));
    for (auto match = rule.globalMatch(styleSheet); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        // Every name in the list gets the same picture. insert replaces an earlier entry, so if a
        // button turns up in two matching rules the later one counts.
        for (auto names = name.globalMatch(m.captured(1)); names.hasNext();)
            pictures.insert(names.next().captured(1), m.captured(2));
    }
    return pictures;
}

TEST_F(WorkflowPage, EveryTileShowsItsPicture) {
    // This reads the sheet set on the window itself. The application's sheet is a separate one and
    // is installed only further down.
    const QMap<QString, QString> pictures = tilePictures(window.styleSheet());
    for (const TileRow& t : kTiles) {
        SCOPED_TRACE(t.button);
        // value() would quietly return an empty string for an unknown name, so a tile without a
        // rule is reported here first.
        ASSERT_TRUE(pictures.contains(t.button));
        EXPECT_EQ(pictures.value(t.button),
                  QStringLiteral(":/icons/Resources/Icons/") + QLatin1String(t.picture));
        // A rule can name the expected path while the resource is absent or unreadable. Loading it
        // shows that the image really exists.
        EXPECT_FALSE(QImage(pictures.value(t.button)).isNull());
    }
    // Under the application's style sheet, as the program runs, a grab of the page shows a picture on
    // every tile: the tile differs from itself with the picture switched off. The window is not shown
    // (the 3-D view's OpenGL has no surface here); grabbing lays the page out.
    const QString styleSheet = applicationStyleSheet();
    ASSERT_FALSE(styleSheet.isEmpty());
    qApp->setStyleSheet(styleSheet);
    // The fixed size serves both grabs, so a tile lies at the same place in each. It must also be
    // large enough to show every tile, because one that is clipped or outside the page would show
    // no difference and fail.
    ui.pageWorkFlow->resize(900, 1100);
    const QImage page = ui.pageWorkFlow->grab().toImage();
    ASSERT_FALSE(page.isNull());
    // In Qt a widget's own style sheet takes precedence over those of its ancestors, so this
    // overrides the window's image rule. All pictures go off together, and two grabs are enough
    // for the thirty tiles.
    for (const TileRow& t : kTiles)
        w<QToolButton>(t.button)->setStyleSheet(QStringLiteral("image: none;"));
    const QImage bares = ui.pageWorkFlow->grab().toImage();
    for (const TileRow& t : kTiles) {
        SCOPED_TRACE(t.button);
        QToolButton* button = w<QToolButton>(t.button);
        // The tiles sit several parents deep, so their position is mapped to the page, whose
        // coordinates the grabbed images use.
        const QRect place(button->mapTo(ui.pageWorkFlow, QPoint(0, 0)), button->size());
        const QImage tile = page.copy(place);
        const QImage bare = bares.copy(place);
        int differing = 0;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                if (tile.pixel(x, y) != bare.pixel(x, y)) ++differing;
        // More than a twentieth of the pixels must differ. For a tile of 90 by 90 that is 8100 /
        // 20 = 405, so at least 406 pixels, and a few stray ones do not count as a picture.
        EXPECT_GT(differing, tile.width() * tile.height() / 20);
    }
    // The sheet belongs to the application and outlives this test's window. Clearing it keeps it
    // from styling the forms of tests that run later in the same process.
    qApp->setStyleSheet(QString());
}

}  // namespace
