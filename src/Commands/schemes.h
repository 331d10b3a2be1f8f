// The appliance workflow of a project, its scheme: a plain id from 0 to 64, or -1 for none, and what the
// workflow answers about it: display name, icon, key product with its code, product page, and the family
// predicates every tool asks (with TADs or not, which TAD alignment, which arch, expander or not).
//
// Every query is a lookup on the current id and changes nothing; an id outside 0 to 64 answers like -1
// unless a query says otherwise. The family predicates ask builders/schemetraits.h, which lists each
// family's ids. Only the arch queries look further: the bonding and bracket-tray schemes (42, 64) work on
// whichever arch the scene holds.
//
// The Wizard is a WorkflowScheme; it supplies the scene and the project's undercut setting.
//
// GUI thread only.
#pragma once

#include <QPixmap>
#include <QString>
#include <QUrl>

#include "builders/schemetraits.h"

class CustomOpenGLScene;
class QToolButton;

class WorkflowScheme {
public:
    virtual ~WorkflowScheme() = default;

    int scheme() const { return schemeId; }
    // Translated in the context "Wizard"; "\n" breaks the line where the name is shown.
    QString schemeName() const;
    QPixmap schemeIcon() const;
    // The key product's picture; code receives its product code (empty when the scheme has no key).
    QPixmap schemeKey(QString& code) const;
    // Gives the expander picture of the arms, supports and TADs pages the scheme's expander and its product
    // code.
    void showExpander(QToolButton* button) const;
    // Whether the workflow page offers the key information; a set of its own, not derived from schemeKey.
    bool hasSchemeKey() const;
    // The appliance's product page: one of eight addresses kept in the settings store
    // ("Preferences/PRODUCT_PAGE_1" .. "_8"); empty for schemes without a page or an unset address.
    QUrl schemeWebPage() const;
    QUrl schemeKeyWebPage() const { return QUrl(); }

    bool isTwoTadArmsScheme() const { return schemetraits::isTwoTadArms(schemeId); }
    bool isFourTadArmsScheme() const { return schemetraits::isFourTadArms(schemeId); }
    bool isPairedExpanderScheme() const { return schemetraits::isPairedExpander(schemeId); }
    bool isK2720K3811Scheme() const { return schemetraits::isK2720K3811(schemeId); }
    bool isZevoScheme() const { return schemetraits::isZevo(schemeId); }
    bool isPellamScheme() const { return schemetraits::isPellam(schemeId); }
    bool isMirvoScheme() const { return schemetraits::isMirvo(schemeId); }
    bool isMirvoTadScheme() const { return schemetraits::isMirvoTad(schemeId); }
    bool isWexaScheme() const { return schemetraits::isWexa(schemeId); }
    bool isFaceMaskScheme() const { return schemetraits::isFaceMask(schemeId); }
    bool isBracketScheme() const { return schemetraits::isBracket(schemeId); }
    bool isBracketTrayScheme() const { return schemetraits::isBracketTray(schemeId); }
    bool isDigitalDistalizerScheme() const { return schemetraits::isDigitalDistalizer(schemeId); }
    bool isTadScheme() const { return schemetraits::isTad(schemeId); }
    // True also for -1 and for any id outside 0 to 64.
    bool hasExpander() const { return schemetraits::hasExpander(schemeId); }
    // True also for -1 and for any id outside 0 to 64.
    bool isSingleExpanderScheme() const { return schemetraits::isSingleExpander(schemeId); }
    bool isScanbodyAligned() const { return schemetraits::isScanbodyAligned(schemeId); }
    bool isTadHeadsAligned() const { return schemetraits::isTadHeadsAligned(schemeId); }
    bool isManuallyAligned() const { return schemetraits::isManuallyAligned(schemeId); }
    bool isTwoArmsScheme() const { return schemetraits::isTwoArms(schemeId); }
    bool isDistalizerScheme() const { return schemetraits::isDistalizer(schemeId); }
    bool isLeftMiniScheme() const { return schemetraits::isLeftMini(schemeId); }
    bool isRightMiniScheme() const { return schemetraits::isRightMini(schemeId); }
    bool isLowerArchScheme() const;
    bool isUpperArchScheme() const { return !isLowerArchScheme(); }

    // "lowerArch" or "upperArch".
    QString workingArchName() const;
    // The undercut-corrected copy of the working arch ("lower_undercut", "upper_undercut"), or the arch
    // itself while the project has the undercut correction disabled.
    QString workingModelName() const;

    // The arch of a scheme in a scene (null: no arch elements).
    static bool isLowerArchScheme(int id, const CustomOpenGLScene* scene);

protected:
    // The scene the arch queries look at: the application's main window's.
    virtual const CustomOpenGLScene* archScene() const;
    // The project's local build parameter: build on the arch itself instead of its corrected copy.
    virtual bool undercutsCorrectionDisabled() const = 0;

    int schemeId = -1;
};
