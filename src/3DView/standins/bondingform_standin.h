// Stand-in for BondingForm until indirect bonding lands: only the positions-table toggle and the chosen
// height-table tab of each arch.
#pragma once

#include <QCheckBox>
#include <QVBoxLayout>
#include <QWidget>

class CustomOpenGLScene;

class BondingForm : public QWidget {
public:
    explicit BondingForm(CustomOpenGLScene* scene) : scene(scene), cbPositionsTable(new QCheckBox(this)) {
        cbPositionsTable->setObjectName("cbPositionsTable");
        (new QVBoxLayout(this))->addWidget(cbPositionsTable);
    }

    void setPositionsTableChecked(bool on) { cbPositionsTable->setChecked(on); }
    // Tab 0-4 (A-E) of the arch's height table, -1 for none.
    void selectTab(bool upper, int tab) { (upper ? upperTab : lowerTab) = tab; }

    CustomOpenGLScene* scene;
    QCheckBox* cbPositionsTable;
    int upperTab = -1;
    int lowerTab = -1;
};
