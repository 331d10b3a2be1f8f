// The visibility panel's form: the record Ui_TreeViewFrame, compiled from treeviewframe.ui, and the
// pictures and style sheet the panel shows. The form only builds widgets; the panel fills and connects
// them.
//
//   initTreeViewFrameResources()  registers the help button's icon, the state pictures of the two
//                                 annotation buttons and ":/styles/Resources/styles/tavro_TreeView.qss";
//                                 call it before Ui_TreeViewFrame::setupUi. The library is static, so the
//                                 linker would drop the compiled resources unless something refers to them
//   Ui_TreeViewFrame::setupUi(w)  names w "TreeViewFrame" unless it has a name, sizes it 200 x 583 and
//                                 builds the tool strip (frTools: tbToggleAnnotations, checked;
//                                 tbEditAnnotations; tbHelp), the grid of 17 labels and sliders (0 to 100,
//                                 at 0) and a spacer that keeps the rows at the top; then retranslateUi
//                                 (context "TreeViewFrame")
//
// The grid has one row per element group: a whole group's label spans columns 0 and 1, a part of an arch
// sits in column 1 under its arch, every slider in column 2. Rows from the top: upper arch and its
// brackets, jigs, discharge areas, left and right bar; the same for the lower arch; expander, framework,
// supports, TADs, fasteners. The annotation buttons get their pictures from the style sheet only.
#pragma once

#include "ui_treeviewframe.h"

void initTreeViewFrameResources();
