// BondingForm: the bracket positions table floating over the 3-D view. It shows the five height rows (A to
// E) of both arches, second molar to central incisor, with a check box that shows or hides the tables;
// the bracket and annotation commands mark each arch's chosen row. The texts are the form's own: they
// hold the heights of bracketcharts.h written with a decimal comma and never follow the chart at run time.
//
// The scene creates the panel in its constructor and keeps it; others reach it through
// CustomOpenGLScene::getBondingForm and showBondingForm. GUI thread only.
#pragma once

#include <QWidget>

class CustomOpenGLScene;
class Ui_BondingForm;

class BondingForm : public QWidget {
    Q_OBJECT

public:
    explicit BondingForm(CustomOpenGLScene* scene);
    ~BondingForm() override;

    // Marks row tab (0..4 for A..E) of the upper or lower table and unmarks the arch's other rows; a
    // negative tab, or one above 4, leaves the arch with no marked row. The other arch is untouched.
    void selectTab(bool upper, int tab);
    // Shows or hides one arch's table; the separator is shown exactly while both are.
    void setArchTableVisible(bool upper, bool visible);
    // Ticks or clears the check box; its toggled signal then shows or hides the tables.
    void setPositionsTableChecked(bool on);

private slots:
    void onToggleTableVisibility(bool mode);

private:
    Ui_BondingForm* ui;
    CustomOpenGLScene* scene;  // not owned; kept for the owner
};
