// One point of a painting stroke, as the band areas and the TAD guide bands paint the working arch.
//
//   paintBrushPoint(brush, cursor, scene, arch, preferences, p)
//       paints about p, or erases while the erasing key is held (brushSelects with the preferences'
//       mouse scheme): the cursor shows at p (blue painting, green erasing), the brush is applied to the
//       arch's mesh and its selection display is refreshed when a mark changed. A null arch, or one
//       without a KD-tree, only shows the cursor. The caller repaints.
//   showWorkingArchAlone(panel, wizard)
//       the visibility panel with the workflow's arch at 100 and the other arch at 0, both rows enabled;
//       nothing without a panel or a workflow.
//
// GUI thread only.
#pragma once

#include "Commands/brushcursor.h"
#include "Commands/brushselection.h"
#include "MeshKernel/Vec.h"

class CustomOpenGLScene;
class Object3D;
class Preferences;
class TreeViewFrame;
class Wizard;

void paintBrushPoint(BrushSelection& brush, BrushCursor& cursor, CustomOpenGLScene* scene, Object3D* arch,
                     const Preferences* preferences, const meshkernel::point& p);
void showWorkingArchAlone(TreeViewFrame* panel, const Wizard* wizard);
