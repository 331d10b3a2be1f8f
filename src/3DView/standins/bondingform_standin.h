// Stand-in for BondingForm until indirect bonding lands: only the positions-table toggle.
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

    CustomOpenGLScene* scene;
    QCheckBox* cbPositionsTable;
};
